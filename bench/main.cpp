// Measures how fast Glyphwise starts, how much memory it holds and what each
// click costs, side by side with a window of the same widgets built from plain
// Qt, and reports the ratios.
//
//   glyphwise_bench [--runs N]        the whole report (start-ups run as child processes)
//   glyphwise_bench --start-up WHICH  one start-up of "glyphwise" or "reference";
//                                     prints nanoseconds to the first frame
//                                     (window alone, whole process) and resident KiB
#include "ApplicationInfo.h"
#include "DisplayFont.h"
#include "Form1.h"
#include "ReferenceWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include <unistd.h>

namespace {

// Notes the first paint of a window. Its children are painted in the same
// pass, and the frame is flushed to the screen before control comes back
// to the event loop.
class FirstFrameProbe final : public QObject
{
public:
    // The window owns the probe as its QObject parent, so a probe made with new and never deleted
    // goes away with the window.
    explicit FirstFrameProbe(QWidget* window)
        : QObject(window)
    {
        window->installEventFilter(this);
    }
    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The filter runs before the window handles the event, so the flag only says that painting
        // is about to happen. Once set it stays set, and passing the base result on lets the paint
        // go through.
        painted = painted || event->type() == QEvent::Paint;
        return QObject::eventFilter(watched, event);
    }
};

// Counts a widget's paint events, to be sure a measured click repainted it.
class PaintCounter final : public QObject
{
public:
    explicit PaintCounter(QWidget* widget)
        : QObject(widget)
    {
        widget->installEventFilter(this);
    }
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The count only grows over the widget's life, so callers compare it before and after a
        // click.
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return QObject::eventFilter(watched, event);
    }
};

// The second field of statm is the number of resident pages, here turned into KiB: 5000 pages of
// 4096 bytes give 20000. Returns -1 where the file cannot be opened.
qint64 residentKiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) {
        return -1;
    }
    return statm.readAll().split(' ').value(1).toLongLong() * sysconf(_SC_PAGESIZE) / 1024;
}

// Services holds references to these members, so a Program must outlive the window made from it.
// Both callers declare it before the window, which destroys it after the window, and after the
// QApplication.
struct Program
{
    glyphwise::SystemClock clock;
    glyphwise::MixingRandomGenerator random;
    glyphwise::QtMessageBox messageBox;
    glyphwise::EventLoopEnd programEnd;

    std::unique_ptr<QWidget> makeWindow()
    {
        glyphwise::describeApplication();
        glyphwise::DisplayFont::registerStandIn();
        return std::make_unique<glyphwise::Form1>(
            glyphwise::Services{clock, random, messageBox, programEnd});
    }
};

void showAndWaitForFirstFrame(QWidget* window)
{
    const auto* probe = new FirstFrameProbe(window);
    window->show();
    // Each pass sleeps until events arrive, handles them and looks at the flag again, so the wait
    // ends only once the window has been painted.
    while (!probe->painted) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

// Two timers overlap: sinceMain also covers building QApplication, while window starts after it
// and covers the services, the form and its first frame.
int startUpOnce(int argc, char* argv[], const QString& which)
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    QApplication app(argc, argv);

    QElapsedTimer window;
    window.start();
    Program program;
    const std::unique_ptr<QWidget> shown =
        which == u"glyphwise" ? program.makeWindow() : std::make_unique<ReferenceWindow>();
    showAndWaitForFirstFrame(shown.get());
    const qint64 windowNs = window.nsecsElapsed();
    const qint64 totalNs = sinceMain.nsecsElapsed();
    // measureStartUps splits this line at the spaces and reads the fields by position, so their
    // order and units must match there.
    std::printf("%lld %lld %lld\n", static_cast<long long>(windowNs),
                static_cast<long long>(totalNs), static_cast<long long>(residentKiB()));
    return 0;
}

// Takes a copy, so sorting leaves the caller's samples in order. Needs at least one value; 4, 1,
// 3, 2 sort to 1, 2, 3, 4 and give (2 + 3) / 2 = 2.5.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

struct StartUp
{
    double windowMs = 0;
    double totalMs = 0;
    double residentMiB = 0;
};

// Runs the start-ups in fresh processes, taking turns, and keeps the medians.
std::pair<StartUp, StartUp> measureStartUps(const QString& self, int runs)
{
    // Indexed by kind, then by field: window time, total time, resident memory.
    std::vector<double> samples[2][3];
    const QString kinds[2] = {QStringLiteral("glyphwise"), QStringLiteral("reference")};
    for (int run = 0; run < runs; ++run) {
        // Alternating the two kinds within each run spreads a slow drift in the machine's load
        // over both.
        for (int kind = 0; kind < 2; ++kind) {
            QProcess child;
            child.start(self, {QStringLiteral("--start-up"), kinds[kind]});
            // A child that does not start, takes longer than 30 seconds or returns a nonzero
            // status ends the whole report, so no median rests on a failed run.
            if (!child.waitForFinished(30000) || child.exitCode() != 0) {
                qFatal("start-up of %s failed: %s", qPrintable(kinds[kind]),
                       child.readAllStandardError().constData());
            }
            const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
            // Nanoseconds become milliseconds and KiB become MiB: 250000000 is stored as 250, and
            // 51200 as 50.
            samples[kind][0].push_back(fields.value(0).toDouble() / 1e6);
            samples[kind][1].push_back(fields.value(1).toDouble() / 1e6);
            samples[kind][2].push_back(fields.value(2).toDouble() / 1024);
        }
    }
    const auto summary = [&samples](int kind) {
        return StartUp{median(samples[kind][0]), median(samples[kind][1]),
                       median(samples[kind][2])};
    };
    return {summary(0), summary(1)};
}

// Sends the click to the native window at the button's centre, so Qt finds the button as it would
// for a real mouse. The window must have been shown, since its handle does not exist before that.
void click(QPushButton* button)
{
    const QWidget* window = button->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      button->mapTo(window, button->rect().center()));
}

// The median cost of one click on the button, with the repaint it causes.
// prepare runs untimed before each click, so that every click changes what
// the label shows.
double clickMicroseconds(QWidget* window, const QString& buttonName, const QString& labelName,
                         const std::function<void()>& prepare, int clicks)
{
    auto* button = window->findChild<QPushButton*>(buttonName);
    auto* label = window->findChild<QLabel*>(labelName);
    const auto* painted = new PaintCounter(label);
    std::vector<double> samples;
    samples.reserve(clicks);
    for (int i = 0; i < clicks; ++i) {
        prepare();
        // Flushes the repaint that prepare caused, so that it falls neither into the timing nor
        // into the paint count.
        QCoreApplication::processEvents();
        const int paintsBefore = painted->paints;
        QElapsedTimer timer;
        timer.start();
        click(button);
        QCoreApplication::processEvents(); // the repaint
        samples.push_back(double(timer.nsecsElapsed()) / 1000.0);
        // The first sample stays even without a repaint, so the list is never empty when the
        // median is taken.
        if (painted->paints == paintsBefore && i > 0) {
            samples.pop_back(); // the label happened to keep its text: no repaint to count
        }
    }
    // With 2000 clicks, fewer than 1000 kept samples end the report, as the median would then say
    // little about a repaint.
    if (samples.size() < size_t(clicks) / 2) {
        qFatal("clicks on %s did not repaint %s", qPrintable(buttonName), qPrintable(labelName));
    }
    return median(samples);
}

struct ClickCosts
{
    double draw = 0;
    double letter = 0;
    double verdict = 0;
};

// The order matters: the draw clicks come first and leave a letter in Label1, which the verdict
// part then reads as the right answer.
ClickCosts measureClicks(QWidget* window, const QString& letterPrefix, int clicks)
{
    int next = 0;
    // An empty prefix selects the program's own button names, so 0 and 1 give Command2 and
    // Command3; the prefix Letter gives LetterA and LetterB.
    const auto letterName = [&letterPrefix](int index) {
        return letterPrefix.isEmpty()
                   ? QStringLiteral("Command%1").arg(index % 2 == 0 ? 2 : 3) // A, B
                   : letterPrefix + QChar(u'A' + index % 2);
    };
    ClickCosts costs;
    costs.draw = clickMicroseconds(
        window, QStringLiteral("Command1"), QStringLiteral("Label1"), [] {}, clicks);
    // The untimed click on the second letter makes Label2 differ, so the timed click on the first
    // has to change it back.
    costs.letter = clickMicroseconds(
        window, letterName(0), QStringLiteral("Label2"),
        [&] { click(window->findChild<QPushButton*>(letterName(1))); }, clicks);
    // Alternate a right and a wrong answer, so the verdict changes each time.
    const QString drawnLetter = window->findChild<QLabel*>(QStringLiteral("Label1"))->text();
    costs.verdict = clickMicroseconds(
        window, QStringLiteral("Command28"), QStringLiteral("Label3"),
        [&] {
            // Raised before use, so the first round puts the underscore into Label2 and the second
            // the drawn letter.
            ++next;
            auto* label2 = window->findChild<QLabel*>(QStringLiteral("Label2"));
            label2->setText(next % 2 == 0 ? drawnLetter : QStringLiteral("_"));
        },
        clicks);
    return costs;
}

int report(int argc, char* argv[], int runs)
{
    // The application object comes first because applicationFilePath needs it. The child processes
    // run before this process opens its windows, so those do not disturb the start-up times.
    QApplication app(argc, argv);
    const auto [glyphwise, reference] =
        measureStartUps(QCoreApplication::applicationFilePath(), runs);

    Program program;
    const std::unique_ptr<QWidget> form = program.makeWindow();
    ReferenceWindow plain;
    showAndWaitForFirstFrame(form.get());
    showAndWaitForFirstFrame(&plain);
    constexpr int clicks = 2000;
    const ClickCosts programClicks = measureClicks(form.get(), QString(), clicks);
    const ClickCosts plainClicks = measureClicks(&plain, QStringLiteral("Letter"), clicks);

    QTextStream out(stdout);
    out.setRealNumberNotation(QTextStream::FixedNotation);
    out.setRealNumberPrecision(2);
    out << "Platform: " << QGuiApplication::platformName() << ", " << runs
        << " start-ups each, medians\n\n";
    out << "                                   Glyphwise   plain Qt   ratio\n";
    // A ratio above 1 means Glyphwise costs more: 120 against 100 prints 1.20. The field width
    // stays in force on the stream, so it is set back to 0 before the line break, which would
    // otherwise be padded.
    const auto row = [&out](const char* what, double ours, double theirs) {
        out << qSetFieldWidth(34) << Qt::left << what << qSetFieldWidth(10) << Qt::right << ours
            << qSetFieldWidth(11) << theirs << qSetFieldWidth(8) << ours / theirs
            << qSetFieldWidth(0) << "\n";
    };
    row("start-up, window to first frame ms", glyphwise.windowMs, reference.windowMs);
    row("start-up, process to first frame ms", glyphwise.totalMs, reference.totalMs);
    row("resident memory after showing MiB", glyphwise.residentMiB, reference.residentMiB);
    row("click: draw, with repaint us", programClicks.draw, plainClicks.draw);
    row("click: letter, with repaint us", programClicks.letter, plainClicks.letter);
    row("click: verdict, with repaint us", programClicks.verdict, plainClicks.verdict);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    // Read straight from argv because no QApplication exists yet, and startUpOnce has to time the
    // making of it.
    const QStringList arguments = [&] {
        QStringList list;
        for (int i = 1; i < argc; ++i) {
            list.append(QString::fromLocal8Bit(argv[i]));
        }
        return list;
    }();
    if (arguments.size() == 2 && arguments[0] == u"--start-up") {
        return startUpOnce(argc, argv, arguments[1]);
    }
    int runs = 15;
    if (arguments.size() == 2 && arguments[0] == u"--runs") {
        // Text that is not a number converts to 0, which is raised to 1 so that the medians have a
        // sample.
        runs = std::max(1, arguments[1].toInt());
    }
    return report(argc, argv, runs);
}
