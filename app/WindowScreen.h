#pragma once

#include <QMargins>
#include <QMetaObject>
#include <QObject>
#include <QPoint>

class QScreen;
class QWidget;

namespace glyphwise {

class FrameExtents;

// Where a top-level window stands: the screen under it, with its free area and pixel ratio, and
// the window manager's frame around it, as far as they are known. Says when any of them changes,
// so that the window can be fitted to them again: a move to another screen, a panel that comes
// or goes, a page resized or turned, a frame that becomes known once the window is framed.
class WindowScreen final : public QObject
{
    Q_OBJECT

public:
    explicit WindowScreen(QWidget* window);

    // The screen the window stands on; before it is shown, the one it opens on at that point.
    [[nodiscard]] QScreen* screen(QPoint opening) const;
    // The frame the window manager draws, as it says once it frames the window or when asked
    // before, or the one the style would draw before it is known.
    [[nodiscard]] QMargins frame() const;
    // The frame the style would draw around the window: a guess on the large side of common
    // window managers' frames.
    [[nodiscard]] static QMargins guessedFrame(const QWidget* window);

    // To be called just before the window is first shown: asks the window manager for its frame
    // where it can give it before the window is mapped; whether it did.
    bool learnFrameBeforeShown();

    // The window was fitted for this frame, on this screen.
    void fitted(const QMargins& frame, const QScreen* screen);

    // To be called once the window is shown: some platforms know the frame then, before the
    // window's first frame is drawn (a browser's page draws it).
    void windowShown();

signals:
    void changed();
    // The window manager's frame became known once the window was shown, other than guessed.
    void frameKnown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void screenChanged(QScreen* screen);
    void watchScreen(const QScreen* screen);

    QWidget* window_;
    FrameExtents* extents_;
    bool frameAsked_ = false;
    QMargins fittedFrame_;
    const QScreen* fittedScreen_ = nullptr;
    QMetaObject::Connection windowWatch_;
    QMetaObject::Connection screenWatch_;
};

} // namespace glyphwise
