/*
 * Implements six setting groups, each bound by its constructor to one INI section. The constructor
 * creates the items and lists the order in which the texts load and, for some groups, which of
 * them a form exchanges. SetDefaults then gives the items their default, key and mirror row
 * number; the other methods use these, so it has to run before a load, a save or a mirror write.
 * Overrides of loading, saving and FromForm run the inherited pass and add what one item needs,
 * such as replacing an unusable value. WriteMirror passes selected items to the mirror table, some
 * in a form of their own.
 */
#include "core/settings/SetGroupsDecl.h"

#include "core/base/ProgramPaths.h"
#include "core/settings/Profile.h"
#include "core/settings/SetGroupsCommon.h"
#include "core/settings/SetGroupsHooks.h"
#include "core/settings/SettingsMirror.h"
#include "core/text/PathText.h"
#include "core/ui/frmErrorMessage.h"
#include "platform/rtl/DateTime.h"

bool VerDizOvFormatAsked = false;

// ---- TSetGlobal

TSetGlobal::TSetGlobal(QObject* owner) : TSettingGroup(owner, QStringLiteral("GtdGlobals")) {
    FullBanks = NewFlag(this);
    MosCustom = NewFlag(this);
    UseUK = NewFlag(this);
    UseNetWork = NewFlag(this);
    UseOtherReg = NewFlag(this);
    UseKGTD = NewFlag(this);
    UseICQ = NewFlag(this);
    ErrSet = NewFlag(this);
    AutoSave = NewFlag(this);
    SaveInDict = NewFlag(this);
    ErrDocSync = NewFlag(this);
    VisualEffects = NewFlag(this);

    StartInfo = Texts.Add<TString>();
    KGTDPath = Texts.Add<TString>();
    Mrot = Texts.Add<TDblString>();
    VerDostT = Texts.Add<TVerString>();
    VerDizOv = Texts.Add<TVerString>();
    VerVyvoz = Texts.Add<TString>();
    UserPlace = Texts.Add<TString>();
    AutoSaveTime = Texts.Add<TString>();
    ArchDir = Texts.Add<THistoryString>();
    SharedDir = Texts.Add<THistoryString>();
    AplFont = Texts.Add<TString>();
    FixedFont = Texts.Add<TString>();
    BackPicture = Texts.Add<TString>();

    // The load order is set apart from the order of creation: StartInfo is created first but
    // stands last here. The form list below holds the same texts without StartInfo, so a text
    // added to this group has to be entered in each list it belongs to.
    Texts.LoadOrder = {KGTDPath, Mrot,      VerDostT, VerDizOv,  VerVyvoz,    UserPlace, AutoSaveTime,
                       ArchDir,  SharedDir, AplFont,  FixedFont, BackPicture, StartInfo};
    Texts.FormItems = {KGTDPath,     Mrot,    VerDostT,  VerDizOv, VerVyvoz,  UserPlace,
                       AutoSaveTime, ArchDir, SharedDir, AplFont,  FixedFont, BackPicture};
}

void TSetGlobal::SetDefaults() {
    // The arguments are the default, the key in the INI section and the row number for the mirror.
    // A changed key would no longer find the value users already have in their file, and the
    // default would take its place.
    StartInfo->Init(QString(), QStringLiteral("StartInfo"), 0);
    FullBanks->Init(false, QStringLiteral("FullBanks"), 45);
    MosCustom->Init(false, QStringLiteral("MosCustom"), 122);
    // The network flags take CdMode as their default, so that variable must have its final value
    // before SetDefaults runs.
    UseUK->Init(CdMode, QStringLiteral("UseUK"), 84);
    UseNetWork->Init(CdMode, QStringLiteral("UseNetWork"), 84);
    UseOtherReg->Init(CdMode, QStringLiteral("UseOtherReg"), 84);
    UseKGTD->Init(false, QStringLiteral("UseKGTD"), 0);
    KGTDPath->Init(QString(), QStringLiteral("KGTDPath"), 0);
    UseICQ->Init(false, QStringLiteral("UseICQ"), 0);
    ErrSet->Init(true, QStringLiteral("ErrSet"), 0);
    Mrot->Init(QStringLiteral("100.00"), QStringLiteral("Mrot"), 108);
    VerDostT->Init(QStringLiteral("1.0 от 01.01.2004"), QStringLiteral("VerDostT"),
                   QStringLiteral("|5.0|5.01|5.1|1.0|"), rtl::encodeDate(2002, 4, 29), 0, 87);
    VerDizOv->Init(QStringLiteral("848 от 14.08.2003"), QStringLiteral("VerDizOv"), QString(),
                   rtl::encodeDate(2002, 3, 1), 0, 22);
    VerVyvoz->Init(QStringLiteral("3.0 от 06.01.2004"), QStringLiteral("VerVyvoz"), 67);
    UserPlace->Init(QStringLiteral("1"), QStringLiteral("UserPlace"), 109);
    AutoSave->Init(true, QStringLiteral("AutoSave"), 0);
    AutoSaveTime->Init(QStringLiteral("1"), QStringLiteral("AutoSaveTime"), 0);
    ArchDir->Init(QString(), QStringLiteral("ArchDir"), 0);
    // The default is the work folder, read at the moment of this call: WorkDir has to be set
    // earlier, and a later change of it does not reach the default.
    SharedDir->Init(WorkDir, QStringLiteral("SharedDir"), 0);
    AplFont->Init(QStringLiteral("Arial Cyr"), QStringLiteral("AplFont"), 0);
    FixedFont->Init(QStringLiteral("Courier New Cyr"), QStringLiteral("FixedFont"), 0);
    BackPicture->Init(QString(), QStringLiteral("BackPicture"), 0);
    SaveInDict->Init(true, QStringLiteral("SaveInDict"), 0);
    ErrDocSync->Init(false, QStringLiteral("ErrDocSync"), 0);
    VisualEffects->Init(true, QStringLiteral("VisualEffects"), 0);
}

// Since 2002 the customs offices have eight-digit codes and the electronic copy a new format: a check
// program version from before that is offered the current default once per run.
void TSetGlobal::checkVerDizOv() {
    // An unusable version is replaced before its date is read below. The default is dated
    // 14.08.2003, later than the limit of 01.01.2002, so a version reset here does not lead to the
    // question.
    if (!VerDizOv->IsValid())
        VerDizOv->Reset();
    // All three conditions must hold for the question: not yet asked, a system clock past
    // 25.12.2001, and a version dated before 01.01.2002. With a current clock, a version of
    // 15.11.2001 is asked about and one of 14.08.2003 is not.
    if (VerDizOvFormatAsked || rtl::currentDate() <= rtl::encodeDate(2001, 12, 25) ||
        VerDizOv->GetAsFloat() >= rtl::encodeDate(2002, 1, 1))
        return;
    // Set before the dialog opens, so that any answer, a refusal included, counts as asked, and a
    // load that happens while the dialog is open does not ask again.
    VerDizOvFormatAsked = true;
    if (MessageDlgRes(nullptr, 5000, 5001, 5001, 3, 192, 0) == 6) {
        // Only the answer 6 changes the version. The change so far exists in memory alone, so
        // SettingsChanged is raised to have the container write it to the file.
        VerDizOv->Reset();
        SettingsChanged = true;
    }
}

void TSetGlobal::LoadFromProfile(TProfile& profile) {
    // The check only changes VerDizOv, so making it after the items that follow it changes nothing.
    TSettingGroup::LoadFromProfile(profile);
    checkVerDizOv();
}

void TSetGlobal::SaveToProfile(TProfile& profile) {
    // The item may have been changed since the load, so it is tested again here, and an unusable
    // version is replaced by the default before the file is written.
    if (!VerDizOv->IsValid())
        VerDizOv->Reset();
    TSettingGroup::SaveToProfile(profile);
}

bool TSetGlobal::FromForm(QObject* form, bool store) {
    const bool same = TSettingGroup::FromForm(form, store);
    // With store false the call only compares the form with the items, so the global folder paths
    // and the open tables must stay untouched.
    if (store) {
        ArchiveFolderPath = ArchDir->Value;
        // The old path is kept for the comparison below, and the global is replaced before the
        // hooks run, so that code they call already sees the new folder. The shared path is held
        // with a closing backslash; the archive path is taken as entered.
        const QString old = SharedFolderPath;
        SharedFolderPath = AddBackslash(SharedDir->Value);
        // Reopening tables and dropping cached rates is done only for a really different folder.
        // Both hooks are optional and are skipped while unset; the rate cache is cleared after the
        // tables have moved to the new folder.
        if (!SameFolderName(old, SharedFolderPath)) {
            if (ReopenSharedNsiTables)
                ReopenSharedNsiTables(SharedFolderPath);
            if (ClearRateCache)
                ClearRateCache();
        }
    }
    return same;
}

void TSetGlobal::WriteMirror(TMirrorTable& table) {
    WriteMirrorFlags(table, {FullBanks, MosCustom, UseUK, UseNetWork, UseOtherReg, UseICQ});
    WriteMirrorText(table, *Mrot);
    WriteMirrorVersionDate(table, *VerDostT);
    // The mirror gets just the date of a version: "848 от 14.08.2003" becomes "14.08.2003".
    WriteMirrorVersionDate(table, *VerDizOv);
    WriteMirrorVersionDate(table, *VerVyvoz);
}

// ---- TSetGr47

TSetGr47::TSetGr47(QObject* owner) : TSettingGroup(owner, QStringLiteral("GtdGraph47")) {
    InclUN = NewFlag(this);
    FillNDS = NewFlag(this);
    FillTaxUNExp = NewFlag(this);
    Time31 = NewFlag(this);
    UN47on52 = NewFlag(this);
    UN47on74 = NewFlag(this);
    StavType = Texts.Add<TString>();
    KlirVal = NewFlag(this);
    AllwaysReload = NewFlag(this);
    EnableFillGrayF5 = NewFlag(this);
    Texts.LoadOrder = {StavType};
}

void TSetGr47::SetDefaults() {
    InclUN->Init(false, QStringLiteral("InclUN"), 72);
    FillNDS->Init(true, QStringLiteral("FillNDS"), 37);
    FillTaxUNExp->Init(false, QStringLiteral("FillTaxUNExp"), 0);
    Time31->Init(false, QStringLiteral("Time31"), 45);
    UN47on52->Init(false, QStringLiteral("UN47on52"), 35);
    UN47on74->Init(false, QStringLiteral("UN47on74"), 0);
    StavType->Init(QStringLiteral("2"), QStringLiteral("StavType"), 0);
    KlirVal->Init(false, QStringLiteral("KlirVal"), 0);
    AllwaysReload->Init(true, QStringLiteral("AllwaysReload"), 0);
    EnableFillGrayF5->Init(false, QStringLiteral("EnableFillGrayF5"), 0);
}

void TSetGr47::LoadFromProfile(TProfile& profile) {
    TSettingGroup::LoadFromProfile(profile);
    const int kind = StavType->GetAsInteger();
    // Only 1 to 3 are accepted. A file with "0" or "7" ends up with the default "2", so code
    // reading StavType after a load need not handle other numbers.
    if (kind < 1 || kind > 3)
        StavType->Reset();
}

void TSetGr47::WriteMirror(TMirrorTable& table) {
    WriteMirrorFlags(table, {InclUN, FillNDS, Time31, UN47on52, UN47on74});
}

// ---- TSetGrB

TSetGrB::TSetGrB(QObject* owner) : TSettingGroup(owner, QStringLiteral("GtdGraphB")) {
    RoundBrub = Texts.Add<TString>();
    SubGarant = NewFlag(this);
    UNinB = Texts.Add<TString>();
    RoundMicro = NewFlag(this);
    BStoreRubKurs = NewFlag(this);
    Texts.LoadOrder = {RoundBrub, UNinB};
    // RoundBrub is loaded from the file but left out of the form list, which names UNinB alone.
    Texts.FormItems = {UNinB};
}

void TSetGrB::SetDefaults() {
    RoundBrub->Init(QStringLiteral("1"), QStringLiteral("RoundBrub"), 21);
    SubGarant->Init(true, QStringLiteral("SubGarant"), 86);
    UNinB->Init(QStringLiteral("1"), QStringLiteral("UNinB"), 0);
    RoundMicro->Init(false, QStringLiteral("RoundMicro"), 86);
    BStoreRubKurs->Init(false, QStringLiteral("BStoreRubKurs"), 1);
}

QString TSetGrB::GetCodeLetters() const {
    // The first two results look alike on screen but are different characters, so a comparison or
    // search with the wrong pair fails. The default "1" gives the Cyrillic pair.
    switch (UNinB->GetAsInteger()) {
        case 1:
            return QStringLiteral("ОО");  // Cyrillic
        case 2:
            return QStringLiteral("OO");  // Latin
        case 3:
            return QStringLiteral("00");
        default:
            return QString();
    }
}

void TSetGrB::WriteMirror(TMirrorTable& table) {
    // The two rounding rows say what the held rounding "3" means to the outside programs.
    WriteMirrorRow(table, 21, QStringLiteral("нет"), QStringLiteral("Line21"));
    // Both rows are constants: RoundBrub is not consulted, whatever it holds.
    WriteMirrorRow(table, 41, QStringLiteral("нет"), QStringLiteral("Line41"));
    WriteMirrorFlags(table, {SubGarant, BStoreRubKurs});
}

// ---- TSetAccess

TSetAccess::TSetAccess(QObject* owner) : TSettingGroup(owner, QStringLiteral("GtdAccess")) {
    OpenND = NewFlag(this);
    OpenC = NewFlag(this);
    Open43 = NewFlag(this);
    Fill6 = Texts.Add<TString>();
    CompactG44 = NewFlag(this);
    Compact50 = NewFlag(this);
    AdminPassword = Texts.Add<TString>();
    // AdminPassword is left out of the load order on purpose: LoadFromProfile and SaveToProfile
    // below handle it themselves, after the inherited pass.
    Texts.LoadOrder = {Fill6};
}

void TSetAccess::LoadFromProfile(TProfile& profile) {
    TSettingGroup::LoadFromProfile(profile);
    AdminPassword->Value = ProfileReadString(profile, Section, AdminPassword->Key, AdminPassword->Default);
}

void TSetAccess::SaveToProfile(TProfile& profile) {
    TSettingGroup::SaveToProfile(profile);
    // The second condition matters when the value returns to the default while the file still
    // holds an earlier one. Without it nothing would be written, and the next load would bring the
    // earlier value back.
    if (AdminPassword->Value != AdminPassword->Default ||
        ProfileKeyExists(profile, Section, AdminPassword->Key))
        AdminPassword->SaveToProfile(profile);
}

void TSetAccess::SetDefaults() {
    OpenND->Init(false, QStringLiteral("OpenND"), 0);
    OpenC->Init(false, QStringLiteral("OpenC"), 24);
    Open43->Init(false, QStringLiteral("Open43"), 0);
    Fill6->Init(QStringLiteral("1"), QStringLiteral("Fill6"), 127);
    AdminPassword->Init(QStringLiteral("tremol"), QStringLiteral("AdminPassword"), 0);
    CompactG44->Init(false, QStringLiteral("CompactG44"), 0);
    Compact50->Init(false, QStringLiteral("Compact50"), 0);
}

void TSetAccess::WriteMirror(TMirrorTable& table) {
    OpenC->WriteMirror(table);
    // Fill6 is a three-way choice, so the mirror gets a word for it: the default "1" is written as
    // "да1", "2" as "да2" and anything else as "нет".
    WriteMirrorRow(table, Fill6->MirrorRecord, MirrorChoiceText(Fill6->Value), Fill6->Key);
}

// ---- TSetSpecial

TSetSpecial::TSetSpecial(QObject* owner) : TSettingGroup(owner, QStringLiteral("GtdSpecial")) {
    Fill3 = NewFlag(this);
    CopyNTransTo53 = NewFlag(this);
    FirstListInG3 = NewFlag(this);
    FirstListDts = Texts.Add<TString>();
    AmountKurs = NewFlag(this);
    FillSmGraph = NewFlag(this);
    AutoFill = NewFlag(this);
    AskAutoFill = Texts.Add<TString>();
    Fill16as = Texts.Add<TString>();
    GTDMemoLimit = NewFlag(this);
    GTDMemoLAnswer = Texts.Add<TString>();
    FullCopyAvto = NewFlag(this);
    Texts.LoadOrder = {FirstListDts, Fill16as, GTDMemoLAnswer, AskAutoFill};
    // AskAutoFill and GTDMemoLAnswer are loaded but not listed for the form. FromForm below still
    // resets GTDMemoLAnswer when the limit it belongs to changes.
    Texts.FormItems = {FirstListDts, Fill16as};
}

void TSetSpecial::SetDefaults() {
    Fill3->Init(false, QStringLiteral("Fill3"), 23);
    CopyNTransTo53->Init(false, QStringLiteral("CopyNTransTo53"), 0);
    FirstListInG3->Init(false, QStringLiteral("FirstListInG3"), 216);
    FirstListDts->Init(QStringLiteral("1"), QStringLiteral("FirstListDts"), 117);
    AmountKurs->Init(true, QStringLiteral("AmountKurs"), 32);
    FillSmGraph->Init(false, QStringLiteral("FillSmGraph"), 89);
    AutoFill->Init(true, QStringLiteral("AutoFill"), 126);
    AskAutoFill->Init(QString(), QStringLiteral("AskAutoFill"), 0);
    Fill16as->Init(QStringLiteral("1"), QStringLiteral("Fill16as"), 121);
    GTDMemoLimit->Init(false, QStringLiteral("GTDMemoLimit"), 0);
    GTDMemoLAnswer->Init(QString(), QStringLiteral("GTDMemoLAnswer"), 0);
    FullCopyAvto->Init(false, QStringLiteral("FullCopyAvto"), 0);
}

bool TSetSpecial::FromForm(QObject* form, bool store) {
    // True means that the form and the item agree. The limit is handled first, on its own, because
    // its result decides whether the remembered answer is still valid; once stored, the item would
    // no longer show that it had changed.
    bool all = GTDMemoLimit->FromForm(form, store);
    if (!all) {
        // A mere comparison can stop at the first difference. A store must go on, or the remaining
        // controls would not be taken over.
        if (!store)
            return false;
        GTDMemoLAnswer->Reset();
    }
    // The call stands to the left of && so that it runs even when all is already false. With the
    // operands swapped, a changed memo limit would keep this item from being stored.
    all = FirstListDts->FromForm(form, store) && all;
    if (!all && !store)
        return false;
    // The inherited pass names TSettingComponent, not TSettingGroup as in TSetGlobal, and the two
    // form texts are handled by hand around it. A new form text in this group therefore needs its
    // own call here.
    all = TSettingComponent::FromForm(form, store) && all;
    if (!all && !store)
        return false;
    // When storing, the result still reports the difference: if only FirstListDts was changed,
    // everything is stored and the answer is false.
    return Fill16as->FromForm(form, store) && all;
}

void TSetSpecial::WriteMirror(TMirrorTable& table) {
    WriteMirrorFlags(table, {Fill3, FirstListInG3});
    WriteMirrorText(table, *FirstListDts);
    WriteMirrorFlags(table, {AmountKurs, FillSmGraph, AutoFill});
    // Here the mirror knows just two words, unlike the three-way form of MirrorChoiceText: "1"
    // becomes "да", and "2" or any other value becomes "нет".
    WriteMirrorRow(table, Fill16as->MirrorRecord,
                   Fill16as->Value == u"1" ? QStringLiteral("да") : QStringLiteral("нет"), Fill16as->Key);
}

// ---- TSetConv

TSetConv::TSetConv(QObject* owner) : TSettingGroup(owner, QStringLiteral("GtdConvert")) {
    ConvSmGraph = NewFlag(this);
    ConvBarter = NewFlag(this);
    ConvTel = NewFlag(this);
    HDFirmLikeBelg = NewFlag(this);
    Recast32_Exe = NewFlag(this);
    CreaPass = Texts.Add<TString>();
    To54 = Texts.Add<TString>();
    NDMask = Texts.Add<TString>();
    Texts.LoadOrder = {CreaPass, To54, NDMask};
}

void TSetConv::SetDefaults() {
    ConvSmGraph->Init(false, QStringLiteral("ConvSmGraph"), 33);
    ConvBarter->Init(false, QStringLiteral("ConvBarter"), 123);
    ConvTel->Init(false, QStringLiteral("ConvTel"), 124);
    CreaPass->Init(QStringLiteral("2"), QStringLiteral("CreaPass"), 94);
    To54->Init(QString(), QStringLiteral("To54"), 91);
    NDMask->Init(QString(), QStringLiteral("NDMask"), 0);
    HDFirmLikeBelg->Init(false, QStringLiteral("HDFirmLikeBelg"), 219);
    Recast32_Exe->Init(true, QStringLiteral("Recast32_Exe"), 0);
}

void TSetConv::WriteMirror(TMirrorTable& table) {
    WriteMirrorFlags(table, {ConvSmGraph, ConvBarter, ConvTel, HDFirmLikeBelg});
    // CreaPass goes out as a three-way word, so its default "2" appears as "да2", while To54 below
    // is copied as it stands and NDMask gets no row.
    WriteMirrorRow(table, CreaPass->MirrorRecord, MirrorChoiceText(CreaPass->Value), CreaPass->Key);
    WriteMirrorText(table, *To54);
}
