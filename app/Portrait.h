#pragma once

#include <QLabel>

namespace glyphwise {

// The professor's portrait, 206 x 206 device-independent pixels at the window's design size, and
// as large or as small as the window makes it. It is drawn at 1x, 2x and 3x (206, 412 and 618
// pixels); a side of one of those is shown as drawn, and any other shows the smallest drawing that
// has as many pixels (the finest, for a larger side) resampled to it with Lanczos' filter, which
// keeps as much detail as the finest drawing resampled and decodes no more than the screen needs.
// It follows its own size and the pixel ratio of the screen its window is on, also after the
// window moves to a screen of another ratio or its screen's scale changes.
class Portrait final : public QLabel
{
    Q_OBJECT

public:
    static constexpr int side = 206;

    Portrait(const QRect& geometry, QWidget* parent);

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void followShownSize();
};

} // namespace glyphwise
