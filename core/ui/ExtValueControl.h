// What the program's value labels share: an optional companion button that follows the control's
// visibility and enabled state, the help and menu contexts, and the background colour.
#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

class TExtValueControl : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int HelpContext READ HelpContext WRITE SetHelpContext)
    Q_PROPERTY(int MenuContext READ MenuContext WRITE SetMenuContext)
    Q_PROPERTY(QColor Color READ Color WRITE SetColor)

  public:
    explicit TExtValueControl(QWidget* parent = nullptr) : QWidget(parent) {}

    // Both also apply to the companion button.
    virtual void SetEnabled(bool on);
    void SetVisible(bool on);
    QWidget* AddButton() const { return addButton_; }
    void SetAddButton(QWidget* button) { addButton_ = button; }

    int HelpContext() const { return helpContext_; }
    void SetHelpContext(int context) { helpContext_ = context; }
    int MenuContext() const { return menuContext_; }
    void SetMenuContext(int context) { menuContext_ = context; }
    const QColor& Color() const { return color_; }
    virtual void SetColor(const QColor& color);

  private:
    QPointer<QWidget> addButton_;
    int helpContext_ = 0;
    int menuContext_ = 0;
    QColor color_ = Qt::white;
};
