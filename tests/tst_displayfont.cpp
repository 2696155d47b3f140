#include "DisplayFont.h"
#include "Fakes.h"
#include "Form1.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace glyphwise;
using glyphwise::testing::FakeServices;

namespace {

// How much of the box around the text's dark pixels is dark: close to 1 for
// the test font's solid blocks, far less for any real letter.
double inkFill(const QImage& image)
{
    QRect box;
    int dark = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 96) {
                ++dark;
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box.isEmpty() ? 0.0 : double(dark) / (box.width() * box.height());
}

} // namespace

// With a font of the family "Tengwar Quenya" installed, the drawn letter shows
// in it, not in the program's own font, and the other labels keep their own font.
class DisplayFontTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void drawnLetterUsesTheDisplayFont();
    void otherLabelsDoNot();

private:
    FakeServices fakes_;
    std::unique_ptr<Form1> form_;
};

void DisplayFontTest::initTestCase()
{
    // As at the program's start, before the window is made.
    QVERIFY(DisplayFont::registerStandIn());
    const int id =
        QFontDatabase::addApplicationFont(QStringLiteral(":/fixtures/TengwarQuenyaTest.ttf"));
    QVERIFY(id >= 0);
    QCOMPARE(QFontDatabase::applicationFontFamilies(id), QStringList{"Tengwar Quenya"});

    form_ = std::make_unique<Form1>(fakes_.services());
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

void DisplayFontTest::drawnLetterUsesTheDisplayFont()
{
    fakes_.random.values.push_back(0.0F);
    QTest::mouseClick(form_->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    auto* label1 = form_->findChild<QLabel*>("Label1");
    QCOMPARE(label1->text(), QStringLiteral("a"));

    QCOMPARE(QFontInfo(label1->font()).family(), QStringLiteral("Tengwar Quenya"));
    const double fill = inkFill(label1->grab().toImage());
    QVERIFY2(fill > 0.9, qPrintable(QStringLiteral("ink fill %1").arg(fill)));
}

void DisplayFontTest::otherLabelsDoNot()
{
    QTest::mouseClick(form_->findChild<QPushButton*>("Command2"), Qt::LeftButton);
    QTest::mouseClick(form_->findChild<QPushButton*>("Command28"), Qt::LeftButton);

    for (const char* name : {"Label2", "Label3"}) {
        auto* label = form_->findChild<QLabel*>(name);
        QVERIFY(!label->text().isEmpty());
        QVERIFY(QFontInfo(label->font()).family() != QStringLiteral("Tengwar Quenya"));
        const double fill = inkFill(label->grab().toImage());
        QVERIFY2(fill > 0.0 && fill < 0.8,
                 qPrintable(QStringLiteral("%1 ink fill %2").arg(name).arg(fill)));
    }
}

QTEST_MAIN(DisplayFontTest)
#include "tst_displayfont.moc"
