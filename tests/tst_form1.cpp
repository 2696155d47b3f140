/*
 * Drives a real Form1 window and compares what it shows and does with the design table and the
 * expected game rules. Before each test a fresh set of fakes and a window on them are made. The
 * fakes supply the clock and the random values and record seeds, message boxes and calls to end
 * the program. Tests that need a real message box or a real end of the event loop open a second
 * window with that one service replaced. Most checks then click controls by object name and read
 * the three labels: Label1 the drawn letter, Label2 the chosen one, Label3 the verdict.
 */
#include "Fakes.h"
#include "Form1.h"
#include "FormDesign.h"
#include "GroupFrame.h"
#include "LetterButtonTable.h"
#include "PageRoles.h"
#include "SystemColours.h"
#include "WindowDriver.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>

using namespace glyphwise;
using glyphwise::testing::clickThroughWindow;
using glyphwise::testing::FakeServices;
using glyphwise::testing::findControl;
using glyphwise::testing::LetterButton;
using glyphwise::testing::letterButtons;
using glyphwise::testing::whenBoxOpens;

namespace {

// The scale at the design's own font size. A window grown by a larger desktop font has its own
// scale, read from the window itself.
constexpr int twipsPerPixel = FormDesign::twipsPerPixel;

QRect fromTwips(int left, int top, int width, int height)
{
    // Each number is divided by itself in whole numbers, so a remainder is dropped. At 15 twips to
    // a pixel, a letter button at 480,2880 of 495x495 becomes 32,192 of 33x33.
    return {left / twipsPerPixel, top / twipsPerPixel, width / twipsPerPixel,
            height / twipsPerPixel};
}

QRect fromTwips(const FormDesign::Twips& twips)
{
    return fromTwips(twips.left, twips.top, twips.width, twips.height);
}

QRect fromTwips(const QRect& twips)
{
    // The rectangle only carries four twip numbers here. Position and size are converted apart,
    // not the right and bottom edges, which in a QRect lie one less than left plus width and top
    // plus height.
    return fromTwips(twips.x(), twips.y(), twips.width(), twips.height());
}

// A widget that is neither a button nor a GroupFrame must be a QLabel: the last cast is not
// checked, so another type would be a null dereference.
QString captionOf(const QWidget* widget)
{
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        return button->text();
    }
    if (const auto* frame = qobject_cast<const GroupFrame*>(widget)) {
        return frame->caption();
    }
    return qobject_cast<const QLabel*>(widget)->text();
}

// The random value that draws the given letter.
float valueFor(char letter)
{
    // Aims at the middle of the letter's 1/26 share of 0 to 1, so that float rounding cannot tip
    // it into a neighbour's. 'a' gives 0.5/26, about 0.019; 'k' gives 10.5/26, about 0.404; 'z'
    // gives 25.5/26, about 0.981. Only 'a' to 'z' give a value in range.
    return (float(letter - 'a') + 0.5F) / 26.0F;
}

QString textOf(std::string_view text)
{
    // A string_view need not end in a zero byte, so the length is passed along. An empty view
    // gives an empty string, which the tests read as no frame or no caption.
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

// One row of the design table in the form the tests compare with: Qt strings, and pixels in place
// of twips.
struct Control
{
    QString name;
    // Object name of the enclosing frame; empty when the control sits directly on the window's
    // client area.
    QString parent;
    QString caption;
    // Relative to the parent, as QWidget::geometry() is: Label1 at 0,240 twips is measured from
    // Frame1's corner, not the window's.
    QRect geometry;
    int tabPosition; // FormDesign::noTabPosition: none
};

// The controls apart from the 26 letter buttons, which come from letterButtons(). Tests that cover
// the whole window have to go through both lists.
std::vector<Control> otherControls()
{
    std::vector<Control> controls;
    for (const FormDesign::Control& c : FormDesign::controls) {
        controls.push_back({textOf(c.name), textOf(c.frame), textOf(c.caption), fromTwips(c.twips),
                            c.tabPosition});
    }
    return controls;
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot whose name ends in _data fills the
// rows for the slot it is named after, and the row's tag is in most cases the object name of the
// control under test.
class Form1Test : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test and also before each data row, so no row sees the letters, verdict or
    // focus another row left.
    void init();
    void cleanup();

    void designTableIsTheDesign();
    void windowCaptionSizeAndPlace();
    void labelsGrowWithALargerDesktopFont();
    void menuHoldsOneAboutItem();
    void controlPlacement_data();
    void controlPlacement();
    void buttonsHaveNoDefaultOrAccessKey();
    void labelLook_data();
    void labelLook();
    void chosenLetterShowsBlueOnScrollBarColour();
    void portraitIsDecodedGrey();
    void portraitFileIsPlainGif87a();
    void startState();
    void tabWalksTheControlsByTabPosition();
    void longCaptionsWrapInsideTheirButtons_data();
    void longCaptionsWrapInsideTheirButtons();
    void accessibleNames_data();
    void accessibleNames();
    void labelsDoNotGiveTheAnswerAway();
    void pageIsToldTheFramesAndPortrait();

    void drawShowsTheLetterAndLeavesTheRest();
    void letterButtonWritesItsLetter_data();
    void letterButtonWritesItsLetter();
    void verdict_data();
    void verdict();
    void wholeTurn();

    void aboutShowsItsBoxAndChangesNothing();
    void aboutActionAnswersBeforeTheBoxOpens();
    void aboutBoxIsModal();
    void aboutFromTheKeyboardOpensBeforeTheMenuCloses();
    void quitEndsTheProgramMidTurn();
    void quitLeavesTheEventLoopWithStatusZero();
    void closingTheWindowLeavesTheEventLoopWithStatusZero();

private:
    // Looks in the current form_, so a pointer got from it is stale once openForm() has put
    // another window in its place.
    template <typename T = QWidget> T* control(const char* name) const
    {
        return findControl<T>(form_.get(), name);
    }
    QString caption(const char* label) const { return control<QLabel>(label)->text(); }
    // Goes through the window and not straight to the button, so that a modal box in front can
    // block the click. aboutBoxIsModal() depends on this.
    void click(const char* name) const { clickThroughWindow(control<QPushButton>(name)); }
    // Opens a fresh window on the services; true once it is active.
    bool openForm(const Services& services)
    {
        // The new window is built before the assignment destroys the old one, so for a moment both
        // exist.
        form_ = std::make_unique<Form1>(services);
        form_->show();
        // Waiting for activation matters to the focus checks: QApplication::focusWidget() is null
        // while no window of the program is active.
        return QTest::qWaitForWindowActive(form_.get());
    }
    void draw(char letter)
    {
        // The value must be queued before the click that uses it. Each call adds one value for one
        // draw.
        fakes_->random.values.push_back(valueFor(letter));
        click("Command1");
    }

    // Declared before form_ and so destroyed after it: the window works on services that come from
    // here.
    std::unique_ptr<FakeServices> fakes_;
    std::unique_ptr<Form1> form_;
};

void Form1Test::init()
{
    fakes_ = std::make_unique<FakeServices>();
    QVERIFY(openForm(fakes_->services()));
}

void Form1Test::cleanup()
{
    // The window goes first, while the fakes it was given still exist. It also takes along the
    // timers that were tied to it.
    form_.reset();
    fakes_.reset();
}

void Form1Test::designTableIsTheDesign()
{
    // The one copy of the design outside its table: the window, the tests and the checks all
    // read the table, so a change to it is caught here and nowhere else.
    QCOMPARE(textOf(FormDesign::windowName), QStringLiteral("Form1"));
    QCOMPARE(textOf(FormDesign::windowCaption), QStringLiteral("Glyphwise!"));
    QCOMPARE(QSize(FormDesign::clientWidth, FormDesign::clientHeight), QSize(8370, 6045));
    QCOMPARE(QPoint(FormDesign::openingLeft, FormDesign::openingTop), QPoint(1200, 1860));
    QCOMPARE(FormDesign::glyphPoints, 14.25);
    QCOMPARE(textOf(FormDesign::captionFont.family), QStringLiteral("MS Sans Serif"));
    QCOMPARE(FormDesign::captionFont.points, 13.5);

    // Written out by hand on purpose: building these lines from the table would compare the table
    // with itself. The order counts too, since whole lists are compared.
    const QStringList controls{
        "Command1 'Press to for a new letter.' 1320,720 1935x855 tab 1",
        "Frame1 'What Letter is this?' 1320,1920 1935x735 tab 0",
        "Label1 in Frame1 '' 0,240 1935x855 tab 2",
        "Image1 '' 4680,120 3090x3090 tab -1",
        "Label2 '_' 3480,4680 1095x495 tab 29",
        "Command28 'Ask ProfessorMarrowby.' 5040,3360 2415x495 tab 30",
        "Frame2 'Marrowby Says...' 4800,3960 2775x1215 tab 31",
        "Label3 in Frame2 '' 0,480 2775x375 tab 32",
        "Command29 'Quit' 2400,5400 3615x495 tab 33",
    };
    // In order of the alphabet, which is not the order of control names or tab positions: Q is
    // Command17 at tab 18, R is Command9 at tab 10, and S, T, U run backwards from Command27 to
    // Command25.
    const QStringList letters{
        "A Command2 480,2880 tab 3",    "B Command3 1080,2880 tab 4",
        "C Command4 1680,2880 tab 5",   "D Command5 2280,2880 tab 6",
        "E Command6 2880,2880 tab 7",   "F Command7 3480,2880 tab 8",
        "G Command8 4080,2880 tab 9",   "H Command10 480,3480 tab 11",
        "I Command11 1080,3480 tab 12", "J Command12 1680,3480 tab 13",
        "K Command13 2280,3480 tab 14", "L Command14 2880,3480 tab 15",
        "M Command15 3480,3480 tab 16", "N Command16 4080,3480 tab 17",
        "O Command18 480,4080 tab 19",  "P Command19 1080,4080 tab 20",
        "Q Command17 1680,4080 tab 18", "R Command9 2280,4080 tab 10",
        "S Command27 2880,4080 tab 28", "T Command26 3480,4080 tab 27",
        "U Command25 4080,4080 tab 26", "V Command20 480,4680 tab 21",
        "W Command21 1080,4680 tab 22", "X Command22 1680,4680 tab 23",
        "Y Command23 2280,4680 tab 24", "Z Command24 2880,4680 tab 25",
    };
    QStringList tabled;
    for (const FormDesign::Control& c : FormDesign::controls) {
        // Adds the frame only where there is one, so Label1 reads "Label1 in Frame1 '' 0,240
        // 1935x855 tab 2" and Image1 has nothing between its name and its caption.
        const QString frame = c.frame.empty() ? QString() : " in " + textOf(c.frame);
        tabled << QStringLiteral("%1%2 '%3' %4,%5 %6x%7 tab %8")
                      .arg(textOf(c.name), frame, textOf(c.caption))
                      .arg(c.twips.left)
                      .arg(c.twips.top)
                      .arg(c.twips.width)
                      .arg(c.twips.height)
                      .arg(c.tabPosition);
    }
    QCOMPARE(tabled, controls);
    QStringList tabledLetters;
    for (const LetterButton& b : letterButtons()) {
        // The size is the same for all letters, so it is checked here and left out of the lines
        // compared below.
        QCOMPARE(b.twips.size(), QSize(495, 495));
        tabledLetters << QStringLiteral("%1 %2 %3,%4 tab %5")
                             .arg(b.caption, b.control)
                             .arg(b.twips.x())
                             .arg(b.twips.y())
                             .arg(b.tabPosition);
    }
    QCOMPARE(tabledLetters, letters);
}

void Form1Test::windowCaptionSizeAndPlace()
{
    QCOMPARE(form_->objectName(), QStringLiteral("Form1"));
    QCOMPARE(form_->windowTitle(), QStringLiteral("Glyphwise!"));
    const QWidget* client = form_->centralWidget();
    QCOMPARE(client->size(),
             fromTwips(0, 0, FormDesign::clientWidth, FormDesign::clientHeight).size());
    // The opening place is that of the client area, below title bar and menu bar, not of the
    // window's outer frame. Only the corner is wanted, hence the zero size.
    QCOMPARE(client->mapToGlobal(QPoint(0, 0)),
             fromTwips(FormDesign::openingLeft, FormDesign::openingTop, 0, 0).topLeft());
    // The menu bar takes its room above the client area, so it neither covers controls nor
    // shortens the designed height.
    QVERIFY(form_->menuBar()->geometry().bottom() < client->geometry().top());
}

void Form1Test::labelsGrowWithALargerDesktopFont()
{
    // A desktop font twice as large grows the window, whatever font the desktop starts from
    // (Windows' is smaller than the design's); the glyph, the chosen letter and the verdict grow
    // with it, in pixels, as every control does.
    const QFont desktop = QApplication::font();
    QFont larger = desktop;
    // Measured through QFontInfo, since a QFont set in pixels reports a point size of -1, and
    // doubling that would be meaningless.
    larger.setPointSizeF(QFontInfo(desktop).pointSizeF() * 2);
    QApplication::setFont(larger);
    // Built while the doubled font is in force; the window from init() was built before and serves
    // as the measure. The font is put back at once, so that a check failing below cannot leave it
    // enlarged for later tests.
    const Form1 grown(fakes_->services());
    QApplication::setFont(desktop);
    // Fewer twips to a pixel mean a larger window, so the old scale is divided by the new one:
    // going from 15 to 10 would be a growth of 1.5.
    const double growth = twipsPerPixel / grown.twipScale().twipsPerPixel();
    QVERIFY2(growth > 1.2, qPrintable(QString::number(growth)));
    for (const char* name : {"Label1", "Label2", "Label3"}) {
        const auto* designed = control<QLabel>(name);
        const auto* label = findControl<QLabel>(&grown, name);
        // Compares the sizes the labels ask for. With a growth of 1.5, Label1 would ask for about
        // 21.4 points instead of 14.25.
        const double asked = label->font().pointSizeF() / designed->font().pointSizeF();
        QVERIFY2(qAbs(asked - growth) < 0.1,
                 qPrintable(QStringLiteral("%1: %2 against %3").arg(name).arg(asked).arg(growth)));
        // Windows draws the design's MS Sans Serif in a few fixed sizes only: there the label
        // asks for the larger size, and the drawn one is the font's nearest.
        if (!QFontDatabase::isScalable(QFontInfo(label->font()).family())) {
            continue;
        }
        // Compares the sizes the font system really delivers. They come in whole pixels, which is
        // one reason for a tolerance instead of equality.
        const double drawn =
            QFontInfo(label->font()).pixelSize() / double(QFontInfo(designed->font()).pixelSize());
        QVERIFY2(qAbs(drawn - growth) < 0.1,
                 qPrintable(QStringLiteral("%1: %2 against %3").arg(name).arg(drawn).arg(growth)));
    }
}

// Menu and item carry the same text, "About", and are told apart by object name: "about" is the
// menu, "about2" the item other tests trigger.
void Form1Test::menuHoldsOneAboutItem()
{
    const QList<QAction*> menus = form_->menuBar()->actions();
    QCOMPARE(menus.size(), 1);
    QMenu* about = menus.first()->menu();
    QVERIFY(about != nullptr);
    QCOMPARE(about->objectName(), QStringLiteral("about"));
    QCOMPARE(about->title(), QStringLiteral("About"));

    const QList<QAction*> items = about->actions();
    QCOMPARE(items.size(), 1);
    QCOMPARE(items.first()->objectName(), QStringLiteral("about2"));
    QCOMPARE(items.first()->text(), QStringLiteral("About"));
    QVERIFY(items.first()->shortcut().isEmpty());
}

void Form1Test::controlPlacement_data()
{
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<int>("tabPosition");

    for (const Control& c : otherControls()) {
        // The tag doubles as the object name that controlPlacement() looks up, so it has to match
        // the control exactly.
        QTest::newRow(qPrintable(c.name)) << c.parent << c.caption << c.geometry << c.tabPosition;
    }
    for (const LetterButton& b : letterButtons()) {
        QTest::newRow(qPrintable(b.control))
            << QString() << b.caption << fromTwips(b.twips) << b.tabPosition;
    }
}

void Form1Test::controlPlacement()
{
    QFETCH(QString, parent);
    QFETCH(QString, caption);
    QFETCH(QRect, geometry);

    const QWidget* widget = control(QTest::currentDataTag());
    // Checking the parent gives the geometry its meaning: the same numbers under another parent
    // would put the control elsewhere.
    const QWidget* expectedParent =
        parent.isEmpty() ? form_->centralWidget() : control(qPrintable(parent));
    QCOMPARE(widget->parentWidget(), expectedParent);
    QCOMPARE(widget->geometry(), geometry);
    QVERIFY(widget->isVisible());
    QVERIFY(widget->isEnabled());
    // Image1 is a label that holds a picture, so its text is not compared.
    if (qstrcmp(QTest::currentDataTag(), "Image1") != 0) {
        QCOMPARE(captionOf(widget), caption);
    }
}

void Form1Test::buttonsHaveNoDefaultOrAccessKey()
{
    const QList<QPushButton*> buttons = form_->findChildren<QPushButton*>();
    // The 26 letter buttons plus Command1, Command28 and Command29. The count also keeps the loop
    // from passing over an empty list.
    QCOMPARE(buttons.size(), 29);
    for (const QPushButton* button : buttons) {
        QVERIFY2(!button->isDefault() && !button->autoDefault(), qPrintable(button->objectName()));
        // In a button's text Qt takes an ampersand as the mark of an access key, so its absence
        // means there is none.
        QVERIFY2(!button->text().contains(u'&'), qPrintable(button->objectName()));
        // A button without an accessible name of its own is read by its text; one that has such a
        // name must have the same words.
        QCOMPARE(button->accessibleName().isEmpty() ? button->text() : button->accessibleName(),
                 button->text());
    }
}

void Form1Test::labelLook_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<qreal>("points");
    QTest::addColumn<bool>("opaque");

    QTest::newRow("Label1") << "Tengwar Quenya" << 14.25 << false;
    QTest::newRow("Label2") << "MS Sans Serif" << 13.5 << true;
    QTest::newRow("Label3") << "MS Sans Serif" << 13.5 << false;
}

void Form1Test::labelLook()
{
    QFETCH(QString, family);
    QFETCH(qreal, points);
    QFETCH(bool, opaque);

    const auto* label = control<QLabel>(QTest::currentDataTag());
    const QFont font = label->font();
    // font() tells what the label asks for, not what is drawn, so this holds even where the family
    // is not installed.
    QCOMPARE(font.family(), family);
    QCOMPARE(font.pointSizeF(), points);
    QCOMPARE(font.weight(), QFont::Normal);
    QVERIFY(!font.italic() && !font.underline() && !font.strikeOut());
    QCOMPARE(label->alignment(), Qt::AlignHCenter | Qt::AlignTop);
    QCOMPARE(label->autoFillBackground(), opaque);
    QVERIFY(!label->wordWrap());
    QCOMPARE(label->frameShape(), QFrame::NoFrame);
    QCOMPARE(label->margin(), 0);
    QCOMPARE(label->focusPolicy(), Qt::NoFocus);
}

void Form1Test::chosenLetterShowsBlueOnScrollBarColour()
{
    auto* label2 = control<QLabel>("Label2");
    const QImage image = label2->grab().toImage();
    const QColor background = SystemColours::scrollBar();
    // The "_" of the start state stands centred at the top, so the bottom left and top right
    // corners show bare background.
    QCOMPARE(image.pixel(0, image.height() - 1), background.rgb());
    QCOMPARE(image.pixel(image.width() - 1, 0), background.rgb());

    // Every pixel of the "_" is pure blue or a blend of it with the background.
    bool blueSeen = false;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Blending towards pure blue can only lower red and green. On a background of
            // 200,200,200 a half blend is about 100,100,227: it passes here but is too pale to
            // count as blue below, which takes a nearly solid pixel.
            QVERIFY(c.red() <= background.red() && c.green() <= background.green());
            blueSeen = blueSeen || (c.red() < 40 && c.green() < 40 && c.blue() > 200);
        }
    }
    QVERIFY(blueSeen);

    // Label3 lets its frame show through.
    QVERIFY(!control<QLabel>("Label3")->autoFillBackground());
}

void Form1Test::portraitIsDecodedGrey()
{
    const QPixmap pixmap = control<QLabel>("Image1")->pixmap();
    QCOMPARE(pixmap.size(), QSize(206, 206));
    const QImage image = pixmap.toImage();
    // Each starts at the far end of the range, so the first pixel sets both.
    int darkest = 255;
    int lightest = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            QVERIFY(c.red() == c.green() && c.green() == c.blue());
            QCOMPARE(c.alpha(), 255);
            darkest = std::min(darkest, c.red());
            lightest = std::max(lightest, c.red());
        }
    }
    QVERIFY2(lightest - darkest > 150, "the portrait has little shading");
    QCOMPARE(control("Image1")->focusPolicy(), Qt::NoFocus);
}

void Form1Test::portraitFileIsPlainGif87a()
{
    QFile file(QStringLiteral(":/assets/professor.gif"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray gif = file.readAll();
    const auto byte = [&gif](qsizetype at) { return static_cast<unsigned char>(gif.at(at)); };
    // GIF stores its 16-bit numbers low byte first: 206 is the bytes 0xCE, 0x00.
    const auto word = [&byte](qsizetype at) { return byte(at) | (byte(at + 1) << 8); };

    QCOMPARE(gif.left(6), QByteArray("GIF87a"));
    QCOMPARE(word(6), 206);
    QCOMPARE(word(8), 206);
    QCOMPARE(byte(10), 0xF7); // global table of 256 entries, 8 bits a colour
    for (int i = 0; i < 256; ++i) {
        // The colour table starts after 13 bytes, a 6-byte signature and a 7-byte screen
        // descriptor, with 3 bytes an entry. Entry i must be the grey i,i,i, so a pixel's index is
        // also its brightness.
        const qsizetype entry = 13 + 3 * i;
        QVERIFY(byte(entry) == i && byte(entry + 1) == i && byte(entry + 2) == i);
    }
    // Offset 781, the first byte after the table.
    qsizetype at = 13 + 3 * 256;
    QCOMPARE(byte(at), ','); // straight into the one image: no extension blocks
    QCOMPARE(word(at + 1), 0);
    QCOMPARE(word(at + 3), 0);
    QCOMPARE(word(at + 5), 206);
    QCOMPARE(word(at + 7), 206);
    QCOMPARE(byte(at + 9), 0); // no local table, not interlaced
    at += 11;                  // past the descriptor and the LZW code size
    // Image data comes in blocks, each led by its length, and a length of 0 ends them. The step is
    // the length byte plus the data: a block of 255 moves on by 256.
    while (byte(at) != 0) {
        at += 1 + byte(at);
    }
    // The position is now on the closing 0, with the trailer after it as the file's last byte, so
    // nothing may follow the image.
    QCOMPARE(at + 2, gif.size());
    QCOMPARE(byte(at + 1), ';');
}

void Form1Test::startState()
{
    QCOMPARE(caption("Label1"), QString());
    QCOMPARE(caption("Label2"), QStringLiteral("_"));
    QCOMPARE(caption("Label3"), QString());
    // Command1 has tab position 1, the lowest of the buttons; only Frame1 comes earlier, and it
    // takes no focus.
    QCOMPARE(QApplication::focusWidget(), control("Command1"));
}

void Form1Test::tabWalksTheControlsByTabPosition()
{
    // The map sorts by its key, which turns the two lists into one walk in tab order.
    QMap<int, QString> byTabPosition;
    for (const LetterButton& b : letterButtons()) {
        byTabPosition.insert(b.tabPosition, b.control);
    }
    for (const Control& c : otherControls()) {
        // Frames, labels and the portrait have places in the design's order too, but Tab passes
        // over them.
        if (c.name.startsWith(u"Command")) {
            byTabPosition.insert(c.tabPosition, c.name);
        }
    }
    QStringList expected = byTabPosition.values();
    expected.append(expected.first()); // and round again

    // The walk starts from the focus as the window opened, without setting it, so a wrong first
    // control fails the comparison as well. With 29 buttons it takes 29 key presses to come back
    // to Command1.
    QStringList walked{QApplication::focusWidget()->objectName()};
    for (int step = 1; step < expected.size(); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walked.append(QApplication::focusWidget()->objectName());
    }
    QCOMPARE(walked, expected);
    // R's Command9 comes between G and H, a place the alphabet would not give it. Command1 is at
    // index 0, so index 7 is Command8.
    QCOMPARE(walked.mid(7, 3), (QStringList{"Command8", "Command9", "Command10"})); // G, R, H

    for (const char* name : {"Frame1", "Frame2", "Label1", "Label2", "Label3", "Image1"}) {
        QCOMPARE(control(name)->focusPolicy(), Qt::NoFocus);
    }
}

void Form1Test::longCaptionsWrapInsideTheirButtons_data()
{
    QTest::addColumn<int>("minimumLines");
    QTest::newRow("Command1") << 2;
    QTest::newRow("Command28") << 1;
    QTest::newRow("Command29") << 1;
}

void Form1Test::longCaptionsWrapInsideTheirButtons()
{
    QFETCH(int, minimumLines);
    auto* button = control<QPushButton>(QTest::currentDataTag());
    const QFontMetrics metrics(button->font());
    // Leaves 4 pixels at the sides and 2 at top and bottom for the button's border.
    const QRect room = button->rect().adjusted(4, 2, -4, -2);
    // The bounding box may come out larger than the room it is given, as with a word too wide to
    // break, and then the containment check fails.
    const QRect needed =
        metrics.boundingRect(room, Qt::AlignCenter | Qt::TextWordWrap, button->text());
    QVERIFY2(room.contains(needed), "the caption does not fit its button");
#ifdef Q_OS_WIN
    // Windows' default dialog font is narrower: there Command1's caption fits on one line.
    if (metrics.horizontalAdvance(button->text()) <= room.width()) {
        minimumLines = 1;
    }
#endif
    QVERIFY(needed.height() >= minimumLines * metrics.height());

    // The caption is painted: the button's picture differs from a blank one.
    const QImage painted = button->grab().toImage();
    // On the stack and a child of the window, so that it takes on the same look. It is destroyed
    // at the end of this test, which removes it from its parent before the window goes.
    QPushButton blank(form_->centralWidget());
    blank.setGeometry(button->geometry());
    QVERIFY(painted != blank.grab().toImage());
}

void Form1Test::accessibleNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QAccessible::Role>("role");

    // Mid-turn, as a screen reader finds the window: "k" drawn, "L" chosen.
    for (const Control& c : otherControls()) {
        if (c.name.startsWith(u"Command")) {
            QTest::newRow(qPrintable(c.name)) << c.caption << QAccessible::Button;
        } else if (c.name.startsWith(u"Frame")) {
            QTest::newRow(qPrintable(c.name)) << c.caption << QAccessible::Grouping;
        }
    }
    for (const LetterButton& b : letterButtons()) {
        QTest::newRow(qPrintable(b.control)) << b.caption << QAccessible::Button;
    }
    QTest::newRow("Label1") << "Tengwar glyph to read" << QAccessible::StaticText;
    // The button captioned "L" writes a small "l". As "k" was drawn, the verdict in the next row
    // is the wrong-answer one.
    QTest::newRow("Label2") << "l" << QAccessible::StaticText;
    QTest::newRow("Label3") << "Try Again." << QAccessible::StaticText;
    QTest::newRow("Image1") << "Portrait of Professor Marrowby" << QAccessible::Graphic;
}

void Form1Test::accessibleNames()
{
    QFETCH(QString, name);
    QFETCH(QAccessible::Role, role);
    // The turn is played again for each row, since init() gives each row a new window.
    draw('k');
    click("Command14"); // L
    click("Command28");

    const QAccessibleInterface* accessible =
        QAccessible::queryAccessibleInterface(control(QTest::currentDataTag()));
    QVERIFY(accessible != nullptr);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    QCOMPARE(accessible->role(), role);
}

void Form1Test::pageIsToldTheFramesAndPortrait()
{
    // In a browser the frames and the portrait would otherwise be loose text: each is named to
    // the page with its role, found by the id Qt gives its element (its path of object names).
    QStringList expected;
    for (const Control& c : otherControls()) {
        if (c.name.startsWith(u"Frame")) {
            expected << c.name + QStringLiteral(" group ") + c.caption;
        }
    }
    expected << QStringLiteral("Image1 img Portrait of Professor Marrowby");
    QStringList told;
    for (const PageRole& found : pageRoles(QAccessible::queryAccessibleInterface(form_.get()))) {
        // The control's own name is the last part of the dotted path. The check below wants the
        // window's name inside the path, with a part before it and one after it.
        const QString control = found.id.section(u'.', -1);
        QVERIFY2(found.id.contains(u'.' + form_->objectName() + u'.'), qPrintable(found.id));
        told << control + u' ' + found.role + u' ' + found.name;
    }
    // Both lists are sorted, so the order in which the page is told does not matter, but a
    // missing, extra or doubled entry still fails.
    told.sort();
    expected.sort();
    QCOMPARE(told, expected);
}

QString accessibleText(const QWidget* widget, QAccessible::Text text)
{
    // Qt asks for a non-const object here, though the widget is only read.
    return QAccessible::queryAccessibleInterface(const_cast<QWidget*>(widget))->text(text);
}

void Form1Test::labelsDoNotGiveTheAnswerAway()
{
    // Before the first draw and verdict: neither empty label reads as its frame's caption.
    QCOMPARE(accessibleText(control("Label1"), QAccessible::Name),
             QStringLiteral("Tengwar glyph to read"));
    QCOMPARE(accessibleText(control("Label3"), QAccessible::Name), QString());

    // 'a' is the hard case: a description that used the article "a" would hold the answer as a
    // word.
    for (const char letter : {'k', 'a', 'z'}) {
        draw(letter);
        QCOMPARE(caption("Label1"), QString(QChar::fromLatin1(letter)));
        for (const auto text :
             {QAccessible::Name, QAccessible::Description, QAccessible::Value, QAccessible::Help}) {
            const QStringList words =
                accessibleText(control("Label1"), text).split(u' ', Qt::SkipEmptyParts);
            // Whole words are compared, not single characters, so the k-less or a-filled word
            // "Tengwar" does no harm; ignoring case also catches a capital K.
            QVERIFY2(!words.contains(caption("Label1"), Qt::CaseInsensitive),
                     qPrintable(accessibleText(control("Label1"), text)));
        }
    }
}

void Form1Test::drawShowsTheLetterAndLeavesTheRest()
{
    // Sets a choice and a verdict first, so that a draw which cleared either would show.
    click("Command2");
    click("Command28");
    QCOMPARE(caption("Label3"), QStringLiteral("Try Again."));

    fakes_->clock.set(3600.25F);
    draw('k');
    QCOMPARE(caption("Label1"), QStringLiteral("k"));
    QCOMPARE(caption("Label2"), QStringLiteral("a"));
    QCOMPARE(caption("Label3"), QStringLiteral("Try Again."));
    // One draw, one seed, taken from the clock at that moment; the two clicks before it seeded
    // nothing. 3600.25 is exact in a float, so plain equality works.
    QCOMPARE(fakes_->random.seeds, std::vector<float>{3600.25F});

    draw('k'); // the same letter twice running is allowed
    QCOMPARE(caption("Label1"), QStringLiteral("k"));
    QCOMPARE(fakes_->random.seeds.size(), size_t{2});
}

void Form1Test::letterButtonWritesItsLetter_data()
{
    QTest::addColumn<QString>("letter");
    for (const LetterButton& b : letterButtons()) {
        QTest::newRow(qPrintable(b.control)) << b.caption.toLower();
    }
}

void Form1Test::letterButtonWritesItsLetter()
{
    QFETCH(QString, letter);
    // Starts from a right answer, so that for every letter but E the new choice is wrong while
    // "Yes!" stays: the verdict changes when asked for, not when a letter is chosen.
    draw('e');
    click("Command6");
    click("Command28");
    QCOMPARE(caption("Label3"), QStringLiteral("Yes!"));

    click(QTest::currentDataTag());
    QCOMPARE(caption("Label2"), letter);
    QCOMPARE(caption("Label1"), QStringLiteral("e"));
    QCOMPARE(caption("Label3"), QStringLiteral("Yes!"));
}

void Form1Test::verdict_data()
{
    QTest::addColumn<QString>("drawn");  // empty: nothing drawn
    QTest::addColumn<QString>("chosen"); // empty: nothing chosen
    QTest::addColumn<QString>("expected");

    QTest::newRow("right") << "t"
                           << "Command26"
                           << "Yes!";
    QTest::newRow("wrong") << "t"
                           << "Command25"
                           << "Try Again.";
    QTest::newRow("nothing drawn") << ""
                                   << "Command2"
                                   << "Try Again.";
    // Label2 still holds its opening "_", which matches neither a drawn letter nor, in the next
    // row, the empty Label1. So a player who has done nothing is not told "Yes!".
    QTest::newRow("nothing chosen") << "a"
                                    << ""
                                    << "Try Again.";
    QTest::newRow("nothing drawn or chosen") << ""
                                             << ""
                                             << "Try Again.";
}

void Form1Test::verdict()
{
    QFETCH(QString, drawn);
    QFETCH(QString, chosen);
    QFETCH(QString, expected);

    // An empty column means that the step is left out; there would be no first character to take
    // either.
    if (!drawn.isEmpty()) {
        draw(drawn.at(0).toLatin1());
    }
    if (!chosen.isEmpty()) {
        click(qPrintable(chosen));
    }
    const QString label1 = caption("Label1");
    const QString label2 = caption("Label2");

    click("Command28");
    QCOMPARE(caption("Label3"), expected);
    click("Command28"); // asking again changes nothing
    QCOMPARE(caption("Label3"), expected);
    QCOMPARE(caption("Label1"), label1);
    QCOMPARE(caption("Label2"), label2);
}

void Form1Test::wholeTurn()
{
    draw('r');
    click("Command9"); // R
    click("Command28");
    QCOMPARE(caption("Label3"), QStringLiteral("Yes!"));

    // The old "Yes!" remains beside a choice that is now wrong, until the professor is asked
    // again.
    click("Command17"); // Q
    QCOMPARE(caption("Label2"), QStringLiteral("q"));
    QCOMPARE(caption("Label3"), QStringLiteral("Yes!"));
    click("Command28");
    QCOMPARE(caption("Label3"), QStringLiteral("Try Again."));

    // A new draw keeps the old choice, which counts at once.
    draw('q');
    QCOMPARE(caption("Label3"), QStringLiteral("Try Again."));
    click("Command28");
    QCOMPARE(caption("Label3"), QStringLiteral("Yes!"));
    QVERIFY(fakes_->messageBox.shown.empty());
    QCOMPARE(fakes_->programEnd.calls, 0);
}

void Form1Test::aboutShowsItsBoxAndChangesNothing()
{
    QtMessageBox messageBox;
    const Services services = fakes_->services();
    // Only the message box is real here; clock, random values and program end are still the fakes,
    // so draw() works as before.
    QVERIFY(openForm({services.clock, services.random, messageBox, services.programEnd}));
    draw('h');
    click("Command10");
    click("Command28");
    auto* about2 = form_->findChild<QAction*>(QStringLiteral("about2"));

    // Three rounds show that the box can be opened again after closing and that the turn in
    // progress survives each time.
    for (int time = 0; time < 3; ++time) {
        bool seen = false;
        whenBoxOpens(form_.get(), [&](QMessageBox* box) {
            // Set before the checks: a failing check leaves only this lambda, and the wait below
            // should not then report a missing box as well.
            seen = true;
            QCOMPARE(box->text(),
                     QStringLiteral("Glyphwise was written in Quillform by Orvandel."));
            QCOMPARE(box->windowTitle(), QStringLiteral("About Glyphwise."));
            QCOMPARE(box->icon(), QMessageBox::Information);
            QCOMPARE(box->buttons().size(), 1);
            QCOMPARE(box->standardButtons(), QMessageBox::Ok);
            QCOMPARE(box->parentWidget(), form_.get());
            QVERIFY(box->isModal());
            // A screen reader reads an alert's text from the labels that do
            // not take the focus; Orca 51 skips the others.
            const QList<QLabel*> texts = box->findChildren<QLabel*>();
            const auto message = std::find_if(texts.cbegin(), texts.cend(), [box](QLabel* l) {
                return l->text() == box->text();
            });
            QVERIFY(message != texts.cend());
            QCOMPARE((*message)->focusPolicy(), Qt::NoFocus);
            QAccessibleInterface* read = QAccessible::queryAccessibleInterface(*message);
            QVERIFY(read != nullptr);
            QCOMPARE(read->role(), QAccessible::StaticText);
            QVERIFY(!read->state().focusable);
        });
        // The handler is set up before the trigger, so it is ready however soon the box opens. The
        // wait below runs the event loop, as the box may open only after the trigger has returned.
        about2->trigger();
        QTRY_VERIFY(seen);
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        QCOMPARE(caption("Label1"), QStringLiteral("h"));
        QCOMPARE(caption("Label2"), QStringLiteral("h"));
        QCOMPARE(caption("Label3"), QStringLiteral("Yes!"));
    }
}

void Form1Test::aboutActionAnswersBeforeTheBoxOpens()
{
    QtMessageBox messageBox;
    const Services services = fakes_->services();
    QVERIFY(openForm({services.clock, services.random, messageBox, services.programEnd}));
    // A screen reader presses the menu item through its accessible action.
    QAccessibleInterface* about = QAccessible::queryAccessibleInterface(control<QMenu>("about"));
    QVERIFY(about != nullptr && about->childCount() == 1);
    QAccessibleActionInterface* about2 = about->child(0)->actionInterface();
    QVERIFY(about2 != nullptr);
    QCOMPARE(about->child(0)->text(QAccessible::Name), QStringLiteral("About"));

    bool answered = false;
    bool seen = false;
    whenBoxOpens(form_.get(), [&](QMessageBox* box) {
        seen = true;
        QVERIFY2(answered, "the action had not returned when the box opened");
        QVERIFY(box->isVisible() && box->isModal());
        QCOMPARE(box->windowTitle(), QStringLiteral("About Glyphwise."));
    });
    QElapsedTimer clock;
    clock.start();
    about2->doAction(QAccessibleActionInterface::pressAction());
    const qint64 milliseconds = clock.elapsed();
    // Set only after the action has returned. Had the box opened inside doAction(), the handler
    // above would have found this still false.
    answered = true;
    QVERIFY2(milliseconds < 500, qPrintable(QStringLiteral("took %1 ms").arg(milliseconds)));
    QTRY_VERIFY(seen);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

void Form1Test::aboutBoxIsModal()
{
    QtMessageBox messageBox;
    const Services services = fakes_->services();
    QVERIFY(openForm({services.clock, services.random, messageBox, services.programEnd}));

    bool seen = false;
    whenBoxOpens(form_.get(), [this, &seen](QMessageBox* box) {
        seen = true;
        QVERIFY(QTest::qWaitForWindowActive(box));
        // Clicks on the window behind the box, as the window system delivers
        // them, do not reach its buttons.
        fakes_->random.values.push_back(valueFor('x'));
        click("Command1");
        click("Command29");
        QCOMPARE(caption("Label1"), QString());
        QCOMPARE(fakes_->programEnd.calls, 0);
    });
    form_->findChild<QAction*>(QStringLiteral("about2"))->trigger();
    QTRY_VERIFY(seen);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    // No seed recorded means that the blocked click did not even start a draw; an unchanged label
    // alone would not show that.
    QVERIFY(fakes_->random.seeds.empty());

    // Once it is closed, the same click arrives.
    click("Command1");
    QCOMPARE(caption("Label1"), QStringLiteral("x"));
}

void Form1Test::aboutFromTheKeyboardOpensBeforeTheMenuCloses()
{
    QtMessageBox messageBox;
    const Services services = fakes_->services();
    QVERIFY(openForm({services.clock, services.random, messageBox, services.programEnd}));
    auto* ask = control<QPushButton>("Command28");
    // Not the control that has the focus at the start, so the last check can tell a restored focus
    // from one reset to Command1.
    ask->setFocus();
    auto* about = control<QMenu>("about");
    auto* about2 = form_->findChild<QAction*>(QStringLiteral("about2"));
    // Opens the menu as keyboard use would, and the item is then marked so that Return picks it.
    form_->menuBar()->setActiveAction(about->menuAction());
    QTRY_VERIFY(about->isVisible());
    about->setActiveAction(about2);

    // The menu must not close before the box opens: closing, it gives the
    // focus back to the window, and a screen reader reads the window between
    // the menu and the box.
    bool closedFirst = false;
    // Looks at the box in the moment the menu is about to hide. A box that is not there yet, or
    // there but not visible, both count as the menu closing first.
    const auto watch = connect(about, &QMenu::aboutToHide, this, [&] {
        const auto* box = form_->findChild<QMessageBox*>();
        closedFirst = box == nullptr || !box->isVisible();
    });
    bool seen = false;
    whenBoxOpens(form_.get(), [&](QMessageBox* box) {
        seen = true;
        QCOMPARE(box->windowTitle(), QStringLiteral("About Glyphwise."));
    });
    QTest::keyClick(about, Qt::Key_Return);
    QTRY_VERIFY(seen);
    // The order has been settled by now, and later closings of the menu, as when the window is
    // destroyed, must not reach a lambda that refers to this function's locals.
    disconnect(watch);
    QVERIFY2(!closedFirst, "the menu closed before the box opened");
    // Closed, the box leaves the menu closed and the focus where it was.
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    QTRY_VERIFY(!about->isVisible());
    // The focus can be read only in an active window, and the window system need not make this one
    // active by itself when the box closes.
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    QCOMPARE(QApplication::focusWidget(), ask);
}

void Form1Test::quitEndsTheProgramMidTurn()
{
    draw('w');
    click("Command21");
    click("Command29");
    // The fake counts the call and the test goes on. That the real service ends the loop is left
    // to the next test.
    QCOMPARE(fakes_->programEnd.calls, 1);
    QVERIFY(fakes_->messageBox.shown.empty());
}

void Form1Test::quitLeavesTheEventLoopWithStatusZero()
{
    EventLoopEnd programEnd;
    const Services services = fakes_->services();
    QVERIFY(openForm({services.clock, services.random, services.messageBox, programEnd}));
    draw('b');
    click("Command3");

    // The click waits in the queue until exec() runs: asking an event loop to exit before it has
    // started has no effect.
    QTimer::singleShot(0, form_.get(), [this] { click("Command29"); });
    // Tied to the window, so cleanup() cancels it. Left running, it could end the event loop of
    // the next test with status 1.
    QTimer::singleShot(5000, form_.get(), [] { QCoreApplication::exit(1); }); // if it hangs
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!form_->isVisible());
    QVERIFY(fakes_->messageBox.shown.empty());
    // The one seed is from the draw above; quitting adds none.
    QCOMPARE(fakes_->random.seeds.size(), size_t{1});
}

void Form1Test::closingTheWindowLeavesTheEventLoopWithStatusZero()
{
    draw('c');
    // Qt ends the event loop with status 0 when the last visible window closes, so no call to the
    // program end service is needed.
    QTimer::singleShot(0, form_.get(), [this] { form_->close(); });
    QTimer::singleShot(5000, form_.get(), [] { QCoreApplication::exit(1); }); // if it hangs
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!form_->isVisible());
    QCOMPARE(fakes_->programEnd.calls, 0); // no handler runs
    QVERIFY(fakes_->messageBox.shown.empty());
    // Closing hides the window but does not destroy it, as form_ still owns it, so the label can
    // be read.
    QCOMPARE(caption("Label1"), QStringLiteral("c"));
}

QTEST_MAIN(Form1Test)
#include "tst_form1.moc"
