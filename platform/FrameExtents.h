#pragma once

#include <QAbstractNativeEventFilter>
#include <QMargins>
#include <QObject>
#include <QWindow>

#include <optional>

class QEventLoop;

namespace glyphwise {

// The frame a window manager will draw around a top-level window, asked for before the window is
// mapped, so that the window can be shown at the size and place it keeps: on X11, where the window
// manager offers it, through EWMH's _NET_REQUEST_FRAME_EXTENTS, answered by the window's
// _NET_FRAME_EXTENTS property. Elsewhere (Wayland, Windows, a browser) nothing is asked.
class FrameExtents final : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    explicit FrameExtents(QObject* parent);
    ~FrameExtents() override;

    FrameExtents(const FrameExtents&) = delete;
    FrameExtents& operator=(const FrameExtents&) = delete;

    // Asks the window manager for the frame of a window not yet mapped and waits for its answer,
    // at most a few seconds; whether the frame is known then. False at once where no window
    // manager offers it.
    bool learnBeforeMapped(QWindow* window);

    // The frame the window manager answered with, once it has.
    [[nodiscard]] std::optional<QMargins> known() const { return known_; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    WId window_ = 0;
    quint32 extentsAtom_ = 0;
    QEventLoop* waiting_ = nullptr;
    std::optional<QMargins> known_;
    bool answered_ = false;
};

} // namespace glyphwise
