#include "ApplicationInfo.h"
#include "Fakes.h"
#include "Form1.h"

#include <QApplication>
#include <QTest>

using namespace glyphwise;

class ApplicationTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { describeApplication(); }
    void versionIsOneHundredths();
    void windowOffersBothIconSizes();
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

QTEST_MAIN(ApplicationTest)
#include "tst_application.moc"
