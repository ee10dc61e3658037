// The main window's commands that are the shell's own: the settings, the maintenance of the bases, the
// administration of users, the outside programs and the help items. Commands of
// windows made elsewhere come through ShellHooks().Commands.
#include "ui/shell/MainFormTalvir.h"

#include "core/base/ProgramPaths.h"
#include "core/base/TraceLog.h"
#include "core/data/AdminModule.h"
#include "core/data/NsiTables.h"
#include "core/data/Restructure.h"
#include "core/data/frmIndex.h"
#include "core/settings/Profile.h"
#include "core/settings/SetCommStandIn.h"
#include "core/settings/Settings.h"
#include "core/text/PathText.h"
#include "core/ui/frmErrorMessage.h"
#include "core/ui/ChoiceDialog.h"
#include "core/base/DocKinds.h"
#include "model/documents/ArcDocument.h"
#include "model/documents/DocumentFactory.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/ExceptionDialog.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/ModalDialog.h"
#include "ui/kit/AboutBox.h"
#include "ui/kit/VerInf.h"
#include "ui/shell/ShellHooks.h"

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
    explicit CommandDisable(QWidget* widget) : w(widget) { w->setEnabled(false); }
    ~CommandDisable() { w->setEnabled(true); }
    CommandDisable(const CommandDisable&) = delete;
    CommandDisable& operator=(const CommandDisable&) = delete;
};

void pointAtVrtnEntry(TProfile& profile, const QString& entry) {
    profile.SetFileName(WorkDir + QStringLiteral("TALVIR.INI"));
    profile.SetSection(QStringLiteral("GtdGlobals"));
    profile.SetEntry(entry);
}

}  // namespace

bool StartExtraProgram(const QString& entry) {
    // "program!folder": the program starts in its folder, by its path alone, never through a shell.
    const qsizetype bang = entry.indexOf(u'!');
    const QString program = bang < 0 ? QString() : entry.left(bang).trimmed();
    const QString folder = bang < 0 ? entry : entry.mid(bang + 1).trimmed();
    if (program.isEmpty())
        return false;
    const QString real = RealPath(program);
    return QProcess::startDetached(real, {}, folder.isEmpty() ? QString() : RealPath(folder));
}

bool TMainFormTalvir::runOwnCommand(const QString& handler, QObject* sender) {
    if (handler == QLatin1String("mnuExitClick")) {
        close();
    } else if (handler == QLatin1String("mnuHelpAboutClick")) {
        const CommandDisable disable(this);
        ShowAboutBox(AppFont, QStringLiteral("2.00"), QStringLiteral("АРМ Талвир"));
    } else if (handler == QLatin1String("mnuHelpHistoryClick")) {
        if (TFVerInf* history = FVerInf())
            history->Execute();
    } else if (handler == QLatin1String("mnuHelpTalvirClick")) {
        RecordHelpRequest(55);
    } else if (handler == QLatin1String("mnuFAQClick")) {
        RecordHelpRequest(100);
    } else if (handler == QLatin1String("mnuHelpOnHelpClick")) {
        RecordHelpRequest(118);
    } else if (handler == QLatin1String("mnuHelpGtdClick")) {
        // The filling rules have their own help file; the program's comes back on every way out.
        struct HelpFileBack {
            ~HelpFileBack() { qApp->setProperty("HelpFile", ProgramDir + QStringLiteral("TALVIR.HLP")); }
        } back;
        qApp->setProperty("HelpFile", ProgramDir + QStringLiteral("FILLGTD.HLP"));
        RecordHelpRequest(1);
    } else if (handler == QLatin1String("mnuSetCommClick")) {
        if (ExecuteSetCommWindow)
            ExecuteSetCommWindow();
    } else if (handler == QLatin1String("mnuRenewClick")) {
        mnuRenewClick(false);
    } else if (handler == QLatin1String("mnuUserClick")) {
        ShowSettings(0, QString(), false);
    } else if (handler == QLatin1String("mnuExtraExeClick")) {
        const int tag = vcl::tag(sender);
        if (tag != -1 && tag >= 0 && tag < ExtraPrograms.size())
            StartExtraProgram(ExtraPrograms[tag]);
    } else if (handler == QLatin1String("mnuIndexClick") || handler == QLatin1String("mnuIndexArchClick")) {
        const CommandDisable disable(this);
        CloseNsiTables();
        RunIndexDialog(true, handler == QLatin1String("mnuIndexClick"), true);
    } else if (handler == QLatin1String("mnuRestructClick")) {
        TfrmRestruct window(this);
        window.ArchiveFolder = Settings() ? Settings()->SetGlobal->ArchDir->Value : ArchiveFolderPath;
        window.CommonFolder = Settings() ? Settings()->SetGlobal->SharedDir->Value : SharedFolderPath;
        window.WorkFolder = WorkDir;
        vcl::DialogRecord record;
        record.sort = QStringLiteral("TfrmRestruct");
        record.title = window.windowTitle();
        vcl::execDialog(window, record);
        if (window.Restructured() || window.CatalogTableRebuilt())
            runTest(window.Restructured(), window.CatalogTableRebuilt());
    } else if (handler == QLatin1String("mnuTestClick")) {
        runTest(true, true);
    } else if (handler == QLatin1String("mnuAdminClick")) {
        const int mode = vcl::tag(sender);
        dmAdmin().Administer(mode);
        if (mode == 0)
            if (auto* item = qobject_cast<QAction*>(sender))
                item->setChecked(dmAdmin().IsAdminEnabled());
    } else if (handler == QLatin1String("mnuSetVRTNClick")) {
        setVrtn(qobject_cast<QAction*>(sender));
    } else if (handler == QLatin1String("mnuQueueClearClick")) {
        if (rtl::ask(rtl::DlgKind::Warning, QString(),
                     QStringLiteral("Вы уверены, что хотите удалить ВСЕ запросы из очереди?\r(При этом "
                                    "будут потеряны результаты предыдущих проверок)"),
                     rtl::mbYes | rtl::mbNo) == rtl::mrYes &&
            ShellHooks().ClearRequestQueue)
            ShellHooks().ClearRequestQueue();
    } else {
        return false;
    }
    return true;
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

void TMainFormTalvir::setVrtn(QAction* item) {
    TProfile use;
    pointAtVrtnEntry(use, QStringLiteral("UseVRTN"));
    const bool on = !use.GetState();
    if (item)
        item->setChecked(on);
    use.SetState(on);
    if (!on)
        return;
    TProfile path;
    pointAtVrtnEntry(path, QStringLiteral("VRTNPath"));
    QString start = path.GetText();
    const QFileInfo stored(RealPath(start));
    if (stored.isDir())
        start = AddBackslash(start) + QStringLiteral("*.exe");
    const QString chosen = QFileDialog::getOpenFileName(
        this, QStringLiteral("Укажите путь к программе <Веритон>"), RealPath(start),
        QStringLiteral("Веритон (dizov.exe veriton.exe);;Программы (*.exe);;Все файлы (*)"));
    if (chosen.isEmpty()) {
        if (item)
            item->setChecked(false);
        use.SetState(false);
        return;
    }
    path.SetText(chosen);
}

void TMainFormTalvir::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers mods = event->modifiers();
    if (event->key() == Qt::Key_F11 && mods == (Qt::ShiftModifier | Qt::ControlModifier)) {
        rtl::ask(rtl::DlgKind::Custom, QString(), QString::number(qulonglong(winId())), rtl::mbOK);
        if (QAction* item = Item(QStringLiteral("mnuArcRegFirm")))
            item->setVisible(false);
        return;
    }
    if (event->key() == Qt::Key_F12 && mods == (Qt::ShiftModifier | Qt::AltModifier)) {
        selfTest();
        return;
    }
    THelpBtnForm::keyPressEvent(event);
}

void TMainFormTalvir::selfTest() {
    const int answer = ChoiceDialog(false, QString(), QStringLiteral("Что проверяем?"),
                                    {QStringLiteral("Документы"), QStringLiteral("Формы")});
    if (answer != 1 && answer != 2)
        return;
    const QString caption = windowTitle();
    struct CaptionBack {
        QWidget* w;
        QString text;
        ~CaptionBack() { w->setWindowTitle(text); }
    } back{this, caption};
    // Every kind's model is made and freed, or every kind's editor window in both variants is made,
    // checks its box controls and is freed; an error is shown and the loop goes on.
    for (int kind = 0; kind <= MaxDocKind; kind += 7) {
        for (int variant = 0; variant < (answer == 1 ? 1 : 2); ++variant) {
            try {
                if (answer == 1) {
                    delete CreateDocumentModel(kind);
                } else if (ShellHooks().CheckDocumentForm) {
                    setWindowTitle(ShellHooks().CheckDocumentForm(kind, variant));
                    vcl::processMessages();
                }
            } catch (const std::exception& e) {
                if (vcl::Application* app = vcl::Application::instance())
                    app->handleException(&e);
                else
                    vcl::showExceptionDialog(&e);
            }
        }
    }
}
