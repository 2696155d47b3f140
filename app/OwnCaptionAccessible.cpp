#include "OwnCaptionAccessible.h"

#include <QLabel>

namespace glyphwise {

OwnCaptionAccessible::OwnCaptionAccessible(QLabel* label)
    : QAccessibleWidget(label, QAccessible::StaticText)
{}

void OwnCaptionAccessible::attachTo(QLabel* label)
{
    // Qt asks its register of interfaces before it makes one of its own.
    QAccessible::registerAccessibleInterface(new OwnCaptionAccessible(label));
}

QString OwnCaptionAccessible::text(QAccessible::Text t) const
{
    if (t != QAccessible::Name) {
        return QAccessibleWidget::text(t);
    }
    const QString name = widget()->accessibleName();
    return name.isEmpty() ? static_cast<const QLabel*>(widget())->text() : name;
}

} // namespace glyphwise
