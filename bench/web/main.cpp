// A window with one label: what any Qt Widgets program costs a page to
// start, for the web program's start to be measured against.
#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("A plain Qt Widgets window."));
    label.resize(558, 403);
    label.show();
    return QApplication::exec();
}
