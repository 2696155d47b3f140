/*
 * Lets the base style draw the control, then lays four filled strips over the edge of a push
 * button that has the focus, in a colour worked out from the option's palette at each paint.
 */
#include "FocusRingStyle.h"

#include "SystemColours.h"

#include <QPainter>
#include <QStyleOption>

namespace glyphwise {

void FocusRingStyle::drawControl(ControlElement element, const QStyleOption* option,
                                 QPainter* painter, const QWidget* widget) const
{
    QProxyStyle::drawControl(element, option, painter, widget);
    if (element != CE_PushButton || !option->state.testFlag(State_HasFocus)) {
        return;
    }
    const QPalette& palette = option->palette;
    const QColor ring = SystemColours::readableOn(palette.color(QPalette::Highlight),
                                                  palette.color(QPalette::Button));
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(Qt::NoPen);
    painter->setBrush(ring);
    // The ring covers the button's own edge, inside its rectangle.
    const QRect outer = option->rect;
    // The strips fill what lies between outer and inner. For a button 80 by 30 at the origin,
    // inner runs from 2 to 27 down; QRect's bottom() is its last row, so the lower strip starts at
    // 28.
    const QRect inner = outer.adjusted(ringWidth, ringWidth, -ringWidth, -ringWidth);
    painter->drawRect(QRect(outer.left(), outer.top(), outer.width(), ringWidth));
    painter->drawRect(QRect(outer.left(), inner.bottom() + 1, outer.width(), ringWidth));
    painter->drawRect(QRect(outer.left(), inner.top(), ringWidth, inner.height()));
    painter->drawRect(QRect(inner.right() + 1, inner.top(), ringWidth, inner.height()));
    painter->restore();
}

} // namespace glyphwise
