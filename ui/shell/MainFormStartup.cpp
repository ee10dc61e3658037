// What the main window does once per run around its first showing: the check of the data after a new
// version or a re-index request, the user tables and print forms brought up to date, the warnings about
// outside programs of an older version, the print set-up menu; and, at every start, the print program
// unpacked from the samples folder when the program's version changed.
#include "ui/shell/MainFormTalvir.h"

// The value tree's field description first: the structure check's header declares the table
// catalogue's of the same name, and the tree's header names its own unqualified.
#include "model/tree/GraphMain.h"

#include "core/base/ProgramPaths.h"
#include "core/data/Catalogues.h"
#include "core/data/frmCheckStructure.h"
#include "core/settings/SetGroupsDecl.h"
#include "core/settings/Settings.h"
#include "core/startup/UserTablesUpdate.h"
#include "core/text/FileRoutines.h"
#include "core/ui/AskOnce.h"
#include "core/ui/MessageDialogEx.h"
#include "model/documents/RateDate.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/ExceptionDialog.h"
#include "platform/win/CodePage.h"
#include "platform/win/IniFile.h"
#include "platform/win/Registry.h"
#include "platform/win/StoredPath.h"
#include "platform/zip/UnzipFiles.h"
#include "ui/shell/MainFormTexts.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QRegularExpression>

namespace {

// Compared as plain text with VersionNumber in VERSION.INI and Version in TALVIR.INI. Any
// difference counts as a change, so returning to an older program starts the maintenance as well.
const QString kVersion = QStringLiteral("2.00");

// Spaces and letter case do not matter. A missing key reads as an empty text and therefore counts
// as off.
bool iniOn(const win::IniFile& ini, const QString& section, const QString& key) {
    const QString v = ini.readString(section, key, QString()).trimmed().toUpper();
    return v == QLatin1String("1") || v == QLatin1String("TRUE") || v == QLatin1String("YES");
}

// The leading number of a version text ("848 от 14.08.2003", "1.0 от 01.01.2004"); 0 without one.
double leadingVersionNumber(const QString& text) {
    // The pattern is anchored at the start and takes one decimal point at most: "848 от
    // 14.08.2003" gives 848, while a text that begins with a letter has no match and gives 0.
    static const QRegularExpression number(QStringLiteral("^\\s*(\\d+(?:\\.\\d+)?)"));
    const QRegularExpressionMatch m = number.match(text);
    return m.hasMatch() ? m.captured(1).toDouble() : 0;
}

// Fills the %s places from left to right, one argument each. Arguments beyond the last %s are
// dropped, and places without an argument stay in the text. The search starts from the beginning
// each time, so an argument must not contain %s itself.
QString fillTemplate(QString text, const QStringList& args) {
    for (const QString& a : args) {
        const qsizetype at = text.indexOf(QLatin1String("%s"));
        if (at < 0)
            break;
        text.replace(at, 2, a);
    }
    return text;
}

// The Caption of a qorprint.ini section is stored in the OEM page; the INI layer read it as ANSI.
QString oemCaption(const QString& readAsAnsi) {
    // Encoding to 1251 gives back the bytes of the file, which are then decoded as 866. For
    // example, П is stored as byte 0x8F, was read as Џ, becomes 0x8F again and decodes to П.
    try {
        const std::string bytes = win::fromUtf8(readAsAnsi.toStdString(), win::CodePage::Cp1251);
        return QString::fromStdString(win::toUtf8(bytes, win::CodePage::Cp866));
    } catch (const win::CodePageError&) {
        // A character outside the code page leaves the caption as it was read, so the entry still
        // gets a menu item.
        return readAsAnsi;
    }
}

// Takes the error to the application's handler, or to a plain dialog while there is no application
// object. Callers use it where the exception must go no further, such as a menu item's slot.
void showStartupError(const std::exception& e) {
    if (vcl::Application* app = vcl::Application::instance())
        app->handleException(&e);
    else
        vcl::showExceptionDialog(&e);
}

}  // namespace

// Outside CD mode a changed program gives 0x60 | 0x17 = 0x77, a changed work folder alone 0x60 |
// 0x01 = 0x61, and a re-index alone 0x20 | 0x17 = 0x37. CD mode gives 0x73 whatever the reason.
// CheckDataOnStart relies on 0 meaning no maintenance and tests bit 0x40 itself.
unsigned StartupMaintenanceMode(bool programChanged, bool workChanged, bool reindexRequested, bool cdMode) {
    if (!programChanged && !workChanged && !reindexRequested)
        return 0;
    if (cdMode)
        return 0x73;
    const bool versionChanged = programChanged || workChanged;
    unsigned mode = versionChanged ? 0x60 : 0x20;
    mode |= programChanged || reindexRequested ? 0x17 : 0x01;
    return mode;
}

// The order is a contract: initPrintLibrary passes these five entries to the library by index,
// from 0 to 4.
QStringList PrintLibraryInitArguments() {
    return {ProgramDir + QStringLiteral("SAMPLES\\PRNDOCS.INI"), WorkDir + QStringLiteral("PRINTER\\PRNFDEFS.INI"),
            ProgramDir + QStringLiteral("SAMPLES\\FORMS\\"), WorkDir + QStringLiteral("PRINTER\\USER\\"),
            WorkDir + QStringLiteral("PRINTER\\LAST\\")};
}

// An empty text is replaced by the general message StrHolderText(0), so the error line is not left
// without a reason.
void ShowCheckError(const QString& text) {
    rtl::ask(rtl::DlgKind::Information, QString(),
             QStringLiteral("Система не выполнила проверку баз данных.\rОшибка : ") +
                 (text.isEmpty() ? StrHolderText(0) : text) + QStringLiteral("\r") +
                 QStringLiteral("Для окончания проверки перезапустите программу."),
             rtl::mbOK);
}

// The result lands in StartupChecked, and false makes FormActivate close the window. The
// maintenance runs only for a non-zero mode; the table update, form synchronisation, warnings and
// print menu follow at every start that gets past it.
bool TMainFormTalvir::CheckDataOnStart() {
    win::IniFile version(ProgramDir + QStringLiteral("VERSION.INI"));
    win::IniFile talvir(WorkDir + QStringLiteral("TALVIR.INI"));
    version.writeString(QStringLiteral("Version"), QStringLiteral("DoNotDeleteThisFile"), QStringLiteral("1"));
    const bool programChanged =
        version.readString(QStringLiteral("Version"), QStringLiteral("VersionNumber"), QString()).trimmed() !=
        kVersion;
    const bool workChanged =
        talvir.readString(QStringLiteral("Main"), QStringLiteral("Version"), QString()).trimmed() != kVersion;
    // A re-index request counts only when neither version changed. With a new work folder alone
    // and IndexOnly set, the request stays in VERSION.INI and is served at the next start.
    const bool reindex = !programChanged && !workChanged && iniOn(version, QStringLiteral("Main"), QStringLiteral("IndexOnly"));
    const unsigned mode = StartupMaintenanceMode(programChanged, workChanged, reindex, CdMode);

    // The version keys are written only after a maintenance that ran through, so that one cut short
    // runs again at the next start.
    bool succeeded = true;
    bool maintained = true;
    if (mode != 0) {
        // The window takes no input while the check runs. The guard enables and activates it again
        // at the end of this block, on the early returns too.
        setEnabled(false);
        struct EnableBack {
            TMainFormTalvir* w;
            ~EnableBack() {
                w->setEnabled(true);
                w->activateWindow();
            }
        } enableBack{this};
        try {
            // The joined message text is handed over only when bit 0x40 is set; a plain re-index
            // outside CD mode (0x37) passes an empty text.
            succeeded = RunCheckStructure(mode, QString(), mode & 0x40 ? MsgHolder().join(u'\r') : QString());
        } catch (const ECheckStrError& e) {
            // The check's own errors name what is wrong; the program goes on unless its code says not.
            ShowCheckError(e.message());
            if (e.ErrorCode != 0)
                return false;
            // An error with code 0 lets the start go on but leaves the version keys unwritten, so
            // the same maintenance is due again next time.
            maintained = false;
        } catch (const std::exception& e) {
            ShowCheckError(QString::fromUtf8(e.what()));
            return false;
        }
    }
    // The check can also fail by returning false without an exception; that ends the start with
    // the general message.
    if (!succeeded) {
        ShowCheckError(StrHolderText(0));
        return false;
    }
    // Each file gets its own key: VERSION.INI belongs to the program folder, TALVIR.INI to the
    // work folder. Several work folders can thus be brought up to date separately for one program.
    if (mode != 0 && maintained) {
        // Written only now: an interrupted check runs again at the next start.
        if (programChanged || reindex) {
            version.writeString(QStringLiteral("Version"), QStringLiteral("VersionNumber"), kVersion);
            version.writeString(QStringLiteral("Main"), QStringLiteral("IndexOnly"), QStringLiteral("0"));
        }
        if (workChanged)
            talvir.writeString(QStringLiteral("Main"), QStringLiteral("Version"), kVersion);
    }

    // These steps run even when mode is 0. An error in one of them skips the rest of the block.
    try {
        // In CD mode a re-index alone also carries bit 0x40 (0x73), so the bit by itself is not
        // enough: the version test keeps that case from becoming a full refresh.
        const bool fullRefresh = (programChanged || workChanged) && (mode & 0x40);
        UpdateUserTables(strNewBases(), fullRefresh, QString(), false);
        runHandler(QStringLiteral("mnuRestructClick"), this);
        SyncByCrcFiles(ProgramDir + QStringLiteral("SAMPLES\\FORMS\\"), WorkDir + QStringLiteral("PRINTER\\FORMS"));
        // The currency book starts with the rates of the newest dollar rate on record.
        if (const rtl::DateTime latest = LatestUsdRateDate(); latest > 0)
            LoadRatesForDate(latest);
    } catch (const ECheckStrError& e) {
        // As above, code 0 only reports the error and goes on to the warnings and the print menu;
        // another code ends the start.
        ShowCheckError(e.message());
        if (e.ErrorCode != 0)
            return false;
    } catch (const std::exception& e) {
        ShowCheckError(QString::fromUtf8(e.what()));
        return false;
    }

    warnAboutProgramVersions();
    initPrintLibrary();
    BuildPrintSetupMenu();
    return true;
}

// Compares the leading number of each setting's value with that of its default. A default of 848
// against a value of 840 gives a warning line; an equal or higher value gives none.
void TMainFormTalvir::warnAboutProgramVersions() {
    TSettings* s = Settings();
    if (!s)
        return;
    QStringList lines;
    QString control;
    // The name field is the number of the program's title in StrHolderText; 26 also picks out the
    // entry with its own text for a missing version.
    const struct {
        TString* setting;
        int name;
    } programs[] = {{s->SetGlobal->VerDizOv, 19}, {s->SetGlobal->VerDostT, 20}, {s->SetGlobal->VerVyvoz, 26}};
    for (const auto& p : programs) {
        const double set = leadingVersionNumber(p.setting->Value);
        QString line;
        if (p.name == 26 && set == 0)
            line = StrHolderText(25);
        else if (leadingVersionNumber(p.setting->Default) > set)
            line = fillTemplate(StrHolderText(16), {StrHolderText(p.name), p.setting->Value});
        if (line.isEmpty())
            continue;
        lines << line;
        // Only the first setting with a warning is remembered, since the settings window can be
        // opened at one control.
        if (control.isEmpty())
            control = QStringLiteral("set") + p.setting->Key;
    }
    if (lines.isEmpty())
        return;
    lines << StrHolderText(17) << StrHolderText(18);
    bool checked = false;
    // The captions change the sense of the buttons: OK means "set up" and Cancel means "go on", so
    // only mrOk leads to the settings.
    const int answer =
        MessageDialogEx(lines.join(u'\r'), mdtConfirmation, rtl::mbOK | rtl::mbCancel, 0, QString(), checked,
                        StrHolderText(21), {QStringLiteral("OK;&Настроить|"), QStringLiteral("Cancel;&Продолжить|")});
    if (answer == rtl::mrOk)
        ShowSettings(4, control, true);
}

void TMainFormTalvir::initPrintLibrary() {
    // The print library lies beside the program; without it, or without its entry, nothing is done.
    if (!PrintLibrary.Load(ProgramDir + QStringLiteral("treport")))
        return;
    // Must be set before the calls into the library: FREInitialize and the set-up entry both
    // receive this handle. winId() creates the native window if there is none yet.
    PrintLibrary.Window = quintptr(winId());
    using Init = void (*)(quintptr, const char*, const char*, const char*, const char*, const char*);
    // The cast is unchecked, so this signature has to agree with the library's export by hand.
    auto init = reinterpret_cast<Init>(PrintLibrary.Resolve("FREInitialize"));
    if (!init)
        return;
    // The list owns the bytes behind the pointers passed below and must live until init returns.
    QList<QByteArray> args;
    for (const QString& a : PrintLibraryInitArguments())
        args << a.toLocal8Bit();
    init(PrintLibrary.Window, args[0].constData(), args[1].constData(), args[2].constData(), args[3].constData(),
         args[4].constData());
}

QString PrintDocSetupQuery() {
    return QStringLiteral("DATAPATH=%1;QUERY='RECNO()==1';").arg(WorkDir);
}

// Throws when the library has no set-up entry; the menu item's slot catches that and shows it.
void TMainFormTalvir::PrintDocSetupItemClick(QObject* sender) {
    const TPrintDocSetup entry = PrintLibrary.PrintDocSetupEntry();
    if (!entry)
        throw rtl::Exception(QStringLiteral("Ошибка загрузки ДЛЛ настройки печати"));
    // Tags are one-based: tag 1 means PrintDocTypes[0]. Tag 0 gives -1 and is turned away by the
    // range test.
    const int index = vcl::tag(sender) - 1;
    if (index < 0 || index >= PrintDocTypes.size())
        return;
    const QByteArray section = PrintDocTypes[index].toLocal8Bit();
    const QByteArray query = PrintDocSetupQuery().toLocal8Bit();
    entry(PrintLibrary.Window, section.constData(), query.constData(), 1);
}

// Lists the qorprint.ini document types first, then the sections of PRNDOCS.INI, then an entry for
// the rest. When neither file yields an item, mnuPrintSetup keeps its own command.
void TMainFormTalvir::BuildPrintSetupMenu() {
    QAction* setup = Item(QStringLiteral("mnuPrintSetup"));
    if (!setup)
        return;
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("mnuPrintSetupMenu"));

    const win::IniFile qorprint(ProgramDir + QStringLiteral("QORPRINT\\qorprint.ini"));
    // Each DocTypes entry maps a number to a section name. The caption comes from that section,
    // and an entry without one gets no item.
    for (const auto& [number, section] : qorprint.entries(QStringLiteral("DocTypes"))) {
        const QString caption = oemCaption(qorprint.readString(section.trimmed(), QStringLiteral("Caption"), QString()));
        if (caption.trimmed().isEmpty())
            continue;
        bool ok = false;
        const int tag = number.trimmed().toInt(&ok);
        QAction* a = menu->addAction(caption);
        // A key that is not a number gives the tag -1, so it cannot be confused with a type
        // numbered 0.
        vcl::setTag(a, ok ? tag : -1);
        a->setProperty("Handler", QStringLiteral("PrintSetupItemClick"));
        connect(a, &QAction::triggered, this, [this, a] { runHandler(QStringLiteral("PrintSetupItemClick"), a); });
    }

    const win::IniFile prndocs(ProgramDir + QStringLiteral("SAMPLES\\PRNDOCS.INI"));
    // The whole section list is kept, skipped sections included, because tags index into it. If
    // the second of three sections has no description, the items carry tags 1 and 3, and 3 still
    // leads to PrintDocTypes[2].
    PrintDocTypes = prndocs.sections();
    for (int i = 0; i < PrintDocTypes.size(); ++i) {
        const QString description = prndocs.readString(PrintDocTypes[i], QStringLiteral("DESCRIPTION"), QString());
        if (description.trimmed().isEmpty())
            continue;
        QAction* a = menu->addAction(description);
        vcl::setTag(a, i + 1);
        a->setProperty("Handler", QStringLiteral("PrintDocSetupItemClick"));
        connect(a, &QAction::triggered, this, [this, a] {
            // An exception must not leave a Qt slot, so it is shown here.
            try {
                PrintDocSetupItemClick(a);
            } catch (const std::exception& e) {
                showStartupError(e);
            }
        });
    }

    if (menu->isEmpty()) {
        delete menu;
        return;
    }
    menu->addSeparator();
    QAction* rest = menu->addAction(QStringLiteral("Остальные документы"));
    rest->setObjectName(QStringLiteral("mnuPrintSetupRest"));
    connect(rest, &QAction::triggered, this, [this, rest] { runHandler(QStringLiteral("mnuPrintSetupClick"), rest); });
    // The item now only opens its submenu.
    disconnect(setup, &QAction::triggered, this, nullptr);
    setup->setProperty("Handler", QString());
    setup->setMenu(menu);
}

// Finds a change only while VERSION.INI still holds the former number, so it has to run before
// CheckDataOnStart writes the new one.
void TMainFormTalvir::InstallPrintProgram() {
    const QString source = ProgramDir + QStringLiteral("SAMPLES\\QORPR_SMP\\");
    win::IniFile version(ProgramDir + QStringLiteral("VERSION.INI"));
    const bool changed =
        version.readString(QStringLiteral("Version"), QStringLiteral("VersionNumber"), QString()).trimmed() !=
        kVersion;
    // Done at every start, before the version test: a stored answer of 2 or 7 is forgotten, other
    // values stay. A missing key reads as 0 and is left alone.
    if (win::RegistryIniFile* answers = ConfirmationsStore()) {
        const int stored = answers->readInteger(kConfirmationsSection, QStringLiteral("InsertGoodNumber"), 0);
        if (stored == 2 || stored == 7)
            answers->deleteKey(kConfirmationsSection, QStringLiteral("InsertGoodNumber"));
    }
    if (!changed)
        return;

    // A ZipNames line is a file name, optionally followed by ";" and a subfolder. If one file is
    // missing, the installed print program is not touched and no message appears.
    bool allThere = true;
    for (const QString& line : ZipNames())
        allThere = allThere && QFileInfo::exists(RealPath(source + line.section(u';', 0, 0)));
    const QString tail = QStringLiteral("\rНекоторые функции печати будут недоступны!");
    if (allThere) {
        const QString target = ProgramDir + QStringLiteral("QORPRINT");
        const QString backup = ProgramDir + QStringLiteral("QORPRINT.BAK");
        try {
            // An old backup has to go first, because the rename below fails when its target
            // already exists.
            DeleteDirectory(backup, true);
            const bool hadOld = QFileInfo::exists(RealPath(target));
            if (hadOld && !QDir().rename(RealPath(target), RealPath(backup)))
                throw rtl::Exception(QStringLiteral("Неудача создания каталога ") + target + tail);
            // Any failure below puts the previous print program back.
            try {
                const QString common = target + QStringLiteral("\\bin\\COMMON");
                if (!QDir().mkpath(RealPath(common)))
                    throw rtl::Exception(QStringLiteral("Неудача создания каталога ") + common + tail);
                // The first name is a plain file to copy, not an archive. It is used whole, so it
                // must not carry a ";subfolder" part.
                const QString vcl = ZipNames().first();
                const QString copy = RealPath(common) + u'/' + vcl;
                // QFile::copy does not overwrite an existing file.
                QFile::remove(copy);
                if (!QFile::copy(RealPath(source + vcl), copy))
                    throw rtl::Exception(QStringLiteral("Неудача копирования файла ") + source + vcl + tail);
                // "A.ZIP;bin" unpacks into QORPRINT\bin, and "A.ZIP" alone into QORPRINT itself.
                for (const QString& line : ZipNames().mid(1)) {
                    const QString zip = source + line.section(u';', 0, 0);
                    const QString sub = line.section(u';', 1);
                    const QString folder = sub.isEmpty() ? target : target + u'\\' + sub;
                    QDir().mkpath(RealPath(folder));
                    if (!UnzipFiles(zip, folder, true, {}))
                        throw rtl::Exception(QStringLiteral("Неудача распаковки архива ") + zip +
                                             QStringLiteral("\r в каталог ") + folder + tail);
                }
            } catch (...) {
                // The half-made folder must be removed before the backup can take its name back.
                DeleteDirectory(target, true);
                if (hadOld)
                    QDir().rename(RealPath(backup), RealPath(target));
                throw;
            }
        } catch (const std::exception& e) {
            // The error is shown and not passed on, so the QORCDOC part below still runs.
            showStartupError(e);
        }
    }

    const QString qorcdocZip = ProgramDir + QStringLiteral("SAMPLES\\QORCDOC.ZIP");
    if (!QFileInfo::exists(RealPath(qorcdocZip)))
        return;
    const QString target = ProgramDir + QStringLiteral("QORCDOC");
    const QString backup = ProgramDir + QStringLiteral("QORCDOC.BAK");
    DeleteDirectory(backup, true);
    const bool hadOld = QFileInfo::exists(RealPath(target));
    if (hadOld)
        QDir().rename(RealPath(target), RealPath(backup));
    QDir().mkpath(RealPath(target));
    // Unlike the print program above, a failed unpacking here restores the old folder and then
    // throws to the caller.
    if (!UnzipFiles(qorcdocZip, target, true, {})) {
        DeleteDirectory(target, true);
        if (hadOld)
            QDir().rename(RealPath(backup), RealPath(target));
        throw rtl::Exception(QStringLiteral("Неудача распаковки архива ") + qorcdocZip +
                             QStringLiteral("\r в каталог ") + target + tail);
    }
}
