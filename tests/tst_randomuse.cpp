#include "Fakes.h"
#include "Form1.h"
#include "LetterButtonTable.h"
#include "WindowDriver.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPixmapCache>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <random>

#include <malloc.h>
#include <unistd.h>

using namespace glyphwise;
using namespace glyphwise::testing;

namespace {

// What the three labels must show, worked out without the window.
struct DrillModel
{
    QString drawn;
    QString chosen = QStringLiteral("_");
    QString verdict;

    void ask()
    {
        verdict = drawn == chosen ? QStringLiteral("Yes!") : QStringLiteral("Try Again.");
    }
};

qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toLongLong() * sysconf(_SC_PAGESIZE);
}

// What the window itself holds. From Qt 6.8 on, every About box leaves the
// pixmaps it was drawn with in Qt's pixmap cache, which grows up to its limit
// (10 MB) and then stays there; that is Qt's bounded cache, not memory the
// window holds on to. So the cache is emptied and freed memory handed back
// to the system before each reading.
qint64 residentBytesWithoutCaches()
{
    QPixmapCache::clear();
    malloc_trim(0);
    return residentBytes();
}

quint64 seedFromEnvironment()
{
    bool given = false;
    const quint64 seed = qEnvironmentVariable("GLYPHWISE_RANDOM_USE_SEED").toULongLong(&given);
    return given ? seed : std::random_device{}();
}

int actionsFromEnvironment()
{
    bool given = false;
    const int actions = qEnvironmentVariableIntValue("GLYPHWISE_RANDOM_USE_ACTIONS", &given);
    return given ? actions : 100000;
}

// Qt's headless platform warns each time a message box opens; a long run
// would drown everything else in it.
QtMessageHandler previousHandler = nullptr;

void dropHeadlessSizeHintWarning(QtMsgType type, const QMessageLogContext& context,
                                 const QString& message)
{
    if (message != QLatin1String("This plugin does not support propagateSizeHints()")) {
        previousHandler(type, context, message);
    }
}

} // namespace

// Drives the real window with a long random sequence of what a user does and
// checks after every action that the labels show what the model says.
// GLYPHWISE_RANDOM_USE_SEED replays a run; GLYPHWISE_RANDOM_USE_ACTIONS sets its length.
class RandomUseTest : public QObject
{
    Q_OBJECT

private slots:
    void labelsFollowTheModelAndMemoryStaysFlat();
};

void RandomUseTest::labelsFollowTheModelAndMemoryStaysFlat()
{
    const quint64 seed = seedFromEnvironment();
    const int actions = actionsFromEnvironment();
    qInfo("seed %llu, %d actions", seed, actions);
    previousHandler = qInstallMessageHandler(dropHeadlessSizeHintWarning);

    FakeServices fakes;
    QtMessageBox messageBox;
    Services services = fakes.services();
    Form1 form({services.clock, services.random, messageBox, services.programEnd});
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));

    auto* command1 = form.findChild<QPushButton*>(QStringLiteral("Command1"));
    auto* command28 = form.findChild<QPushButton*>(QStringLiteral("Command28"));
    auto* about2 = form.findChild<QAction*>(QStringLiteral("about2"));
    const auto* label1 = form.findChild<QLabel*>(QStringLiteral("Label1"));
    const auto* label2 = form.findChild<QLabel*>(QStringLiteral("Label2"));
    const auto* label3 = form.findChild<QLabel*>(QStringLiteral("Label3"));
    std::vector<const QPushButton*> letterButtonsInOrder;
    for (const LetterButton& b : letterButtons()) {
        letterButtonsInOrder.push_back(form.findChild<QPushButton*>(b.control));
    }

    std::mt19937_64 rng(seed);
    std::uniform_int_distribution<int> letterIndex(0, 25);
    std::uniform_real_distribution<float> withinLetter(0.01F, 0.99F);
    std::discrete_distribution<int> action({30, 40, 28, 2}); // draw, letter, ask, About
    DrillModel model;
    qint64 residentAfterWarmUp = 0;

    for (int step = 1; step <= actions; ++step) {
        switch (action(rng)) {
        case 0: {
            const int index = letterIndex(rng);
            fakes.random.values.push_back((float(index) + withinLetter(rng)) / 26.0F);
            clickThroughWindow(command1);
            model.drawn = QString(QChar(u'a' + index));
            break;
        }
        case 1: {
            const int index = letterIndex(rng);
            clickThroughWindow(letterButtonsInOrder.at(index));
            model.chosen = QString(QChar(u'a' + index));
            break;
        }
        case 2:
            clickThroughWindow(command28);
            model.ask();
            break;
        default: {
            bool shown = false;
            whenBoxOpens(&form, [&shown](QMessageBox*) { shown = true; });
            about2->trigger();
            QTRY_VERIFY(shown);
            break;
        }
        }

        if (label1->text() != model.drawn || label2->text() != model.chosen ||
            label3->text() != model.verdict) {
            QFAIL(qPrintable(QStringLiteral("seed %1, step %2: window shows \"%3\" \"%4\" \"%5\", "
                                            "model \"%6\" \"%7\" \"%8\"")
                                 .arg(seed)
                                 .arg(step)
                                 .arg(label1->text(), label2->text(), label3->text(), model.drawn,
                                      model.chosen, model.verdict)));
        }
        if (step == actions / 10) {
            residentAfterWarmUp = residentBytesWithoutCaches();
        }
    }

    qInstallMessageHandler(previousHandler);
    const qint64 growth = residentBytesWithoutCaches() - residentAfterWarmUp;
    qInfo("resident size grew by %lld bytes after the first tenth", growth);
#ifndef GLYPHWISE_SANITIZED
    // AddressSanitizer holds freed memory back in quarantine, so only a
    // plain build says whether the program's own memory stays flat.
    QVERIFY2(growth < 2 * 1024 * 1024,
             qPrintable(QStringLiteral("seed %1: grew by %2 bytes").arg(seed).arg(growth)));
#endif
}

QTEST_MAIN(RandomUseTest)
#include "tst_randomuse.moc"
