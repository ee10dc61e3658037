/*
 * Carries out script commands on one editor window, which the installed factory makes. RunName
 * wraps Execute in the common command guard, and Execute chooses the action by the command's name.
 * cmdInit has to come first: until then cmdShowModal returns its untouched integer result and the
 * other known commands do nothing. When the window is about to close, it calls back through
 * OnCheckClose into the script text held in CheckCloseText.
 */
#include "framework/engine/uqoreditorstb.h"

#include "framework/engine/GuardedCommand.h"

#include "framework/values/CompareNames.h"

#include "platform/rtl/Exceptions.h"
#include "platform/vcl/classes/ClassRegistry.h"

#include <QApplication>
#include <QCloseEvent>

namespace {

// A local static is built on first use, so a package can install its factory during static
// initialisation, whatever the order of the files.
TQorDocEditorFactory& factory() {
    static TQorDocEditorFactory f;
    return f;
}

// The program's main window: the application's, else the first visible top-level window.
QWidget* mainWindow() {
    // The editor is passed over, or cmdShowModal could place it by its own geometry.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !qobject_cast<TQorDocEditor*>(w))
            return w;
    return nullptr;
}

}  // namespace

void TQorDocEditor::closeEvent(QCloseEvent* event) {
    // The hook runs before CanClose is read, so a handler that issues SetNoClose still stops this
    // very close.
    if (OnCheckClose)
        OnCheckClose();
    if (CanClose)
        event->accept();
    else
        event->ignore();
}

void qoreditorstb::Register() {
    // The static is constructed on the first call only, which makes later calls harmless.
    static const vcl::ClassRegistration<TQorEditorStub> registration;
}

void SetDocEditorFactory(TQorDocEditorFactory f) {
    factory() = std::move(f);
}

// The hook captures this, so it is cut before the members are destroyed and the window goes.
TQorEditorStub::~TQorEditorStub() {
    if (editor_)
        editor_->OnCheckClose = nullptr;
}

std::unique_ptr<TPPUParam> TQorEditorStub::RunName(const QString& name, const TPPUParams& params) {
    return RunGuardedCommand(name, [&] { return Execute(name, params); });
}

void TQorEditorStub::CheckClose() {
    if (editor_ && !CheckCloseText.isEmpty())
        RunEvent(CheckCloseText);
}

std::unique_ptr<TVarValue> TQorEditorStub::Execute(const QString& name, const TPPUParams& params) {
    const auto is = [&](const char* command) { return CompareNames(name, QLatin1String(command)); };
    const auto text = [&](uint16_t i) { return GetString(&params, i); };

    if (is("cmdInit")) {
        if (!factory())
            throw rtl::Exception(QStringLiteral("Редактор документов не установлен"));
        // The new window is made before the old one is touched, so a factory that throws leaves
        // the current editor in place. The flag is true only for the integer 1.
        std::unique_ptr<TQorDocEditor> made(factory()(text(0), GetInteger(&params, 1) == 1, text(2)));
        // The replaced window goes with its binding, so it cannot call back into the stub later.
        if (editor_)
            editor_->OnCheckClose = nullptr;
        editor_ = std::move(made);
        return nullptr;
    }
    if (is("cmdShowModal")) {
        auto result = std::make_unique<TVarValue>(typInteger);
        if (!editor_)
            return result;
        if (QWidget* main = mainWindow()) {
            // Covers the main window except its top 39 pixels: a main window at top 100 with
            // height 700 puts the editor at 139 with height 661.
            const QRect r = main->geometry();
            editor_->setGeometry(r.left(), r.top() + 39, r.width(), r.height() - 39);
        }
        result->WAsInteger(editor_->cmdShowModal() ? 1 : 0);
        return result;
    }
    // Checked before the editor is, so a misspelt command is an error even when no editor exists.
    // It also means the last else below can only be SetCaption; a new command needs an entry here
    // and a branch there.
    const bool known = is("SetOnCheckClose") || is("SetNoClose") || is("Show") || is("Hide") ||
                       is("cmdLoadDoc") || is("cmdNewDoc") || is("cmdSaveDoc") || is("CloseNSI") ||
                       is("InitNSI") || is("SetCaption");
    if (!known)
        throw rtl::Exception(QStringLiteral("Неизвестная команда  \"%1\"").arg(name));
    if (!editor_)
        return nullptr;
    if (is("SetOnCheckClose")) {
        CheckCloseText = text(0);
        editor_->OnCheckClose = [this] { CheckClose(); };
    } else if (is("SetNoClose")) {
        editor_->CanClose = false;
    } else if (is("Show")) {
        editor_->show();
    } else if (is("Hide")) {
        editor_->hide();
    } else if (is("cmdLoadDoc")) {
        editor_->cmdLoadDoc(text(0));
    } else if (is("cmdNewDoc")) {
        editor_->cmdNewDoc(text(0));
    } else if (is("cmdSaveDoc")) {
        editor_->cmdSaveDoc(text(0));
    } else if (is("CloseNSI")) {
        editor_->cmdCloseNSI();
    } else if (is("InitNSI")) {
        editor_->cmdInitNSI();
    } else {
        editor_->setWindowTitle(text(0));
    }
    return nullptr;
}
