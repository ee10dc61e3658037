/*
 * Keeps the program's one settings object and carries its values between memory, TALVIR.INI and
 * the mirror table VORARO.DBF. Construction builds the groups and gives them defaults; Load then
 * reads the file, and from then on destruction saves too. Normalize corrects values that depend on
 * the date or on each other, and runs after defaults and loading and before anything is written.
 * SharedFolderPath is derived from a setting and must be refreshed whenever that setting may have
 * changed. The free functions at the end check the communication settings and look up archive
 * slots.
 */
#include "core/settings/Settings.h"

#include "core/base/ArchList.h"
#include "core/base/ProgramPaths.h"
#include "core/settings/ExecuteSetCommWindow.h"
#include "core/settings/Profile.h"
#include "core/settings/SetGroupsCommon.h"
#include "core/settings/SettingsMirror.h"
#include "core/text/FileRoutines.h"
#include "core/text/PathText.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Questions.h"
#include "platform/win/FileLock.h"
#include "platform/win/IniFile.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/dbf/DbfError.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <memory>

const QString GtdHelpFile = QStringLiteral("FILLGTD.HLP");
const QString DtsHelpFile = QStringLiteral("FILLDTS.HLP");

namespace {

std::unique_ptr<TSettings>& instance() {
    static std::unique_ptr<TSettings> settings;
    return settings;
}

bool blank(const QString& text) {
    return TrimSpaces(text).isEmpty();
}

bool isFile(const QString& stored) {
    return QFileInfo(RealPath(stored)).isFile();
}

}  // namespace

TSettings* Settings() {
    return instance().get();
}

void CreateSettings() {
    // The new object is complete before it replaces the old one, so Settings() called during
    // construction still gives the previous object or null.
    instance() = std::make_unique<TSettings>();
}

void DestroySettings() {
    // The pointer is cleared before the object is destroyed, so anything calling Settings() during
    // the final save gets null.
    instance().reset();
}

TSettings::TSettings(QObject* owner) : TSettingComponent(owner) {
    setObjectName(QStringLiteral("SavedSettings"));
    Profile = new TProfile(this);
    // Child order: the walks load, save, mirror and compare the groups in this order.
    SetGlobal = new TSetGlobal(this);
    SetGr47 = new TSetGr47(this);
    SetGrB = new TSetGrB(this);
    SetAccess = new TSetAccess(this);
    SetSpecial = new TSetSpecial(this);
    SetConv = new TSetConv(this);
    SetPrint = new TSetPrint(this);
    SetAutoUpdate = new TSetAutoUpdate(this);
    SetTalvrel = new TSetTalvrel(this);
    SetRReport = new TSetRReport(this);
    SetConvert = new TSetConvert(this);
    Documents = new TDocuments(this);
    SetTNVED = new TSetTNVED(this);
    SetSarvent = new TSetSarvent(this);
    MenuSetup = new TMenuSetup(this);
    QZV = new TQZV(this);
    Packet = new TPacket(this);
    SetValute = new TSetValute(this);
    SetBrocker = new TSetBrocker(this);
    DocBackup = new TDocBackup(this);
    // Must come last: Normalize reaches into SetGlobal, SetGrB and SetConv, which have to exist by
    // then.
    SetDefaults();
}

TSettings::~TSettings() {
    // An object that never finished loading holds only defaults, and saving it would overwrite the
    // user's file with them.
    if (!loaded_)
        return;
    try {
        save(false);
    } catch (const std::exception&) {
        // The run is over; a settings file that cannot be written now cannot be helped.
    }
}

QString TSettings::settingsFile() const {
    return AddBackslash(WorkDir) + QStringLiteral("TALVIR.INI");
}

void TSettings::refreshSharedFolder() {
    SharedFolderPath = AddBackslash(SetGlobal->SharedDir->Value);
}

void TSettings::SetDefaults() {
    for (TSaveStatComponent* group : saveStatChildren())
        group->SetDefaults();
    Normalize();
    refreshSharedFolder();
}

void TSettings::Normalize() {
    // From 1998 on this value is forced, whatever the file or form supplied. It does not raise
    // SettingsChanged, so it causes no save by itself.
    if (rtl::currentDate() >= rtl::encodeDate(1998, 1, 1))
        SetGrB->RoundBrub->Value = QStringLiteral("3");
    for (TVerString* version : {SetGlobal->VerDostT, SetGlobal->VerDizOv}) {
        if (!version->IsValid()) {
            version->Reset();
            SettingsChanged = true;
        }
    }

    // From 23 June 2010 the check program takes three-character office codes in declaration numbers,
    // before that eight: the mask follows the configured version.
    QString& mask = SetConv->NDMask->Value;
    // The fourth character tells the two layouts apart, so a shorter mask is left as it is.
    if (mask.size() < 4)
        return;
    const QChar fourth = mask.at(3);
    // A version text without a date counts as 0 and so falls in the older, eight-character branch.
    if (SetGlobal->VerDizOv->GetAsFloat() >= rtl::encodeDate(2010, 6, 23)) {
        if (fourth != u'/') {
            // Keeps characters five to seven of the office code and drops the rest:
            // "12345678/rest" becomes "567/rest".
            mask = mask.mid(4, 3) + u'/' + mask.mid(9);
            SettingsChanged = true;
        }
    } else if (fourth != u' ' && !fourth.isDigit()) {
        // The way back pads with zeros, since the dropped characters are lost: "567/rest" becomes
        // "00005670/rest". A digit or space in fourth place means the mask is already long.
        mask = QStringLiteral("0000") + mask.left(3) + QStringLiteral("0/") + mask.mid(4);
        SettingsChanged = true;
    }
}

void TSettings::Load() {
    Profile->SetFileName(settingsFile());
    Profile->SetSection(QStringLiteral("FormSettings"));
    Profile->SetEntry(QStringLiteral("XYValues"));
    const QString xy = Profile->GetText();
    if (blank(xy) || xy == u"none")
        Profile->SetText(QStringLiteral("7,5"));
    LoadFromProfile(*Profile);
    refreshSharedFolder();
    Normalize();
    // Set only after reading succeeded; if loading throws, the destructor leaves the file alone.
    loaded_ = true;
    if (SettingsChanged)
        Save();
}

void TSettings::Save() {
    // While the program ends the mirror keeps what the last save of the run wrote.
    save(!QCoreApplication::closingDown());
}

void TSettings::save(bool writeMirror) {
    // Corrects the values first, so that the file and the mirror get the same ones.
    Normalize();
    Profile->SetFileName(settingsFile());
    SaveToProfile(*Profile);
    win::IniFile ini(settingsFile());
    try {
        if (ini.sectionExists(QStringLiteral("ZIP")))
            ini.eraseSection(QStringLiteral("ZIP"));
    } catch (const win::IniError&) {
        // An obsolete section that cannot go now goes with the next save.
    }
    if (writeMirror) {
        QString written;
        WriteMirrorTable(AddBackslash(WorkDir) + QStringLiteral("VORARO.DBF"), written);
    }
    // Reached only when the settings file was written; an exception before this leaves the flag
    // raised. A failed mirror table is reported inside WriteMirrorTable and does not stop the
    // save.
    SettingsChanged = false;
    refreshSharedFolder();
}

bool TSettings::ExchangeWithForm(QObject* form, bool store) {
    // Values taken from the form are not normalized here; that happens at the next save or mirror
    // write.
    const bool equal = FromForm(form, store);
    if (store)
        refreshSharedFolder();
    return equal;
}

void TSettings::WriteMirrorTable(const QString& fileName, QString& written) {
    const QString target = fileName.isEmpty() ? NewTempFileName() : fileName;
    Normalize();
    written.clear();
    try {
        TMirrorTable table(target);
        for (TSaveStatComponent* group : saveStatChildren())
            group->WriteMirror(table);
        table.Commit();
        // Set only after the commit, so an empty result tells the caller that no table was
        // written.
        written = target;
    } catch (const xbase::EngineError&) {
        rtl::ask(rtl::DlgKind::Error, QString(), QStringLiteral("Невозможно создание временного файла!"),
                 rtl::mbOK);
    } catch (const win::FileError&) {
        rtl::ask(rtl::DlgKind::Error, QString(), QStringLiteral("Невозможно создание временного файла!"),
                 rtl::mbOK);
    }
}

bool TSettings::IsCheckProgramAvailable() const {
    const QString path = SetGlobal->KGTDPath->Value;
    if (!SetGlobal->UseKGTD->Value || blank(path))
        return false;
    // The setting may name the program itself or the folder that holds DIZOV.EXE.
    return isFile(path) || isFile(AddBackslash(path) + QStringLiteral("DIZOV.EXE"));
}

bool TSettings::CheckCommSettings(bool silent) {
    bool complete = AreCommSettingsComplete();
    if (!complete && !silent) {
        ShowCommSettings();
        // The window's own result is ignored; what counts is whether the settings are complete
        // after it closes.
        complete = AreCommSettingsComplete();
    }
    return complete;
}

bool AreCommSettingsComplete() {
    TSettings* s = Settings();
    if (!s)
        return false;
    const TSetTalvrel* t = s->SetTalvrel;
    const QString folder = AddBackslash(t->TalvrelPath->Value);
    // The FTP connection needs only its relay program.
    if (t->TalvrelVersion->Value == u"3" && isFile(folder + QStringLiteral("netrelay.exe")))
        return true;
    bool complete = !blank(t->TalvrelPath->Value) && !blank(t->Station->Value);
    // Deviz is required only while UseUK is on.
    if (s->SetGlobal->UseUK->Value)
        complete = complete && !blank(t->Deviz->Value);
    complete = complete && !blank(t->Interval->Value) && !blank(t->TimeOut->Value) &&
               !blank(t->TalvrelVersion->Value);
    return complete && isFile(folder + QStringLiteral("TALVREL.CFG"));
}

bool ShowCommSettings() {
    return ExecuteSetCommWindow ? ExecuteSetCommWindow() : false;
}

uint8_t FindArchiveSlotByCode(int code) {
    const TArchList& list = ArchiveSlots();
    TArchSlot slot;
    for (int i = 0; i < ArchiveSlotCount; ++i)
        if (list.GetSlot(i, slot) && slot.ExtCode == code)
            return static_cast<uint8_t>(i);
    // No slot has this code. The first match wins, and slots that GetSlot cannot supply are
    // skipped.
    return 255;
}
