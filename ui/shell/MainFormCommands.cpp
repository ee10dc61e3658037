// The main window's commands that are the shell's own: the settings, the maintenance of the bases, the
// administration of users, the outside programs and the help items. Commands of
// windows made elsewhere come through ShellHooks().Commands.
#include "core/ui/frmErrorMessage.h"
#include "platform/vcl/HelpRequests.h"
#include "ui/shell/MainFormTalvir.h"

#include "core/base/DocKinds.h"
#include "core/base/ProgramPaths.h"
#include "core/base/TraceLog.h"
#include "core/data/AdminModule.h"
#include "core/data/NsiTables.h"
#include "core/data/Restructure.h"
#include "core/data/frmIndex.h"
#include "core/settings/ExecuteSetCommWindow.h"
#include "core/settings/Profile.h"
#include "core/settings/Settings.h"
#include "core/text/PathText.h"
#include "core/ui/ChoiceDialog.h"
#include "core/ui/ChoiceDialogs.h"
#include "model/documents/ArcDocument.h"
#include "model/documents/ArchivModule.h"
#include "model/documents/DocumentFactory.h"
#include "model/linkeddocs/Idents.h"
#include "model/tree/GraphMain.h"
#include "model/tree/SpravValue.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/ExceptionDialog.h"
#include "platform/vcl/ModalDialog.h"
#include "platform/win/StoredPath.h"
#include "ui/kit/AboutBox.h"
#include "ui/kit/Unwired.h"
#include "ui/kit/VerInf.h"
#include "ui/shell/MainMenuTable.h"
#include "ui/shell/ShellHooks.h"
#include "ui/shell/ToolbarSetup.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QProcess>

namespace {

// The main window takes no input while a command's window is up; given back on every way out.
struct CommandDisable {
    QWidget* w;
    // The window is enabled at the end whatever its state was before, so two of these must not be
    // nested on one window: the inner one would give input back while the outer command still
    // runs.
    explicit CommandDisable(QWidget* widget) : w(widget) { w->setEnabled(false); }
    ~CommandDisable() { w->setEnabled(true); }
    // A copy would enable the window when it goes out of scope, before the command has ended.
    CommandDisable(const CommandDisable&) = delete;
    CommandDisable& operator=(const CommandDisable&) = delete;
};

// Both entries of this setting, the switch UseVRTN and the path VRTNPath, lie in the same file and
// section, so only the entry name differs between callers.
void pointAtVrtnEntry(TProfile& profile, const QString& entry) {
    profile.SetFileName(WorkDir + QStringLiteral("TALVIR.INI"));
    profile.SetSection(QStringLiteral("GtdGlobals"));
    profile.SetEntry(entry);
}

}  // namespace

// Splits at the first "!": "C:\A\p.exe!C:\A" starts p.exe in C:\A. An entry without "!" counts as
// a folder alone, so there is no program and the answer is false, as it also is when the process
// does not start.
bool StartExtraProgram(const QString& entry) {
    // "program!folder": the program starts in its folder, by its path alone, never through a shell.
    const qsizetype bang = entry.indexOf(u'!');
    const QString program = bang < 0 ? QString() : entry.left(bang).trimmed();
    const QString folder = bang < 0 ? entry : entry.mid(bang + 1).trimmed();
    if (program.isEmpty())
        return false;
    const QString real = RealPath(program);
    // The empty argument list keeps blanks in the path from being split into arguments. With no
    // folder given, the program inherits the current folder of this process.
    return QProcess::startDetached(real, {}, folder.isEmpty() ? QString() : RealPath(folder));
}

// Maps a menu handler's name to its action. The table is built once, on first use, and the actions
// capture nothing: window and sender are handed in at each call, so an entry must not rely on a
// particular window. A new command of the shell is added here, and HandlesCommand then knows it
// too.
const QHash<QString, TMainFormTalvir::TOwnCommand>& TMainFormTalvir::ownCommands() {
    using W = TMainFormTalvir;
    static const QHash<QString, TOwnCommand> commands{
        {QStringLiteral("mnuExitClick"), [](W& w, QObject*) { w.close(); }},
        {QStringLiteral("mnuHelpAboutClick"),
         [](W& w, QObject*) {
             const CommandDisable disable(&w);
             ShowAboutBox(AppFont, QStringLiteral("2.00"), QStringLiteral("АРМ Талвир"));
         }},
        {QStringLiteral("mnuHelpHistoryClick"),
         [](W&, QObject*) {
             if (TFVerInf* history = FVerInf())
                 history->Execute();
         }},
        {QStringLiteral("mnuHelpTalvirClick"), [](W&, QObject*) { RecordHelpRequest(55); }},
        {QStringLiteral("mnuFAQClick"), [](W&, QObject*) { RecordHelpRequest(100); }},
        {QStringLiteral("mnuHelpOnHelpClick"), [](W&, QObject*) { RecordHelpRequest(118); }},
        {QStringLiteral("mnuHelpGtdClick"),
         [](W&, QObject*) {
             // The filling rules have their own help file; the program's comes back on every way out.
             struct HelpFileBack {
                 ~HelpFileBack() { qApp->setProperty("HelpFile", ProgramDir + QStringLiteral("TALVIR.HLP")); }
             } back;
             qApp->setProperty("HelpFile", ProgramDir + QStringLiteral("FILLGTD.HLP"));
             RecordHelpRequest(1);
         }},
        {QStringLiteral("mnuSetCommClick"),
         [](W&, QObject*) {
             if (ExecuteSetCommWindow)
                 ExecuteSetCommWindow();
             else
                 ReportUnwired(QStringLiteral("ExecuteSetCommWindow"), true);
         }},
        {QStringLiteral("mnuRenewClick"), [](W& w, QObject*) { w.mnuRenewClick(false); }},
        {QStringLiteral("mnuUserClick"), [](W& w, QObject*) { w.ShowSettings(0, QString(), false); }},
        {QStringLiteral("mnuExtraExeClick"),
         [](W& w, QObject* sender) {
             // The item's tag is its position in ExtraPrograms. A tag outside the list, -1
             // included, starts nothing.
             const int tag = vcl::tag(sender);
             if (tag != -1 && tag >= 0 && tag < w.ExtraPrograms.size())
                 StartExtraProgram(w.ExtraPrograms[tag]);
         }},
        {QStringLiteral("mnuIndexClick"), [](W& w, QObject*) { w.runIndex(true); }},
        {QStringLiteral("mnuIndexArchClick"), [](W& w, QObject*) { w.runIndex(false); }},
        {QStringLiteral("mnuRestructClick"), [](W& w, QObject*) { w.runRestructuring(); }},
        {QStringLiteral("mnuTestClick"), [](W& w, QObject*) { w.runTest(true, true); }},
        {QStringLiteral("mnuAdminClick"),
         [](W&, QObject* sender) {
             // The item's tag selects the administration mode. For mode 0 the check mark is read
             // back from dmAdmin after the call, so it shows the state that really holds and not
             // merely that the item was clicked.
             const int mode = vcl::tag(sender);
             dmAdmin().Administer(mode);
             if (mode == 0)
                 if (auto* item = qobject_cast<QAction*>(sender))
                     item->setChecked(dmAdmin().IsAdminEnabled());
         }},
        {QStringLiteral("mnuSetVRTNClick"), [](W& w, QObject* sender) { w.setVrtn(qobject_cast<QAction*>(sender)); }},
        {QStringLiteral("mnuQueueClearClick"),
         [](W&, QObject*) {
             // Anything but an explicit Yes leaves the queue as it is.
             if (rtl::ask(rtl::DlgKind::Warning, QString(),
                          QStringLiteral("Вы уверены, что хотите удалить ВСЕ запросы из очереди?\r(При этом "
                                         "будут потеряны результаты предыдущих проверок)"),
                          rtl::mbYes | rtl::mbNo) != rtl::mrYes)
                 return;
             if (ShellHooks().ClearRequestQueue)
                 ShellHooks().ClearRequestQueue();
             else
                 ReportUnwired(QStringLiteral("ShellHooks().ClearRequestQueue"), true);
         }},
        {QStringLiteral("CustomizeBtnClick"), [](W& w, QObject*) { w.CustomizeToolbar(); }},
        // The items the menu lists without any action.
        {QStringLiteral("mnuTRClick"), [](W&, QObject*) {}},
        {QStringLiteral("mnuTnvdBookClick"), [](W&, QObject*) {}},
        {QStringLiteral("mnuReclaimClick"), [](W&, QObject*) {}},
        {QStringLiteral("mnuBrockRpt1Click"), [](W&, QObject*) {}},
    };
    return commands;
}

// A name is handled if it is the document handler, has a callable in the hooks, or stands in the
// own table. Looking up an unknown name in the hooks yields an empty function, which converts to
// false, so a missing entry and an empty one count alike.
bool TMainFormTalvir::HandlesCommand(const QString& handler) const {
    return handler == QLatin1String(kDocumentHandler) || bool(ShellHooks().Commands.value(handler)) ||
           ownCommands().contains(handler);
}

// With `references` true the reference bases are indexed, otherwise the archive bases, here with
// the dialog's interaction. The reference tables are closed first in both cases, so the indexing
// does not find them held open by the program.
void TMainFormTalvir::runIndex(bool references) {
    const CommandDisable disable(this);
    CloseNsiTables();
    RunIndexDialog(true, references, true);
}

void TMainFormTalvir::runRestructuring() {
    TfrmRestruct window(this);
    // The folders come from the settings when these are loaded, else from the program's global
    // paths, so the window can work without settings.
    window.ArchiveFolder = Settings() ? Settings()->SetGlobal->ArchDir->Value : ArchiveFolderPath;
    window.CommonFolder = Settings() ? Settings()->SetGlobal->SharedDir->Value : SharedFolderPath;
    window.WorkFolder = WorkDir;
    vcl::DialogRecord record;
    record.sort = QStringLiteral("TfrmRestruct");
    record.title = window.windowTitle();
    vcl::execDialog(window, record);
    // Only what was changed is indexed again: restructured bases lead to the archive pass, a
    // rebuilt catalogue table to the reference pass. With neither, the window closes without
    // further work.
    if (window.Restructured() || window.CatalogTableRebuilt())
        runTest(window.Restructured(), window.CatalogTableRebuilt());
}

void TMainFormTalvir::CustomizeToolbar() {
    const CommandDisable disable(this);
    TfrmToolbarSetup setup(toolbar_, this);
    vcl::DialogRecord record;
    record.sort = QStringLiteral("TfrmToolbarSetup");
    record.title = setup.windowTitle();
    // A cancelled setup leaves both the toolbar and the stored layout untouched. After acceptance,
    // Apply must come before storing, because the layout is stored from the live toolbar.
    if (vcl::execDialog(setup, record) != QDialog::Accepted)
        return;
    setup.Apply();
    StoreToolbarLayout(toolbar_, WorkDir + QStringLiteral("TALVIR.INI"));
}

void TMainFormTalvir::runTest(bool archives, bool references) {
    // Without interaction: the reference bases first, then the archive bases.
    const CommandDisable disable(this);
    CloseNsiTables();
    if (references)
        RunIndexDialog(true, true, false);
    if (archives)
        RunIndexDialog(true, false, false);
}

// Flips the stored UseVRTN switch and, when it goes on, asks for the program's path. The new state
// is taken from the stored value, not from the item's check mark, so the two agree again after
// each call. `item` may be null, when the sender is no action; then only the settings change.
void TMainFormTalvir::setVrtn(QAction* item) {
    TProfile use;
    pointAtVrtnEntry(use, QStringLiteral("UseVRTN"));
    const bool on = !use.GetState();
    if (item)
        item->setChecked(on);
    use.SetState(on);
    // Switching off ends here and keeps the stored path, which the file dialog offers when the
    // switch next goes on.
    if (!on)
        return;
    TProfile path;
    pointAtVrtnEntry(path, QStringLiteral("VRTNPath"));
    QString start = path.GetText();
    const QFileInfo stored(RealPath(start));
    // A stored folder gets a mask appended, so "C:\V" becomes "C:\V\*.exe"; a stored file is
    // passed on as it is.
    if (stored.isDir())
        start = AddBackslash(start) + QStringLiteral("*.exe");
    const QString chosen = QFileDialog::getOpenFileName(
        this, QStringLiteral("Укажите путь к программе <Веритон>"), RealPath(start),
        QStringLiteral("Веритон (dizov.exe veriton.exe);;Программы (*.exe);;Все файлы (*)"));
    // The switch was already stored as on, so a cancelled choice has to take back both the mark
    // and the stored state. The old path stays.
    if (chosen.isEmpty()) {
        if (item)
            item->setChecked(false);
        use.SetState(false);
        return;
    }
    path.SetText(chosen);
}

// The service keys need exactly the modifiers named: Ctrl+Shift+F12 with Alt held as well matches
// none of them and goes on to the base form. A key handled here returns early and never reaches
// the base form's own handling.
void TMainFormTalvir::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers mods = event->modifiers();
    if (event->key() == Qt::Key_F11 && mods == (Qt::ShiftModifier | Qt::ControlModifier)) {
        // Shows the native window handle as a decimal number; the item mnuArcRegFirm is hidden
        // once the box is closed.
        rtl::ask(rtl::DlgKind::Custom, QString(), QString::number(qulonglong(winId())), rtl::mbOK);
        if (QAction* item = Item(QStringLiteral("mnuArcRegFirm")))
            item->setVisible(false);
        return;
    }
    if (event->key() == Qt::Key_F12 && mods == (Qt::ShiftModifier | Qt::AltModifier)) {
        selfTest();
        return;
    }
    if (event->key() == Qt::Key_F12 && mods == (Qt::ShiftModifier | Qt::ControlModifier)) {
        serviceCounters();
        return;
    }
    THelpBtnForm::keyPressEvent(event);
}

// Builds the text afresh at each call, so asking again shows current numbers. Windows are counted
// on two levels, among the application's components and among the components of those; deeper ones
// do not enter FormCount.
QString TMainFormTalvir::ServiceCountersText() const {
    const auto isForm = [](const QObject* o) {
        const auto* w = qobject_cast<const QWidget*>(o);
        return w && w->isWindow();
    };
    const QList<QObject*> components = vcl::components(qApp);
    int forms = 0;
    int modules = 0;
    for (QObject* c : components) {
        forms += isForm(c);
        for (QObject* inner : vcl::components(c))
            forms += isForm(inner);
    }
    for (QWidget* w : QApplication::topLevelWidgets())
        modules += int(w->findChildren<TArchivModule*>().size());
    // The program sets no help handler of the application: help goes through the forms' own topics.
    return QStringLiteral("Application.OnHelp=nil\rApplication.ComponentCount=") + QString::number(components.size()) +
           QStringLiteral("\rFormCount=") + QString::number(forms) + QStringLiteral("\rРазмещено ") +
           QString::number(TGraphMain::LiveCount()) + QStringLiteral(" элементов \"TGraphMain\", ") +
           QString::number(modules) + QStringLiteral(" элементов TArchivModule") +
           rtl::format(QStringLiteral("\rTShowDocument - %d; IdentListCount=%d"), {int(ShownDocuments.size()), IdentListCount()}) +
           QStringLiteral("\rОчистить счетчики?");
}

// Retry shows the empty register box and asks again with new counters; Cancel leaves altogether.
// Yes resets the TGraphMain counter and No does not, but both go on to the check list of mode
// marks.
void TMainFormTalvir::serviceCounters() {
    for (;;) {
        const int answer = rtl::ask(rtl::DlgKind::Confirmation, QString(), ServiceCountersText(),
                                    rtl::mbYes | rtl::mbNo | rtl::mbCancel | rtl::mbRetry);
        if (answer == rtl::mrRetry) {
            // The register of live objects: the program keeps none beside the counters above.
            rtl::ask(rtl::DlgKind::Information, QString(), QString(), rtl::mbOK);
            continue;
        }
        if (answer == rtl::mrCancel)
            return;
        if (answer == rtl::mrYes)
            TGraphMain::ResetLiveCount();
        break;
    }
    QString marks;
    // One character per line of the list, in the same order, "1" for checked and a blank for not.
    // With only МИРТА on, the string is " 11 ": the second mark is fixed, and its answer is not
    // read below.
    marks += ModeFlags & mfStalvek ? u'1' : u' ';
    marks += u'1';
    marks += ModeFlags & mfMirta ? u'1' : u' ';
    marks += TariffEdition2005 ? u'1' : u' ';
    const int chosen = AskCheckList(QStringLiteral("Включить признаки..."),
                                    {QStringLiteral("StalVEK"), QStringLiteral("ПК900 (Не меняется!)"),
                                     QStringLiteral("МИРТА"), QStringLiteral("_TK_2005_")},
                                    marks);
    if (chosen != rtl::mrOk && chosen != rtl::mrAll)
        return;
    // Reads the marks as the check list left them; a position beyond the end of the string counts
    // as unchecked.
    const auto marked = [&marks](int i) { return i < marks.size() && marks[i] == u'1'; };
    // Sets or clears this one bit and leaves the other mode flags alone. The cast is needed
    // because the bit operations yield an int.
    ModeFlags = uint8_t(marked(0) ? ModeFlags | mfStalvek : ModeFlags & ~mfStalvek);
    // Checking StalVEK also turns RoundMicro on; unchecking it does not turn RoundMicro off again.
    if (marked(0) && Settings())
        Settings()->SetGrB->RoundMicro->Value = true;
    ModeFlags = uint8_t(marked(2) ? ModeFlags | mfMirta : ModeFlags & ~mfMirta);
    TariffEdition2005 = marked(3);
    // Sent last, so that document windows reacting to it already find the new flags and tariff
    // edition.
    BroadcastToDocForms(2, nullptr, QString());
}

void TMainFormTalvir::selfTest() {
    const int answer = ChoiceDialog(false, QString(), QStringLiteral("Что проверяем?"),
                                    {QStringLiteral("Документы"), QStringLiteral("Формы")});
    if (answer != 1 && answer != 2)
        return;
    const QString caption = windowTitle();
    // The form check writes its progress into the window title; the destructor restores the
    // caption however the loop ends.
    struct CaptionBack {
        QWidget* w;
        QString text;
        ~CaptionBack() { w->setWindowTitle(text); }
    } back{this, caption};
    // Every kind's model is made and freed, or every kind's editor window in both variants is made,
    // checks its box controls and is freed; an error is shown and the loop goes on.
    for (int kind = 0; kind <= MaxDocKind; kind += 7) {
        // Document kinds are multiples of 7 (35 is 5 × 7, 154 is 22 × 7), hence the outer step.
        // Models are made once per kind, windows for variants 0 and 1.
        for (int variant = 0; variant < (answer == 1 ? 1 : 2); ++variant) {
            try {
                if (answer == 1) {
                    delete CreateDocumentModel(kind);
                } else if (ShellHooks().CheckDocumentForm) {
                    // The text the check returns becomes the title, and handling pending messages
                    // lets it be painted while the loop runs. Without the hook, the choice of
                    // forms passes through the kinds and checks nothing.
                    setWindowTitle(ShellHooks().CheckDocumentForm(kind, variant));
                    vcl::processMessages();
                }
            } catch (const std::exception& e) {
                // The try block lies inside both loops, so one failing kind or variant does not
                // end the test. Without an application object, the exception dialog is shown
                // directly.
                if (vcl::Application* app = vcl::Application::instance())
                    app->handleException(&e);
                else
                    vcl::showExceptionDialog(&e);
            }
        }
    }
}
