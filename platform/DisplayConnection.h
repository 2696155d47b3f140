#pragma once

#include <QtGlobal>

namespace glyphwise {

// Watches the application connect to its display. Qt's messages are held
// back meanwhile; where no display answers, the program says so in one line
// and ends with status 1 instead of aborting with advice to reinstall. Once
// the connection is made, the held messages go out as Qt would have printed
// them. Make one just before the application object and call made() right
// after it.
class DisplayConnection
{
public:
    DisplayConnection();
    ~DisplayConnection();

    DisplayConnection(const DisplayConnection&) = delete;
    DisplayConnection& operator=(const DisplayConnection&) = delete;

    // The application is connected: Qt's messages go out as usual again.
    void made();

private:
    QtMessageHandler previous_;
    bool done_ = false;
};

// Where the environment names no UTF-8 locale, as in a bare container, gives
// the program the C.UTF-8 character type that Qt would switch to anyway, so
// that Qt need not warn about it at every start.
void preferUtf8Locale();

} // namespace glyphwise
