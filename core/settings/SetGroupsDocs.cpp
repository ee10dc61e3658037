/*
 * Builds setting groups that move their values between a profile and a form. Each constructor
 * creates the flags as child components and the texts inside Texts, and SetDefaults then gives
 * every item its default, its key and its mirror record. Loading and saving are inherited: the
 * base group selects its section, walks the child components and then goes through Texts in
 * LoadOrder. A few groups wrap that path to delete old keys, derive a value from older settings or
 * switch to another settings file while the base method runs.
 */
#include "core/settings/SetGroupsDocs.h"

#include "core/base/ProgramPaths.h"
#include "core/settings/Profile.h"
#include "core/settings/SetGroupsCommon.h"
#include "core/settings/SetGroupsHooks.h"
#include "core/text/PathText.h"
#include "core/text/ResourceText.h"
#include "platform/win/StoredPath.h"

#include <QFileInfo>

// ---- TSetBrief, TSetKts, TSetOpis, TDocuments

TSetBrief::TSetBrief(QObject* owner) : TSettingGroup(owner, QStringLiteral("BriefDecl")) {
    BRFKind = Texts.Add<TString>();
    BRFGraphs = NewFlag(this);
    BRFGr20 = NewFlag(this);
    BRFGr33 = NewFlag(this);
    BRFOneGood = NewFlag(this);
    // Only texts need listing here; the flags are child components and are reached by the base
    // group's walk.
    Texts.LoadOrder = {BRFKind};
}

void TSetBrief::SetDefaults() {
    BRFKind->Init(QStringLiteral("1"), QStringLiteral("BRFKind"), 0);
    BRFGraphs->Init(true, QStringLiteral("BRFGraphs"), 0);
    BRFGr20->Init(true, QStringLiteral("BRFGr20"), 0);
    BRFGr33->Init(true, QStringLiteral("BRFGr33"), 0);
    BRFOneGood->Init(true, QStringLiteral("BRFOneGood"), 0);
}

TSetKts::TSetKts(QObject* owner) : TSettingGroup(owner, QStringLiteral("Kts")) {
    KTSDifVal = NewFlag(this);
}

void TSetKts::SetDefaults() {
    KTSDifVal->Init(true, QStringLiteral("KTSDifVal"), 0);
}

TSetOpis::TSetOpis(QObject* owner) : TSettingGroup(owner, QStringLiteral("Opis")) {
    // The loops take the array slots by reference, so each new item's pointer lands in the array
    // itself. The load order built below copies those pointers and must therefore come after both
    // loops.
    for (TString*& head : OPISHead)
        head = Texts.Add<TString>();
    for (TString*& foot : OPISFoot)
        foot = Texts.Add<TString>();
    Texts.LoadOrder.assign(OPISHead.begin(), OPISHead.end());
    Texts.LoadOrder.insert(Texts.LoadOrder.end(), OPISFoot.begin(), OPISFoot.end());
}

void TSetOpis::SetDefaults() {
    // The texts come from the string resources; the last feet have none and start empty.
    for (size_t i = 0; i < OPISHead.size(); ++i)
        OPISHead[i]->Init(ResourceText(10550 + int(i)), QStringLiteral("OPISHead%1").arg(i + 1), 0);
    // The foot numbers start at 10555 while the four heads end at 10553, so the two ranges don't
    // join: OPISFoot1 uses 10555 and OPISFoot10 uses 10564.
    for (size_t i = 0; i < OPISFoot.size(); ++i)
        OPISFoot[i]->Init(ResourceText(10555 + int(i)), QStringLiteral("OPISFoot%1").arg(i + 1), 0);
}

void TSetOpis::LoadFromProfile(TProfile& profile) {
    TSettingGroup::LoadFromProfile(profile);
    DeleteObsoleteKey(profile, Section, QStringLiteral("OpisDocs"));
    DeleteObsoleteKey(profile, Section, QStringLiteral("OpisAutoFill"));
}

TDocuments::TDocuments(QObject* owner) : TSettingGroup(owner, QStringLiteral("Documents")) {
    // The three groups are created ahead of the flags, with SetOpis last, because the section a
    // child group selects stays current for what is read after it. Another group created after
    // SetOpis would move the flags and DocOrder to a different section.
    SetBrief = new TSetBrief(this);
    SetKts = new TSetKts(this);
    SetOpis = new TSetOpis(this);
    FirmThrough = NewFlag(this);
    UseOrder = NewFlag(this);
    DocOrder = Texts.Add<TString>();
    UpperCase = NewFlag(this);
    ViewBlueHint = NewFlag(this);
    Texts.LoadOrder = {DocOrder};
}

void TDocuments::SetDefaults() {
    // The Init calls below reach only this group's own items, so the nested groups have to be
    // reset explicitly.
    SetBrief->SetDefaults();
    SetKts->SetDefaults();
    SetOpis->SetDefaults();
    FirmThrough->Init(false, QStringLiteral("FirmThrough"), 0);
    UseOrder->Init(true, QStringLiteral("UseOrder"), 0);
    DocOrder->Init(QString(), QStringLiteral("DocOrder"), 0);
    UpperCase->Init(false, QStringLiteral("UpperCase"), 0);
    ViewBlueHint->Init(true, QStringLiteral("ViewBlueHint"), 0);
}

// ---- TSetTNVED, TSetSarvent

namespace {

bool fileInFolder(const QString& folder, const QString& name) {
    // A blank folder answers false before a path is built from it, so an unset setting never leads
    // to a lookup of the name alone. A directory that happens to bear the name doesn't count
    // either, since isFile is required.
    return !TrimSpaces(folder).isEmpty() && QFileInfo(RealPath(AddBackslash(folder) + name)).isFile();
}

}  // namespace

TSetTNVED::TSetTNVED(QObject* owner) : TSettingGroup(owner, QStringLiteral("GtdGlobals")) {
    UseTNVED = NewFlag(this);
    TnVedDir = Texts.Add<TString>();
    TNVEDUser = NewFlag(this);
    TNVEDUserDir = Texts.Add<TString>();
    TNVEDPrikOnly = NewFlag(this);
    Texts.LoadOrder = {TnVedDir, TNVEDUserDir};
}

void TSetTNVED::SetDefaults() {
    UseTNVED->Init(false, QStringLiteral("UseTNVED"), 0);
    TnVedDir->Init(QString(), QStringLiteral("TnVedDir"), 0);
    TNVEDUser->Init(false, QStringLiteral("TNVEDUser"), 0);
    TNVEDUserDir->Init(QString(), QStringLiteral("TNVEDUserDir"), 0);
    TNVEDPrikOnly->Init(false, QStringLiteral("TNVEDPrikOnly"), 0);
}

// The "ordered codes only" choice means nothing without the classifier.
void TSetTNVED::dropPrikOnlyWhenUnused() {
    if (!UseTNVED->Value)
        TNVEDPrikOnly->Value = false;
}

void TSetTNVED::LoadFromProfile(TProfile& profile) {
    TSettingGroup::LoadFromProfile(profile);
    // This must follow the base load, because UseTNVED holds the profile's value only from then
    // on.
    dropPrikOnlyWhenUnused();
}

void TSetTNVED::SaveToProfile(TProfile& profile) {
    // The flag may have been changed since the load, so the rule is applied again before anything
    // is written.
    dropPrikOnlyWhenUnused();
    DeleteObsoleteKey(profile, Section, QStringLiteral("UseNOMIKON32"));
    TSettingGroup::SaveToProfile(profile);
}

bool TSetTNVED::IsAvailable() const {
    // The disk is touched only when the switch is on, because the flag is tested first.
    return UseTNVED->Value && fileInFolder(TnVedDir->Value, QStringLiteral("NOMIKON32.EXE"));
}

TSetSarvent::TSetSarvent(QObject* owner) : TSettingGroup(owner, QStringLiteral("GtdGlobals")) {
    UseSarvent = NewFlag(this);
    SarventDir = Texts.Add<TString>();
    Texts.LoadOrder = {SarventDir};
}

void TSetSarvent::SetDefaults() {
    UseSarvent->Init(false, QStringLiteral("UseSarvent"), 0);
    SarventDir->Init(QString(), QStringLiteral("SarventDir"), 0);
}

bool TSetSarvent::IsAvailable() const {
    return UseSarvent->Value && fileInFolder(SarventDir->Value, QStringLiteral("SARVENT.DLL"));
}

// ---- TMenuSetup, TQZV, TPacket

TMenuSetup::TMenuSetup(QObject* owner) : TSettingGroup(owner, QStringLiteral("MenSetup")) {
    MenuSetup = Texts.Add<TString>();
    Texts.LoadOrder = {MenuSetup};
}

void TMenuSetup::SetDefaults() {
    MenuSetup->Init(QStringLiteral("1"), QStringLiteral("MenuSetup"), 0);
}

TQZV::TQZV(QObject* owner) : TSettingGroup(owner, QStringLiteral("QZVP")) {
    QZV = NewFlag(this);
}

void TQZV::SetDefaults() {
    QZV->Init(false, QStringLiteral("QZV"), 0);
}

TPacket::TPacket(QObject* owner) : TSettingGroup(owner, QStringLiteral("Packets")) {
    PacketCheck = NewFlag(this);
    PacketList = Texts.Add<TListIIString>();
    Texts.LoadOrder = {PacketList};
}

void TPacket::SetDefaults() {
    PacketCheck->Init(false, QStringLiteral("PacketCheck"), 0);
    PacketList->Init(QString(), QStringLiteral("PacketList"), 0);
}

// ---- TSetValute

TSetValute::TSetValute(QObject* owner) : TSettingGroup(owner, QStringLiteral("Valute")) {
    AllValutes = NewFlag(this);
    RubCodeKind = Texts.Add<TString>();
    PK1021 = NewFlag(this);
    NewCdInDT = NewFlag(this);
    Texts.LoadOrder = {RubCodeKind};
}

void TSetValute::SetDefaults() {
    AllValutes->Init(false, QStringLiteral("AllValutes"), 0);
    // The default is deliberately empty: LoadFromProfile takes an empty value as the sign that the
    // kind has not been stored yet.
    RubCodeKind->Init(QString(), QStringLiteral("RubCodeKind"), 218);
    PK1021->Init(true, QStringLiteral("PK1021"), 0);
    NewCdInDT->Init(true, QStringLiteral("NewCdInDT"), 0);
}

void TSetValute::LoadFromProfile(TProfile& profile) {
    TSettingGroup::LoadFromProfile(profile);
    if (!RubCodeKind->Value.isEmpty())
        return;
    // Before the five kinds there were two flags: the code 643 at all, and 810 kept in box B.
    TBoolean pk1161(nullptr), c810InB(nullptr);
    // The two flags are temporary and have no owner, so they stay out of the group's component
    // walk and are never saved with it. Init gives them the keys to read.
    pk1161.Init(true, QStringLiteral("PK1161"), 0);
    c810InB.Init(true, QStringLiteral("C810InB"), 0);
    // Both are read from the section that the base load left selected. A flag that is absent reads
    // as True, and the load also writes that default into the profile.
    pk1161.LoadFromProfile(profile);
    c810InB.LoadFromProfile(profile);
    // The first flag decides alone when it is off: "0". With it on, the second chooses "2" when on
    // and "1" when off. A profile with neither flag thus gives "2". Once saved, the value is no
    // longer empty and this step is skipped on later loads.
    RubCodeKind->Value = !pk1161.Value   ? QStringLiteral("0")
                         : c810InB.Value ? QStringLiteral("2")
                                         : QStringLiteral("1");
}

void TSetValute::WriteMirror(TMirrorTable& table) {
    WriteMirrorText(table, *RubCodeKind);
}

namespace {

// The window's list counts its items from 1 while the setting counts from 0: the value is raised by one
// while it meets the list.
class RaisedByOne {
  public:
    // With a stored "2" the item holds "3" while raised, and TString::ToForm then selects index 2
    // of a plain combo box, its third entry.
    explicit RaisedByOne(TString& item) : item_(item) { item_.SetAsInteger(item_.GetAsInteger() + 1); }
    // Lowers whatever the item holds by now, so a number just taken from the form is turned back
    // to counting from 0 as well.
    ~RaisedByOne() { item_.SetAsInteger(item_.GetAsInteger() - 1); }
    RaisedByOne(const RaisedByOne&) = delete;
    RaisedByOne& operator=(const RaisedByOne&) = delete;

  private:
    TString& item_;
};

}  // namespace

void TSetValute::ToForm(QObject* form) {
    RaisedByOne raised(*RubCodeKind);
    RubCodeKind->ToForm(form);
    PK1021->ToForm(form);
}

bool TSetValute::FromForm(QObject* form, bool store) {
    bool same = false;
    {
        RaisedByOne raised(*RubCodeKind);
        // This first pass only compares. It may stop at RubCodeKind, which is why the storing pass
        // below visits both items again.
        same = RubCodeKind->FromForm(form, false) && PK1021->FromForm(form, false);
        if (!store || same)
            return same;
        // Reached only when storing a real difference; the value is still raised here, as the list
        // expects.
        RubCodeKind->FromForm(form, true);
        PK1021->FromForm(form, true);
    }
    // The inner block has ended, so RubCodeKind is already lowered and the hook sees the setting
    // as it will be saved. An empty hook is skipped.
    if (RecodeRubleCodes)
        RecodeRubleCodes();
    return same;
}

// ---- TSetBrocker, TDocBackup

TSetBrocker::TSetBrocker(QObject* owner) : TSettingGroup(owner, QStringLiteral("Brocker")) {
    BROCKER_USE = NewFlag(this);
    BROCKER_NLic = Texts.Add<TString>();
    BROCKER_DLic = Texts.Add<TString>();
    Texts.LoadOrder = {BROCKER_NLic, BROCKER_DLic};
    // The qualified name fixes which SetDefaults runs: inside a constructor, an override in a
    // derived class could not be reached anyway.
    TSetBrocker::SetDefaults();
}

void TSetBrocker::SetDefaults() {
    BROCKER_USE->Init(false, QStringLiteral("BROCKER_USE"), 0);
    BROCKER_NLic->Init(QString(), QStringLiteral("BROCKER_NLic"), 0);
    BROCKER_DLic->Init(QString(), QStringLiteral("BROCKER_DLic"), 0);
}

TDocBackup::TDocBackup(QObject* owner) : TSettingGroup(owner, QStringLiteral("DocBackup")) {
    BackArchUse = NewFlag(this);
    BackAutoBack = NewFlag(this);
    BackDirNameKind = Texts.Add<TString>();
    Texts.LoadOrder = {BackDirNameKind};
}

void TDocBackup::SetDefaults() {
    BackArchUse->Init(false, QStringLiteral("BackArchUse"), 0);
    BackAutoBack->Init(false, QStringLiteral("BackAutoBack"), 0);
    BackDirNameKind->Init(QStringLiteral("2"), QStringLiteral("BackDirNameKind"), 0);
}

namespace {

// Points the profile at the program folder's settings file for as long as it lives.
class ProgramFolderFile {
  public:
    // The old file name is copied before the body replaces it, so the destructor has the right
    // name to put back.
    explicit ProgramFolderFile(TProfile& profile) : profile_(profile), saved_(profile.FileName()) {
        // The name is appended directly, so ProgramDir must already end with a separator.
        profile_.SetFileName(ProgramDir + QStringLiteral("TALVIR.INI"));
    }
    // Restoring in the destructor also covers leaving the load or save by an exception; otherwise
    // later groups would use the program folder's file.
    ~ProgramFolderFile() { profile_.SetFileName(saved_); }
    ProgramFolderFile(const ProgramFolderFile&) = delete;
    ProgramFolderFile& operator=(const ProgramFolderFile&) = delete;

  private:
    TProfile& profile_;
    QString saved_;
};

}  // namespace

void TDocBackup::LoadFromProfile(TProfile& profile) {
    // The guard has to exist before the base load, since the texts also look into the file named
    // by profile.FileName() to tell an empty key from an absent one.
    ProgramFolderFile file(profile);
    TSettingGroup::LoadFromProfile(profile);
}

void TDocBackup::SaveToProfile(TProfile& profile) {
    ProgramFolderFile file(profile);
    TSettingGroup::SaveToProfile(profile);
}
