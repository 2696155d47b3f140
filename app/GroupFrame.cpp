#include "GroupFrame.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRegion>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>

#include <algorithm>

namespace glyphwise {

namespace {

// The caption's indent from the frame's left edge, and the gap the border leaves on either side
// of it, in twips.
constexpr int captionIndent = 120;
constexpr int captionClearance = 30;

} // namespace

GroupFrame::GroupFrame(const QString& caption, QWidget* parent)
    : QGroupBox(parent)
    , caption_(caption)
{
    // The box's own title stays empty: with one, the style would keep its own caption zone.
    setAccessibleName(caption);
    followScale(TwipScale());
}

void GroupFrame::followScale(const TwipScale& scale)
{
    band_ = scale.captionBand();
    indent_ = scale.px(captionIndent);
    clearance_ = scale.px(captionClearance);
    update();
}

int GroupFrame::captionWidth(const QFontMetrics& metrics, const QString& caption)
{
    return metrics.size(Qt::TextSingleLine, caption).width();
}

QRect GroupFrame::captionRect() const
{
    const int advance = captionWidth(fontMetrics(), caption_);
    const int left = std::clamp((width() - advance) / 2, 0, indent_);
    return {left, 0, advance, band_};
}

QRect GroupFrame::captionGap() const
{
    return captionRect().adjusted(-clearance_, 0, clearance_, 0);
}

QRect GroupFrame::borderRect() const
{
    return rect().adjusted(0, band_ / 2, 0, 0);
}

void GroupFrame::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    const QRect caption = captionRect();

    QStyleOptionGroupBox box;
    initStyleOption(&box);
    QStyleOptionFrame border;
    border.QStyleOption::operator=(box);
    border.features = box.features;
    border.lineWidth = box.lineWidth;
    border.midLineWidth = box.midLineWidth;
    border.rect = borderRect();

    painter.save();
    painter.setClipRegion(QRegion(rect()) - QRegion(captionGap()));
    style()->drawPrimitive(QStyle::PE_FrameGroupBox, &border, &painter, this);
    painter.restore();

    style()->drawItemText(&painter, caption, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          palette(), isEnabled(), caption_, QPalette::WindowText);
}

} // namespace glyphwise
