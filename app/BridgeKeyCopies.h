#pragma once

class QCoreApplication;

namespace glyphwise {

// Lets the menu bar take each tap of Alt once while a screen reader listens,
// however late the screen reader answers the key.
void countAltOncePerTap(QCoreApplication& application);

} // namespace glyphwise
