/*
 * Measures button and frame captions against the rectangles the current style gives them, reading
 * the widgets without changing them. Form1's fitting lays the window out at a trial scale and font
 * first, then asks here, so the answer holds only for that layout.
 */
#include "CaptionRoom.h"

#include "TwipScale.h"

#include <QFontMetricsF>
#include <QGroupBox>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>

#include <algorithm>

namespace glyphwise::CaptionRoom {

namespace {

bool buttonCaptionFits(const QPushButton* button)
{
    QStyleOptionButton option;
    // initFrom fills in only the general widget state; the caption must be copied by hand.
    option.initFrom(button);
    option.text = button->text();
    const QRect room =
        button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    // Same rectangle and wrapping as CaptionButton paints with; a long word overflows sideways,
    // extra lines overflow vertically.
    return room.contains(button->fontMetrics().boundingRect(
        room, Qt::AlignCenter | Qt::TextWordWrap, button->text()));
}

// The 0.01 absorbs rounding: against a room of 16, a height of 16.005 passes and 16.02 fails.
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

} // namespace

bool captionsFit(const QWidget* client, const TwipScale& scale)
{
    // The search is recursive; with no buttons or frames, the result is true.
    const auto buttons = client->findChildren<QPushButton*>();
    const auto frames = client->findChildren<QGroupBox*>();
    return std::all_of(buttons.begin(), buttons.end(), buttonCaptionFits) &&
           std::all_of(frames.begin(), frames.end(),
                       [&scale](const QGroupBox* box) { return frameCaptionFits(box, scale); });
}

} // namespace glyphwise::CaptionRoom
