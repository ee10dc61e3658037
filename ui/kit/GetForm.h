// The base of the record-entry windows and pickers: a help-button form on which Enter and the Up and
// Down arrows move the focus to the next (Up: the previous) control that takes input, in edits, buttons,
// picture fields, check, radio and combo boxes alike; memo boxes keep those keys for their text. A
// greyed control is painted silver and passed over by these moves, though the mouse still reaches it.
#pragma once

#include "ui/kit/HelpBtnForm.h"

#include <functional>

class TGetForm : public THelpBtnForm {
    Q_OBJECT
  public:
    explicit TGetForm(QWidget* parent = nullptr);

    // Told before Enter or an arrow moves the focus on, while the control left still has it.
    std::function<void(QObject* sender)> OnBeforeMove;

    // Greys a control (silver, skipped by the moves; the focus leaves it), and gives it its colours back.
    void DisableControl(QWidget* control);
    void EnableControl(QWidget* control);
    static bool IsGreyed(const QWidget* control);

    // Moves the focus to the next (forward) or previous control that the moves stop at; false when none.
    bool MoveFocus(bool forward);

  protected:
    // Called before the form is shown; nothing here.
    virtual void PrepareForm() {}
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool stopsHere(QWidget* w) const;
    void watchControls();
};
