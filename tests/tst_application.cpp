/*
 * Tests what belongs to the program as a whole: its identity, its window icon, the filtering of
 * log messages and the handling of the Alt key while a screen reader listens. The set-up calls run
 * once on the shared application object, and the later tests build on them. The message test swaps
 * in a recording handler around the filter, and the Alt test holds back real key events and
 * replays copies of them at a chosen moment.
 */
#include "ApplicationInfo.h"
#include "BridgeChatter.h"
#include "BridgeKeyCopies.h"
#include "Fakes.h"
#include "Form1.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <utility>
#include <vector>

using namespace glyphwise;

namespace {

// What reached the handler installed before the bridge's chatter is left out.
QStringList& passedMessages()
{
    // A message handler is a plain function with no object to keep state in, so the list is
    // static. It outlives each data row and must be cleared before use.
    static QStringList messages;
    return messages;
}

// The message type is dropped, so a warning and a debug message with the same category and text
// leave identical entries.
void keepMessage(QtMsgType /*type*/, const QMessageLogContext& context, const QString& text)
{
    passedMessages().append(QStringLiteral("%1: %2").arg(QLatin1String(context.category), text));
}

// Qt's accessibility bridge while a screen reader listens: each key from the
// window system is held until the screen reader answers, then a copy of it is
// sent to where the key was going.
class HeldKeys final : public QObject
{
public:
    // Qt asks the filter installed last first, so this one sees a key ahead of filters put on the
    // application earlier.
    HeldKeys() { QCoreApplication::instance()->installEventFilter(this); }

    // Delivers the held keys in the order they came, before it returns. Posted events are not
    // spontaneous, so eventFilter lets the copies through instead of holding them again.
    void answer()
    {
        // The target is a QPointer, null once its object is destroyed; such a copy is not posted
        // but freed by clear(). A posted event belongs to Qt, hence release().
        for (auto& [target, copy] : held_) {
            if (target) {
                QCoreApplication::postEvent(target, copy.release());
            }
        }
        // Emptied before delivery, so that a key arriving while the copies are handled would wait
        // for the next answer.
        held_.clear();
        QCoreApplication::sendPostedEvents();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!event->spontaneous() ||
            (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)) {
            return false;
        }
        const auto* key = static_cast<const QKeyEvent*>(event);
        // Qt owns the original event, which does not outlast its delivery, so a new one is built.
        // Auto-repeat and count are left at their defaults.
        held_.emplace_back(
            watched, std::make_unique<QKeyEvent>(key->type(), key->key(), key->modifiers(),
                                                 key->nativeScanCode(), key->nativeVirtualKey(),
                                                 key->nativeModifiers(), key->text()));
        // Stops the original here; the target sees only the later copy.
        return true;
    }

private:
    std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QKeyEvent>>> held_;
};

} // namespace

class ApplicationTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // As the program starts.
        describeApplication();
        countAltOncePerTap(*QCoreApplication::instance());
    }
    void versionIsOneHundredths();
    void windowOffersBothIconSizes();
    void onlyTheAccessibilityBridgesChatterIsLeftOut_data();
    void onlyTheAccessibilityBridgesChatterIsLeftOut();
    void altTapsTheMenuBarOnceWhateverTheScreenReadersPace_data();
    void altTapsTheMenuBarOnceWhateverTheScreenReadersPace();
};

void ApplicationTest::versionIsOneHundredths()
{
    QCOMPARE(QCoreApplication::applicationVersion(), QStringLiteral("1.00"));
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Glyphwise"));
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("io.github.glyphwise.Glyphwise"));
}

void ApplicationTest::windowOffersBothIconSizes()
{
    // Declared before the form, so the fakes are destroyed after the window that was given them.
    testing::FakeServices fakes;
    Form1 form(fakes.services());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    const QIcon icon = form.windowHandle()->icon();
    const QList<QSize> sizes = icon.availableSizes();
    QVERIFY2(sizes.contains(QSize(16, 16)) && sizes.contains(QSize(32, 32)),
             qPrintable(QStringLiteral("%1 sizes").arg(sizes.size())));
    for (const int side : {16, 32}) {
        // QIcon does not enlarge a pixmap: were 16 the largest size, asking for 32 would give a
        // smaller image and fail the size check.
        const QImage image = icon.pixmap(QSize(side, side)).toImage();
        QCOMPARE(image.size(), QSize(side, side));
        QVERIFY(image.pixelColor(side / 2, side / 2).alpha() == 255); // drawn, not blank
    }
}

void ApplicationTest::onlyTheAccessibilityBridgesChatterIsLeftOut_data()
{
    QTest::addColumn<QByteArray>("category");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("passed");

    QTest::newRow("bridge, Qt 6.8") << QByteArray("qt.accessibility.atspi")
                                    << QStringLiteral("Could not find accessible on path: "
                                                      "\"/org/a11y/atspi/accessible/2147483660\"")
                                    << false;
    QTest::newRow("bridge, Qt 6.11")
        << QByteArray("qt.accessibility.atspi")
        << QStringLiteral("AtSpiAdaptor::applicationInterface does not implement "
                          "\"GetApplicationBusAddress\" \"/org/a11y/atspi/accessible/root\"")
        << false;
    // These rows share the category "default" with a warning that must pass, so the category alone
    // cannot decide.
    QTest::newRow("late key reply, Qt 6.4")
        << QByteArray("default")
        << QStringLiteral("QSpiApplication::keyEventError \"org.freedesktop.DBus.Error.NoReply\" "
                          "\"Did not receive a reply.\"")
        << false;
    QTest::newRow("reply for a key no longer held, Qt 6.4")
        << QByteArray("default")
        << QStringLiteral(
               "QSpiApplication::notifyKeyboardListenerCallback with no queued key called")
        << false;
    QTest::newRow("other accessibility category")
        << QByteArray("qt.accessibility.core") << QStringLiteral("Cannot create accessible child")
        << true;
    QTest::newRow("a warning of no category") << QByteArray("default")
                                              << QStringLiteral("QFont::setPointSizeF: Point size "
                                                                "<= 0 (0.000000), must be "
                                                                "greater than 0")
                                              << true;
    // The bridge's name stands later in the text, so only a match at the beginning may silence a
    // message.
    QTest::newRow("naming the bridge further in")
        << QByteArray("default") << QStringLiteral("after QSpiApplication::keyEventError") << true;
}

void ApplicationTest::onlyTheAccessibilityBridgesChatterIsLeftOut()
{
    QFETCH(QByteArray, category);
    QFETCH(QString, text);
    QFETCH(bool, passed);

    passedMessages().clear();
    // The recorder goes in first, so that it is the handler in place when the filter is installed
    // over it.
    const QtMessageHandler testsOwn = qInstallMessageHandler(keepMessage);
    quietAccessibilityBridge();
    // The text goes through "%s" so that it is never read as a format itself.
    QMessageLogger(nullptr, 0, nullptr, category.constData()).warning("%s", qPrintable(text));
    QMessageLogger(nullptr, 0, nullptr, category.constData()).debug("%s", qPrintable(text));
    // Restored before the comparison, because a failing QCOMPARE returns at once and would leave
    // the recorder installed.
    qInstallMessageHandler(testsOwn);

    const QString kept = QStringLiteral("%1: %2").arg(QLatin1String(category), text);
    // One warning and one debug message were sent, so a passing row expects the same entry twice.
    const QStringList wanted = passed ? QStringList({kept, kept}) : QStringList();
    QCOMPARE(passedMessages(), wanted);
}

void ApplicationTest::altTapsTheMenuBarOnceWhateverTheScreenReadersPace_data()
{
    QTest::addColumn<bool>("answeredWhileHeld");
    QTest::addColumn<int>("taps");

    QTest::newRow("answered while Alt is down") << true << 1;
    QTest::newRow("answered after Alt is let go") << false << 1;
    QTest::newRow("twice, answered while Alt is down") << true << 2;
    QTest::newRow("twice, answered after Alt is let go") << false << 2;
}

void ApplicationTest::altTapsTheMenuBarOnceWhateverTheScreenReadersPace()
{
    QFETCH(bool, answeredWhileHeld);
    QFETCH(int, taps);

    testing::FakeServices fakes;
    Form1 form(fakes.services());
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    auto* ask = form.findChild<QPushButton*>(QStringLiteral("Command28"));
    ask->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), ask);

    HeldKeys bridge;
    for (int tap = 0; tap < taps; ++tap) {
        // Sent to the native window, so that the key takes the window system's path and arrives as
        // a spontaneous event.
        QTest::keyPress(form.windowHandle(), Qt::Key_Alt);
        if (answeredWhileHeld) {
            bridge.answer();
        }
        QTest::keyRelease(form.windowHandle(), Qt::Key_Alt);
        // Releases only the key release if the press was answered above, otherwise press and
        // release together, in that order.
        bridge.answer();
    }

    // An odd number of taps leaves the menu bar with its first menu chosen, an even one
    // gives the keyboard back to the button.
    const bool open = taps % 2 == 1;
    QMenuBar* bar = form.menuBar();
    // The cast gives both branches a common type, as a menu bar pointer and a button pointer have
    // none of their own.
    QCOMPARE(QApplication::focusWidget(), open ? static_cast<QWidget*>(bar) : ask);
    QCOMPARE(bar->activeAction(), open ? bar->actions().constFirst() : nullptr);
}

// Creates the QApplication before any slot runs, which initTestCase relies on.
QTEST_MAIN(ApplicationTest)
#include "tst_application.moc"
