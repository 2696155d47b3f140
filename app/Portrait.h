#pragma once

#include <QLabel>

namespace glyphwise {

// The professor's portrait, 206 x 206 device-independent pixels, or a pixel or two off that where
// the window puts its edges on whole device pixels. It is drawn at 1x, 2x and 3x, and shows the
// drawing that fills the pixels of the screen its window is on, also after the window moves to a
// screen of another pixel ratio or its screen's scale changes.
class Portrait final : public QLabel
{
    Q_OBJECT

public:
    static constexpr int side = 206;

    Portrait(const QRect& geometry, QWidget* parent);

protected:
    bool event(QEvent* event) override;

private:
    void followDevicePixelRatio();
};

} // namespace glyphwise
