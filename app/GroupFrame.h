#pragma once

#include "TwipScale.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QRect>
#include <QString>

namespace glyphwise {

// A group frame with a caption whose caption band and border follow the window's twip scale. A
// style draws a frame's caption in a zone of its own fixed pixels (Fusion: the height of a radio
// button's indicator), which flattens the frame as the window shrinks until its contents cross
// the border. Here the caption stands in a band of the design's caption line grown or shrunk with
// the scale, and the style draws its own border line through the band's middle, behind the
// caption, as the design's frames and Windows' styles draw it: the contents keep the room they
// were designed with at every scale. The caption is the frame's accessible name.
class GroupFrame final : public QGroupBox
{
    Q_OBJECT

public:
    GroupFrame(const QString& caption, QWidget* parent);

    // Takes the caption band and the caption's indent from the scale the frame is laid out at.
    void followScale(const TwipScale& scale);

    [[nodiscard]] const QString& caption() const { return caption_; }
    // How wide a caption is drawn in a font: a frame holds it where it is no wider.
    [[nodiscard]] static int captionWidth(const QFontMetrics& metrics, const QString& caption);
    // Where the caption is drawn, in the frame's own pixels: its line's height in the band, its
    // width the caption's, at the design's indent or nearer the edge where it needs the room.
    [[nodiscard]] QRect captionRect() const;
    // The caption with the gap the border leaves around it.
    [[nodiscard]] QRect captionGap() const;
    // The rectangle the style draws its border along.
    [[nodiscard]] QRect borderRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
    int band_ = 0;
    int indent_ = 0;
    int clearance_ = 0;
};

} // namespace glyphwise
