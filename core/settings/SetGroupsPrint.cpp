/*
 * Builds the printing, update, communication, report and conversion groups from flags held as
 * child components and texts held in Texts. SetDefaults gives the items their keys and defaults,
 * some of which depend on WorkDir, ProgramDir and CdMode, so those must be set before it runs.
 * Loading then replaces the defaults with what the profile holds. The printing group has its own
 * load, which converts an older key before the texts are read, and its own mirror output, which
 * combines two settings in one row.
 */
#include "core/settings/SetGroupsPrint.h"

#include "core/base/ProgramPaths.h"
#include "core/settings/Profile.h"
#include "core/settings/SetGroupsCommon.h"
#include "core/text/PathText.h"

// ---- TSetPrint

TSetPrint::TSetPrint(QObject* owner) : TSettingGroup(owner, QStringLiteral("GtdPrint")) {
    PrintNms47 = NewFlag(this);
    PrintZeros = NewFlag(this);
    Print44SubZero = NewFlag(this);
    Pt44FldsFromBack = NewFlag(this);
    DocCodePrintMode = Texts.Add<TString>();
    Print44Delim = Texts.Add<TFixedString>(1);
    PrtOpisRazd = NewFlag(this);
    SummToLic44 = Texts.Add<TString>();
    PrintSumma = NewFlag(this);
    PrintG = NewFlag(this);
    NewKTS = NewFlag(this);
    PrintKts31Nums = NewFlag(this);
    StavIn31 = Texts.Add<TString>();
    PrintGr7 = NewFlag(this);
    ZeroAfter = NewFlag(this);
    PrintTotal = NewFlag(this);
    SortG44 = NewFlag(this);
    Copies = Texts.Add<TString>();
    No = Texts.Add<TString>();
    Prnt40DUDate8 = NewFlag(this);
    OpisPackMode = NewFlag(this);
    OpisCodeMode = Texts.Add<TString>();

    // Loading and saving use different orders: SummToLic44 is read before DocCodePrintMode but
    // written after Print44Delim. A new text has to be added to each list it should take part in.
    Texts.LoadOrder = {StavIn31, Copies, No, SummToLic44, DocCodePrintMode, Print44Delim, OpisCodeMode};
    Texts.SaveOrder = {StavIn31, Copies, No, DocCodePrintMode, Print44Delim, SummToLic44, OpisCodeMode};
    // Copies and No are left out, so the form walk neither shows them nor takes them back.
    Texts.FormItems = {StavIn31, SummToLic44, DocCodePrintMode, Print44Delim, OpisCodeMode};
}

void TSetPrint::SetDefaults() {
    PrintNms47->Init(false, QStringLiteral("PrintNms47"), 25);
    PrintZeros->Init(false, QStringLiteral("PrintZeros"), 44);
    Print44SubZero->Init(false, QStringLiteral("Print44SubZero"), 0);
    Pt44FldsFromBack->Init(false, QStringLiteral("Pt44FldsFromBack"), 0);
    DocCodePrintMode->Init(QStringLiteral("1"), QStringLiteral("DocCodePrintMode"), 0);
    // A blank delimiter survives a round trip even though texts are saved trimmed: it is written
    // as an empty text, and on loading the empty value is padded to the item's width again.
    Print44Delim->Init(QStringLiteral(" "), QStringLiteral("Print44Delim"), 0);
    PrtOpisRazd->Init(false, QStringLiteral("PrtOpisRazd"), 0);
    SummToLic44->Init(QStringLiteral("1"), QStringLiteral("SummToLic44"), 0);
    PrintSumma->Init(false, QStringLiteral("PrintSumma"), 75);
    PrintG->Init(false, QStringLiteral("PrintG"), 80);
    NewKTS->Init(false, QStringLiteral("NewKTS"), 130);
    PrintKts31Nums->Init(false, QStringLiteral("PrintKts31Nums"), 220);
    StavIn31->Init(QStringLiteral("1"), QStringLiteral("StavIn31"), 71);
    PrintGr7->Init(false, QStringLiteral("PrintGr7"), 93);
    ZeroAfter->Init(false, QStringLiteral("ZeroAfter"), 147);
    PrintTotal->Init(true, QStringLiteral("PrintTotal"), 215);
    SortG44->Init(true, QStringLiteral("SortG44"), 0);
    Copies->Init(QStringLiteral("1"), QStringLiteral("Copies"), 0);
    No->Init(QString(), QStringLiteral("No"), 0);
    Prnt40DUDate8->Init(false, QStringLiteral("Prnt40DUDate8"), 0);
    OpisPackMode->Init(false, QStringLiteral("OpisPackMode"), 110);
    OpisCodeMode->Init(QStringLiteral("0"), QStringLiteral("OpisCodeMode"), 217);
}

void TSetPrint::LoadFromProfile(TProfile& profile) {
    DeleteObsoleteKey(profile, Section, QStringLiteral("PrintBases"));
    // Files from before the three print modes had one flag: "print only the six-character code".
    const bool fromOldKey = !ProfileKeyExists(profile, Section, DocCodePrintMode->Key);
    // The key's absence was noted before any text was loaded, because loading a missing text
    // writes its default and would create the key.
    if (fromOldKey) {
        // Only a capital T at the start counts, so "True" gives mode "2", while "False" or an
        // absent key keeps the value the item already has.
        if (ProfileReadString(profile, Section, QStringLiteral("DocCode6Only"), QStringLiteral("False"))
                .startsWith(u'T'))
            DocCodePrintMode->Value = QStringLiteral("2");
        // The converted mode exists only in memory at this point, so the settings are marked as
        // changed.
        SettingsChanged = true;
    }
    // The old key may go only now that its value has been read above.
    DeleteObsoleteKey(profile, Section, QStringLiteral("DocCode6Only"));

    // The component walk is called directly, not through TSettingGroup::LoadFromProfile, which
    // would load every text without exception. The section must therefore be selected here.
    profile.SetSection(Section);
    TSettingComponent::LoadFromProfile(profile);
    for (TString* item : Texts.LoadOrder) {
        // Loading DocCodePrintMode after a conversion would find no key and put the default "1"
        // over the converted "2".
        if (!(fromOldKey && item == DocCodePrintMode))
            item->LoadFromProfile(profile);
    }
}

void TSetPrint::WriteMirror(TMirrorTable& table) {
    // The calls follow the intended row order, so flags, texts and the combined row are
    // interleaved and not written type by type.
    WriteMirrorFlags(table, {PrintNms47, PrintZeros, PrintSumma, PrintG, NewKTS});
    // One row tells both how box 31 numbers are printed and the delimiter of box 44.
    WriteMirrorRow(
        table, 220,
        (PrintKts31Nums->Value ? QStringLiteral("да ") : QStringLiteral("нет")) + Print44Delim->GetChar(),
        PrintKts31Nums->Key + u'+' + Print44Delim->Key);
    WriteMirrorText(table, *StavIn31);
    WriteMirrorFlags(table, {PrintGr7, ZeroAfter, PrintTotal});
    // This row is constant; no item of the group stands behind it.
    WriteMirrorRow(table, 90, QStringLiteral("да"), QStringLiteral("PrintINN"));
    OpisPackMode->WriteMirror(table);
    WriteMirrorText(table, *OpisCodeMode);
}

// ---- TSetAutoUpdate

TSetAutoUpdate::TSetAutoUpdate(QObject* owner) : TSettingGroup(owner, QStringLiteral("RVK")) {
    RVKAutoUpdate = NewFlag(this);
    RVKHourFrom = Texts.Add<TString>();
    RVKMinFrom = Texts.Add<TString>();
    RVKHourTo = Texts.Add<TString>();
    RVKMinTo = Texts.Add<TString>();
    RVKAutoDo = Texts.Add<TString>();
    AutoValDir = Texts.Add<TString>();
    Texts.LoadOrder = {RVKHourFrom, RVKMinFrom, RVKHourTo, RVKMinTo, RVKAutoDo, AutoValDir};
}

void TSetAutoUpdate::SetDefaults() {
    RVKAutoUpdate->Init(true, QStringLiteral("RVKAutoUpdate"), 0);
    RVKHourFrom->Init(QStringLiteral("3"), QStringLiteral("RVKHourFrom"), 0);
    RVKMinFrom->Init(QStringLiteral("1"), QStringLiteral("RVKMinFrom"), 0);
    RVKHourTo->Init(QStringLiteral("9"), QStringLiteral("RVKHourTo"), 0);
    RVKMinTo->Init(QStringLiteral("1"), QStringLiteral("RVKMinTo"), 0);
    RVKAutoDo->Init(QStringLiteral("1"), QStringLiteral("RVKAutoDo"), 0);
    // The folder name is appended directly, so both WorkDir and ProgramDir must end with a
    // separator.
    AutoValDir->Init((CdMode ? WorkDir : ProgramDir) + QStringLiteral("VALUTES"),
                     QStringLiteral("AutoValDir"), 0);
}

void TSetAutoUpdate::LoadFromProfile(TProfile& profile) {
    TSettingGroup::LoadFromProfile(profile);
    // Must come after the base load, which would otherwise set the flag from the profile again. A
    // later save writes the False held here unless the flag is switched on in between.
    RVKAutoUpdate->Value = false;
}

// ---- TSetTalvrel

TSetTalvrel::TSetTalvrel(QObject* owner) : TSettingGroup(owner, QStringLiteral("Talvrel")) {
    TalvrelPath = Texts.Add<TString>();
    Station = Texts.Add<TString>();
    Interval = Texts.Add<TString>();
    TimeOut = Texts.Add<TString>();
    Deviz = Texts.Add<TString>();
    TalvrelVersion = Texts.Add<TString>();
    Unkeyed = NewFlag(this);
    Texts.LoadOrder = {TalvrelPath, Station, Interval, TimeOut, Deviz, TalvrelVersion};
}

void TSetTalvrel::SetDefaults() {
    TalvrelPath->Init(QString(), QStringLiteral("TalvrelPath"), 0);
    Station->Init(QStringLiteral("0"), QStringLiteral("Station"), 0);
    Interval->Init(QStringLiteral("10"), QStringLiteral("Interval"), 0);
    TimeOut->Init(QStringLiteral("500"), QStringLiteral("TimeOut"), 0);
    Deviz->Init(CdMode ? QStringLiteral("CD_VERSION") : QString(), QStringLiteral("Deviz"), 0);
    TalvrelVersion->Init(QStringLiteral("0"), QStringLiteral("TalvrelVersion"), 0);
    // The empty key is what keeps this flag out of the profile: TBoolean's load and save both
    // return at once on it.
    Unkeyed->Init(false, QString(), 0);
}

void TSetTalvrel::SaveToProfile(TProfile& profile) {
    TSettingGroup::SaveToProfile(profile);
    // Removes a key this group doesn't write, so the order relative to the save above doesn't
    // affect the saved items.
    DeleteObsoleteKey(profile, Section, QStringLiteral("Reclaim"));
}

// ---- TSetRReport

TSetRReport::TSetRReport(QObject* owner) : TSettingGroup(owner, QStringLiteral("Fonts")) {
    RepFormat = Texts.Add<TString>();
    ReportFont = Texts.Add<TString>();
    Texts.LoadOrder = {ReportFont, RepFormat};
}

void TSetRReport::SetDefaults() {
    RepFormat->Init(QStringLiteral("1"), QStringLiteral("RepFormat"), 0);
    ReportFont->Init(QStringLiteral("Courier New Cyr"), QStringLiteral("ReportFont"), 0);
}

// ---- TSetConvert

TSetConvert::TSetConvert(QObject* owner) : TSaveStatGroup(owner, QStringLiteral("FormConvert")) {
    SetConvDefPath = Texts.Add<TString>();
    SetConvTypeDocs = Texts.Add<TString>();
    // The reference writes each pointer into its array slot; SetDefaults relies on all of them
    // being filled.
    for (TBoolean*& docFlag : docFlags_)
        docFlag = NewFlag(this);
    ShowECopy = NewFlag(this);
    Texts.LoadOrder = {SetConvDefPath, SetConvTypeDocs};
}

void TSetConvert::SetDefaults() {
    // With CdMode set the path is the ECOPY folder below WorkDir, otherwise WorkDir itself with
    // its closing backslash.
    SetConvDefPath->Init(AddBackslash(WorkDir) + (CdMode ? QStringLiteral("ECOPY") : QString()),
                         QStringLiteral("SetConvDefPath"), 0);
    SetConvTypeDocs->Init(QStringLiteral("VEZ AR"), QStringLiteral("SetConvTypeDocs"), 0);
    // Flags are numbered from 1, as in their keys: n = 7 is array slot 6 with the key
    // "SetConviDoc_7". Flags 1, 2, 7 and 10 start switched on.
    for (int n = 1; n <= kDocFlags; ++n)
        SetConviDoc(n)->Init(n == 1 || n == 2 || n == 7 || n == 10, QStringLiteral("SetConviDoc_%1").arg(n),
                             0);
    ShowECopy->Init(true, QStringLiteral("ShowECopy"), 0);
}

void TSetConvert::SaveToProfile(TProfile& profile) {
    TSaveStatGroup::SaveToProfile(profile);
    DeleteObsoleteKey(profile, Section, QStringLiteral("AppsDir"));
}
