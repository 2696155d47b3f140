#include "Fakes.h"
#include "Form1.h"
#include "GroupFrame.h"
#include "PortraitRenderings.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace glyphwise;
using glyphwise::testing::FakeServices;
using glyphwise::testing::screenSide;
using glyphwise::testing::verifyShowsRenderingFor;

// The window moved between screens of different device pixel ratios, as a user drags it from a
// laptop's screen onto a monitor and back. CTest runs this suite on the offscreen platform with
// the screens of fixtures/screens.json side by side: "left-1x", "middle-2x" and "right-1.5x", the
// first the primary screen, where the window opens.
namespace {

QScreen* screenNamed(const QString& name)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    const auto found =
        std::find_if(screens.cbegin(), screens.cend(),
                     [&name](const QScreen* screen) { return screen->name() == name; });
    if (found == screens.cend()) {
        qFatal("no screen %s: run with the screens of fixtures/screens.json", qPrintable(name));
    }
    return *found;
}

QString captionOf(const QWidget* widget)
{
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        return button->text();
    }
    if (const auto* frame = qobject_cast<const GroupFrame*>(widget)) {
        return frame->caption();
    }
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        return label->text();
    }
    return {};
}

// Every named control of the window with its place in the window and its caption, one a line,
// and the window's own size.
QStringList layoutOf(const QWidget* window)
{
    QStringList lines{QStringLiteral("window %1 x %2, client %3 x %4")
                          .arg(window->width())
                          .arg(window->height())
                          .arg(window->findChild<QWidget*>()->width())
                          .arg(window->findChild<QWidget*>()->height())};
    for (const QWidget* control : window->findChildren<QWidget*>()) {
        if (control->objectName().isEmpty() || !control->isVisibleTo(window)) {
            continue;
        }
        const QRect place(control->mapTo(window, QPoint(0, 0)), control->size());
        lines << QStringLiteral("%1 at %2, %3, %4 x %5 \"%6\"")
                     .arg(control->objectName())
                     .arg(place.x())
                     .arg(place.y())
                     .arg(place.width())
                     .arg(place.height())
                     .arg(captionOf(control));
    }
    return lines;
}

} // namespace

class PortraitScreensTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void portraitFollowsTheWindowAcrossScreens_data();
    void portraitFollowsTheWindowAcrossScreens();

private:
    // Moves a window to the place on the screen where it opens on the first screen.
    void moveOnto(Form1* window, const QScreen* screen) const
    {
        window->move(screen->geometry().topLeft() + placeOnFirstScreen_);
    }
    [[nodiscard]] QStringList layoutOpenedOn(const QScreen* screen) const;
    void verifyPortraitFor(const QScreen* screen) const;

    std::unique_ptr<FakeServices> fakes_;
    std::unique_ptr<Form1> form_;
    QLabel* image1_ = nullptr;
    QPoint placeOnFirstScreen_;
};

void PortraitScreensTest::init()
{
    fakes_ = std::make_unique<FakeServices>();
    form_ = std::make_unique<Form1>(fakes_->services());
    image1_ = form_->findChild<QLabel*>(QStringLiteral("Image1"));
    QVERIFY(image1_ != nullptr);
    placeOnFirstScreen_ = form_->pos() - QGuiApplication::primaryScreen()->geometry().topLeft();
}

void PortraitScreensTest::cleanup()
{
    form_.reset();
    fakes_.reset();
}

void PortraitScreensTest::portraitFollowsTheWindowAcrossScreens_data()
{
    QTest::addColumn<QStringList>("screens");
    QTest::newRow("opens on 1x, to 2x and back") << QStringList{"left-1x", "middle-2x", "left-1x"};
    QTest::newRow("opens on 2x, to 1x and back")
        << QStringList{"middle-2x", "left-1x", "middle-2x"};
    QTest::newRow("opens on 1x, to 1.5x and back")
        << QStringList{"left-1x", "right-1.5x", "left-1x"};
    QTest::newRow("opens on 1.5x, to 2x, to 1x")
        << QStringList{"right-1.5x", "middle-2x", "left-1x"};
}

void PortraitScreensTest::portraitFollowsTheWindowAcrossScreens()
{
    QFETCH(QStringList, screens);
    moveOnto(form_.get(), screenNamed(screens.first()));
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));

    for (const QString& name : screens) {
        const QScreen* screen = screenNamed(name);
        moveOnto(form_.get(), screen);
        QTRY_COMPARE(form_->screen(), screen);
        // Where the move put the window: Qt 6.8's headless platform maps the requested place
        // through the new screen's scale, Qt 6.4's does not.
        const QPoint arrived = form_->pos();
        verifyPortraitFor(screen);
        if (QTest::currentTestFailed()) {
            return;
        }
        QCOMPARE(form_->pos(), arrived);
        // Laid out again for the screen it came to, every control stands where it stands in a
        // window that opened there.
        QCOMPARE(layoutOf(form_.get()).mid(1), layoutOpenedOn(screen).mid(1));
    }
}

QStringList PortraitScreensTest::layoutOpenedOn(const QScreen* screen) const
{
    Form1 opened(fakes_->services());
    moveOnto(&opened, screen);
    opened.show();
    if (!QTest::qWaitForWindowExposed(&opened)) {
        return {};
    }
    return layoutOf(&opened);
}

void PortraitScreensTest::verifyPortraitFor(const QScreen* screen) const
{
    const qreal ratio = screen->devicePixelRatio();
    QCOMPARE(form_->devicePixelRatio(), ratio);
    const int pixels = screenSide(ratio);
    // The window is repainted at its new ratio once it is on the new screen, within a few turns
    // of the event loop.
    QTRY_COMPARE_WITH_TIMEOUT(image1_->pixmap().size(), QSize(pixels, pixels), 2000);
    verifyShowsRenderingFor(image1_, ratio);
}

QTEST_MAIN(PortraitScreensTest)
#include "tst_portraitscreens.moc"
