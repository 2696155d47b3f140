#include "DisplayFont.h"
#include "Fakes.h"
#include "Form1.h"
#include "WindowFit.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <queue>
#include <vector>

using namespace glyphwise;
using glyphwise::testing::FakeServices;

namespace {

// The random value that draws the given letter.
float valueFor(char letter)
{
    // Each letter owns one twenty-sixth of the range from 0 to 1, and the half aims at the middle
    // of it, where float rounding cannot tip the draw into a neighbour. For 'c' this is 2.5 / 26,
    // about 0.096.
    return (float(letter - 'a') + 0.5F) / 26.0F;
}

// The dark pixels of a grabbed label, in device pixels.
class InkMap
{
public:
    explicit InkMap(const QImage& image)
        : width_(image.width())
        , height_(image.height())
        , ink_(size_t(width_) * size_t(height_))
    {
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                // Antialiased edge pixels count as ink only when darker than mid-grey. This relies
                // on dark text on a light background.
                const bool dark = qGray(image.pixel(x, y)) < 128;
                ink_[index(x, y)] = dark;
                if (dark) {
                    // Uniting with the initial null rectangle yields the pixel itself, so the box
                    // starts at the first ink found and stays empty for a blank image.
                    box_ |= QRect(x, y, 1, 1);
                }
            }
        }
    }

    // Both ends are inclusive: bottom() is the last row with ink, so the ink's lower edge lies at
    // bottom() + 1.
    [[nodiscard]] QRect box() const { return box_; }

    // Separate pieces of ink, touching at a corner counting as one.
    [[nodiscard]] int parts() const
    {
        std::vector<bool> seen(ink_.size(), false);
        int count = 0;
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                if (ink(x, y) && !seen[index(x, y)]) {
                    ++count;
                    markPart(seen, x, y);
                }
            }
        }
        return count;
    }

    // The ink that stays where a disc of the given radius, centred on it,
    // finds only ink: a stroke thinner than the disc's width is gone.
    [[nodiscard]] InkMap eroded(int radius) const
    {
        InkMap core(width_, height_);
        for (int y = box_.top(); y <= box_.bottom(); ++y) {
            for (int x = box_.left(); x <= box_.right(); ++x) {
                if (ink(x, y) && discIsInk(x, y, radius)) {
                    core.ink_[index(x, y)] = true;
                    core.box_ |= QRect(x, y, 1, 1);
                }
            }
        }
        return core;
    }

    // How many strokes a level line at the given row crosses.
    [[nodiscard]] int strokesAcross(int y) const
    {
        int strokes = 0;
        for (int x = 0; x < width_; ++x) {
            strokes += ink(x, y) && (x == 0 || !ink(x - 1, y)) ? 1 : 0;
        }
        return strokes;
    }

    // The column with the longest unbroken run of ink: the stem's.
    [[nodiscard]] int stemColumn() const
    {
        // Stays -1 when there is no ink. Equal runs keep the leftmost column, because only a
        // longer run replaces the best.
        int bestColumn = -1;
        int bestRun = 0;
        for (int x = 0; x < width_; ++x) {
            int run = 0;
            for (int y = 0; y < height_; ++y) {
                run = ink(x, y) ? run + 1 : 0;
                if (run > bestRun) {
                    bestRun = run;
                    bestColumn = x;
                }
            }
        }
        return bestColumn;
    }

    // Areas without ink that no path from the image's edge reaches, of at least the given number
    // of pixels: fewer are a speck between two strokes, but may be all a counter has at the
    // smallest sizes.
    [[nodiscard]] int closedCounters(int smallest = 3) const
    {
        std::vector<int> area(ink_.size(), 0);
        fill(area, -1, [this](int x, int y) {
            return x == 0 || y == 0 || x == width_ - 1 || y == height_ - 1;
        });
        int counters = 0;
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                if (!ink(x, y) && area[index(x, y)] == 0) {
                    counters += fillFrom(area, x, y, counters + 1) >= smallest ? 1 : 0;
                }
            }
        }
        return counters;
    }

private:
    InkMap(int width, int height)
        : width_(width)
        , height_(height)
        , ink_(size_t(width_) * size_t(height_))
    {}

    [[nodiscard]] bool discIsInk(int x0, int y0, int radius) const
    {
        for (int dy = -radius; dy <= radius; ++dy) {
            for (int dx = -radius; dx <= radius; ++dx) {
                const int x = x0 + dx;
                const int y = y0 + dy;
                if (dx * dx + dy * dy <= radius * radius &&
                    (x < 0 || y < 0 || x >= width_ || y >= height_ || !ink(x, y))) {
                    return false;
                }
            }
        }
        return true;
    }

    void markPart(std::vector<bool>& seen, int x0, int y0) const
    {
        std::queue<QPoint> open;
        open.push({x0, y0});
        seen[index(x0, y0)] = true;
        while (!open.empty()) {
            const QPoint p = open.front();
            open.pop();
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const QPoint q = p + QPoint(dx, dy);
                    if (q.x() >= 0 && q.y() >= 0 && q.x() < width_ && q.y() < height_ &&
                        ink(q.x(), q.y()) && !seen[index(q.x(), q.y())]) {
                        seen[index(q.x(), q.y())] = true;
                        open.push(q);
                    }
                }
            }
        }
    }

    [[nodiscard]] size_t index(int x, int y) const
    {
        return size_t(y) * size_t(width_) + size_t(x);
    }
    [[nodiscard]] bool ink(int x, int y) const { return ink_[index(x, y)]; }

    template <typename Seed> void fill(std::vector<int>& area, int mark, Seed isSeed) const
    {
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                if (isSeed(x, y) && !ink(x, y) && area[index(x, y)] == 0) {
                    fillFrom(area, x, y, mark);
                }
            }
        }
    }

    // Floods from an unmarked pixel without ink and returns the number of pixels reached. The mark
    // must not be 0, since that would leave pixels looking unvisited and queue them again without
    // end.
    int fillFrom(std::vector<int>& area, int x0, int y0, int mark) const
    {
        std::queue<QPoint> open;
        open.push({x0, y0});
        area[index(x0, y0)] = mark;
        int size = 0;
        while (!open.empty()) {
            const QPoint p = open.front();
            open.pop();
            ++size;
            // Only side neighbours connect, so strokes that touch merely at a corner still close
            // off the area between them.
            for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                const QPoint q = p + step;
                if (q.x() >= 0 && q.y() >= 0 && q.x() < width_ && q.y() < height_ &&
                    !ink(q.x(), q.y()) && area[index(q.x(), q.y())] == 0) {
                    // Marking on entry to the queue, not on removal, keeps a pixel with several
                    // open neighbours from being queued and counted twice.
                    area[index(q.x(), q.y())] = mark;
                    open.push(q);
                }
            }
        }
        return size;
    }

    // The width and height must stay declared before ink_, whose initial size is computed from
    // them.
    int width_;
    int height_;
    std::vector<bool> ink_;
    QRect box_;
};

// Down reaches well below the baseline, Up well above the short letters, and Short does neither;
// regularLetterBuild sets the limits.
enum class Stem { Down, Up, Short };
enum class Side { Left, Right };

} // namespace

// Lets the test table store these enums as column values and QFETCH read them back.
Q_DECLARE_METATYPE(Stem)
Q_DECLARE_METATYPE(Side)

// Where no "Tengwar Quenya" is installed, the drawn letter shows in the
// program's own font, "Glyphwise Tengwar", at whatever scale the screen has.
class StandInFontTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyLetterShowsItsOwnGlyph();
    void regularLetterBuild_data();
    void regularLetterBuild();
    void tildeStandsAloneAboveTheLine();
    void strokesHoldAtTheSmallestScale();
    void noGlyphIsClippedByTheFrame();
    void otherLabelsKeepTheirFont();

private:
    QImage showLetter(char letter);
    [[nodiscard]] QLabel* label(const char* name) const { return form_->findChild<QLabel*>(name); }

    // Declared before the window so that it is destroyed after it: the window draws its letters
    // from these fakes.
    FakeServices fakes_;
    std::unique_ptr<Form1> form_;
};

void StandInFontTest::initTestCase()
{
    // Skipping here makes Qt Test skip all the test functions, so none of them runs with form_
    // still null.
    if (QFontDatabase::hasFamily(DisplayFont::family())) {
        QSKIP("\"Tengwar Quenya\" is installed on this machine, so it wins over the stand-in");
    }
    QVERIFY(DisplayFont::registerStandIn());

    form_ = std::make_unique<Form1>(fakes_.services());
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

// Queues exactly one value for one click, then grabs the label in device pixels; the image carries
// the ratio needed to convert back.
QImage StandInFontTest::showLetter(char letter)
{
    fakes_.random.values.push_back(valueFor(letter));
    QTest::mouseClick(form_->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    return label("Label1")->grab().toImage();
}

void StandInFontTest::everyLetterShowsItsOwnGlyph()
{
    // QFontInfo reports the family really used, whereas the label's font() may still name the one
    // that was asked for.
    QCOMPARE(QFontInfo(label("Label1")->font()).family(), DisplayFont::standInFamily());

    // The same label drawn in the stand-in named outright, and in the
    // platform's own font: what the letter would look like without it.
    QLabel standIn(label("Label1")->parentWidget());
    // Same parent, geometry and alignment make the two grabs comparable pixel for pixel.
    standIn.setGeometry(label("Label1")->geometry());
    standIn.setAlignment(label("Label1")->alignment());
    QFont named = label("Label1")->font();
    named.setFamily(DisplayFont::standInFamily());
    standIn.setFont(named);
    QLabel latin(label("Label1")->parentWidget());
    latin.setGeometry(label("Label1")->geometry());
    latin.setAlignment(label("Label1")->alignment());
    QFont plain;
    // With the size matched, a difference from this label comes from the typeface and not from
    // scaling.
    plain.setPointSizeF(label("Label1")->font().pointSizeF());
    latin.setFont(plain);

    std::vector<QImage> glyphs;
    for (int index = 0; index < 26; ++index) {
        const char letter = char('a' + index);
        const QByteArray name(1, letter);
        const QImage shown = showLetter(letter);
        QCOMPARE(label("Label1")->text(), QString::fromLatin1(name));
        standIn.setText(label("Label1")->text());
        latin.setText(label("Label1")->text());
        QVERIFY2(shown == standIn.grab().toImage(), name.constData());
        QVERIFY2(shown != latin.grab().toImage(), name.constData());
        QVERIFY2(!InkMap(shown).box().isEmpty(), name.constData());
        // Comparing with all earlier glyphs covers each pair once, 325 in total for 26 letters.
        for (size_t other = 0; other < glyphs.size(); ++other) {
            QVERIFY2(
                shown != glyphs[other],
                qPrintable(QStringLiteral("%1 looks like %2").arg(letter).arg(char('a' + other))));
        }
        glyphs.push_back(shown);
    }
}

void StandInFontTest::regularLetterBuild_data()
{
    QTest::addColumn<char>("letter");
    QTest::addColumn<Stem>("stem");
    QTest::addColumn<Side>("stemSide");
    QTest::addColumn<int>("closedCounters");
    QTest::addColumn<int>("bows");
    // The closed counters are the bows closed on the stem or a bar; a level line halfway up the
    // short letters crosses the stem and each bow's far side.

    // Bows right of the stem, arching over onto a bar along the line.
    QTest::newRow("q parma") << 'q' << Stem::Down << Side::Left << 1 << 1;
    QTest::newRow("w umbar") << 'w' << Stem::Down << Side::Left << 2 << 2;
    QTest::newRow("e formen") << 'e' << Stem::Up << Side::Left << 1 << 1;
    QTest::newRow("r ampa") << 'r' << Stem::Up << Side::Left << 2 << 2;
    QTest::newRow("t malta") << 't' << Stem::Short << Side::Left << 2 << 2;
    QTest::newRow("y vala") << 'y' << Stem::Short << Side::Left << 1 << 1;
    // Bows left of the stem, rising from its foot and open at the top.
    QTest::newRow("a calma") << 'a' << Stem::Down << Side::Right << 0 << 1;
    QTest::newRow("s anga") << 's' << Stem::Down << Side::Right << 0 << 2;
    QTest::newRow("d harma") << 'd' << Stem::Up << Side::Right << 0 << 1;
    QTest::newRow("f anca") << 'f' << Stem::Up << Side::Right << 0 << 2;
    QTest::newRow("g noldo") << 'g' << Stem::Short << Side::Right << 0 << 2;
    QTest::newRow("h anna") << 'h' << Stem::Short << Side::Right << 0 << 1;
    // Bows left of the stem, hanging from a bar to its top that closes them.
    QTest::newRow("z quesse") << 'z' << Stem::Down << Side::Right << 1 << 1;
    QTest::newRow("x ungwe") << 'x' << Stem::Down << Side::Right << 2 << 2;
    QTest::newRow("c hwesta") << 'c' << Stem::Up << Side::Right << 1 << 1;
    QTest::newRow("v unque") << 'v' << Stem::Up << Side::Right << 2 << 2;
    QTest::newRow("b nwalme") << 'b' << Stem::Short << Side::Right << 2 << 2;
    QTest::newRow("n vilya") << 'n' << Stem::Short << Side::Right << 1 << 1;
    // A raised stem with one round bow left of it, closed without a bar.
    QTest::newRow("o hwesta sindarinwa") << 'o' << Stem::Up << Side::Right << 1 << 1;
}

void StandInFontTest::regularLetterBuild()
{
    QFETCH(char, letter);
    QFETCH(Stem, stem);
    QFETCH(Side, stemSide);
    QFETCH(int, closedCounters);
    QFETCH(int, bows);

    const QImage shown = showLetter(letter);
    const InkMap ink(shown);
    const QRect box = ink.box();
    QVERIFY(!box.isEmpty());

    // The line starts at the label's top, so the baseline lies one ascent down.
    const QFont font = label("Label1")->font();
    const double scale = shown.devicePixelRatio();
    const double em = QFontInfo(font).pixelSize() * scale;
    const double baseline = QFontMetricsF(font).ascent() * scale;
    const double above = (baseline - box.top()) / em;
    const double below = (box.bottom() + 1 - baseline) / em;
    const Stem measured = below > 0.25 ? Stem::Down : above > 0.75 ? Stem::Up : Stem::Short;
    QVERIFY2(measured == stem,
             qPrintable(QStringLiteral("ink from %1 em above the line to %2 em below it")
                            .arg(above, 0, 'f', 2)
                            .arg(below, 0, 'f', 2)));
    if (stem == Stem::Short) {
        // Short letters stand on the line and reach the common short height.
        QVERIFY2(above > 0.4 && above < 0.6, qPrintable(QString::number(above)));
        QVERIFY2(below < 0.1, qPrintable(QString::number(below)));
    }

    const double stemX = ink.stemColumn() + 0.5;
    const Side side = stemX < box.center().x() ? Side::Left : Side::Right;
    QCOMPARE(side, stemSide);

    QCOMPARE(ink.closedCounters(), closedCounters);
    QCOMPARE(ink.strokesAcross(qRound(baseline - 0.2 * em)), bows + 1);
}

void StandInFontTest::tildeStandsAloneAboveTheLine()
{
    // "p" is the mark written above a letter; alone it has its own width and
    // shows centred in the label, above the short letters.
    const QImage shown = showLetter('p');
    const QRect box = InkMap(shown).box();
    const QFont font = label("Label1")->font();
    const double scale = shown.devicePixelRatio();
    const double em = QFontInfo(font).pixelSize() * scale;
    const double baseline = QFontMetricsF(font).ascent() * scale;
    QVERIFY2((baseline - (box.bottom() + 1)) / em > 0.45,
             qPrintable(QString::number(box.bottom())));
    // The ink's centre may be off by one logical pixel. Ink from 45 to 54 in a width of 100 is
    // centred exactly, at 50.
    QVERIFY2(qAbs((box.left() + box.right() + 1) / 2.0 - shown.width() / 2.0) <= scale,
             qPrintable(QStringLiteral("ink from %1 to %2 of %3")
                            .arg(box.left())
                            .arg(box.right())
                            .arg(shown.width())));
}

namespace {

// The letter alone, drawn in the stand-in at the given number of device pixels to the em.
QImage drawnAt(char letter, double pixelsToTheEm)
{
    QImage image(QSize(qCeil(3 * pixelsToTheEm), qCeil(2 * pixelsToTheEm)), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font(DisplayFont::standInFamily());
    font.setPointSizeF(pixelsToTheEm * 72.0 / image.logicalDpiY());
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(image.rect(), Qt::AlignCenter, QString(QChar::fromLatin1(letter)));
    return image;
}

} // namespace

void StandInFontTest::strokesHoldAtTheSmallestScale()
{
    // The window shrinks to its smallest scale on a small screen, and the letter with it.
    const QFont font = label("Label1")->font();
    const double smallestEm = font.pointSizeF() / 72.0 * label("Label1")->logicalDpiY() *
                              form_->twipScale().twipsPerPixel() / WindowFit::smallestTwipsPerPixel;
    // Drawn sixteen times that size, a disc one of those pixels across (less a sixteenth for the
    // edge's grey) fits inside every stroke, so none is thinner than a pixel there; and drawn at
    // that size, no stroke fades away and no counter fills in.
    constexpr int detail = 16;
    constexpr int radius = (detail - 1) / 2;

    for (int index = 0; index < 26; ++index) {
        const char letter = char('a' + index);
        const InkMap large(drawnAt(letter, smallestEm * detail));
        const InkMap small(drawnAt(letter, smallestEm));
        QVERIFY2(
            large.eroded(radius).parts() == large.parts(),
            qPrintable(QStringLiteral("%1: a stroke thinner than a pixel at %2 pixels to the em")
                           .arg(letter)
                           .arg(smallestEm, 0, 'f', 1)));
        QVERIFY2(small.parts() == large.parts(),
                 qPrintable(QStringLiteral("%1: %2 pieces of ink at %3 pixels to the em, %4 larger")
                                .arg(letter)
                                .arg(small.parts())
                                .arg(smallestEm, 0, 'f', 1)
                                .arg(large.parts())));
        // The counters stay open, though one pixel may be all of one, and the open bows do not
        // close.
        QVERIFY2(
            small.closedCounters(1) == large.closedCounters(),
            qPrintable(QStringLiteral("%1: %2 closed counters at %3 pixels to the em, %4 larger")
                           .arg(letter)
                           .arg(small.closedCounters(1))
                           .arg(smallestEm, 0, 'f', 1)
                           .arg(large.closedCounters())));
    }
}

void StandInFontTest::noGlyphIsClippedByTheFrame()
{
    // The frame clips the label a little below the line's top; every glyph
    // must stand whole inside the frame's border, clear of its caption.
    const auto* frame = form_->findChild<QGroupBox*>("Frame1");
    // The label's geometry is in its parent's coordinates and contentsRect() in the frame's own;
    // intersecting them takes the two as one system.
    const QRect shownPart = frame->contentsRect() & label("Label1")->geometry();

    for (int index = 0; index < 26; ++index) {
        const char letter = char('a' + index);
        const QImage shown = showLetter(letter);
        const double scale = shown.devicePixelRatio();
        const QRect box = InkMap(shown).box();
        // Ink is brought back to logical pixels and shifted by the label's position: at ratio 2,
        // ink at 20 in a label at 8 lies at 18.
        const QRectF inFrame(label("Label1")->x() + box.x() / scale,
                             label("Label1")->y() + box.y() / scale, box.width() / scale,
                             box.height() / scale);
        QVERIFY2(QRectF(shownPart).contains(inFrame),
                 qPrintable(QStringLiteral("%1: ink at %2,%3 to %4,%5, frame inside to %6,%7")
                                .arg(letter)
                                .arg(inFrame.left())
                                .arg(inFrame.top())
                                .arg(inFrame.right())
                                .arg(inFrame.bottom())
                                .arg(shownPart.right() + 1)
                                .arg(shownPart.bottom() + 1)));
    }
}

void StandInFontTest::otherLabelsKeepTheirFont()
{
    // The two clicks give Label2 and Label3 some text, which the loop confirms before looking at
    // the fonts.
    QTest::mouseClick(form_->findChild<QPushButton*>("Command2"), Qt::LeftButton);
    QTest::mouseClick(form_->findChild<QPushButton*>("Command28"), Qt::LeftButton);

    for (const char* name : {"Label2", "Label3"}) {
        QVERIFY(!label(name)->text().isEmpty());
        QVERIFY(QFontInfo(label(name)->font()).family() != DisplayFont::standInFamily());
    }
}

QTEST_MAIN(StandInFontTest)
#include "tst_standinfont.moc"
