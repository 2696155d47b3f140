#pragma once

#include "Announcer.h"
#include "FormDesign.h"
#include "Portrait.h"
#include "RefitPace.h"
#include "Services.h"
#include "TwipScale.h"
#include "WindowFit.h"
#include "WindowScreen.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QMargins>

#include <optional>
#include <utility>
#include <vector>

class QLabel;
class QMenu;
class QPushButton;

namespace glyphwise {

class GroupFrame;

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
    Control* place(Control* control, const FormDesign::Control& designed);
    template <typename Control>
    Control* place(Control* control, const QString& name, const FormDesign::Twips& designed,
                   bool inFrame);
    QLabel* addLabel(const FormDesign::Control& designed, const QFont& font, QWidget* parent);
    GroupFrame* addFrame(const FormDesign::Control& designed);
    QPushButton* addButton(const FormDesign::Control& designed);
    QPushButton* addLetterButton(int index);

    void buildMenu();
    void buildControls(QWidget* client);
    void buildLetterButtons(QWidget* client);
    void buildVerdict();
    [[nodiscard]] QRect portraitGeometry() const;

    // Fits the window again in answer to its screen, free area or frame, as often as the pace
    // allows; a refit held back is made once it does.
    void refit();
    void makeOwedRefit();
    void frameKnown();
    void fitToScreen();
    [[nodiscard]] QFont captionsAt(double points) const;
    void layOut(const WindowFit::Fitted& fitted);

    void command1Click();
    void letterButtonClick(char letter);
    void command28Click();
    void command29Click();
    void about2Click();
    void showAbout();

    Services services_;
    const WindowFit fit_;
    const QFont desktopFont_;
    const QFont desktopMenuFont_;
    // The design's scale until the window is first fitted: the controls are placed at it once,
    // never at a desktop font's scale that no screen could hold.
    TwipScale scale_;
    Announcer* announcer_;
    WindowScreen* screen_;
    RefitPace pace_;
    QElapsedTimer paceClock_;
    bool refitOwed_ = false;
    std::optional<WindowFit::Fitted> laidOut_;
    int portraitSide_ = Portrait::side;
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
