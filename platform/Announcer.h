#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace glyphwise {

// Has a screen reader speak what a press changed elsewhere in the window,
// without moving the focus. Does nothing while no screen reader listens, but
// in a browser's page, which cannot tell, where the page's own live region
// always takes the message.
class Announcer final : public QObject
{
    Q_OBJECT

public:
    // Announces on behalf of the window, which owns the announcer.
    explicit Announcer(QWidget* window);

    void announce(const QString& message);

private:
    QWidget* window_;
    QString message_;
};

} // namespace glyphwise
