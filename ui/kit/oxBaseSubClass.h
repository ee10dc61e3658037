// The hook of the caption decorator on its form: every event of the form passes through HandleMessage
// first, and goes on to the form unless HandleMessage takes it. A form here keeps its object when the
// system window under it is made anew, so the hook stays in place and nothing has to re-attach it;
// Reattach is there for code that wants the hook renewed by hand.
#pragma once

#include "platform/rtl/Exceptions.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

// The decorator was given something that is not a form.
class ENotOwnerError : public rtl::Exception {
  public:
    using rtl::Exception::Exception;
};

class ToxBaseSubClass : public QObject {
    Q_OBJECT
  public:
    // owner must be a form (a window of its own), else ENotOwnerError "A Form MUST be the owner". The
    // object belongs to the form and goes with it. The hook is not yet installed.
    explicit ToxBaseSubClass(QObject* owner);
    ~ToxBaseSubClass() override;

    QWidget* Form() const { return form_; }
    bool Enabled() const { return enabled_; }
    // Installs or removes the hook, then redraws the decoration.
    void SetEnabled(bool on);

    // Redraws what the hook paints; nothing in the base.
    virtual void RefreshFrame() {}
    // Takes the hook off and puts it on again, keeping Enabled.
    virtual void Reattach();

  protected:
    // An event of the form; true when it is consumed.
    virtual bool HandleMessage(QEvent* event);
    // Installing and removing the hook, for what the decorator shows with it.
    virtual void Hooked() {}
    virtual void Unhooked() {}
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void hook();
    void unhook();

    QPointer<QWidget> form_;
    bool enabled_ = false;
};
