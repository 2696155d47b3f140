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

#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <QWindow>

namespace glyphwise {

namespace {

// The letter buttons stand A to Z in rows of seven places.
constexpr int lettersPerRow = 7;
constexpr int letterPitch = 600;
constexpr int letterSide = 495;

QRect letterButtonGeometry(const TwipScale& scale, int index)
{
    return scale.rect(480 + letterPitch * (index % lettersPerRow),
                      2880 + letterPitch * (index / lettersPerRow), letterSide, letterSide);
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

// Gives a new control its name and place in its parent.
template <typename Control>
Control* place(Control* control, const QString& name, const QRect& geometry)
{
    control->setObjectName(name);
    control->setGeometry(geometry);
    return control;
}

QLabel* addLabel(const QString& name, const QString& caption, const QRect& geometry,
                 const QFont& font, QWidget* parent)
{
    auto* label = place(new QLabel(caption, parent), name, geometry);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setFont(font);
    return label;
}

QGroupBox* addFrame(const QString& name, const QString& caption, const QRect& geometry,
                    QWidget* parent)
{
    return place(new QGroupBox(caption, parent), name, geometry);
}

QPushButton* addButton(const QString& name, const QString& caption, const QRect& geometry,
                       QWidget* client)
{
    return place(new CaptionButton(caption, client), name, geometry);
}

} // namespace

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
    client->setFixedSize(scale_.size(8370, 6045));
    setCentralWidget(client);
    buildControls(client);

    layout()->setSizeConstraint(QLayout::SetFixedSize);
    placeOnScreen();
}

void Form1::buildMenu()
{
    auto* about = menuBar()->addMenu(QStringLiteral("About"));
    about->setObjectName(QStringLiteral("about"));
    auto* about2 = about->addAction(QStringLiteral("About"));
    about2->setObjectName(QStringLiteral("about2"));
    connect(about2, &QAction::triggered, this, &Form1::about2Click);
}

void Form1::buildControls(QWidget* client)
{
    auto* command1 = addButton(commandName(1), QStringLiteral("Press to for a new letter."),
                               scale_.rect(1320, 720, 1935, 855), client);
    connect(command1, &QPushButton::clicked, this, &Form1::command1Click);

    auto* frame1 = addFrame(QStringLiteral("Frame1"), QStringLiteral("What Letter is this?"),
                            scale_.rect(1320, 1920, 1935, 735), client);
    label1_ = addLabel(QStringLiteral("Label1"), QString(), scale_.rect(0, 240, 1935, 855),
                       labelFont(DisplayFont::family(), 14.25, QFont::AnyStyle), frame1);
    // The caption is the answer: a screen reader says what the label is, never its letter.
    label1_->setAccessibleName(QStringLiteral("Tengwar glyph to read"));
    label1_->setAccessibleDescription(
        QStringLiteral("The drawn letter, shown as its glyph in the Tengwar script"));

    auto* image1 = new Portrait(client);
    image1->setObjectName(QStringLiteral("Image1"));
    image1->setGeometry(QRect(scale_.point(4680, 120), image1->sizeHint()));
    // The picture has no caption; a screen reader says what it shows.
    image1->setAccessibleName(QStringLiteral("Portrait of Professor Marrowby"));

    buildLetterButtons(client);
    buildVerdict(client);

    auto* command29 = addButton(commandName(29), QStringLiteral("Quit"),
                                scale_.rect(2400, 5400, 3615, 495), client);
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
        auto* button =
            addButton(commandName(letterButtonNumbers.at(index)), letterText(letter).toUpper(),
                      letterButtonGeometry(scale_, index), client);
        connect(button, &QPushButton::clicked, this, [this, letter] { letterButtonClick(letter); });
    }

    label2_ = addLabel(QStringLiteral("Label2"), QStringLiteral("_"),
                       scale_.rect(3480, 4680, 1095, 495), captionFont(), client);
    label2_->setAutoFillBackground(true);
    QPalette chosenColours = label2_->palette();
    const QColor background = SystemColours::scrollBar();
    chosenColours.setColor(QPalette::Window, background);
    // Pure blue, or on a dark theme the blue nearest to it that can be read.
    chosenColours.setColor(QPalette::WindowText,
                           SystemColours::readableOn(QColor(0, 0, 255), background));
    label2_->setPalette(chosenColours);
    label2_->setAccessibleDescription(QStringLiteral("The chosen letter"));
}

void Form1::buildVerdict(QWidget* client)
{
    auto* command28 = addButton(commandName(28), QStringLiteral("Ask ProfessorMarrowby."),
                                scale_.rect(5040, 3360, 2415, 495), client);
    connect(command28, &QPushButton::clicked, this, &Form1::command28Click);

    auto* frame2 = addFrame(QStringLiteral("Frame2"), QStringLiteral("Marrowby Says..."),
                            scale_.rect(4800, 3960, 2775, 1215), client);
    label3_ = addLabel(QStringLiteral("Label3"), QString(), scale_.rect(0, 480, 2775, 375),
                       captionFont(), frame2);
    OwnCaptionAccessible::attachTo(label3_);
    label3_->setAccessibleDescription(QStringLiteral("Professor Marrowby's verdict"));
}

void Form1::placeOnScreen()
{
    // The menu bar stands above the client area, outside its figures.
    layout()->activate();
    const QPoint clientOffset = centralWidget()->pos();
    const QRect designed(scale_.point(1200, 1860) - clientOffset, sizeHint());
    const QScreen* screen = QGuiApplication::screenAt(designed.topLeft());
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    setGeometry(screen == nullptr ? designed
                                  : WindowPlacement::within(designed, screen->availableGeometry()));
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
    QMetaObject::invokeMethod(
        this,
        [this] {
            services_.messageBox.showInformation(
                this, QStringLiteral("About Glyphwise."),
                QStringLiteral("Glyphwise was written in Quillform by Orvandel."));
        },
        Qt::QueuedConnection);
}

} // namespace glyphwise
