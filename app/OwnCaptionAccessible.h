#pragma once

#include <QAccessibleWidget>

class QLabel;

namespace glyphwise {

// What a screen reader finds of a label in a frame: its own caption, or its
// accessible name where it has one. Qt's own lends an empty label the
// frame's caption, which reads as if it were the label's.
class OwnCaptionAccessible final : public QAccessibleWidget
{
public:
    // Makes this the label's accessible interface; the label's destruction ends it.
    static void attachTo(QLabel* label);

    QString text(QAccessible::Text t) const override;

private:
    explicit OwnCaptionAccessible(QLabel* label);
};

} // namespace glyphwise
