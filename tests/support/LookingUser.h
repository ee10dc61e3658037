// A test user who looks at each dialog in front of him (its controls, their state) and may work it
// himself; a dialog he leaves open is answered with the scripted user's next step.
#pragma once

#include "platform/vcl/ScriptedDialogs.h"

#include <QDialog>

#include <functional>
#include <vector>

class LookingUser : public vcl::DialogDriver {
  public:
    explicit LookingUser(std::function<void(QDialog&)> look)
        : look_(std::move(look)), previous_(vcl::setDialogDriver(this)) {}
    ~LookingUser() override { vcl::setDialogDriver(previous_); }
    LookingUser(const LookingUser&) = delete;
    LookingUser& operator=(const LookingUser&) = delete;

    void drive(QDialog& d, const vcl::DialogRecord& r) override {
        asked.push_back(r);
        look_(d);
        if (d.isVisible())
            scripted.drive(d, r);
    }
    QString takeFailure() override { return scripted.takeFailure(); }

    // Installed before this user, so it answers only through it.
    vcl::ScriptedDialogs scripted;
    std::vector<vcl::DialogRecord> asked;

  private:
    std::function<void(QDialog&)> look_;
    vcl::DialogDriver* previous_;
};
