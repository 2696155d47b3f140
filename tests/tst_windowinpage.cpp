/*
 * Shows real top-level widgets, each with a WindowInPage built on it, then moves or maximises them
 * and waits for them to settle in an allowed place and state. The drag cases come as rows from the
 * data slot, which Qt Test runs before the slot of the same name. Places are compared for the
 * frame and sizes for the area inside it, and the page is the screen's available geometry.
 */
#include "WindowInPage.h"

#include <QScreen>
#include <QTest>
#include <QWidget>

using namespace glyphwise;

// A window on a page that the page's own frame lets the user drag about and
// double-click: it stays whole on the page, at its size, and never maximised.
class WindowInPageTest : public QObject
{
    Q_OBJECT

private slots:
    void draggedWindowStaysOnThePage_data();
    void draggedWindowStaysOnThePage();
    void isNeverMaximised();
};

void WindowInPageTest::draggedWindowStaysOnThePage_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("draggedTo");
    QTest::addColumn<QPoint>("standsAt");
    // Where the frame's far corner meets the page's, known once the frame is.
    QTest::addColumn<bool>("inTheFarCorner");

    const QRect page = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize size(400, 300);
    QTest::newRow("inside") << size << QPoint(100, 80) << QPoint(100, 80) << false;
    QTest::newRow("past the left edge") << size << QPoint(-250, 80) << QPoint(0, 80) << false;
    QTest::newRow("above the top") << size << QPoint(100, -40) << QPoint(100, 0) << false;
    QTest::newRow("past the far corner")
        << size << page.bottomRight() - QPoint(100, 50) << QPoint() << true;
    // Too big to fit either way, so neither far edge can be kept and the top left corner wins: y
    // comes back from 60 to 0.
    QTest::newRow("larger than the page, its title bar kept")
        << page.size() + QSize(200, 100) << QPoint(-30, 60) << QPoint(0, 0) << false;
}

void WindowInPageTest::draggedWindowStaysOnThePage()
{
    QFETCH(QSize, size);
    QFETCH(QPoint, draggedTo);
    QFETCH(QPoint, standsAt);
    QFETCH(bool, inTheFarCorner);

    QWidget window;
    new WindowInPage(&window);
    window.resize(size);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.move(draggedTo);
    if (inTheFarCorner) {
        const QRect page = window.screen()->availableGeometry();
        const QSize frame = window.frameGeometry().size();
        // QRect::right() is the last pixel inside, hence the 1 added. On a page 1280 wide from 0,
        // right() is 1279 and a frame 410 wide stands at 870.
        standsAt = {page.right() + 1 - frame.width(), page.bottom() + 1 - frame.height()};
    }
    // The move and its correction may arrive through the event loop, so the comparison is retried
    // while events run.
    QTRY_COMPARE(window.frameGeometry().topLeft(), standsAt);
    QCOMPARE(window.size(), size);
}

void WindowInPageTest::isNeverMaximised()
{
    QWidget window;
    new WindowInPage(&window);
    window.resize(400, 300);
    QVERIFY(!window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.setWindowState(Qt::WindowMaximized);
    QTRY_VERIFY(!window.isMaximized());
    QCOMPARE(window.size(), QSize(400, 300));
}

QTEST_MAIN(WindowInPageTest)
#include "tst_windowinpage.moc"
