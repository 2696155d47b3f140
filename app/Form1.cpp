#include "Form1.h"

#include "CaptionButton.h"
#include "CaptionRoom.h"
#include "DisplayFont.h"
#include "FormDesign.h"
#include "GroupFrame.h"
#include "Letter.h"
#include "LetterDraw.h"
#include "OwnCaptionAccessible.h"
#include "Portrait.h"
#include "SystemColours.h"
#include "TwipScale.h"
#include "Verdict.h"
#include "WindowFit.h"
#include "WindowScreen.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <optional>

namespace glyphwise {

namespace {

QRect rectOf(const FormDesign::Twips& twips)
{
    return {twips.left, twips.top, twips.width, twips.height};
}

QString textOf(std::string_view text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

QString commandName(int number)
{
    return QStringLiteral("Command%1").arg(number);
}

QFont labelFont(const QString& family, qreal points, QFont::StyleHint fallback)
{
    QFont font(family);
    font.setStyleHint(fallback);
    font.setPointSizeF(points);
    font.setWeight(QFont::Normal);
    return font;
}

QFont designedFont(const FormDesign::LabelFont& font, QFont::StyleHint fallback)
{
    return labelFont(textOf(font.family), font.points, fallback);
}

QFont captionFont()
{
    return designedFont(FormDesign::captionFont, QFont::SansSerif);
}

constexpr QSize clientTwips(FormDesign::clientWidth, FormDesign::clientHeight);
constexpr QPoint openingTwips(FormDesign::openingLeft, FormDesign::openingTop);

// In a browser a tap of Alt does not reach Qt's menu bar whole, and the menu
// opens from the keyboard by Alt and the letter its caption marks.
#ifdef Q_OS_WASM
constexpr auto menuCaption = "&About";
#else
constexpr auto menuCaption = "About";
#endif

// In a browser the screen is the page, with nothing else on it: the window fills it.
#ifdef Q_OS_WASM
constexpr WindowFit::Room windowRoom = WindowFit::Room::Page;
#else
constexpr WindowFit::Room windowRoom = WindowFit::Room::Desktop;
#endif

// Whether two fits lay the controls out alike, wherever they place the window.
bool sameLayout(const WindowFit::Fitted& one, const WindowFit::Fitted& other)
{
    return one.scale.twipsPerPixel() == other.scale.twipsPerPixel() &&
           one.captionPoints == other.captionPoints && one.menuShrinks == other.menuShrinks &&
           one.labelZoom == other.labelZoom && one.portraitSide == other.portraitSide;
}

double pointsOf(const QFont& font)
{
    return font.pointSizeF() > 0 ? font.pointSizeF() : QFontInfo(font).pointSizeF();
}

} // namespace

template <typename Control>
Control* Form1::place(Control* control, const FormDesign::Control& designed)
{
    return place(control, textOf(designed.name), designed.twips, !designed.frame.empty());
}

template <typename Control>
Control* Form1::place(Control* control, const QString& name, const FormDesign::Twips& designed,
                      bool inFrame)
{
    control->setObjectName(name);
    const QRect twips = rectOf(designed);
    places_.push_back({control, twips, inFrame});
    control->setGeometry((inFrame ? scale_.insideControl() : scale_)
                             .rect(twips.x(), twips.y(), twips.width(), twips.height()));
    return control;
}

QLabel* Form1::addLabel(const FormDesign::Control& designed, const QFont& font, QWidget* parent)
{
    auto* label = place(new QLabel(textOf(designed.caption), parent), designed);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setFont(font);
    labelFonts_.emplace_back(label, font);
    return label;
}

GroupFrame* Form1::addFrame(const FormDesign::Control& designed)
{
    auto* frame = place(new GroupFrame(textOf(designed.caption), centralWidget()), designed);
    frame->followScale(scale_);
    return frame;
}

QPushButton* Form1::addButton(const FormDesign::Control& designed)
{
    return place(new CaptionButton(textOf(designed.caption), centralWidget()), designed);
}

QPushButton* Form1::addLetterButton(int index)
{
    const QString caption = textOf(FormDesign::letterCaptions.substr(index, 1));
    return place(new CaptionButton(caption, centralWidget()),
                 commandName(FormDesign::letterButtonNumbers.at(index)),
                 FormDesign::letterButtonTwips(index), false);
}

Form1::Form1(const Services& services, QWidget* parent)
    : QMainWindow(parent)
    , services_(services)
    , fit_(clientTwips, windowRoom)
    , desktopFont_(font())
    , desktopMenuFont_(menuBar()->font())
    , announcer_(new Announcer(this))
    , screen_(new WindowScreen(this))
{
    setObjectName(textOf(FormDesign::windowName));
    setWindowTitle(textOf(FormDesign::windowCaption));

    buildMenu();
    auto* client = new QWidget(this);
    client->setFixedSize(scale_.size(clientTwips.width(), clientTwips.height()));
    setCentralWidget(client);
    buildControls(client);

    layout()->setSizeConstraint(QLayout::SetFixedSize);
    paceClock_.start();
    fitToScreen();
    connect(screen_, &WindowScreen::changed, this, &Form1::refit);
    connect(screen_, &WindowScreen::frameKnown, this, &Form1::frameKnown);
}

void Form1::buildMenu()
{
    about_ = menuBar()->addMenu(QString::fromLatin1(menuCaption));
    about_->setObjectName(QStringLiteral("about"));
    about2_ = about_->addAction(QStringLiteral("About"));
    about2_->setObjectName(QStringLiteral("about2"));
    connect(about2_, &QAction::triggered, this, &Form1::about2Click);
    about_->installEventFilter(this);
}

bool Form1::eventFilter(QObject* watched, QEvent* event)
{
    // A menu closes before its item's action runs, and the focus goes back
    // to the window's button; a screen reader that comes late to the key
    // (Orca 48) reads the box already open, then the window and its button,
    // then the box again. Chosen from the keyboard, the item opens the box
    // while the menu is still open, so that the menu closes into the box.
    if (watched == about_ && event->type() == QEvent::KeyPress &&
        about_->activeAction() == about2_) {
        const int key = static_cast<const QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            about2Click();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void Form1::buildControls(QWidget* client)
{
    command1_ = addButton(FormDesign::command1);
    connect(command1_, &QPushButton::clicked, this, &Form1::command1Click);

    auto* frame1 = addFrame(FormDesign::frame1);
    label1_ = addLabel(FormDesign::label1,
                       labelFont(DisplayFont::family(), FormDesign::glyphPoints, QFont::AnyStyle),
                       frame1);
    // The caption is the answer: a screen reader says what the label is, never its letter.
    label1_->setAccessibleName(QStringLiteral("Tengwar glyph to read"));
    label1_->setAccessibleDescription(
        QStringLiteral("The drawn letter, shown as its glyph in the Tengwar script"));

    image1_ = new Portrait(portraitGeometry(), client);
    image1_->setObjectName(textOf(FormDesign::image1.name));
    // The picture has no caption; a screen reader says what it shows.
    image1_->setAccessibleName(QStringLiteral("Portrait of Professor Marrowby"));

    buildLetterButtons(client);
    buildVerdict();

    auto* command29 = addButton(FormDesign::command29);
    connect(command29, &QPushButton::clicked, this, &Form1::command29Click);

    // The focus walks the buttons by control number, not by the alphabet.
    for (int number = 2; number <= FormDesign::commandCount; ++number) {
        setTabOrder(client->findChild<QWidget*>(commandName(number - 1)),
                    client->findChild<QWidget*>(commandName(number)));
    }
    command1_->setFocus();
}

void Form1::buildLetterButtons(QWidget* client)
{
    for (int index = 0; index < alphabetSize; ++index) {
        const char letter = letterAt(index);
        auto* button = addLetterButton(index);
        connect(button, &QPushButton::clicked, this, [this, letter] { letterButtonClick(letter); });
    }

    label2_ = addLabel(FormDesign::label2, captionFont(), client);
    label2_->setAutoFillBackground(true);
    QPalette chosenColours = label2_->palette();
    chosenColours.setColor(QPalette::Window, SystemColours::scrollBar());
    label2_->setPalette(chosenColours);
    // Pure blue, or on a dark theme the blue nearest to it that can be read on what the style
    // really paints there, which a style's own polish may have changed.
    chosenColours.setColor(
        QPalette::WindowText,
        SystemColours::readableOn(QColor(0, 0, 255), SystemColours::paintedBehind(label2_)));
    label2_->setPalette(chosenColours);
    label2_->setAccessibleDescription(QStringLiteral("The chosen letter"));
}

void Form1::buildVerdict()
{
    auto* command28 = addButton(FormDesign::command28);
    connect(command28, &QPushButton::clicked, this, &Form1::command28Click);

    auto* frame2 = addFrame(FormDesign::frame2);
    label3_ = addLabel(FormDesign::label3, captionFont(), frame2);
    OwnCaptionAccessible::attachTo(label3_);
    label3_->setAccessibleDescription(QStringLiteral("Professor Marrowby's verdict"));
}

QRect Form1::portraitGeometry() const
{
    // The picture at its own size, or smaller with a window too small for it.
    const FormDesign::Twips& twips = FormDesign::image1.twips;
    return scale_.snapped(
        QRect(scale_.point(twips.left, twips.top), QSize(portraitSide_, portraitSide_)));
}

void Form1::refit()
{
    if (pace_.allows(paceClock_.elapsed())) {
        fitToScreen();
    } else if (!refitOwed_) {
        refitOwed_ = true;
        QTimer::singleShot(pace_.wait(paceClock_.elapsed()), this, &Form1::makeOwedRefit);
    }
}

void Form1::makeOwedRefit()
{
    refitOwed_ = false;
    refit();
}

void Form1::frameKnown()
{
    const QScreen* screen = screen_->screen(geometry().topLeft());
    if (screen == nullptr ||
        !WindowFit::keepsItsPlace(geometry(), screen_->frame(), screen->availableGeometry())) {
        refit();
    }
}

QFont Form1::captionsAt(double points) const
{
    QFont captions = desktopFont_;
    captions.setPointSizeF(points);
    return captions;
}

void Form1::fitToScreen()
{
    layout()->activate();
    // The menu bar's height less its items' line, which the style adds whatever their font.
    const int menuBarFrame = centralWidget()->pos().y() - QFontMetrics(menuBar()->font()).height();
    const int menuBarHeight = menuBarFrame + QFontMetrics(desktopMenuFont_).height();
    const WindowFit::Window window{WindowFit::scaleForFont(desktopFont_)
                                       .onScreen(devicePixelRatioF(), QPoint(0, menuBarHeight)),
                                   pointsOf(desktopFont_),
                                   menuBarHeight,
                                   screen_->frame(),
                                   openingTwips,
                                   isVisible() ? std::optional(geometry().topLeft()) : std::nullopt,
                                   [this, menuBarFrame](double points) {
                                       return menuBarFrame +
                                              QFontMetrics(captionsAt(points)).height();
                                   }};
    const QScreen* screen =
        screen_->screen(window.forFont.point(openingTwips.x(), openingTwips.y()));
    const WindowFit::Screen room{
        screen != nullptr ? screen->availableGeometry() : QRect(), devicePixelRatioF(),
        screen != nullptr ? screen->logicalDotsPerInchY() : WindowFit::designDotsPerInch};
    const WindowFit::Fitted fitted =
        fit_.fit(window, room, [this](const TwipScale& scale, double captionPoints) {
            return CaptionRoom::captionsFit(*style(), captionsAt(captionPoints), scale);
        });
    if (!laidOut_ || !sameLayout(*laidOut_, fitted)) {
        layOut(fitted);
        laidOut_ = fitted;
    }
    if (geometry() != fitted.geometry) {
        setGeometry(fitted.geometry);
    }
    screen_->fitted(window.frame, screen);
}

void Form1::layOut(const WindowFit::Fitted& fitted)
{
    if (fitted.menuShrinks || menuBar()->testAttribute(Qt::WA_SetFont)) {
        menuBar()->setFont(fitted.menuShrinks ? captionsAt(fitted.captionPoints) : QFont());
        layout()->activate();
    }
    // The desktop's own font wherever it fits, so the window goes on following it.
    if (qFuzzyCompare(fitted.captionPoints, pointsOf(desktopFont_))) {
        centralWidget()->setFont(QFont());
    } else {
        centralWidget()->setFont(captionsAt(fitted.captionPoints));
    }
    for (const auto& [label, designed] : labelFonts_) {
        QFont font = designed;
        font.setPointSizeF(designed.pointSizeF() * fitted.labelZoom);
        label->setFont(font);
    }
    // Edges are counted from the window's corner, above the menu bar.
    scale_ = fitted.scale.onScreen(devicePixelRatioF(), centralWidget()->pos());
    centralWidget()->setFixedSize(scale_.size(clientTwips.width(), clientTwips.height()));
    for (const ControlPlace& placed : places_) {
        const QRect& twips = placed.twips;
        placed.control->setGeometry((placed.inFrame ? scale_.insideControl() : scale_)
                                        .rect(twips.x(), twips.y(), twips.width(), twips.height()));
    }
    portraitSide_ = fitted.portraitSide;
    image1_->setGeometry(portraitGeometry());
    for (auto* frame : centralWidget()->findChildren<GroupFrame*>()) {
        frame->followScale(scale_);
    }
}

void Form1::setVisible(bool visible)
{
    // Fitted to the window manager's own frame where it can be known before the window is mapped,
    // the window is shown at the size and place it keeps once framed.
    if (visible && !isVisible() && screen_->learnFrameBeforeShown()) {
        fitToScreen();
    }
    QMainWindow::setVisible(visible);
    if (visible) {
        // A browser's page activates the window while it is being shown, before its controls
        // are, and Qt then moves the focus on from the first control, not yet shown, to the
        // next: the window opens with it on the first again.
        command1_->setFocus(Qt::ActiveWindowFocusReason);
        screen_->windowShown();
    }
}

void Form1::command1Click()
{
    label1_->setText(letterText(drawLetter(services_.clock, services_.random)));
    announcer_->announce(QStringLiteral("New letter shown."));
}

void Form1::letterButtonClick(char letter)
{
    label2_->setText(letterText(letter));
    announcer_->announce(QStringLiteral("%1 chosen.").arg(label2_->text()));
}

void Form1::command28Click()
{
    label3_->setText(verdictFor(label1_->text(), label2_->text()));
    announcer_->announce(label3_->text());
}

void Form1::command29Click()
{
    services_.programEnd.endProgram();
}

void Form1::about2Click()
{
    // The box runs its own event loop until it is closed. Started from the
    // event loop rather than inside the click, the click (and a screen
    // reader's press of the menu item) is answered at once.
    QMetaObject::invokeMethod(this, &Form1::showAbout, Qt::QueuedConnection);
}

void Form1::showAbout()
{
    services_.messageBox.showInformation(
        this, QStringLiteral("About Glyphwise."),
        QStringLiteral("Glyphwise was written in Quillform by Orvandel."));
    // Closed into the box, the menu gives the focus back to no control:
    // it goes to the one the user left for the menu.
    about_->hide();
    if (QWidget* left = centralWidget()->focusWidget()) {
        left->setFocus(Qt::OtherFocusReason);
    }
}

} // namespace glyphwise
