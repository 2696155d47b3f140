#pragma once

#include "Announcer.h"
#include "Services.h"
#include "TwipScale.h"

#include <QMainWindow>

class QLabel;

namespace glyphwise {

// The program's one window: the letter draw, the 26 letter buttons, the
// professor's portrait and verdict, Quit, and the About menu. The drill's
// whole state is the captions of its three labels.
class Form1 final : public QMainWindow
{
    Q_OBJECT

public:
    explicit Form1(const Services& services, QWidget* parent = nullptr);

    void setVisible(bool visible) override;

private:
    void buildMenu();
    void buildControls(QWidget* client);
    void buildLetterButtons(QWidget* client);
    void buildVerdict(QWidget* client);
    void placeOnScreen();

    void command1Click();
    void letterButtonClick(char letter);
    void command28Click();
    void command29Click();
    void about2Click();

    Services services_;
    TwipScale scale_;
    Announcer* announcer_;
    QLabel* label1_ = nullptr;
    QLabel* label2_ = nullptr;
    QLabel* label3_ = nullptr;
};

} // namespace glyphwise
