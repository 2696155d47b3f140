#include "Form1.h"

#include "CaptionButton.h"
#include "CaptionRoom.h"
#include "DisplayFont.h"
#include "Letter.h"
#include "LetterButtons.h"
#include "LetterDraw.h"
#include "OwnCaptionAccessible.h"
#include "Portrait.h"
#include "SystemColours.h"
#include "TwipScale.h"
#include "Verdict.h"
#include "WindowFit.h"
#include "WindowScreen.h"

#include <QFontInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>

#include <algorithm>
#include <optional>

namespace glyphwise {

namespace {

// The letter buttons stand A to Z in rows of seven places.
constexpr int lettersPerRow = 7;
constexpr int letterPitch = 600;
constexpr int letterSide = 495;

QRect letterButtonTwips(int index)
{
    return {480 + letterPitch * (index % lettersPerRow),
            2880 + letterPitch * (index / lettersPerRow), letterSide, letterSide};
}

constexpr int buttonCount = 29;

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

QFont captionFont()
{
    return labelFont(QStringLiteral("MS Sans Serif"), 13.5, QFont::SansSerif);
}

// The client area's size in twips, and where its corner opens on the screen.
constexpr int clientWidth = 8370;
constexpr int clientHeight = 6045;
constexpr QPoint openingTwips(1200, 1860);

// In a browser a tap of Alt does not reach Qt's menu bar whole, and the menu
// opens from the keyboard by Alt and the letter its caption marks.
#ifdef Q_OS_WASM
const auto menuCaption = QStringLiteral("&About");
#else
const auto menuCaption = QStringLiteral("About");
#endif

// In a browser the screen is the page, with nothing else on it: the window fills it.
#ifdef Q_OS_WASM
constexpr WindowFit::Room windowRoom = WindowFit::Room::Page;
#else
constexpr WindowFit::Room windowRoom = WindowFit::Room::Desktop;
#endif

double pointsOf(const QFont& font)
{
    return font.pointSizeF() > 0 ? font.pointSizeF() : QFontInfo(font).pointSizeF();
}

} // namespace

template <typename Control>
Control* Form1::place(Control* control, const QString& name, const QRect& twips, bool inFrame)
{
    control->setObjectName(name);
    places_.push_back({control, twips, inFrame});
    control->setGeometry((inFrame ? scale_.insideControl() : scale_)
                             .rect(twips.x(), twips.y(), twips.width(), twips.height()));
    return control;
}

QLabel* Form1::addLabel(const QString& name, const QString& caption, const QRect& twips,
                        const QFont& font, QWidget* parent)
{
    auto* label = place(new QLabel(caption, parent), name, twips, parent != centralWidget());
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setFont(font);
    labelFonts_.emplace_back(label, font);
    return label;
}

QGroupBox* Form1::addFrame(const QString& name, const QString& caption, const QRect& twips)
{
    return place(new QGroupBox(caption, centralWidget()), name, twips, false);
}

QPushButton* Form1::addButton(const QString& name, const QString& caption, const QRect& twips)
{
    return place(new CaptionButton(caption, centralWidget()), name, twips, false);
}

Form1::Form1(const Services& services, QWidget* parent)
    : QMainWindow(parent)
    , services_(services)
    , fit_(QSize(clientWidth, clientHeight), windowRoom)
    , desktopFont_(font())
    , scale_(TwipScale::forFont(desktopFont_))
    , announcer_(new Announcer(this))
    , screen_(new WindowScreen(this))
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Glyphwise!"));

    buildMenu();
    auto* client = new QWidget(this);
    client->setFixedSize(scale_.size(clientWidth, clientHeight));
    setCentralWidget(client);
    buildControls(client);

    layout()->setSizeConstraint(QLayout::SetFixedSize);
    fitToScreen();
    connect(screen_, &WindowScreen::changed, this, &Form1::fitToScreen);
}

void Form1::buildMenu()
{
    about_ = menuBar()->addMenu(menuCaption);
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
    command1_ = addButton(commandName(1), QStringLiteral("Press to for a new letter."),
                          QRect(1320, 720, 1935, 855));
    connect(command1_, &QPushButton::clicked, this, &Form1::command1Click);

    auto* frame1 = addFrame(QStringLiteral("Frame1"), QStringLiteral("What Letter is this?"),
                            QRect(1320, 1920, 1935, 735));
    label1_ = addLabel(QStringLiteral("Label1"), QString(), QRect(0, 240, 1935, 855),
                       labelFont(DisplayFont::family(), 14.25, QFont::AnyStyle), frame1);
    // The caption is the answer: a screen reader says what the label is, never its letter.
    label1_->setAccessibleName(QStringLiteral("Tengwar glyph to read"));
    label1_->setAccessibleDescription(
        QStringLiteral("The drawn letter, shown as its glyph in the Tengwar script"));

    image1_ = new Portrait(portraitGeometry(), client);
    image1_->setObjectName(QStringLiteral("Image1"));
    // The picture has no caption; a screen reader says what it shows.
    image1_->setAccessibleName(QStringLiteral("Portrait of Professor Marrowby"));

    buildLetterButtons(client);
    buildVerdict();

    auto* command29 =
        addButton(commandName(29), QStringLiteral("Quit"), QRect(2400, 5400, 3615, 495));
    connect(command29, &QPushButton::clicked, this, &Form1::command29Click);

    // The focus walks the buttons by control number, not by the alphabet.
    for (int number = 2; number <= buttonCount; ++number) {
        setTabOrder(client->findChild<QWidget*>(commandName(number - 1)),
                    client->findChild<QWidget*>(commandName(number)));
    }
    command1_->setFocus();
}

void Form1::buildLetterButtons(QWidget* client)
{
    for (int index = 0; index < alphabetSize; ++index) {
        const char letter = letterAt(index);
        auto* button = addButton(commandName(letterButtonNumbers.at(index)),
                                 letterText(letter).toUpper(), letterButtonTwips(index));
        connect(button, &QPushButton::clicked, this, [this, letter] { letterButtonClick(letter); });
    }

    label2_ = addLabel(QStringLiteral("Label2"), QStringLiteral("_"), QRect(3480, 4680, 1095, 495),
                       captionFont(), client);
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
    auto* command28 = addButton(commandName(28), QStringLiteral("Ask ProfessorMarrowby."),
                                QRect(5040, 3360, 2415, 495));
    connect(command28, &QPushButton::clicked, this, &Form1::command28Click);

    auto* frame2 = addFrame(QStringLiteral("Frame2"), QStringLiteral("Marrowby Says..."),
                            QRect(4800, 3960, 2775, 1215));
    label3_ = addLabel(QStringLiteral("Label3"), QString(), QRect(0, 480, 2775, 375), captionFont(),
                       frame2);
    OwnCaptionAccessible::attachTo(label3_);
    label3_->setAccessibleDescription(QStringLiteral("Professor Marrowby's verdict"));
}

QRect Form1::portraitGeometry() const
{
    // The picture at its own size, or smaller with a window too small for it.
    const int side = std::min(Portrait::side, scale_.px(3090));
    return scale_.snapped(QRect(scale_.point(4680, 120), QSize(side, side)));
}

void Form1::fitToScreen()
{
    layout()->activate();
    const int menuBar = centralWidget()->pos().y();
    const WindowFit::Window window{
        TwipScale::forFont(desktopFont_).onScreen(devicePixelRatioF(), QPoint(0, menuBar)),
        pointsOf(desktopFont_),
        menuBar,
        screen_->frame(),
        openingTwips,
        isVisible() ? std::optional(geometry().topLeft()) : std::nullopt};
    const QScreen* screen = screen_->screen(scale_.point(openingTwips.x(), openingTwips.y()));
    const WindowFit::Screen room{screen != nullptr ? screen->availableGeometry() : QRect(),
                                 devicePixelRatioF()};
    const WindowFit::Fitted fitted =
        fit_.fit(window, room, [this](const TwipScale& scale, double captionPoints) {
            layOut(scale, captionPoints, 1.0);
            return CaptionRoom::captionsFit(centralWidget(), scale_);
        });
    layOut(fitted.scale, fitted.captionPoints, fitted.labelZoom);
    setGeometry(fitted.geometry);
    screen_->fitted(window.frame);
}

void Form1::layOut(const TwipScale& scale, double captionPoints, double labelZoom)
{
    // The desktop's own font wherever it fits, so the window goes on following it.
    if (qFuzzyCompare(captionPoints, pointsOf(desktopFont_))) {
        centralWidget()->setFont(QFont());
    } else {
        QFont captions = desktopFont_;
        captions.setPointSizeF(captionPoints);
        centralWidget()->setFont(captions);
    }
    for (const auto& [label, designed] : labelFonts_) {
        QFont font = designed;
        font.setPointSizeF(designed.pointSizeF() * labelZoom);
        label->setFont(font);
    }
    // Edges are counted from the window's corner, above the menu bar.
    scale_ = scale.onScreen(devicePixelRatioF(), centralWidget()->pos());
    centralWidget()->setFixedSize(scale_.size(clientWidth, clientHeight));
    for (const ControlPlace& placed : places_) {
        const QRect& twips = placed.twips;
        placed.control->setGeometry((placed.inFrame ? scale_.insideControl() : scale_)
                                        .rect(twips.x(), twips.y(), twips.width(), twips.height()));
    }
    image1_->setGeometry(portraitGeometry());
}

void Form1::setVisible(bool visible)
{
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
