/*
 * Checks how a random value becomes a letter, how each draw reseeds its generator, and whether
 * long runs of draws look fair. The first two are exact comparisons, using table rows, a stepping
 * clock and scripted random values. The last is statistical: drawMany tallies a long run into a
 * DrawStatistics, and the test holds its chi-square sums against limits from chiSquareCritical.
 */
#include "Fakes.h"
#include "Letter.h"
#include "LetterDraw.h"

#include <QTest>

#include <array>
#include <cmath>
#include <limits>

using namespace glyphwise;
using glyphwise::testing::FakeClock;
using glyphwise::testing::ScriptedRandom;

namespace {

// The chi-square value above which a fair die with this many degrees of
// freedom lands once in a thousand runs (Wilson-Hilferty).
double chiSquareCritical(double degreesOfFreedom)
{
    // With 25 degrees of freedom the limit comes to about 52.7, with 625 to about 740.
    constexpr double z = 3.0902; // upper 0.1 % point of the normal distribution
    const double a = 2.0 / (9.0 * degreesOfFreedom);
    return degreesOfFreedom * std::pow(1.0 - a + z * std::sqrt(a), 3.0);
}

struct DrawStatistics
{
    double uniformity = 0.0;   // chi-square of the letter counts, 25 degrees of freedom
    double independence = 0.0; // chi-square of (letter before, letter) pairs, 625
    int repeats = 0;           // draws that gave the letter before
};

// Needs at least one draw: with none, the expected count is 0 and uniformity becomes 0 / 0, not a
// number.
DrawStatistics drawMany(FakeClock& clock, RandomGenerator& random, int draws)
{
    std::array<int, alphabetSize> counts{};
    std::array<std::array<int, alphabetSize>, alphabetSize> pairs{};
    DrawStatistics result;

    // -1 marks that no letter came before, so the first draw is counted as a letter but forms no
    // pair.
    int previous = -1;
    for (int i = 0; i < draws; ++i) {
        const int letter = drawLetter(clock, random) - 'a';
        // at() throws for an index outside the table, so a character outside the alphabet stops
        // the test instead of writing past the array.
        ++counts.at(letter);
        if (previous >= 0) {
            ++pairs.at(previous).at(letter);
            result.repeats += previous == letter ? 1 : 0;
        }
        previous = letter;
    }

    const double expected = double(draws) / alphabetSize;
    for (const int count : counts) {
        result.uniformity += (count - expected) * (count - expected) / expected;
    }

    std::array<int, alphabetSize> rowTotals{};
    std::array<int, alphabetSize> columnTotals{};
    for (int row = 0; row < alphabetSize; ++row) {
        for (int column = 0; column < alphabetSize; ++column) {
            rowTotals.at(row) += pairs.at(row).at(column);
            columnTotals.at(column) += pairs.at(row).at(column);
        }
    }
    // The first draw has no predecessor, so 26,000 draws give 25,999 pairs.
    const double pairCount = draws - 1;
    for (int row = 0; row < alphabetSize; ++row) {
        for (int column = 0; column < alphabetSize; ++column) {
            // The expected count comes from the row and column totals, not from a flat share, so
            // letters that are merely uneven in frequency do not count as dependent. Fixing both
            // sets of totals leaves 25 x 25 = 625 degrees of freedom.
            const double e = rowTotals.at(row) * double(columnTotals.at(column)) / pairCount;
            const double d = pairs.at(row).at(column) - e;
            // A letter missing from a row or column makes e zero; dividing by it would turn the
            // whole sum into not a number.
            result.independence += e > 0 ? d * d / e : 0.0;
        }
    }
    return result;
}

} // namespace

class LetterDrawTest : public QObject
{
    Q_OBJECT

private slots:
    void letterForRandomValue_data();
    void letterForRandomValue();
    void drawReseedsFromTheClockEveryTime();
    void drawsAreUniformAndIndependent_data();
    void drawsAreUniformAndIndependent();
};

void LetterDrawTest::letterForRandomValue_data()
{
    QTest::addColumn<float>("r");
    QTest::addColumn<char>("letter");

    // Each boundary is tried at the float itself and at its nearest neighbour below, so a rounding
    // slip of a single step shows up.
    const float oneTwentySixth = 1.0F / 26.0F;
    const float justUnderOne = std::nextafter(1.0F, 0.0F);
    QTest::newRow("zero") << 0.0F << 'a';
    QTest::newRow("just under 1/26") << std::nextafter(oneTwentySixth, 0.0F) << 'a';
    QTest::newRow("1/26") << oneTwentySixth << 'b';
    // 0.5 x 26 = 13, and 'a' + 13 is 'n'.
    QTest::newRow("middle") << 0.5F << 'n';
    QTest::newRow("just under 25/26") << std::nextafter(25.0F / 26.0F, 0.0F) << 'y';
    QTest::newRow("just under 1") << justUnderOne << 'z';
    // 0.99999999 cannot be held in single precision and rounds to 1.
    QTest::newRow("1 after rounding") << static_cast<float>(0.99999999) << 'z';
    QTest::newRow("above the range") << 1.5F << 'z';
    QTest::newRow("below the range") << -0.25F << 'a';
    // Not a number compares false with everything, so a plain range check can let it through; it
    // needs its own row.
    QTest::newRow("not a number") << std::numeric_limits<float>::quiet_NaN() << 'a';
}

void LetterDrawTest::letterForRandomValue()
{
    QFETCH(float, r);
    QFETCH(char, letter);
    QCOMPARE(glyphwise::letterForRandomValue(r), letter);
}

void LetterDrawTest::drawReseedsFromTheClockEveryTime()
{
    // Start and step are exact in binary, so the seeds can be compared for equality.
    FakeClock clock(43200.5F, 0.25F);
    ScriptedRandom random;
    random.values = {0.0F, 0.99F, 0.5F};

    QCOMPARE(drawLetter(clock, random), 'a');
    QCOMPARE(drawLetter(clock, random), 'z');
    QCOMPARE(drawLetter(clock, random), 'n');
    // Three draws leave three seeds a step apart: each draw reads the clock once and seeds once.
    QCOMPARE(random.seeds, (std::vector<float>{43200.5F, 43200.75F, 43201.0F}));
}

void LetterDrawTest::drawsAreUniformAndIndependent_data()
{
    QTest::addColumn<float>("start");
    QTest::addColumn<float>("step");

    // Late in the day a single-precision clock ticks every 1/128 s.
    QTest::newRow("a press every 0.7 s from morning") << 32400.0F << 0.7F;
    QTest::newRow("a press every 1.3 s late in the day") << 80000.0F << 1.3F;
    QTest::newRow("many presses within one clock tick") << 86000.0F << 0.001F;
    // Every draw gets the same seed here, so the row passes only if the generator carries
    // something over from one draw to the next.
    QTest::newRow("the clock standing still") << 50000.0F << 0.0F;
}

void LetterDrawTest::drawsAreUniformAndIndependent()
{
    QFETCH(float, start);
    QFETCH(float, step);
    FakeClock clock(start, step);
    MixingRandomGenerator random;

    // Gives about 1000 draws per letter and 38 per pair, ample for the chi-square approximation to
    // hold.
    const DrawStatistics stats = drawMany(clock, random, 26000);
    QVERIFY2(stats.uniformity < chiSquareCritical(25),
             qPrintable(QStringLiteral("uniformity chi-square %1").arg(stats.uniformity)));
    QVERIFY2(stats.independence < chiSquareCritical(625),
             qPrintable(QStringLiteral("independence chi-square %1").arg(stats.independence)));
    // One draw in 26 repeats the letter before, about 1000 of 26,000.
    QVERIFY2(stats.repeats > 800 && stats.repeats < 1200,
             qPrintable(QStringLiteral("%1 repeats").arg(stats.repeats)));
}

QTEST_GUILESS_MAIN(LetterDrawTest)
#include "tst_letterdraw.moc"
