#pragma once

#include "Announcer.h"
#include "Services.h"
#include "TwipScale.h"
#include "WindowFit.h"
#include "WindowScreen.h"

#include <QMainWindow>
#include <QMargins>

#include <utility>
#include <vector>

class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;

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

    // The scale the window is laid out at, for the screen it stands on.
    [[nodiscard]] const TwipScale& twipScale() const { return scale_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A control and its place in twips, in the client area or in its frame.
    struct ControlPlace
    {
        QWidget* control;
        QRect twips;
        bool inFrame;
    };

    template <typename Control>
    Control* place(Control* control, const QString& name, const QRect& twips, bool inFrame);
    QLabel* addLabel(const QString& name, const QString& caption, const QRect& twips,
                     const QFont& font, QWidget* parent);
    QGroupBox* addFrame(const QString& name, const QString& caption, const QRect& twips);
    QPushButton* addButton(const QString& name, const QString& caption, const QRect& twips);

    void buildMenu();
    void buildControls(QWidget* client);
    void buildLetterButtons(QWidget* client);
    void buildVerdict();
    [[nodiscard]] QRect portraitGeometry() const;

    void fitToScreen();
    void layOut(const TwipScale& scale, double captionPoints, double labelZoom);

    void command1Click();
    void letterButtonClick(char letter);
    void command28Click();
    void command29Click();
    void about2Click();
    void showAbout();

    Services services_;
    const WindowFit fit_;
    const QFont desktopFont_;
    TwipScale scale_;
    Announcer* announcer_;
    WindowScreen* screen_;
    QPushButton* command1_ = nullptr;
    QLabel* label1_ = nullptr;
    QLabel* label2_ = nullptr;
    QLabel* label3_ = nullptr;
    QMenu* about_ = nullptr;
    QAction* about2_ = nullptr;
    QLabel* image1_ = nullptr;
    std::vector<ControlPlace> places_;
    // The labels' own fonts, as designed, before they grow or shrink with the window.
    std::vector<std::pair<QLabel*, QFont>> labelFonts_;
};

} // namespace glyphwise
