/*
 * Checks verdictFor as a plain function of two strings, without a window: Qt Test runs verdict()
 * once for each row that verdict_data() adds, and the answer must match the row's expected text
 * exactly.
 */
#include "Verdict.h"

#include <QTest>

using glyphwise::verdictFor;

class VerdictTest : public QObject
{
    Q_OBJECT

private slots:
    void verdict_data();
    void verdict();
};

void VerdictTest::verdict_data()
{
    QTest::addColumn<QString>("drawn");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("expected");

    QTest::newRow("right") << "q"
                           << "q"
                           << "Yes!";
    QTest::newRow("first letter") << "a"
                                  << "a"
                                  << "Yes!";
    QTest::newRow("last letter") << "z"
                                 << "z"
                                 << "Yes!";
    QTest::newRow("wrong") << "q"
                           << "p"
                           << "Try Again.";
    // The empty text and the underscore stand for "none yet" on their two sides. As they differ,
    // asking before anything is drawn or chosen cannot yield "Yes!".
    QTest::newRow("nothing drawn, nothing chosen") << ""
                                                   << "_"
                                                   << "Try Again.";
    QTest::newRow("nothing drawn, a letter chosen") << ""
                                                    << "a"
                                                    << "Try Again.";
    QTest::newRow("drawn, nothing chosen") << "m"
                                           << "_"
                                           << "Try Again.";
    // Guards against a comparison that stops at the shorter text, which would accept "a" for "ab".
    QTest::newRow("whole caption, not a prefix") << "a"
                                                 << "ab"
                                                 << "Try Again.";
}

void VerdictTest::verdict()
{
    QFETCH(QString, drawn);
    QFETCH(QString, chosen);
    QFETCH(QString, expected);
    QCOMPARE(verdictFor(drawn, chosen), expected);
}

// Only strings are involved, so the test needs no GUI application or display.
QTEST_GUILESS_MAIN(VerdictTest)
#include "tst_verdict.moc"
