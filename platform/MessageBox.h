#pragma once

class QString;
class QWidget;

namespace glyphwise {

class MessageBox
{
public:
    virtual ~MessageBox() = default;

    // Shows a modal box with the information icon and one OK button over
    // parent; returns once the user has closed it, or at once in a browser,
    // where nothing can wait for it.
    virtual void showInformation(QWidget* parent, const QString& title, const QString& text) = 0;
};

class QtMessageBox final : public MessageBox
{
public:
    void showInformation(QWidget* parent, const QString& title, const QString& text) override;
};

} // namespace glyphwise
