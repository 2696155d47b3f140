/*
 * Builds a fixed-size window of plain Qt widgets, placed by pixel coordinates without a layout.
 * The constructor makes every control and then joins the buttons to small lambdas. The labels'
 * texts carry the state between clicks: one button puts a letter in label1_, a letter button puts
 * the user's choice in label2_, and the ask button compares the two and writes the verdict in
 * label3_.
 */
#include "ReferenceWindow.h"

#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QtMath>

#include <algorithm>

ReferenceWindow::ReferenceWindow()
{
    setWindowTitle(QStringLiteral("Reference"));
    menuBar()->addMenu(QStringLiteral("About"))->addAction(QStringLiteral("About"));
    auto* client = new QWidget(this);
    client->setFixedSize(558, 403);
    setCentralWidget(client);

    auto* draw = new QPushButton(QStringLiteral("Press to for a new letter."), client);
    draw->setObjectName(QStringLiteral("Command1"));
    draw->setGeometry(88, 48, 129, 57);

    auto* frame1 = new QGroupBox(QStringLiteral("What Letter is this?"), client);
    frame1->setGeometry(88, 128, 129, 49);
    label1_ = new QLabel(frame1);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setGeometry(0, 16, 129, 57);
    label1_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont displayFont(QStringLiteral("Tengwar Quenya"));
    displayFont.setPointSizeF(14.25);
    label1_->setFont(displayFont);

    // The portrait drawn for the screen's pixel ratio, as Glyphwise shows it.
    auto* picture = new QLabel(client);
    // Rounds a fractional ratio up, so a finer drawing is scaled down rather than a coarser one
    // up: 1.25 picks 2. The clamp keeps to the drawings named below, so 4 picks 3.
    const int scale = std::clamp(qCeil(picture->devicePixelRatioF()), 1, 3);
    QPixmap portrait(scale == 1 ? QStringLiteral(":/assets/professor.gif")
                                : QStringLiteral(":/assets/professor@%1x.gif").arg(scale));
    // Makes the pixmap's laid-out size its pixels divided by scale; otherwise a finer drawing
    // would overflow the label.
    portrait.setDevicePixelRatio(scale);
    picture->setPixmap(portrait);
    picture->setGeometry(312, 8, 206, 206);

    QFont captionFont(QStringLiteral("MS Sans Serif"));
    captionFont.setStyleHint(QFont::SansSerif);
    captionFont.setPointSizeF(13.5);
    label2_ = new QLabel(QStringLiteral("_"), client);
    label2_->setObjectName(QStringLiteral("Label2"));
    label2_->setGeometry(232, 312, 73, 33);
    label2_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label2_->setFont(captionFont);
    // A label leaves its background unpainted by default, so the Window colour set below would not
    // show.
    label2_->setAutoFillBackground(true);
    QPalette colours = label2_->palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Midlight));
    colours.setColor(QPalette::WindowText, Qt::blue);
    label2_->setPalette(colours);

    for (int index = 0; index < 26; ++index) {
        const QString letter(QChar(u'A' + index));
        auto* button = new QPushButton(letter, client);
        button->setObjectName(QStringLiteral("Letter%1").arg(letter));
        // Seven buttons to a row, 40 pixels apart: Z, index 25, is in column 4 of row 3, at (192,
        // 312).
        button->setGeometry(32 + 40 * (index % 7), 192 + 40 * (index / 7), 33, 33);
        // The letter is captured by value because it outlives the loop pass, and lowered to match
        // the a to z that label1_ shows.
        connect(button, &QPushButton::clicked, this,
                [this, letter] { label2_->setText(letter.toLower()); });
    }

    auto* ask = new QPushButton(QStringLiteral("Ask ProfessorMarrowby."), client);
    ask->setObjectName(QStringLiteral("Command28"));
    ask->setGeometry(336, 224, 161, 33);
    auto* frame2 = new QGroupBox(QStringLiteral("Marrowby Says..."), client);
    frame2->setGeometry(320, 264, 185, 81);
    label3_ = new QLabel(frame2);
    label3_->setObjectName(QStringLiteral("Label3"));
    label3_->setGeometry(0, 32, 185, 25);
    label3_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label3_->setFont(captionFont);

    auto* quit = new QPushButton(QStringLiteral("Quit"), client);
    quit->setGeometry(160, 360, 241, 33);

    connect(draw, &QPushButton::clicked, this, [this] {
        label1_->setText(QString(QChar::fromLatin1(nextLetter_)));
        // Letters come in alphabetical order and start again after z.
        nextLetter_ = nextLetter_ == 'z' ? 'a' : static_cast<char>(nextLetter_ + 1);
    });
    connect(ask, &QPushButton::clicked, this, [this] {
        // Before any letter is drawn or chosen, an empty text meets "_", so the answer is "Try
        // Again."
        label3_->setText(label1_->text() == label2_->text() ? QStringLiteral("Yes!")
                                                            : QStringLiteral("Try Again."));
    });
}
