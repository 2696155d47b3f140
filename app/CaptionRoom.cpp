/*
 * Measures captions without a widget, by filling in the style option a button would hand its
 * style. captionsFit turns the design's twips into pixel sizes at the given scale, then puts
 * buttons through buttonCaptionFits and frames through frameCaptionFits, stopping at the first
 * that fails. Nothing is kept between calls, so Form1 can have one scale and font after another
 * tried.
 */
#include "CaptionRoom.h"

#include "FormDesign.h"
#include "GroupFrame.h"
#include "TwipScale.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

namespace glyphwise::CaptionRoom {

namespace {

QString textOf(std::string_view text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

QSize sizeAt(const TwipScale& scale, const FormDesign::Twips& twips)
{
    return scale.rect(twips.left, twips.top, twips.width, twips.height).size();
}

// What a style is told of a control it measures: its rectangle, font, text and state, as the
// control itself would tell it.
template <typename Option>
void describe(Option& option, const QFont& font, const QString& caption, QSize size)
{
    option.rect = QRect(QPoint(), size);
    option.fontMetrics = QFontMetrics(font);
    option.direction = QGuiApplication::layoutDirection();
    option.state = QStyle::State_Enabled;
    option.text = caption;
}

} // namespace

bool buttonCaptionFits(const QStyle& style, const QFont& font, const QString& caption, QSize button)
{
    QStyleOptionButton option;
    describe(option, font, caption, button);
    option.state |= QStyle::State_Raised;
    const QRect room = style.subElementRect(QStyle::SE_PushButtonContents, &option, nullptr);
    // These are the flags CaptionButton paints with, so the lines break alike. A single word wider
    // than the room cannot break, so its bounds stick out and the caption does not fit.
    return room.contains(
        option.fontMetrics.boundingRect(room, Qt::AlignCenter | Qt::TextWordWrap, caption));
}

// The hundredth of a pixel forgives rounding: with 17 of lineRoom, a font 17.005 high fits and one
// 17.02 high does not.
bool frameCaptionFits(const QFont& font, const QString& caption, QSize frame, double lineRoom)
{
    // A taller caption would crowd the frame's label below it.
    return QFontMetricsF(font).height() <= lineRoom + 0.01 &&
           GroupFrame::captionWidth(QFontMetrics(font), caption) <= frame.width();
}

bool captionsFit(const QStyle& style, const QFont& font, const TwipScale& scale)
{
    const auto fits = [&](const FormDesign::Control& control) {
        const QString caption = textOf(control.caption);
        const QSize size = sizeAt(scale, control.twips);
        switch (control.kind) {
        case FormDesign::Kind::Button:
            return buttonCaptionFits(style, font, caption, size);
        case FormDesign::Kind::Frame:
            return frameCaptionFits(font, caption, size, scale.captionLineRoom());
        default:
            return true;
        }
    };
    // A letter button's caption and rectangle come from its index, as in Form1::addLetterButton,
    // so these are measured apart from the controls below.
    for (int index = 0; index < int(FormDesign::letterCaptions.size()); ++index) {
        if (!buttonCaptionFits(style, font, textOf(FormDesign::letterCaptions.substr(index, 1)),
                               sizeAt(scale, FormDesign::letterButtonTwips(index)))) {
            return false;
        }
    }
    return std::all_of(FormDesign::controls.begin(), FormDesign::controls.end(), fits);
}

} // namespace glyphwise::CaptionRoom
