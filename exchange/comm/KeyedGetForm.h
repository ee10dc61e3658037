// A record-entry form whose function keys press its buttons: the keys are offered to the form before the
// record-entry keyboard discipline or the focused field sees them, and only without shift keys.
#pragma once

#include "ui/kit/GetForm.h"

class TKeyedGetForm : public TGetForm {
    Q_OBJECT
  public:
    using TGetForm::TGetForm;

    // True when the key was one of the form's own; it has then done what it stands for.
    virtual bool HandleKey(int key) = 0;

  protected:
    void HandleNavigationKey(QKeyEvent* key, bool& handled) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    bool offer(const QKeyEvent* key);
};
