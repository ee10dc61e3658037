// The base of every small record-entry window: one keyboard discipline for all of them. While such a
// window is the active one it sees the keys before the focused control does: Enter and the arrows walk
// from field to field (Enter in an empty field first opens the field's picker, the arrow button "abtn" +
// the field's name from its sixth character), Escape undoes the field or presses the cancel button,
// Ctrl+Enter presses the default button, F4 opens the picker, F8 inserts a value from the constants book
// and Ctrl+Insert copies the selection. A window can grey fields that do not apply: a greyed field is
// painted silver and passed over by the keyboard, though it still takes the mouse.
#pragma once

#include "ui/kit/HelpBtnForm.h"

#include <QLineEdit>
#include <QList>
#include <QPalette>
#include <QPointer>
#include <QString>

#include <functional>

class QKeyEvent;
class QPushButton;

// An edit with a button and a popup (a date edit, a calculator edit): the button opens the popup or the
// field's picker; with the popup open it accepts what the popup shows and closes it.
class TComboEdit : public QLineEdit {
    Q_OBJECT
  public:
    explicit TComboEdit(QWidget* parent = nullptr) : QLineEdit(parent) {}

    bool PopupVisible() const { return popupVisible_; }
    void SetPopupVisible(bool visible) { popupVisible_ = visible; }
    // The button's action.
    virtual void DoClick() {
        if (OnButtonClick)
            OnButtonClick(this);
    }
    // Closes the popup, taking its value when accept.
    virtual void PopupCloseUp(bool accept) {
        popupVisible_ = false;
        if (OnCloseUp)
            OnCloseUp(this, accept);
    }

    std::function<void(TComboEdit*)> OnButtonClick;
    std::function<void(TComboEdit*, bool accept)> OnCloseUp;

  private:
    bool popupVisible_ = false;
};

// What F8 runs on the active control: the constants book, which lives above this layer and installs
// itself at start. Unset: F8 does nothing but is still taken.
using TSelectConstantHook = std::function<bool(QWidget* control)>;
void SetSelectConstantHook(TSelectConstantHook hook);
// Whether one is installed (the program's wiring check reads it).
bool SelectConstantHookInstalled();

class TGetForm : public THelpBtnForm {
    Q_OBJECT
  public:
    explicit TGetForm(QWidget* parent = nullptr);
    ~TGetForm() override;

    // Called with the control being left before FindNextEnabledControl searches; descendants
    // recalculate there.
    std::function<void(QWidget* control)> OnLeaveControl;
    // Up and Down move between fields.
    bool ArrowsNavigate = true;
    // Only controls that take the focus by Tab are visited.
    bool CheckTabStop = false;

    // Re-greys or un-greys fields from what was entered; runs before every keyboard move and after Enter
    // closes a combo box's list. Nothing here.
    virtual void RefreshControls() {}
    // The key filter of the active form; handled keys never reach the control.
    virtual void HandleNavigationKey(QKeyEvent* key, bool& handled);

    // The control the focus should move to from control: the next (previous) one in tab order that can
    // take the focus and is not greyed, a panel, a scroll box or an unselected radio button; control
    // itself, or nullptr, when nothing else would take it.
    QWidget* FindNextEnabledControl(QWidget* control, bool goNext, bool checkParent);

    // Greying is colour only: the control stays enabled. The colour before greying is kept once and
    // given back exactly; greying the active control moves the focus on.
    void DisableControl(QWidget* control);
    void EnableControl(QWidget* control);
    void EnableAllControls();
    bool IsControlEnabled(const QWidget* control) const;
    int SkippedCount() const { return int(skipped_.size()); }
    // The saved colour of a greyed control as decimal text, as the list holds it; empty when not greyed.
    QString SkippedColourText(const QWidget* control) const;

    // Clicks the picker button of the active field (see the header); forced: whatever the field holds
    // and even when greyed.
    bool ClickArrowButton(bool forced);

    // The push button Escape presses when nothing else takes the key.
    static void SetCancelButton(QPushButton* button, bool cancel = true);
    static bool IsCancelButton(const QPushButton* button);

    // The record-entry form whose key filter is in force; nullptr when none.
    static TGetForm* ActiveKeyForm();

  protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    struct Skipped {
        QString colourText;
        QPointer<QWidget> control;
        QPalette palette;
        bool autoFill = false;
    };
    void activateFilter();
    void deactivateFilter();
    QWidget* activeControl() const;
    bool moveFrom(QWidget* control, bool forward);
    bool acceptsFocus(QWidget* w) const;
    int skippedIndex(const QWidget* control) const;

    QList<Skipped> skipped_;
    QPointer<TGetForm> savedKeyForm_;
    bool filterOn_ = false;
    int overriddenKey_ = 0;
};
