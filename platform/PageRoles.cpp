#include "PageRoles.h"

#include <QAccessible>
#include <QObject>

namespace glyphwise {

namespace {

// The ARIA role of a control Qt's web accessibility makes a plain element for; empty where it
// gives the element a role of its own.
QString ariaRole(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Grouping:
        return QStringLiteral("group");
    case QAccessible::Graphic:
        return QStringLiteral("img");
    default:
        return {};
    }
}

// The id Qt's web accessibility gives a control's element: its accessible identifier, else the
// object names from the application down to it (a class name for an object without one, nothing
// for a step without an object), joined by dots.
QString elementId(QAccessibleInterface* control)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    const QString identifier = control->text(QAccessible::Identifier);
    if (!identifier.isEmpty()) {
        return identifier;
    }
#endif
    QStringList path;
    for (QAccessibleInterface* step = control; step != nullptr; step = step->parent()) {
        const QObject* object = step->object();
        if (object == nullptr) {
            path.prepend(QString());
        } else {
            path.prepend(object->objectName().isEmpty()
                             ? QString::fromUtf8(object->metaObject()->className())
                             : object->objectName());
        }
    }
    return path.join(u'.');
}

void collect(QAccessibleInterface* control, std::vector<PageRole>& found)
{
    if (control == nullptr || !control->isValid()) {
        return;
    }
    if (const QString role = ariaRole(control->role()); !role.isEmpty()) {
        found.push_back({elementId(control), role, control->text(QAccessible::Name)});
    }
    for (int i = 0; i < control->childCount(); ++i) {
        collect(control->child(i), found);
    }
}

} // namespace

std::vector<PageRole> pageRoles(QAccessibleInterface* root)
{
    std::vector<PageRole> found;
    collect(root, found);
    return found;
}

} // namespace glyphwise
