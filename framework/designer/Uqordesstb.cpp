// The designer stub's run of a command in its three stages, the window commands, and the links and the
// close it takes from the windows it makes.
#include "framework/designer/Uqordesstb.h"

#include "framework/designer/DesignForms.h"

#include "framework/document/handlers/Ustylib.h"
#include "framework/engine/DriverValues.h"
#include "framework/engine/GuardedCommand.h"
#include "framework/multidoc/PPUMulDoc.h"
#include "framework/render/Uprint.h"
#include "framework/render/page/Udocdraw.h"
#include "framework/values/CompareNames.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Questions.h"

// Lets a script drive designer windows by command name. RunName notes the held window with its
// document and current page, and Execute offers the name to five tables in turn until one claims
// it. Windows made here have their page view's links, and in a designer also the close, led back
// into the stub, which raises a script event or passes the link to the handler it replaced. Both
// kinds of event go through RunWindowEvent, whose busy_ mark tells the Done command that the
// window is still inside its own code.
TDesignForm& NeedDesignForm(TDesignForm* form) {
    if (!form)
        throw rtl::Exception(QStringLiteral("Окно дизайнера документов не задано"));
    return *form;
}

TDesignForm& DesignFormByHandle(int handle) {
    if (TDesignForm* form = FindDesignForm(handle))
        return *form;
    throw rtl::Exception(QStringLiteral("Нет окна дизайнера документов с номером %1").arg(handle));
}

TLumidexStub::TLumidexStub() : measurer_(std::make_unique<qor::TDocDraw>()) {}

// A window that has already gone, after Done for example, reads as null through its QPointer, and
// deleting null does nothing. Windows merely attached through Lumidex are not in made_ and are
// left alone here.
TLumidexStub::~TLumidexStub() {
    for (Made& m : made_)
        delete m.form.data();
}

std::unique_ptr<TPPUParam> TLumidexStub::RunName(const QString& name, const TPPUParams& params) {
    // The base stub has freed the last result; the document and the page are the window's now.
    Target target;
    // Without a held window the three pointers stay null; Browser, Designer and Lumidex do not
    // look at them, and commands that need a window fail in NeedDesignForm. The target stays the
    // same for the whole command, even if window_ changes while it runs.
    return RunGuardedCommand(
        name,
        [&] {
            target.form = window_;
            if (target.form) {
                target.doc = &target.form->Doc();
                target.page = target.doc->GetPage();
            }
        },
        [&] { return Execute(name, params, target); });
}

std::unique_ptr<TVarValue> TLumidexStub::Execute(const QString& name, const TPPUParams& params,
                                                 const Target& target) {
    // The first table that claims a name ends the search. A null result cannot stand for an
    // unknown name, because many known commands answer nothing, so the separate flag decides.
    for (Command table :
         {&TLumidexStub::WindowCommand, &TLumidexStub::PageCommand, &TLumidexStub::PropertyCommand,
          &TLumidexStub::FieldCommand, &TLumidexStub::BandCommand}) {
        // Must start as true: WindowCommand answers Browser, Designer and Lumidex before it writes
        // the flag. Starting from false, a window would be made and the name would still end in
        // the unknown command error.
        bool found = true;
        std::unique_ptr<TVarValue> result = (this->*table)(name, params, target, found);
        if (found)
            return result;
    }
    throwUnknownCommand("библиотеки дизайнера документов", name);
}

void TLumidexStub::MakeWindow(bool designer) {
    // These variables are shared by all windows, so they are set anew before each construction. A
    // browser also empties the package, while a designer leaves it as it stands.
    qorDesignToolClass = designer ? QStringLiteral("TQorDesignTool") : QStringLiteral("TDesignTool");
    if (!designer)
        qorDesignToolPackage.clear();
    auto* form = new TDesignForm(nullptr);
    // The window has no parent, so made_ is what frees it. The link handler has to be saved before
    // it is replaced below; saved later it would be the stub's own lambda, and LinkDoc would call
    // itself without end.
    made_.push_back({form, form->Preview->OnLinkDoc});
    TDesignForm* self = form;
    form->Preview->OnLinkDoc = [this, self](QObject* sender, const QString& kind,
                                            const rtl::StringList& lines) {
        LinkDoc(*self, sender, kind, lines);
    };
    // Only a designer reports its close to the script; a browser window keeps whatever OnClose it
    // was built with.
    if (designer)
        form->OnClose = [this, self] { FormClose(*self); };
    window_ = form;
}

void TLumidexStub::LinkDoc(TDesignForm& Form, QObject* Sender, const QString& Kind,
                           const rtl::StringList& Params) {
    if (!Params.isEmpty() && Kind == QLatin1String("Jx7")) {
        const QString text = Params.text();
        // The event is the text in front of the marker: "Calc()Link=Jx7" gives "Calc()". With no
        // marker indexOf returns -1, and left(-1) gives the whole text.
        const QString event = text.left(text.indexOf(QLatin1String("Link=Jx7")));
        // A document from the document server brings code nobody here wrote: the user reads it first.
        if (Form.FetchedOverHttp() &&
            rtl::ask(
                rtl::DlgKind::Confirmation, QString(),
                QStringLiteral("Документ получен с сервера документов и выполняет сценарий\n%1\nВыполнить?")
                    .arg(event),
                rtl::mbYes | rtl::mbNo) != rtl::mrYes)
            return;
        RunWindowEvent(Form, event);
        return;
    }
    // Other kinds come here, and so does a "Jx7" link without lines. A window that had no handler
    // of its own drops the link silently, since calling an empty std::function would throw.
    for (const Made& m : made_)
        if (m.form == &Form && m.savedLink)
            m.savedLink(Sender, Kind, Params);
}

void TLumidexStub::RunWindowEvent(TDesignForm& Form, const QString& Event) {
    // The earlier mark is put back afterwards, so when one event is raised inside another the
    // outer window counts as busy again once the inner event returns.
    const QPointer<TDesignForm> previous = busy_;
    busy_ = &Form;
    RunEvent(Event);
    busy_ = previous;
}

// The window is still in its close handler here, so the busy mark is needed: a Done in the
// script's OnClose then postpones the deletion.
void TLumidexStub::FormClose(TDesignForm& Form) {
    RunWindowEvent(Form, QStringLiteral("OnClose()"));
}

std::unique_ptr<TVarValue> TLumidexStub::WindowCommand(const QString& name, const TPPUParams& params,
                                                       const Target& target, bool& found) {
    const auto is = [&](const char* command) { return CompareNames(name, QLatin1String(command)); };
    const auto text = [&](uint16_t i) { return GetString(&params, i); };
    const auto number = [&](uint16_t i) { return GetInteger(&params, i); };

    if (is("Browser") || is("Designer")) {
        MakeWindow(is("Designer"));
        return nullptr;
    }
    if (is("Lumidex")) {
        // Attaching changes only the held window: its links are not rerouted and the stub does not
        // become its owner. An unknown number throws before window_ is touched, so the earlier
        // window stays held.
        window_ = &DesignFormByHandle(number(0));
        return nullptr;
    }
    static const char* const kWindowCommands[] = {"Done",          "GetDesignerHandle",
                                                  "Show",          "Hide",
                                                  "ShowModal",     "Visible",
                                                  "WindowState",   "SetCaption",
                                                  "SetLeft",       "SetTop",
                                                  "SetWidth",      "SetHeight",
                                                  "BringToFront",  "Update",
                                                  "Refresh",       "Clear",
                                                  "Load",          "SilentLoad",
                                                  "Save",          "LoadStyles",
                                                  "SaveStyles",    "SetMenuItem",
                                                  "RunMenuItem",   "StructureName",
                                                  "DefaultSave",   "GetUserAction",
                                                  "GetActionFld",  "SetUserAction",
                                                  "SetAutoSave",   "SetModified",
                                                  "SetSaveMode",   "GetAutoSave",
                                                  "GetModified",   "GetSaveMode",
                                                  "PrintPage",     "Recalc",
                                                  "SavePageToBMP", "SavePageToGIF",
                                                  "SavePageToJPG", "Height"};
    // The flag is settled before the window is asked for, so a name from another table passes on
    // even when no window is held.
    found = std::any_of(std::begin(kWindowCommands), std::end(kWindowCommands), is);
    if (!found)
        return nullptr;
    TDesignForm& f = NeedDesignForm(target.form);
    if (is("Done")) {
        window_ = nullptr;
        // A busy window has its own handler on the call stack, so it is hidden at once and deleted
        // later from the event loop. Any other window is deleted on the spot, and f must not be
        // used after that.
        if (&f == busy_) {
            f.hide();
            f.deleteLater();
        } else {
            delete &f;
        }
    } else if (is("GetDesignerHandle")) {
        return integerValue(f.Id());
    } else if (is("Show")) {
        f.show();
    } else if (is("Hide")) {
        f.hide();
    } else if (is("ShowModal")) {
        return integerValue(f.exec());
    } else if (is("Visible")) {
        return integerValue(f.isVisible() ? 1 : 0);
    } else if (is("WindowState")) {
        const int state = number(0);
        // 1 minimizes and 2 maximizes; every other number, 0 included, gives the normal state.
        f.setWindowState(state == 1   ? Qt::WindowMinimized
                         : state == 2 ? Qt::WindowMaximized
                                      : Qt::WindowNoState);
    } else if (is("SetCaption")) {
        f.setWindowTitle(text(0));
    } else if (is("SetLeft")) {
        f.move(number(0), f.y());
    } else if (is("SetTop")) {
        f.move(f.x(), number(0));
    } else if (is("SetWidth")) {
        f.resize(number(0), f.height());
    } else if (is("SetHeight")) {
        f.resize(f.width(), number(0));
    } else if (is("BringToFront")) {
        f.raise();
    } else if (is("Update")) {
        f.cmdUpdate();
    } else if (is("Refresh")) {
        f.cmdRefresh();
    } else if (is("Clear")) {
        f.cmdClear();
    } else if (is("Load")) {
        f.cmdLoad(text(0));
    } else if (is("SilentLoad")) {
        f.cmdSilentLoad(text(0));
    } else if (is("Save")) {
        f.cmdSave(text(0));
    } else if (is("LoadStyles")) {
        f.StyleLibrary().LoadFromFile(text(0));
    } else if (is("SaveStyles")) {
        f.StyleLibrary().SaveToFile(text(0));
    } else if (is("SetMenuItem")) {
        f.SetMenuItem(text(0), number(1) != 0);
    } else if (is("RunMenuItem")) {
        f.RunMenuItem(text(0));
    } else if (is("StructureName")) {
        f.SetStructureName(text(0));
    } else if (is("DefaultSave")) {
        f.SetStructureName(text(0));
        // Differs from StructureName only in this step, which also switches the menu item on.
        f.SetMenuItem(QStringLiteral("StructureSave"), true);
    } else if (is("GetUserAction")) {
        return stringValue(f.UserAction);
    } else if (is("GetActionFld")) {
        return stringValue(f.ActionFld);
    } else if (is("SetUserAction")) {
        f.UserAction = text(0);
    } else if (is("SetAutoSave")) {
        f.AutoSaveFlag = number(0) != 0;
    } else if (is("SetModified")) {
        f.Modified = number(0) != 0;
    } else if (is("SetSaveMode")) {
        // Only the low byte is kept: 257 is stored as 1.
        f.SaveMode = number(0) & 0xFF;
    } else if (is("GetAutoSave")) {
        return integerValue(f.AutoSaveFlag ? 1 : 0);
    } else if (is("GetModified")) {
        return integerValue(f.Modified ? 1 : 0);
    } else if (is("GetSaveMode")) {
        return integerValue(f.SaveMode);
    } else if (is("PrintPage")) {
        f.PrintPage();
    } else if (is("Recalc")) {
        f.Preview->Printer->Recalc();
    } else if (is("SavePageToBMP")) {
        f.Preview->Printer->SaveToBitmap(text(0));
    } else if (is("SavePageToGIF")) {
        f.Preview->Printer->SaveToGIF(text(0));
    } else if (is("SavePageToJPG")) {
        f.Preview->Printer->SaveToJPEG(text(0));
    } else {
        // Height has no test of its own, so a name added to the list without a branch would end up
        // here. The page is lent to the shared measurer for this one call and taken back, so that
        // no pointer to a page that may go is left in it. No page gives 0.
        measurer_->Doc = target.page;
        const int height = target.page ? measurer_->GetHeight() : 0;
        measurer_->Doc = nullptr;
        return integerValue(height);
    }
    return nullptr;
}
