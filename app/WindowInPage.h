#pragma once

#include <QObject>

class QWidget;

namespace glyphwise {

// In a browser the screen is the page, and the page draws the window's
// frame: a window there keeps its whole frame on the page where its title
// bar is dragged, and is never maximised, which would widen the frame but
// not what the window holds. The page offers no maximise button for it.
class WindowInPage : public QObject
{
    Q_OBJECT

public:
    explicit WindowInPage(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void keepOnPage();
    void undoMaximise();

    QWidget* window_;
};

} // namespace glyphwise
