#pragma once

#include <QString>

#include <vector>

class QAccessibleInterface;

namespace glyphwise {

// What a browser's page is not told of the window's controls. Qt's web accessibility shadows each
// control with an element of the page, but gives a frame or a picture a plain element with no
// role, its name only as text inside: a screen reader reads it as loose text. The page gives those
// elements their roles and names from this.
struct PageRole
{
    QString id;   // the id Qt gives the control's element
    QString role; // its ARIA role
    QString name; // its accessible name
};

// Each control under `root` (itself included) that the web accessibility leaves without a role.
[[nodiscard]] std::vector<PageRole> pageRoles(QAccessibleInterface* root);

} // namespace glyphwise
