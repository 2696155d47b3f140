/*
 * Builds a fixed-layout window from the design's twips and captions, turning each into pixels and
 * text through small helpers. The constructor makes every widget, parented to the client area or
 * to a group box, so Qt deletes them with the window. Three labels hold the drill's state: one
 * button writes the next letter into the first, the letter buttons write into the second, and
 * another button compares the two and writes the result into the third.
 */
#include "ReferenceWindow.h"

#include "FormDesign.h"

#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QtMath>

#include <algorithm>

namespace {

namespace FormDesign = glyphwise::FormDesign;

// At the design's own scale, in plain pixels.
int px(int twips)
{
    // The fraction is dropped: at 15 twips to a pixel, 100 twips give 6 pixels.
    return twips / FormDesign::twipsPerPixel;
}

QRect pixelsOf(const FormDesign::Twips& twips)
{
    // Position and size are cut to whole pixels separately, so a right or bottom edge can fall a
    // pixel short of its own twips converted.
    return {px(twips.left), px(twips.top), px(twips.width), px(twips.height)};
}

QString textOf(std::string_view text)
{
    // The length is passed along because a string_view need not end in a null.
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

QPushButton* addButton(const FormDesign::Control& designed, QWidget* client)
{
    auto* button = new QPushButton(textOf(designed.caption), client);
    button->setObjectName(textOf(designed.name));
    button->setGeometry(pixelsOf(designed.twips));
    return button;
}

QLabel* addLabel(const FormDesign::Control& designed, QWidget* parent)
{
    auto* label = new QLabel(textOf(designed.caption), parent);
    label->setObjectName(textOf(designed.name));
    // The position counts from the parent's corner, so a label inside a group box moves with it.
    label->setGeometry(pixelsOf(designed.twips));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return label;
}

QGroupBox* addFrame(const FormDesign::Control& designed, QWidget* client)
{
    auto* frame = new QGroupBox(textOf(designed.caption), client);
    frame->setGeometry(pixelsOf(designed.twips));
    return frame;
}

} // namespace

ReferenceWindow::ReferenceWindow()
{
    setWindowTitle(QStringLiteral("Reference"));
    menuBar()->addMenu(QStringLiteral("About"))->addAction(QStringLiteral("About"));
    auto* client = new QWidget(this);
    client->setFixedSize(px(FormDesign::clientWidth), px(FormDesign::clientHeight));
    setCentralWidget(client);

    auto* draw = addButton(FormDesign::command1, client);

    auto* frame1 = addFrame(FormDesign::frame1, client);
    label1_ = addLabel(FormDesign::label1, frame1);
    QFont displayFont(QStringLiteral("Tengwar Quenya"));
    displayFont.setPointSizeF(FormDesign::glyphPoints);
    label1_->setFont(displayFont);

    // The portrait drawn for the screen's pixel ratio, as Glyphwise shows it.
    auto* picture = new QLabel(client);
    // A fractional ratio takes the next larger picture, 1.25 giving 2, and ratios above 3 share
    // the largest.
    const int scale = std::clamp(qCeil(picture->devicePixelRatioF()), 1, 3);
    QPixmap portrait(scale == 1 ? QStringLiteral(":/assets/professor.gif")
                                : QStringLiteral(":/assets/professor@%1x.gif").arg(scale));
    // Without this the larger pictures would be drawn at two or three times the intended size.
    portrait.setDevicePixelRatio(scale);
    picture->setPixmap(portrait);
    picture->setGeometry(pixelsOf(FormDesign::image1.twips));

    QFont captionFont(textOf(FormDesign::captionFont.family));
    captionFont.setStyleHint(QFont::SansSerif);
    captionFont.setPointSizeF(FormDesign::captionFont.points);
    label2_ = addLabel(FormDesign::label2, client);
    label2_->setFont(captionFont);
    // The label paints the palette's Window colour set below only with this on.
    label2_->setAutoFillBackground(true);
    QPalette colours = label2_->palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Midlight));
    colours.setColor(QPalette::WindowText, Qt::blue);
    label2_->setPalette(colours);

    for (int index = 0; index < int(FormDesign::letterCaptions.size()); ++index) {
        const QString letter = textOf(FormDesign::letterCaptions.substr(index, 1));
        auto* button = new QPushButton(letter, client);
        button->setObjectName(QStringLiteral("Letter%1").arg(letter));
        button->setGeometry(pixelsOf(FormDesign::letterButtonTwips(index)));
        // The letter is captured by value, as it ends with each turn of the loop. Lowercase
        // matches what the draw button writes.
        connect(button, &QPushButton::clicked, this,
                [this, letter] { label2_->setText(letter.toLower()); });
    }

    auto* ask = addButton(FormDesign::command28, client);
    auto* frame2 = addFrame(FormDesign::frame2, client);
    label3_ = addLabel(FormDesign::label3, frame2);
    label3_->setFont(captionFont);

    addButton(FormDesign::command29, client);

    connect(draw, &QPushButton::clicked, this, [this] {
        label1_->setText(QString(QChar::fromLatin1(nextLetter_)));
        // Draws run in order, a, b, c, and return to a after z, so each run sees the same letters.
        nextLetter_ = nextLetter_ == 'z' ? 'a' : static_cast<char>(nextLetter_ + 1);
    });
    connect(ask, &QPushButton::clicked, this, [this] {
        // After one draw the first label holds "a", so clicking A and then this button gives
        // "Yes!".
        label3_->setText(label1_->text() == label2_->text() ? QStringLiteral("Yes!")
                                                            : QStringLiteral("Try Again."));
    });
}
