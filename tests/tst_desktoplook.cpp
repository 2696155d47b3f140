// The window under one desktop's theme and font, in a real X server: run by
// check_desktop_looks.sh once for each setting of its table, which tells it
// through the environment what the desktop was set to.
//   GLYPHWISE_LOOK_NAME     the setting's name, for the picture
//   GLYPHWISE_LOOK_FONT     the window's font the setting must give, as
//                           "Family,points"; unset where Qt picks its own
//   GLYPHWISE_LOOK_STYLE    the style the setting must give, where it names one
//   GLYPHWISE_LOOK_DESIGN   1 where the window must stand exactly as designed
//   GLYPHWISE_LOOK_PICTURES where the picture of the window goes
//   GLYPHWISE_LOOK_FRAMED   1 where a window manager frames the window

#include "DisplayFont.h"
#include "Fakes.h"
#include "Form1.h"
#include "FormDesign.h"
#include "GroupFrame.h"
#include "PortraitRenderings.h"
#include "SystemColours.h"
#include "TwipScale.h"
#include "WindowDriver.h"
#include "WindowScreen.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStyleOptionButton>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

using namespace glyphwise;
using glyphwise::testing::detail;
using glyphwise::testing::FakeServices;
using glyphwise::testing::findControl;

namespace {

// How a text that does not fit is reported: the room it needs and the room it has.
QString needsRoom(const QSize& needed, const QSize& room)
{
    return QStringLiteral("needs %1x%2, has %3x%4")
        .arg(needed.width())
        .arg(needed.height())
        .arg(room.width())
        .arg(room.height());
}

float valueFor(char letter)
{
    return (float(letter - 'a') + 0.5F) / 26.0F;
}

QString setting(const char* name)
{
    return qEnvironmentVariable(name);
}

// The pixels of a widget as it paints itself on the screen.
QImage shown(QWidget* widget)
{
    QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    image.setDevicePixelRatio(1.0);
    return image;
}

// The rectangle in device pixels of a rectangle given in the widget's own.
QRect inDevicePixels(const QRect& rect, const QWidget* widget)
{
    const double ratio = widget->devicePixelRatioF();
    return QRectF(rect.x() * ratio, rect.y() * ratio, rect.width() * ratio, rect.height() * ratio)
        .toAlignedRect();
}

// The window's pixels as the X server shows them, menu bar included, in device pixels.
QImage onScreen(QWidget* window)
{
    QImage image = window->screen()
                       ->grabWindow(window->winId())
                       .toImage()
                       .convertToFormat(QImage::Format_RGB32);
    image.setDevicePixelRatio(1.0);
    return image;
}

// A rectangle of a control's own, in the device pixels of its window.
QRect inWindowPixels(const QRect& rect, const QWidget* control)
{
    return inDevicePixels(rect.translated(control->mapTo(control->window(), QPoint(0, 0))),
                          control->window());
}

// The finest drawing resampled to a size with Lanczos' filter by ImageMagick, the yardstick a
// viewer holds a resampled picture to; a null image where ImageMagick's convert cannot run.
QImage lanczosByImageMagick(const QSize& size)
{
    QFile drawing(QStringLiteral(":/assets/professor@3x.gif"));
    if (!drawing.open(QIODevice::ReadOnly)) {
        return {};
    }
    QProcess convert;
    convert.start(QStringLiteral("convert"),
                  {QStringLiteral("gif:-"), QStringLiteral("-filter"), QStringLiteral("Lanczos"),
                   QStringLiteral("-resize"),
                   QStringLiteral("%1x%2!").arg(size.width()).arg(size.height()),
                   QStringLiteral("png:-")});
    if (!convert.waitForStarted()) {
        return {};
    }
    convert.write(drawing.readAll());
    convert.closeWriteChannel();
    if (!convert.waitForFinished() || convert.exitCode() != 0) {
        return {};
    }
    return QImage::fromData(convert.readAllStandardOutput(), "PNG");
}

// Whether a border line runs along one side of a rectangle of the picture: one of the rows (or
// columns) nearest that side, within the width of two device pixels of a logical one, differs
// from the window's background along nearly all its length, corners and a gap left for a
// caption aside.
bool borderAlong(const QImage& picture, const QRect& rect, Qt::Edge side, QRgb background,
                 double ratio, const QRect& gap = QRect())
{
    const int band = int(std::ceil(ratio)) + 1;
    const int corner = int(std::ceil(4 * ratio));
    const bool across = side == Qt::TopEdge || side == Qt::BottomEdge;
    const int from = across ? rect.left() + corner : rect.top() + corner;
    const int to = across ? rect.right() - corner : rect.bottom() - corner;
    const auto differs = [background](QRgb colour) {
        return std::max({qAbs(qRed(colour) - qRed(background)),
                         qAbs(qGreen(colour) - qGreen(background)),
                         qAbs(qBlue(colour) - qBlue(background))}) >= 6;
    };
    for (int depth = 0; depth < band; ++depth) {
        int line = 0;
        switch (side) {
        case Qt::TopEdge:
            line = rect.top() + depth;
            break;
        case Qt::BottomEdge:
            line = rect.bottom() - depth;
            break;
        case Qt::LeftEdge:
            line = rect.left() + depth;
            break;
        case Qt::RightEdge:
            line = rect.right() - depth;
            break;
        }
        int drawn = 0;
        for (int along = from; along <= to; ++along) {
            const QPoint at = across ? QPoint(along, line) : QPoint(line, along);
            drawn += picture.rect().contains(at) && (gap.contains(at) || differs(picture.pixel(at)))
                         ? 1
                         : 0;
        }
        if (drawn * 10 >= (to - from + 1) * 9) {
            return true;
        }
    }
    return false;
}

// The contrast of the text in an area with what is behind it: the commonest
// colour there is the background, and the text's colour is the one of its
// pixels that stands furthest from it.
double textContrast(const QImage& image, const QRect& area)
{
    std::map<QRgb, int> counts;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            ++counts[image.pixel(x, y)];
        }
    }
    QRgb background = 0;
    int most = 0;
    for (const auto& [colour, count] : counts) {
        if (count > most) {
            most = count;
            background = colour;
        }
    }
    double best = 1.0;
    for (const auto& entry : counts) {
        best =
            std::max(best, SystemColours::contrastRatio(QColor(entry.first), QColor(background)));
    }
    return best;
}

// Where a difference between two pictures of the same size lies.
QRect differenceBetween(const QImage& one, const QImage& other)
{
    QRect box;
    for (int y = 0; y < one.height(); ++y) {
        for (int x = 0; x < one.width(); ++x) {
            if (one.pixel(x, y) != other.pixel(x, y)) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

// The size of a text's ink drawn in a font with room all round it, in device pixels.
QSize inkOf(const QFont& font, const QString& text, double ratio)
{
    const QFontMetrics metrics(font);
    const QSize room(metrics.horizontalAdvance(text) * 3, metrics.height() * 3);
    QImage blank(room * ratio, QImage::Format_RGB32);
    blank.setDevicePixelRatio(ratio);
    blank.fill(Qt::white);
    QImage drawn = blank;
    {
        QPainter painter(&drawn);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRect(QPoint(0, metrics.height()), room), Qt::AlignHCenter | Qt::AlignTop,
                         text);
    }
    return differenceBetween(blank, drawn).size();
}

// Whether a pixel stands out from the window's background behind a frame.
bool drawnOn(QRgb colour, QRgb background)
{
    return qAbs(qGray(colour) - qGray(background)) > 8;
}

// Where a frame's border lines and caption stand in a picture of the frame with its labels empty,
// in its device pixels, found in the pixels: the side lines are the outermost columns drawn along
// most of the frame's lower half, the bottom line the lowest row drawn along most of the width
// between them, and the top line the row where the side lines begin (a style may round the
// corners there). The caption's ink is what stands out from the background in the caption's room.
struct FrameLines
{
    int top = -1;
    int bottom = -1;
    int left = -1;
    int right = -1;
    int captionInkBottom = -1;

    // Whether ink stands strictly inside the border and below the caption.
    [[nodiscard]] bool holds(const QRect& ink) const
    {
        return ink.top() > std::max(top, captionInkBottom) && ink.bottom() < bottom &&
               ink.left() > left && ink.right() < right;
    }
};

FrameLines frameLinesIn(const QImage& frame, QRgb background, const QRect& captionRoom)
{
    FrameLines lines;
    const int lowerHalf = frame.height() / 2;
    const auto columnDrawn = [&](int x) {
        int drawn = 0;
        for (int y = lowerHalf; y < frame.height(); ++y) {
            drawn += drawnOn(frame.pixel(x, y), background) ? 1 : 0;
        }
        return drawn * 10 >= (frame.height() - lowerHalf) * 6;
    };
    for (int x = 0; x < frame.width() / 2 && lines.left < 0; ++x) {
        lines.left = columnDrawn(x) ? x : -1;
    }
    for (int x = frame.width() - 1; x >= frame.width() / 2 && lines.right < 0; --x) {
        lines.right = columnDrawn(x) ? x : -1;
    }
    if (lines.left < 0 || lines.right < 0) {
        return lines;
    }
    for (int y = frame.height() - 1; y >= lowerHalf && lines.bottom < 0; --y) {
        int drawn = 0;
        for (int x = lines.left; x <= lines.right; ++x) {
            drawn += drawnOn(frame.pixel(x, y), background) ? 1 : 0;
        }
        lines.bottom = drawn * 10 >= (lines.right - lines.left + 1) * 6 ? y : -1;
    }
    for (const int x : {lines.left, lines.right}) {
        int y = lowerHalf;
        while (y > 0 && drawnOn(frame.pixel(x, y - 1), background)) {
            --y;
        }
        lines.top = std::max(lines.top, y);
    }
    const QRect caption = captionRoom & frame.rect();
    for (int y = caption.top(); y <= caption.bottom(); ++y) {
        for (int x = caption.left(); x <= caption.right(); ++x) {
            if (qAbs(qGray(frame.pixel(x, y)) - qGray(background)) > 64) {
                lines.captionInkBottom = y;
            }
        }
    }
    return lines;
}

// The frame's border lines, found in its pixels with its labels empty.
FrameLines frameLinesOf(GroupFrame* frame)
{
    std::vector<std::pair<QLabel*, QString>> texts;
    for (auto* label : frame->findChildren<QLabel*>()) {
        texts.emplace_back(label, label->text());
        label->clear();
    }
    const FrameLines lines =
        frameLinesIn(shown(frame), frame->palette().color(QPalette::Window).rgb(),
                     inDevicePixels(frame->captionRect(), frame));
    for (const auto& [label, text] : texts) {
        label->setText(text);
    }
    return lines;
}

QString linesText(const FrameLines& lines)
{
    return QStringLiteral("border rows %1-%2, columns %3-%4, caption's ink to row %5")
        .arg(lines.top)
        .arg(lines.bottom)
        .arg(lines.left)
        .arg(lines.right)
        .arg(lines.captionInkBottom);
}

QString rectText(const QRect& rect)
{
    return QStringLiteral("rows %1-%2, columns %3-%4")
        .arg(rect.top())
        .arg(rect.bottom())
        .arg(rect.left())
        .arg(rect.right());
}

} // namespace

class DesktopLookTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void windowTakesTheDesktopFont();
    void designedPlaceAndSizeOnTheBarePlatform();
    void windowStandsWhollyOnTheScreen();
    void windowKeepsItsPlaceOnceFramed();
    void buttonCaptionsFit();
    void frameCaptionsFit_data();
    void frameCaptionsFit();
    void menuCaptionFits();
    void labelTextsFit_data();
    void labelTextsFit();
    void drillStandsInsideItsFrames_data();
    void drillStandsInsideItsFrames();
    void everyBorderIsWhole_data();
    void everyBorderIsWhole();
    void portraitIsSharp();
    void textsAreReadable_data();
    void textsAreReadable();
    void pictureOfATurn();

private:
    template <typename Control = QWidget> Control* control(const char* name) const
    {
        return findControl<Control>(form_.get(), name);
    }
    void click(const char* name) const
    {
        QTest::mouseClick(control<QPushButton>(name), Qt::LeftButton);
    }
    void playATurn();

    FakeServices fakes_;
    std::unique_ptr<Form1> form_;
    QRect exposedAt_;
    QMargins frameAtExposure_;
    // The times the window was to be fitted again once shown.
    std::unique_ptr<QSignalSpy> refits_;
};

void DesktopLookTest::initTestCase()
{
    DisplayFont::registerStandIn();
    form_ = std::make_unique<Form1>(fakes_.services());
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    exposedAt_ = form_->geometry();
    frameAtExposure_ = form_->windowHandle()->frameMargins();
    refits_ =
        std::make_unique<QSignalSpy>(form_->findChild<WindowScreen*>(), &WindowScreen::changed);
    qInfo("exposed at %d,%d %dx%d in a frame of %d,%d,%d,%d", exposedAt_.x(), exposedAt_.y(),
          exposedAt_.width(), exposedAt_.height(), frameAtExposure_.left(), frameAtExposure_.top(),
          frameAtExposure_.right(), frameAtExposure_.bottom());
    qInfo("%s: style %s, font %s %g pt, screen %dx%d, free %d,%d %dx%d, at ratio %g; window %d,%d "
          "%dx%d, %g twips to a pixel, captions at %g pt",
          qPrintable(setting("GLYPHWISE_LOOK_NAME")), qPrintable(QApplication::style()->name()),
          qPrintable(QFontInfo(form_->font()).family()), QFontInfo(form_->font()).pointSizeF(),
          form_->screen()->geometry().width(), form_->screen()->geometry().height(),
          form_->screen()->availableGeometry().x(), form_->screen()->availableGeometry().y(),
          form_->screen()->availableGeometry().width(),
          form_->screen()->availableGeometry().height(), form_->devicePixelRatioF(),
          form_->frameGeometry().x(), form_->frameGeometry().y(), form_->frameGeometry().width(),
          form_->frameGeometry().height(), form_->twipScale().twipsPerPixel(),
          form_->centralWidget()->font().pointSizeF());
}

void DesktopLookTest::cleanupTestCase()
{
    refits_.reset();
    form_.reset();
}

void DesktopLookTest::playATurn()
{
    fakes_.random.values.push_back(valueFor('k'));
    click("Command1");
    click("Command13"); // K
    click("Command28");
    QCOMPARE(control<QLabel>("Label3")->text(), QStringLiteral("Yes!"));
}

void DesktopLookTest::windowTakesTheDesktopFont()
{
    // Proof that the desktop's settings reached the window.
    const QString style = setting("GLYPHWISE_LOOK_STYLE");
    if (!style.isEmpty()) {
        QCOMPARE(QApplication::style()->name(), style);
    }
    const QStringList font = setting("GLYPHWISE_LOOK_FONT").split(u',');
    if (font.size() != 2) {
        QSKIP("Qt chooses the font here");
    }
    QCOMPARE(QFontInfo(form_->font()).family(), font.at(0));
    QCOMPARE(form_->font().pointSizeF(), font.at(1).toDouble());
}

void DesktopLookTest::designedPlaceAndSizeOnTheBarePlatform()
{
    if (setting("GLYPHWISE_LOOK_DESIGN") != QLatin1String("1")) {
        QSKIP("the desktop's font sets the size here");
    }
    const QWidget* client = form_->centralWidget();
    QCOMPARE(client->size(), QSize(558, 403));
    QCOMPARE(client->mapToGlobal(QPoint(0, 0)), QPoint(80, 124));
    QCOMPARE(control("Command24")->geometry(), QRect(192, 312, 33, 33));
}

void DesktopLookTest::windowStandsWhollyOnTheScreen()
{
    // With a window manager, the frame is known once the window is framed, and the window is
    // fitted to it then.
    const QRect available = form_->screen()->availableGeometry();
    QTRY_VERIFY2(available.contains(form_->frameGeometry()),
                 qPrintable(QStringLiteral("frame %1,%2 %3x%4 in a free area %5,%6 %7x%8")
                                .arg(form_->frameGeometry().x())
                                .arg(form_->frameGeometry().y())
                                .arg(form_->frameGeometry().width())
                                .arg(form_->frameGeometry().height())
                                .arg(available.x())
                                .arg(available.y())
                                .arg(available.width())
                                .arg(available.height())));
    const QRect window = form_->frameGeometry();
    auto* quit = control("Command29");
    QVERIFY(available.contains(QRect(quit->mapToGlobal(QPoint(0, 0)), quit->size())));
    // Where the designed place leaves room, the window stands there; room, that is, for the
    // frame it was placed with before the window manager's was known.
    const QPoint designed = form_->twipScale().point(1200, 1860);
    const QPoint client = form_->centralWidget()->mapToGlobal(QPoint(0, 0));
    const QRect atDesign(designed - (client - window.topLeft()), window.size());
    const QRect guessedAtDesign =
        QRect(designed - form_->centralWidget()->pos(), form_->geometry().size())
            .marginsAdded(WindowScreen::guessedFrame(form_.get()));
    if (available.contains(atDesign) && available.contains(guessedAtDesign)) {
        QCOMPARE(client, designed);
    }
}

void DesktopLookTest::windowKeepsItsPlaceOnceFramed()
{
    // The window manager's frame, asked for before the window was mapped, was known when it was
    // first shown and counted in its fit: the window is not fitted again once framed, and does
    // not jump. Judged once any refit it called for, queued on its way, has had its turn.
    if (setting("GLYPHWISE_LOOK_FRAMED") == QLatin1String("1")) {
        QVERIFY2(!frameAtExposure_.isNull(), "the frame was not known when the window was shown");
        QCOMPARE(form_->windowHandle()->frameMargins(), frameAtExposure_);
    }
    QCoreApplication::sendPostedEvents();
    QCOMPARE(refits_->count(), 0);
    QCOMPARE(form_->geometry(), exposedAt_);
}

void DesktopLookTest::buttonCaptionsFit()
{
    // The caption, wrapped at word breaks as the button draws it, within the
    // room the style gives a push button's contents.
    for (auto* button : form_->findChildren<QPushButton*>()) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QRect room =
            button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        const QRect needed = button->fontMetrics().boundingRect(
            room, Qt::AlignCenter | Qt::TextWordWrap, button->text());
        QVERIFY2(room.contains(needed),
                 qPrintable(QStringLiteral("%1 \"%2\" %3")
                                .arg(button->objectName(), button->text(),
                                     needsRoom(needed.size(), room.size()))));
    }
}

void DesktopLookTest::frameCaptionsFit_data()
{
    QTest::addColumn<QString>("frame");
    QTest::newRow("Frame1") << "Frame1";
    QTest::newRow("Frame2") << "Frame2";
}

void DesktopLookTest::frameCaptionsFit()
{
    QFETCH(QString, frame);
    auto* box = control<GroupFrame>(qPrintable(frame));
    const QRect label = box->captionRect();
    const QRect border = box->rect();
    const QSize needed = box->fontMetrics().size(Qt::TextSingleLine, box->caption());
    QVERIFY2(border.contains(label) && label.width() >= needed.width() &&
                 label.height() >= needed.height(),
             qPrintable(QStringLiteral("\"%1\" %2 at %3 in a frame %4 wide")
                            .arg(box->caption(), needsRoom(needed, label.size()))
                            .arg(label.x())
                            .arg(border.width())));
}

void DesktopLookTest::menuCaptionFits()
{
    QMenuBar* bar = form_->menuBar();
    QAction* about = bar->actions().constFirst();
    const QRect item = bar->actionGeometry(about);
    const QSize needed = bar->fontMetrics().size(Qt::TextSingleLine, about->text());
    QVERIFY(bar->rect().contains(item));
    QVERIFY2(item.width() >= needed.width() && item.height() >= needed.height(),
             qPrintable(needsRoom(needed, item.size())));
}

void DesktopLookTest::labelTextsFit_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");
    QTest::newRow("Label2: the widest letter") << "Label2"
                                               << "w";
    QTest::newRow("Label2 at start") << "Label2"
                                     << "_";
    QTest::newRow("Label3: the longer verdict") << "Label3"
                                                << "Try Again.";
}

void DesktopLookTest::labelTextsFit()
{
    QFETCH(QString, label);
    QFETCH(QString, text);
    auto* shownIn = control<QLabel>(qPrintable(label));
    const QFontMetrics metrics(shownIn->font());
    const QRect needed = metrics.boundingRect(shownIn->rect(), int(shownIn->alignment()), text);
    QVERIFY(shownIn->rect().contains(needed));
    // Its frame's border does not cross it either.
    if (auto* frame = qobject_cast<GroupFrame*>(shownIn->parentWidget())) {
        const FrameLines lines = frameLinesOf(frame);
        const QRect inFrame = inDevicePixels(needed.translated(shownIn->pos()), frame);
        QVERIFY2(
            lines.holds(inFrame),
            qPrintable(QStringLiteral("text at %1; %2").arg(rectText(inFrame), linesText(lines))));
    }
}

void DesktopLookTest::drillStandsInsideItsFrames_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("drill");
    QTest::newRow("every glyph inside Frame1") << "Label1"
                                               << "abcdefghijklmnopqrstuvwxyz";
    QTest::newRow("every chosen letter inside Label2") << "Label2"
                                                       << "abcdefghijklmnopqrstuvwxyz";
    // The letter drawn, then the letters chosen before each question: right, then wrong.
    QTest::newRow("both verdicts inside Frame2") << "Label3"
                                                 << "kkw";
}

void DesktopLookTest::drillStandsInsideItsFrames()
{
    // Where each text's ink falls, from the pixels with and without it, must lie strictly inside
    // the border lines as the frame draws them, below its caption, or strictly inside the chosen
    // letter's own box, where a letter cut off at its edge would touch them.
    QFETCH(QString, label);
    QFETCH(QString, drill);
    auto* shownIn = control<QLabel>(qPrintable(label));
    auto* frame = qobject_cast<GroupFrame*>(shownIn->parentWidget());
    QWidget* pictured = frame != nullptr ? static_cast<QWidget*>(frame) : shownIn;
    const QString before = shownIn->text();
    shownIn->clear();
    const QImage empty = shown(pictured);
    shownIn->setText(before);
    FrameLines lines;
    if (frame != nullptr) {
        lines = frameLinesOf(frame);
    } else {
        // The label's own box, whose edges the letter may touch but not cross: it is judged
        // whole against the same letter drawn where nothing cuts it off.
        lines.top = lines.left = lines.captionInkBottom = -1;
        lines.bottom = empty.height();
        lines.right = empty.width();
    }
    QRect inks;
    int tallest = 0;
    const auto judge = [&](const QString& what) {
        const QRect ink = differenceBetween(empty, shown(pictured));
        QVERIFY2(!ink.isEmpty(), qPrintable(what + QStringLiteral(": no ink")));
        QVERIFY2(lines.holds(ink), qPrintable(QStringLiteral("%1: ink %2; %3 (device pixels in %4)")
                                                  .arg(what, rectText(ink), linesText(lines),
                                                       pictured->objectName())));
        if (frame == nullptr) {
            // Its height, as the label is wide enough and a letter's sides fall on different
            // fractions of a pixel from one place to another.
            const int whole =
                inkOf(shownIn->font(), shownIn->text(), shownIn->devicePixelRatioF()).height();
            QVERIFY2(ink.height() == whole,
                     qPrintable(QStringLiteral("%1: ink %2 high where the whole letter is %3")
                                    .arg(what)
                                    .arg(ink.height())
                                    .arg(whole)));
        }
        inks |= ink;
        tallest = std::max(tallest, ink.height());
    };
    if (label == QLatin1String("Label3")) {
        fakes_.random.values.push_back(valueFor(drill.at(0).toLatin1()));
        click("Command1");
        for (const QChar chosen : drill.mid(1)) {
            click(qPrintable(QStringLiteral("Command%1")
                                 .arg(FormDesign::letterButtonNumbers.at(
                                     std::size_t(chosen.toLatin1() - 'a')))));
            click("Command28");
            judge(shownIn->text());
        }
    } else {
        for (const QChar letter : drill) {
            if (label == QLatin1String("Label1")) {
                fakes_.random.values.push_back(valueFor(letter.toLatin1()));
                click("Command1");
            } else {
                click(qPrintable(QStringLiteral("Command%1")
                                     .arg(FormDesign::letterButtonNumbers.at(
                                         std::size_t(letter.toLatin1() - 'a')))));
            }
            judge(QString(letter));
        }
    }
    qInfo("%s at %g twips to a pixel: %s; ink %s, the tallest %d device pixels",
          qPrintable(pictured->objectName()), form_->twipScale().twipsPerPixel(),
          qPrintable(linesText(lines)), qPrintable(rectText(inks)), tallest);
}

void DesktopLookTest::everyBorderIsWhole_data()
{
    QTest::addColumn<QString>("name");
    for (int number = 1; number <= 29; ++number) {
        const QByteArray name = "Command" + QByteArray::number(number);
        QTest::newRow(name.constData()) << QString::fromLatin1(name);
    }
    QTest::newRow("Frame1") << "Frame1";
    QTest::newRow("Frame2") << "Frame2";
}

void DesktopLookTest::everyBorderIsWhole()
{
    // Judged in the window as the X server shows it: a line that falls between two device pixels
    // is lost there, not in a picture of the control alone.
    QFETCH(QString, name);
    QWidget* shownControl = control(qPrintable(name));
    QRect border = shownControl->rect();
    QRect captionGap;
    if (auto* box = qobject_cast<GroupFrame*>(shownControl)) {
        border = box->borderRect();
        captionGap = inWindowPixels(box->captionGap(), box);
    }
    const QImage picture = onScreen(form_.get());
    QRect inPicture = inWindowPixels(border, shownControl);
    const QRgb background = picture.pixel(
        inWindowPixels(QRect(QPoint(2, 2), QSize(1, 1)), form_->centralWidget()).topLeft());
    const double ratio = form_->devicePixelRatioF();
    if (qobject_cast<GroupFrame*>(shownControl) != nullptr) {
        // A style may draw the border a few pixels inside the rectangle it is given (Fusion:
        // three): the border's top line is the first line drawn across the frame, above its
        // bottom line.
        const int lowestTop = inPicture.bottom() - int(std::ceil(4 * ratio));
        for (int top = inPicture.top(); top < lowestTop; ++top) {
            if (borderAlong(picture, inPicture.adjusted(0, top - inPicture.top(), 0, 0),
                            Qt::TopEdge, background, 0, captionGap)) {
                inPicture.setTop(top);
                break;
            }
        }
    }
    QStringList missing;
    const std::pair<Qt::Edge, const char*> sides[] = {{Qt::TopEdge, "top"},
                                                      {Qt::BottomEdge, "bottom"},
                                                      {Qt::LeftEdge, "left"},
                                                      {Qt::RightEdge, "right"}};
    for (const auto& [side, sideName] : sides) {
        if (!borderAlong(picture, inPicture, side, background, ratio, captionGap)) {
            missing << QString::fromLatin1(sideName);
        }
    }
    if (!missing.isEmpty()) {
        picture.copy(inPicture.adjusted(-4, -4, 4, 4))
            .save(
                QStringLiteral("%1/%2-%3.png")
                    .arg(setting("GLYPHWISE_LOOK_PICTURES"), setting("GLYPHWISE_LOOK_NAME"), name));
    }
    QVERIFY2(missing.isEmpty(),
             qPrintable(QStringLiteral("no border along its %1 side, device pixels %2,%3 %4x%5")
                            .arg(missing.join(QStringLiteral(", ")))
                            .arg(inPicture.x())
                            .arg(inPicture.y())
                            .arg(inPicture.width())
                            .arg(inPicture.height())));
}

void DesktopLookTest::portraitIsSharp()
{
    // The portrait as the screen shows it holds at least nine tenths of the detail of the finest
    // drawing resampled to the same pixels with Lanczos' filter, as a viewer would compare it.
    // Its outermost pixels aside, which may show the window behind a portrait whose edges fall
    // between device pixels.
    auto* image1 = control<QLabel>("Image1");
    const QRect shownAt = inWindowPixels(image1->rect(), image1);
    const QRect inner(QPoint(2, 2), shownAt.size() - QSize(4, 4));
    const QImage shownPortrait = onScreen(form_.get()).copy(shownAt).copy(inner);
    const QImage best = lanczosByImageMagick(shownAt.size());
    QVERIFY2(!best.isNull(), "ImageMagick's convert (imagemagick) resamples the yardstick");
    const double shownDetail = detail(shownPortrait);
    const double bestDetail = detail(best.copy(inner));
    qInfo("portrait %dx%d device pixels: detail %.2f, the finest drawing resampled with Lanczos' "
          "filter %.2f (%.3f)",
          shownAt.width(), shownAt.height(), shownDetail, bestDetail, shownDetail / bestDetail);
    QVERIFY2(shownDetail >= 0.9 * bestDetail, qPrintable(QStringLiteral("detail %1 against %2")
                                                             .arg(shownDetail, 0, 'f', 2)
                                                             .arg(bestDetail, 0, 'f', 2)));
    if (!setting("GLYPHWISE_LOOK_PICTURES").isEmpty()) {
        shownPortrait.save(
            QStringLiteral("%1/%2-portrait.png")
                .arg(setting("GLYPHWISE_LOOK_PICTURES"), setting("GLYPHWISE_LOOK_NAME")));
    }
}

void DesktopLookTest::textsAreReadable_data()
{
    QTest::addColumn<QString>("name");
    for (const char* name : {"Command1", "Command2", "Command28", "Command29", "Frame1", "Frame2",
                             "Label1", "Label2", "Label3", "about"}) {
        QTest::newRow(name) << name;
    }
}

void DesktopLookTest::textsAreReadable()
{
    QFETCH(QString, name);
    fakes_.random.values.push_back(valueFor('w'));
    click("Command1");
    click("Command21"); // W
    click("Command28");

    QWidget* widget = nullptr;
    QRect text;
    if (name == QLatin1String("about")) {
        widget = form_->menuBar();
        text = form_->menuBar()->actionGeometry(form_->menuBar()->actions().constFirst());
    } else if (auto* box = form_->findChild<GroupFrame*>(name)) {
        widget = box;
        text = box->captionRect();
    } else {
        widget = control(qPrintable(name));
        text = widget->rect();
        if (auto* button = qobject_cast<QPushButton*>(widget)) {
            QStyleOptionButton option;
            option.initFrom(button);
            text = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
            text = button->fontMetrics().boundingRect(text, Qt::AlignCenter | Qt::TextWordWrap,
                                                      button->text());
        } else if (widget->parentWidget() != form_->centralWidget()) {
            text &= widget->parentWidget()->rect().translated(-widget->pos());
        }
    }
    const QImage image = shown(widget);
    const double contrast = textContrast(image, inDevicePixels(text, widget));
    QVERIFY2(contrast >= SystemColours::readableContrast,
             qPrintable(QStringLiteral("contrast %1 : 1").arg(contrast, 0, 'f', 2)));
}

void DesktopLookTest::pictureOfATurn()
{
    playATurn();
    const QString folder = setting("GLYPHWISE_LOOK_PICTURES");
    if (folder.isEmpty()) {
        QSKIP("no folder for pictures");
    }
    QVERIFY(QDir().mkpath(folder));
    // The window as the X server shows it, menu bar included.
    const QPixmap picture = form_->screen()->grabWindow(form_->winId());
    QVERIFY(!picture.isNull());
    QVERIFY(picture.save(QStringLiteral("%1/%2.png").arg(folder, setting("GLYPHWISE_LOOK_NAME"))));
    // And the whole screen, with the window manager's frame around the window.
    const QPixmap screen = form_->screen()->grabWindow(0);
    QVERIFY(!screen.isNull());
    QVERIFY(screen.save(
        QStringLiteral("%1/%2-screen.png").arg(folder, setting("GLYPHWISE_LOOK_NAME"))));
}

QTEST_MAIN(DesktopLookTest)
#include "tst_desktoplook.moc"
