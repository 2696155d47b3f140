#include "Form1.h"

#include "CaptionButton.h"
#include "DisplayFont.h"
#include "Letter.h"
#include "LetterButtons.h"
#include "LetterDraw.h"
#include "OwnCaptionAccessible.h"
#include "Portrait.h"
#include "SystemColours.h"
#include "TwipScale.h"
#include "Verdict.h"
#include "WindowPlacement.h"

#include <QFontMetricsF>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QWindow>

#include <algorithm>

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

// The client area's size in twips.
constexpr int clientWidth = 8370;
constexpr int clientHeight = 6045;

// The smallest caption font the window shrinks to on a screen too small for the desktop's.
constexpr qreal smallestCaptionPoints = 6.0;

// Each try to fit the captions grows the window by this much, up to this many times (about
// twice the size); a style whose captions do not fit even then keeps the font's scale.
constexpr double growthStep = 1.03;
constexpr int growthTries = 24;

bool buttonCaptionFits(const QPushButton* button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const QRect room =
        button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    return room.contains(button->fontMetrics().boundingRect(
        room, Qt::AlignCenter | Qt::TextWordWrap, button->text()));
}

bool frameCaptionFits(const QGroupBox* box, const TwipScale& scale)
{
    // A taller caption would crowd the frame's label below it.
    if (QFontMetricsF(box->font()).height() > scale.captionLineRoom() + 0.01) {
        return false;
    }
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    option.textAlignment = box->alignment();
    const QRect label =
        box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    // The height the style gives the caption is its own measure, not the window's to grow.
    return box->rect().contains(label) &&
           label.width() >= box->fontMetrics().horizontalAdvance(box->title());
}

// The colour a label is painted in behind its text: the middle of the label as the style paints
// it, the text left out.
QColor drawnBehind(QLabel* label)
{
    label->ensurePolished();
    const QString text = label->text();
    label->clear();
    QImage painted(label->size(), QImage::Format_RGB32);
    painted.fill(Qt::transparent);
    label->render(&painted);
    label->setText(text);
    return painted.pixelColor(painted.rect().center());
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
    , scale_(TwipScale::forFont(font()))
    , announcer_(new Announcer(this))
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Glyphwise!"));

    buildMenu();
    auto* client = new QWidget(this);
    client->setFixedSize(scale_.size(clientWidth, clientHeight));
    setCentralWidget(client);
    buildControls(client);

    layout()->setSizeConstraint(QLayout::SetFixedSize);
    fitScale();
    placeOnScreen();
}

void Form1::buildMenu()
{
    about_ = menuBar()->addMenu(QStringLiteral("About"));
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
    auto* command1 = addButton(commandName(1), QStringLiteral("Press to for a new letter."),
                               QRect(1320, 720, 1935, 855));
    connect(command1, &QPushButton::clicked, this, &Form1::command1Click);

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
    command1->setFocus();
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
    chosenColours.setColor(QPalette::WindowText,
                           SystemColours::readableOn(QColor(0, 0, 255), drawnBehind(label2_)));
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
    return scale_.snapped(QRect(scale_.point(4680, 120), QSize(Portrait::side, Portrait::side)));
}

void Form1::applyScale(const TwipScale& scale)
{
    scale_ = scale;
    centralWidget()->setFixedSize(scale_.size(clientWidth, clientHeight));
    for (const ControlPlace& placed : places_) {
        const QRect& twips = placed.twips;
        placed.control->setGeometry((placed.inFrame ? scale_.insideControl() : scale_)
                                        .rect(twips.x(), twips.y(), twips.width(), twips.height()));
    }
    image1_->setGeometry(portraitGeometry());
}

bool Form1::captionsFit() const
{
    const auto buttons = centralWidget()->findChildren<QPushButton*>();
    const auto frames = centralWidget()->findChildren<QGroupBox*>();
    return std::all_of(buttons.begin(), buttons.end(), buttonCaptionFits) &&
           std::all_of(frames.begin(), frames.end(),
                       [this](const QGroupBox* box) { return frameCaptionFits(box, scale_); });
}

const QScreen* Form1::openingScreen() const
{
    const QScreen* screen = QGuiApplication::screenAt(scale_.point(1200, 1860));
    return screen != nullptr ? screen : QGuiApplication::primaryScreen();
}

QMargins Form1::expectedFrame() const
{
    // The window manager's frame is known only once the window is shown; until then, room for a
    // title bar as high as the style would draw one.
    const QMargins known = windowHandle() != nullptr ? windowHandle()->frameMargins() : QMargins();
    if (!known.isNull()) {
        return known;
    }
    return {0, style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this), 0, 0};
}

void Form1::fitScale()
{
    // The menu bar stands above the client area, outside its figures, and the edges are counted
    // from the window's corner.
    layout()->activate();
    const QPoint origin = centralWidget()->pos();
    const TwipScale forFont = TwipScale::forFont(font()).onScreen(devicePixelRatioF(), origin);
    TwipScale scale = forFont;
    applyScale(scale);
    // The font's measures say how large its texts run; the texts themselves say whether they fit.
    for (int tries = 0; tries < growthTries && !captionsFit(); ++tries) {
        scale = scale.withTwipsPerPixel(scale.twipsPerPixel() / growthStep);
        applyScale(scale);
    }
    if (!captionsFit()) {
        scale = forFont;
        applyScale(scale);
    }

    // On a screen too small for that, the largest window that stands wholly on it, down to the
    // design's own size, and the largest caption font that fits that window.
    const QScreen* screen = openingScreen();
    if (screen == nullptr) {
        return;
    }
    const QRect available = screen->availableGeometry();
    const QMargins frame = expectedFrame();
    const QSize room(available.width() - frame.left() - frame.right(),
                     available.height() - frame.top() - frame.bottom() - origin.y());
    const auto fits = [&room](const TwipScale& candidate) {
        const QSize client = candidate.size(clientWidth, clientHeight);
        return client.width() <= room.width() && client.height() <= room.height();
    };
    if (fits(scale)) {
        return;
    }
    double twipsPerPixel =
        std::max(double(clientWidth) / room.width(), double(clientHeight) / room.height());
    while (twipsPerPixel < TwipScale::designTwipsPerPixel &&
           !fits(scale.withTwipsPerPixel(twipsPerPixel))) {
        twipsPerPixel *= 1.01;
    }
    applyScale(scale.withTwipsPerPixel(std::min(twipsPerPixel, TwipScale::designTwipsPerPixel)));
    QFont captions = centralWidget()->font();
    while (!captionsFit() && captions.pointSizeF() - 0.5 >= smallestCaptionPoints) {
        captions.setPointSizeF(captions.pointSizeF() - 0.5);
        centralWidget()->setFont(captions);
    }
}

void Form1::placeOnScreen()
{
    layout()->activate();
    const QPoint clientOffset = centralWidget()->pos();
    const QMargins frame = expectedFrame();
    const QRect designed(scale_.point(1200, 1860) - clientOffset, sizeHint());
    const QScreen* screen = openingScreen();
    if (screen == nullptr) {
        setGeometry(designed);
        return;
    }
    // The whole frame, title bar included, stands inside the screen's free area.
    const QRect placed =
        WindowPlacement::within(designed.marginsAdded(frame), screen->availableGeometry());
    setGeometry(placed.marginsRemoved(frame));
}

void Form1::setVisible(bool visible)
{
    QMainWindow::setVisible(visible);
#ifdef Q_OS_WASM
    // In a browser the screen is the page, with nothing else on it: the
    // window stands in its middle, its frame and all. The page draws the
    // frame and can measure it only once the window shows, before its first
    // frame is drawn.
    if (visible && screen() != nullptr) {
        setGeometry(WindowPlacement::centred(geometry(), windowHandle()->frameMargins(),
                                             screen()->availableGeometry()));
    }
#endif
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
