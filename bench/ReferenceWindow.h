#pragma once

#include <QMainWindow>

class QLabel;
class QPushButton;

// The yardstick: a window of the same widgets as Glyphwise's, built from
// plain Qt with nothing of the program's own — a menu bar with one item, 29
// push buttons, two group boxes, three labels in the same fonts and a
// 206 x 206 picture decoded from the same GIF. Its buttons do the least that
// changes the same labels.
class ReferenceWindow final : public QMainWindow
{
    Q_OBJECT

public:
    ReferenceWindow();

private:
    QLabel* label1_ = nullptr;
    QLabel* label2_ = nullptr;
    QLabel* label3_ = nullptr;
    char nextLetter_ = 'a';
};
