// The script's way to the designer: a class data source creates the stub by name, a script makes or
// attaches a designer window and sends it named commands: window control, the pages of its document,
// the fields and properties of the current page, the field commands, and the band roll of a report.
// Windows are named by their number (DesignForms.h), never by address. The stub keeps every window it
// made, with the link handler the window had before, and frees them when it goes. Links whose kind is
// "Jx7" carry script code and come back to the script as events.
#pragma once

#include "framework/designer/Fdesign.h"

#include "framework/render/page/Uprv.h"
#include "framework/values/uclstub.h"

#include <QPointer>

#include <memory>
#include <vector>

class TDS;

namespace qor {
class TDoc;
class TDocDraw;
class TPPUMulDoc;
}  // namespace qor

class TLumidexStub : public TQorClassStub {
    Q_OBJECT
  public:
    Q_INVOKABLE TLumidexStub();
    ~TLumidexStub() override;

    // The window the commands act on; nullptr when none is held or it has gone.
    TDesignForm* Window() const { return window_; }

    // The page view's link while the stub holds it: a "Jx7" link runs its text as a script event, every
    // other link goes to the window's own handler.
    void LinkDoc(TDesignForm& Form, QObject* Sender, const QString& Kind, const rtl::StringList& Params);
    // A "Designer" window closing: the script's "OnClose()".
    void FormClose(TDesignForm& Form);

  protected:
    std::unique_ptr<TPPUParam> RunName(const QString& name, const TPPUParams& params) override;

  private:
    // What one command works on, taken from the window before it runs.
    struct Target {
        TDesignForm* form = nullptr;
        qor::TPPUMulDoc* doc = nullptr;
        qor::TDoc* page = nullptr;
    };
    struct Made {
        QPointer<TDesignForm> form;
        qor::TPPUPreview::TLinkDocEvent savedLink;
    };
    using Command = std::unique_ptr<TVarValue> (TLumidexStub::*)(const QString&, const TPPUParams&,
                                                                 const Target&, bool&);

    std::unique_ptr<TVarValue> Execute(const QString& name, const TPPUParams& params, const Target& target);
    // Each table answers found = false for a name it does not list.
    std::unique_ptr<TVarValue> WindowCommand(const QString& name, const TPPUParams& params,
                                             const Target& target, bool& found);
    std::unique_ptr<TVarValue> PageCommand(const QString& name, const TPPUParams& params,
                                           const Target& target, bool& found);
    std::unique_ptr<TVarValue> PropertyCommand(const QString& name, const TPPUParams& params,
                                               const Target& target, bool& found);
    std::unique_ptr<TVarValue> FieldCommand(const QString& name, const TPPUParams& params,
                                            const Target& target, bool& found);
    std::unique_ptr<TVarValue> BandCommand(const QString& name, const TPPUParams& params,
                                           const Target& target, bool& found);

    // A new window with the tool the class variables name, its links routed here; owned.
    void MakeWindow(bool designer);
    // A script event raised from inside one of the window's own handlers: a "Done" in it frees the
    // window only once that handler has returned.
    void RunWindowEvent(TDesignForm& Form, const QString& Event);
    // The script's data source whose key is the handle; an execution error for none.
    TDS& DataSourceByHandle(int handle) const;

    QPointer<TDesignForm> window_;
    QPointer<TDesignForm> busy_;
    std::vector<Made> made_;
    std::unique_ptr<qor::TDocDraw> measurer_;
};

// A window of that number; an error naming it for none.
TDesignForm& DesignFormByHandle(int handle);
// The window a command needs; an error for none.
TDesignForm& NeedDesignForm(TDesignForm* form);
