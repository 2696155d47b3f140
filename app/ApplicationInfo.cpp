#include "ApplicationInfo.h"

#include "Version.h"

#include <QApplication>
#include <QIcon>

namespace glyphwise {

void describeApplication()
{
    QApplication::setApplicationName(QStringLiteral("Glyphwise"));
    QApplication::setApplicationVersion(QString::fromLatin1(version));
    // Wayland compositors find the icon through the desktop entry's name.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.glyphwise.Glyphwise"));

    QIcon icon;
    icon.addFile(QStringLiteral(":/assets/icon-16.png"), QSize(16, 16));
    icon.addFile(QStringLiteral(":/assets/icon-32.png"), QSize(32, 32));
    QApplication::setWindowIcon(icon);
}

} // namespace glyphwise
