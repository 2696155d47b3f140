#include "ApplicationInfo.h"
#include "BridgeChatter.h"
#include "Fakes.h"
#include "Form1.h"

#include <QApplication>
#include <QTest>

using namespace glyphwise;

namespace {

// What reached the handler installed before the bridge's chatter is left out.
QStringList& passedMessages()
{
    static QStringList messages;
    return messages;
}

void keepMessage(QtMsgType /*type*/, const QMessageLogContext& context, const QString& text)
{
    passedMessages().append(QStringLiteral("%1: %2").arg(QLatin1String(context.category), text));
}

} // namespace

class ApplicationTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { describeApplication(); }
    void versionIsOneHundredths();
    void windowOffersBothIconSizes();
    void onlyTheAccessibilityBridgesChatterIsLeftOut_data();
    void onlyTheAccessibilityBridgesChatterIsLeftOut();
};

void ApplicationTest::versionIsOneHundredths()
{
    QCOMPARE(QCoreApplication::applicationVersion(), QStringLiteral("1.00"));
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Glyphwise"));
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("io.github.glyphwise.Glyphwise"));
}

void ApplicationTest::windowOffersBothIconSizes()
{
    testing::FakeServices fakes;
    Form1 form(fakes.services());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    const QIcon icon = form.windowHandle()->icon();
    const QList<QSize> sizes = icon.availableSizes();
    QVERIFY2(sizes.contains(QSize(16, 16)) && sizes.contains(QSize(32, 32)),
             qPrintable(QStringLiteral("%1 sizes").arg(sizes.size())));
    for (const int side : {16, 32}) {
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
    QTest::newRow("late key reply, Qt 6.4")
        << QByteArray("default")
        << QStringLiteral("QSpiApplication::keyEventError \"org.freedesktop.DBus.Error.NoReply\" "
                          "\"Did not receive a reply.\"")
        << false;
    QTest::newRow("other accessibility category")
        << QByteArray("qt.accessibility.core") << QStringLiteral("Cannot create accessible child")
        << true;
    QTest::newRow("a warning of no category") << QByteArray("default")
                                              << QStringLiteral("QFont::setPointSizeF: Point size "
                                                                "<= 0 (0.000000), must be "
                                                                "greater than 0")
                                              << true;
    QTest::newRow("naming the bridge further in")
        << QByteArray("default") << QStringLiteral("after QSpiApplication::keyEventError") << true;
}

void ApplicationTest::onlyTheAccessibilityBridgesChatterIsLeftOut()
{
    QFETCH(QByteArray, category);
    QFETCH(QString, text);
    QFETCH(bool, passed);

    passedMessages().clear();
    const QtMessageHandler testsOwn = qInstallMessageHandler(keepMessage);
    quietAccessibilityBridge();
    QMessageLogger(nullptr, 0, nullptr, category.constData()).warning("%s", qPrintable(text));
    QMessageLogger(nullptr, 0, nullptr, category.constData()).debug("%s", qPrintable(text));
    qInstallMessageHandler(testsOwn);

    const QString kept = QStringLiteral("%1: %2").arg(QLatin1String(category), text);
    const QStringList wanted = passed ? QStringList({kept, kept}) : QStringList();
    QCOMPARE(passedMessages(), wanted);
}

QTEST_MAIN(ApplicationTest)
#include "tst_application.moc"
