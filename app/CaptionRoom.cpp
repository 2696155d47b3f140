#include "CaptionRoom.h"

#include "GroupFrame.h"
#include "TwipScale.h"

#include <QFontMetricsF>
#include <QPushButton>
#include <QStyleOptionButton>

#include <algorithm>

namespace glyphwise::CaptionRoom {

namespace {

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

bool frameCaptionFits(const GroupFrame* frame, const TwipScale& scale)
{
    // A taller caption would crowd the frame's label below it.
    return QFontMetricsF(frame->font()).height() <= scale.captionLineRoom() + 0.01 &&
           frame->rect().contains(frame->captionRect());
}

} // namespace

bool captionsFit(const QWidget* client, const TwipScale& scale)
{
    const auto buttons = client->findChildren<QPushButton*>();
    const auto frames = client->findChildren<GroupFrame*>();
    return std::all_of(buttons.begin(), buttons.end(), buttonCaptionFits) &&
           std::all_of(frames.begin(), frames.end(), [&scale](const GroupFrame* frame) {
               return frameCaptionFits(frame, scale);
           });
}

} // namespace glyphwise::CaptionRoom
