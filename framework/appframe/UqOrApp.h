// The application object of a framework application: its start and stop hooks, its splash screen and
// its about window. An application derives from TqOrApplication, makes one before its main window and
// puts it in qOrApplication. Its settings (Name, Version, Seria, Description, Icon, CorvantaSkin,
// CorvantaTitle, News, Mail, WWW, ICQ) are read from the settings list; an application without one
// shows no splash. Every operation logs its own errors and returns normally.
#pragma once

#include "framework/values100a/UqOrStub.h"
#include "framework/values100a/UqOrVarList.h"

#include <QString>

#include <functional>
#include <memory>

class TfrqOrAboutForm;

// The texts of the about window's labels, as the application states them.
struct TqOrAboutTexts {
    QString Name, Description, Version, Date, Release, Build, Seria, Phone;
};

class TqOrApplication : public TqOrMasterStub {
  public:
    explicit TqOrApplication(std::unique_ptr<TqOrVarList> settings = nullptr,
                             TqOrMasterStub* owner = nullptr);
    ~TqOrApplication() override;

    // The settings list; nullptr when the application has no settings source.
    TqOrVarList* Settings() const { return settings_.get(); }
    QString Setting(const QString& name, const QString& def = QString()) const;
    int SettingInt(const QString& name, int def) const;

    QString HelpFile;
    TqOrAboutTexts About;
    // Waits between the splash gauge's steps; 100 ms of the window's events by default.
    std::function<void(int ms)> Pause;

    // Shows the splash; applications extend it.
    virtual void StartUp();
    virtual void ShutDown() {}
    // The about window, borderless and modal, freed when it closes.
    virtual void AboutShow();
    virtual void SplashShow();
    // The splash gauge at the first value, after a pause at the second, and another pause.
    virtual void SplashProgress(int first, int second);
    // The splash freed and the default cursor back.
    virtual void SplashHide();

    TfrqOrAboutForm* Splash() const { return splash_.get(); }

  private:
    std::unique_ptr<TqOrVarList> settings_;
    std::unique_ptr<TfrqOrAboutForm> splash_;
    bool busyCursor_ = false;
};

// The process's application object; none until the application makes one (not owned).
extern TqOrApplication* qOrApplication;
