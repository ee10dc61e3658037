// The base form of every window that shows context help: it carries the caption decorator with its "?"
// button, takes the program's form font, reads two-digit years of its picture fields from 1960, and
// opens the help topic of the control the user picks with the help button.
#pragma once

#include <QDialog>

class ToxForm;

class THelpBtnForm : public QDialog {
    Q_OBJECT
    Q_PROPERTY(int HelpContext READ HelpContext WRITE SetHelpContext)
  public:
    explicit THelpBtnForm(QWidget* parent = nullptr);

    // 0 normal; 1 help selection: the form shows the program's help pointer, and the document windows
    // open the help of the next value label clicked and set it back to 0.
    int HelpCursorMode() const { return helpCursorMode_; }
    void SetHelpCursorMode(int mode);

    ToxForm* Decorator() const { return decorator_; }

    // The form's own help topic.
    int HelpContext() const { return helpContext_; }
    void SetHelpContext(int context) { helpContext_ = context; }

    // The decorator's help choice: the control's topic, else the form's own, as an ordinary topic.
    void HelpSelect(QObject* sender, QWidget* control, int contextId, bool& cancel);

  protected:
    // Once the controls exist (and again at each showing): picture fields read two-digit years from
    // 1960 on, and the form font is the program's again, which the settings may have changed.
    virtual void Loaded();
    void showEvent(QShowEvent* event) override;
    // The program's form font, for a form that lays out its controls before it is first shown.
    void applyFormFont();

  private:

    int helpCursorMode_ = 0;
    int helpContext_ = 0;
    ToxForm* decorator_ = nullptr;
};
