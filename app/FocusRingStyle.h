#pragma once

#include <QProxyStyle>

namespace glyphwise {

// The style's own look, with a ring two pixels wide around the edge of the
// push button that has the focus, in the highlight colour, darkened or
// lightened until it stands out from the button's face: where the style's own
// sign of the focus is a faint line of one pixel shown only after a key, as
// in a browser's page, a learner on the keyboard sees from the start where a
// key goes.
class FocusRingStyle final : public QProxyStyle
{
    Q_OBJECT

public:
    // The ring's width in device-independent pixels.
    static constexpr int ringWidth = 2;

    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
};

} // namespace glyphwise
