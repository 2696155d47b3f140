#pragma once

#include <QPushButton>

namespace glyphwise {

// A push button whose caption wraps at word breaks onto more lines when it is
// wider than the button, so that a long caption on a small button is read in
// full. The caption stays the button's text and accessible name.
class CaptionButton final : public QPushButton
{
    Q_OBJECT

public:
    explicit CaptionButton(const QString& caption, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace glyphwise
