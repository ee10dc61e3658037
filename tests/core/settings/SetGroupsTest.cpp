/*
 * Checks what the settings groups do with INI files over a load and a save: the defaults of a
 * first run, the upgrade of older files, where each value is kept, and rules such as the one-time
 * version question. Most tests use the SetGroupsFile fixture and look at the result both in the
 * group values and in the files of the work and program folders. The groups also depend on globals
 * such as WorkDir, CdMode, SettingsChanged and VerDizOvFormatAsked, which a test sets before it
 * loads the groups concerned. The last test needs no file and works on a single group.
 */
#include "core/settings/SetGroups.h"

#include "SetGroupsTestSupport.h"
#include "core/base/ProgramPaths.h"
#include "core/settings/Profile.h"
#include "core/settings/SetGroupsCommon.h"
#include "core/text/PathText.h"
#include "platform/vcl/ScriptedDialogs.h"
#include "platform/win/CodePage.h"
#include "platform/win/StoredPath.h"

#include <QDir>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

using namespace setgroups_tests;

// Every key of every group with its default, the way a first run leaves the file: loaded from an
// empty file, then saved. "{W}" and "{P}" stand for the work and the program folder.
TEST_F(SetGroupsFile, FirstRunWritesEveryKeyWithItsDefaultInItsSection) {
    // Key holds bare pointers, so whatever text they point to must outlive the list of expected
    // keys.
    struct Key {
        const char* section;
        const char* key;
        const char* value;
    };
    std::vector<Key> expected = {
        {"GtdGlobals", "FullBanks", "False"},
        {"GtdGlobals", "MosCustom", "False"},
        {"GtdGlobals", "UseUK", "False"},
        {"GtdGlobals", "UseNetWork", "False"},
        {"GtdGlobals", "UseOtherReg", "False"},
        {"GtdGlobals", "UseKGTD", "False"},
        {"GtdGlobals", "UseICQ", "False"},
        {"GtdGlobals", "ErrSet", "True"},
        {"GtdGlobals", "AutoSave", "True"},
        {"GtdGlobals", "SaveInDict", "True"},
        {"GtdGlobals", "ErrDocSync", "False"},
        {"GtdGlobals", "VisualEffects", "True"},
        {"GtdGlobals", "StartInfo", ""},
        {"GtdGlobals", "KGTDPath", ""},
        {"GtdGlobals", "Mrot", "100.00"},
        {"GtdGlobals", "VerDostT", "1.0 от 01.01.2004"},
        {"GtdGlobals", "VerDizOv", "848 от 14.08.2003"},
        {"GtdGlobals", "VerVyvoz", "3.0 от 06.01.2004"},
        {"GtdGlobals", "UserPlace", "1"},
        {"GtdGlobals", "AutoSaveTime", "1"},
        {"GtdGlobals", "ArchDir", ""},
        {"GtdGlobals", "SharedDir", "{W}"},
        {"GtdGlobals", "AplFont", "Arial Cyr"},
        {"GtdGlobals", "FixedFont", "Courier New Cyr"},
        {"GtdGlobals", "BackPicture", ""},
        {"GtdGlobals", "UseTNVED", "False"},
        {"GtdGlobals", "TnVedDir", ""},
        {"GtdGlobals", "TNVEDUser", "False"},
        {"GtdGlobals", "TNVEDUserDir", ""},
        {"GtdGlobals", "TNVEDPrikOnly", "False"},
        {"GtdGlobals", "UseSarvent", "False"},
        {"GtdGlobals", "SarventDir", ""},

        {"GtdGraph47", "InclUN", "False"},
        {"GtdGraph47", "FillNDS", "True"},
        {"GtdGraph47", "FillTaxUNExp", "False"},
        {"GtdGraph47", "Time31", "True"},
        {"GtdGraph47", "UN47on52", "False"},
        {"GtdGraph47", "UN47on74", "False"},
        {"GtdGraph47", "StavType", "2"},
        {"GtdGraph47", "KlirVal", "False"},
        {"GtdGraph47", "AllwaysReload", "True"},
        {"GtdGraph47", "EnableFillGrayF5", "False"},

        {"GtdGraphB", "RoundBrub", "1"},
        {"GtdGraphB", "SubGarant", "True"},
        {"GtdGraphB", "UNinB", "1"},
        {"GtdGraphB", "RoundMicro", "False"},
        {"GtdGraphB", "BStoreRubKurs", "False"},

        {"GtdAccess", "OpenND", "False"},
        {"GtdAccess", "OpenC", "False"},
        {"GtdAccess", "Open43", "False"},
        {"GtdAccess", "Fill6", "1"},
        {"GtdAccess", "CompactG44", "False"},
        {"GtdAccess", "Compact50", "False"},

        {"GtdSpecial", "Fill3", "False"},
        {"GtdSpecial", "CopyNTransTo53", "False"},
        {"GtdSpecial", "FirstListInG3", "False"},
        {"GtdSpecial", "FirstListDts", "1"},
        {"GtdSpecial", "AmountKurs", "True"},
        {"GtdSpecial", "FillSmGraph", "False"},
        {"GtdSpecial", "AutoFill", "True"},
        {"GtdSpecial", "AskAutoFill", ""},
        {"GtdSpecial", "Fill16as", "1"},
        {"GtdSpecial", "GTDMemoLimit", "False"},
        {"GtdSpecial", "GTDMemoLAnswer", ""},
        {"GtdSpecial", "FullCopyAvto", "False"},

        {"GtdConvert", "ConvSmGraph", "False"},
        {"GtdConvert", "ConvBarter", "False"},
        {"GtdConvert", "ConvTel", "False"},
        {"GtdConvert", "CreaPass", "2"},
        {"GtdConvert", "To54", ""},
        {"GtdConvert", "NDMask", ""},
        {"GtdConvert", "HDFirmLikeBelg", "False"},
        {"GtdConvert", "Recast32_Exe", "True"},

        {"GtdPrint", "PrintNms47", "False"},
        {"GtdPrint", "PrintZeros", "False"},
        {"GtdPrint", "Print44SubZero", "False"},
        {"GtdPrint", "Pt44FldsFromBack", "False"},
        {"GtdPrint", "DocCodePrintMode", "1"},
        {"GtdPrint", "Print44Delim", " "},
        {"GtdPrint", "PrtOpisRazd", "False"},
        {"GtdPrint", "SummToLic44", "1"},
        {"GtdPrint", "PrintSumma", "False"},
        {"GtdPrint", "PrintG", "False"},
        {"GtdPrint", "NewKTS", "False"},
        {"GtdPrint", "PrintKts31Nums", "False"},
        {"GtdPrint", "StavIn31", "1"},
        {"GtdPrint", "PrintGr7", "False"},
        {"GtdPrint", "ZeroAfter", "False"},
        {"GtdPrint", "PrintTotal", "True"},
        {"GtdPrint", "SortG44", "True"},
        {"GtdPrint", "Copies", "1"},
        {"GtdPrint", "No", ""},
        {"GtdPrint", "Prnt40DUDate8", "False"},
        {"GtdPrint", "OpisPackMode", "False"},
        {"GtdPrint", "OpisCodeMode", "0"},

        {"RVK", "RVKAutoUpdate", "False"},
        {"RVK", "RVKHourFrom", "3"},
        {"RVK", "RVKMinFrom", "1"},
        {"RVK", "RVKHourTo", "9"},
        {"RVK", "RVKMinTo", "1"},
        {"RVK", "RVKAutoDo", "1"},
        {"RVK", "AutoValDir", "{P}VALUTES"},

        {"Talvrel", "TalvrelPath", ""},
        {"Talvrel", "Station", "0"},
        {"Talvrel", "Interval", "10"},
        {"Talvrel", "TimeOut", "500"},
        {"Talvrel", "Deviz", ""},
        {"Talvrel", "TalvrelVersion", "0"},

        {"Fonts", "RepFormat", "1"},
        {"Fonts", "ReportFont", "Courier New Cyr"},

        {"FormConvert", "SetConvDefPath", "{W}"},
        {"FormConvert", "SetConvTypeDocs", "VEZ AR"},
        {"FormConvert", "ShowECopy", "True"},

        {"BriefDecl", "BRFKind", "1"},
        {"BriefDecl", "BRFGraphs", "True"},
        {"BriefDecl", "BRFGr20", "True"},
        {"BriefDecl", "BRFGr33", "True"},
        {"BriefDecl", "BRFOneGood", "True"},

        {"Kts", "KTSDifVal", "True"},

        {"Opis", "OPISHead1", "N__________________________"},
        {"Opis", "OPISHead2", " "},
        {"Opis", "OPISHead3", "                                О П И С Ь"},
        {"Opis", "OPISHead4", "             документов, прилагаемых к ГТД № <№_ГТД>"},
        {"Opis", "OPISFoot1", " "},
        {"Opis", "OPISFoot2", " "},
        {"Opis", "OPISFoot3", " "},
        {"Opis", "OPISFoot4",
         "Подпись должностного лица                                                   \"__\"___________ 199"},
        {"Opis", "OPISFoot5", "таможенного органа"},
        {"Opis", "OPISFoot6", ""},
        {"Opis", "OPISFoot7", ""},
        {"Opis", "OPISFoot8", ""},
        {"Opis", "OPISFoot9", ""},
        {"Opis", "OPISFoot10", ""},
        {"Opis", "FirmThrough", "False"},
        {"Opis", "UseOrder", "True"},
        {"Opis", "DocOrder", ""},
        {"Opis", "UpperCase", "False"},
        {"Opis", "ViewBlueHint", "True"},

        {"MenSetup", "MenuSetup", "1"},
        {"QZVP", "QZV", "False"},
        {"Packets", "PacketCheck", "False"},
        {"Packets", "PacketList", ""},

        {"Valute", "AllValutes", "False"},
        {"Valute", "RubCodeKind", "2"},  // derived from the two older flags, both written with "True"
        {"Valute", "PK1021", "True"},
        {"Valute", "NewCdInDT", "True"},
        {"Valute", "PK1161", "True"},
        {"Valute", "C810InB", "True"},

        {"Brocker", "BROCKER_USE", "False"},
        {"Brocker", "BROCKER_NLic", ""},
        {"Brocker", "BROCKER_DLic", ""},
    };
    // Entry n - 1 is the default of SetConviDoc_n, so the flags that start as True are 1, 2, 7 and
    // 10.
    static const char* const docFlags[] = {
        "True",  "True",  "False", "False", "False", "False", "True",  "False", "False", "True",  "False",
        "False", "False", "False", "False", "False", "False", "False", "False", "False", "False", "False",
        "False", "False", "False", "False", "False", "False", "False", "False", "False"};
    // This vector keeps the generated names alive for the pointers in expected. It is filled
    // completely before the second loop takes any pointer, so it no longer grows while they are in
    // use.
    std::vector<QByteArray> flagNames;
    for (int n = 1; n <= 31; ++n)
        flagNames.push_back("SetConviDoc_" + QByteArray::number(n));
    for (int n = 1; n <= 31; ++n)
        expected.push_back({"FormConvert", flagNames[size_t(n - 1)].constData(), docFlags[n - 1]});

    // The empty text gives the load no key at all, so every value found after the save comes from
    // a default.
    writeWork("");
    {
        Groups g;
        g.load();
        EXPECT_TRUE(SettingsChanged) << "a file without DocCodePrintMode is an old one and is saved at once";
        g.save();
    }

    // Keys are gathered by section so that, besides each value, the complete set of keys in a
    // section can be compared.
    std::map<QString, std::set<QString>> sectionKeys;
    for (const Key& k : expected) {
        const QString section = u(k.section), key = u(k.key);
        sectionKeys[section].insert(key);
        // The expected value gets its folders filled in and is then trimmed, as outer blanks don't
        // come back from the file. The delimiter " " is thus expected as an empty text, and
        // OPISHead3 without its leading blanks.
        const QString value = TrimSpaces(u(k.value).replace("{W}", WorkDir).replace("{P}", ProgramDir));
        EXPECT_EQ(work(section, key), value) << k.section << " " << k.key;
    }
    for (const auto& [section, want] : sectionKeys) {
        const QStringList have = keys("work/TALVIR.INI", section);
        // Comparing whole sets finds superfluous keys, which the value checks above would pass
        // over. The order of the keys in the file doesn't matter here.
        EXPECT_EQ(std::set<QString>(have.begin(), have.end()), want)
            << section.toStdString() << ": no other keys";
    }
    // Equal section counts complete the proof: each expected section was already found with its
    // keys, so an equal total leaves no room for another one.
    EXPECT_EQ(win::IniFile(f.file("work/TALVIR.INI")).sections().size(), int(sectionKeys.size()))
        << "nothing in \"Documents\" or \"DocBackup\" of the work folder";
    // The backup settings go to the TALVIR.INI of the program folder instead. This is a comparison
    // of lists, so here the order of the three keys counts too.
    EXPECT_EQ(keys("prog/TALVIR.INI", "DocBackup"),
              QStringList({"BackArchUse", "BackAutoBack", "BackDirNameKind"}));
    EXPECT_EQ(f.value("prog/TALVIR.INI", "DocBackup", "BackDirNameKind"), u("2"));
    EXPECT_EQ(f.value("prog/TALVIR.INI", "DocBackup", "BackArchUse"), u("False"));
}

TEST_F(SetGroupsFile, DefaultsOfTheReadOnlyMediumPointIntoTheWorkFolder) {
    // The mode must be set before the groups are built. Nothing is loaded in this test, so the
    // values checked are the ones construction leaves behind.
    CdMode = true;
    Groups g;
    EXPECT_TRUE(g.Global->UseUK->Value);
    EXPECT_TRUE(g.Global->UseNetWork->Value);
    EXPECT_TRUE(g.Global->UseOtherReg->Value);
    EXPECT_EQ(g.AutoUpdate->AutoValDir->Value, WorkDir + "VALUTES");
    EXPECT_EQ(g.Talvrel->Deviz->Value, u("CD_VERSION"));
    EXPECT_EQ(g.Convert->SetConvDefPath->Value, WorkDir + "ECOPY");
    EXPECT_EQ(g.Print->Print44Delim->Value, u(" ")) << "a fixed text of width 1";
    // The array counts from 0 and the keys from 1, so index 2 is the text saved as OPISHead3. In
    // memory it still has its leading blanks.
    EXPECT_EQ(g.Documents->SetOpis->OPISHead[2]->Value, u("                                О П И С Ь"));
}

// Older or odd files, each loaded and saved once; a second run finds nothing more to change.
struct OldFile {
    const char* name;
    const char* file;           // the file; one without a "[GtdPrint]" gets a current DocCodePrintMode first
    bool changed;               // the load asks for an immediate save
    // A plain function pointer is enough because the lambdas in the table capture nothing. Flags
    // are turned into "0" or "1" so that all probes can return a text.
    QString (*probe)(Groups&);  // a value right after the load
    const char* value;
    // Null demands that the key is gone, while "" demands that it is there with an empty value;
    // the two must not be swapped.
    std::vector<std::pair<const char*, const char*>> inFile;  // "section/key", value or null for absent
};

// Each entry fixes one upgrade rule. DocCode6Only turns into print mode 2 when True and 1 when
// False, but only if DocCodePrintMode is absent: a stored 3 wins over the old flag. The ruble code
// kind follows the two older flags in the same way: PK1161 True with C810InB False gives 1, PK1161
// False gives 0 in the case shown, and a RubCodeKind already in the file is kept. Out-of-range
// values go back to the default, so a StavType of 7 becomes 2 while 3 stays.
const OldFile kOldFiles[] = {
    {"old print flag set",
     "[GtdPrint]\r\nDocCode6Only=True\r\nPrintBases=1\r\n",
     true,
     [](Groups& g) { return g.Print->DocCodePrintMode->Value; },
     "2",
     {{"GtdPrint/DocCodePrintMode", "2"},
      {"GtdPrint/DocCode6Only", nullptr},
      {"GtdPrint/PrintBases", nullptr}}},
    {"old print flag clear",
     "[GtdPrint]\r\nDocCode6Only=False\r\n",
     true,
     [](Groups& g) { return g.Print->DocCodePrintMode->Value; },
     "1",
     {{"GtdPrint/DocCodePrintMode", "1"}, {"GtdPrint/DocCode6Only", nullptr}}},
    {"old print flag beside the new key",
     "[GtdPrint]\r\nDocCodePrintMode=3\r\nDocCode6Only=True\r\n",
     false,
     [](Groups& g) { return g.Print->DocCodePrintMode->Value; },
     "3",
     {{"GtdPrint/DocCodePrintMode", "3"}, {"GtdPrint/DocCode6Only", nullptr}}},
    {"rate kind out of range",
     "[GtdGraph47]\r\nStavType=7\r\n",
     false,
     [](Groups& g) { return g.Gr47->StavType->Value; },
     "2",
     {{"GtdGraph47/StavType", "2"}}},
    {"rate kind in range",
     "[GtdGraph47]\r\nStavType=3\r\n",
     false,
     [](Groups& g) { return g.Gr47->StavType->Value; },
     "3",
     {{"GtdGraph47/StavType", "3"}}},
    {"ruble code from 643 without box B",
     "[Valute]\r\nPK1161=True\r\nC810InB=False\r\n",
     false,
     [](Groups& g) { return g.Valute->RubCodeKind->Value; },
     "1",
     {{"Valute/RubCodeKind", "1"}, {"Valute/C810InB", "False"}}},
    {"ruble code 810",
     "[Valute]\r\nPK1161=False\r\nC810InB=True\r\n",
     false,
     [](Groups& g) { return g.Valute->RubCodeKind->Value; },
     "0",
     {{"Valute/RubCodeKind", "0"}}},
    {"ruble code kept",
     "[Valute]\r\nRubCodeKind=3\r\n",
     false,
     [](Groups& g) { return g.Valute->RubCodeKind->Value; },
     "3",
     {{"Valute/RubCodeKind", "3"}, {"Valute/PK1161", nullptr}}},
    {"automatic update off after a load",
     "[RVK]\r\nRVKAutoUpdate=True\r\n",
     false,
     [](Groups& g) { return QString::number(g.AutoUpdate->RVKAutoUpdate->Value); },
     "0",
     {{"RVK/RVKAutoUpdate", "False"}}},
    {"classifier off drops its option",
     "[GtdGlobals]\r\nUseTNVED=False\r\nTNVEDPrikOnly=True\r\nUseNOMIKON32=True\r\n",
     false,
     [](Groups& g) { return QString::number(g.TNVED->TNVEDPrikOnly->Value); },
     "0",
     {{"GtdGlobals/TNVEDPrikOnly", "False"}, {"GtdGlobals/UseNOMIKON32", nullptr}}},
    {"classifier on keeps its option",
     "[GtdGlobals]\r\nUseTNVED=True\r\nTNVEDPrikOnly=True\r\n",
     false,
     [](Groups& g) { return QString::number(g.TNVED->TNVEDPrikOnly->Value); },
     "1",
     {{"GtdGlobals/TNVEDPrikOnly", "True"}}},
    {"documents live in Opis",
     "[Opis]\r\nOpisDocs=1\r\nOpisAutoFill=1\r\nFirmThrough=True\r\n[Documents]\r\nUseOrder=False\r\n",
     false,
     [](Groups& g) {
         // Two flags are joined into one text, so "11" means both are on. FirmThrough comes from
         // the Opis section; UseOrder is on by default, because the False under Documents is not
         // read and stays in the file untouched.
         return QString::number(g.Documents->FirmThrough->Value) +
                QString::number(g.Documents->UseOrder->Value);
     },
     "11",
     {{"Opis/OpisDocs", nullptr},
      {"Opis/OpisAutoFill", nullptr},
      {"Opis/FirmThrough", "True"},
      {"Opis/UseOrder", "True"},
      {"Documents/UseOrder", "False"}}},
    {"obsolete keys of the communication and conversion windows",
     "[Talvrel]\r\nReclaim=1\r\n[FormConvert]\r\nAppsDir=C:\\APPS\r\n",
     false,
     [](Groups& g) { return g.Talvrel->Station->Value; },
     "0",
     {{"Talvrel/Reclaim", nullptr}, {"FormConvert/AppsDir", nullptr}}},
    {"check program version before its earliest date",
     "[GtdGlobals]\r\nVerDizOv=848 от 01.01.2002\r\n",
     false,
     [](Groups& g) { return g.Global->VerDizOv->Value; },
     "848 от 14.08.2003",
     {{"GtdGlobals/VerDizOv", "848 от 14.08.2003"}}},
    {"box 31 time always on",
     "[GtdGraph47]\r\nTime31=False\r\n",
     false,
     [](Groups& g) { return QString::number(g.Gr47->Time31->Value); },
     "1",
     {{"GtdGraph47/Time31", "True"}}},
    {"emptied and none texts stay",
     "[GtdGlobals]\r\nAplFont=\r\nFixedFont=none\r\n",
     false,
     [](Groups& g) { return g.Global->AplFont->Value + "|" + g.Global->FixedFont->Value; },
     "|none",
     {{"GtdGlobals/AplFont", ""}, {"GtdGlobals/FixedFont", "none"}}},
};

// Joins the file fixture with the parameter, so every OldFile case runs as a test of its own with
// a fresh fixture.
class SetGroupsOldFile : public SetGroupsFile, public ::testing::WithParamInterface<OldFile> {};

TEST_P(SetGroupsOldFile, IsBroughtUpToDateOnceAndStaysThatWay) {
    const OldFile& c = GetParam();
    const QByteArray lines(c.file);
    // Without a print mode the load would take any file for an old one and raise SettingsChanged,
    // which would hide what the case itself does. Cases that bring their own GtdPrint section are
    // therefore written unaltered.
    writeWork(lines.contains("[GtdPrint]") ? lines : "[GtdPrint]\r\nDocCodePrintMode=1\r\n" + lines);
    // The flag is a global and is cleared before each of the two runs, so that what is read
    // afterwards comes from that load.
    SettingsChanged = false;
    {
        Groups g;
        g.load();
        EXPECT_EQ(SettingsChanged, c.changed);
        // The value is probed before the save, which shows that the load itself brings it up to
        // date.
        EXPECT_EQ(c.probe(g), u(c.value));
        g.save();
    }
    for (const auto& [where, value] : c.inFile) {
        // "Opis/UseOrder" splits into the section and the key, and neither may therefore contain a
        // slash.
        const QStringList parts = u(where).split(u'/');
        // work() returns an optional, which is how a missing key is told from an empty one:
        // AplFont must be present and empty, PrintBases must not exist.
        if (value)
            EXPECT_EQ(work(parts[0], parts[1]), u(value)) << where;
        else
            EXPECT_FALSE(work(parts[0], parts[1]).has_value()) << where;
    }
    // The bytes after the first run are the reference for the second. Comparing bytes rather than
    // values also notices reordered keys or rewritten lines.
    const QByteArray first = f.bytes("work/TALVIR.INI");
    SettingsChanged = false;
    {
        Groups g;
        g.load();
        EXPECT_FALSE(SettingsChanged) << "the second run has nothing to bring up to date";
        EXPECT_EQ(c.probe(g), u(c.value));
        g.save();
    }
    EXPECT_EQ(f.bytes("work/TALVIR.INI"), first) << "the second run leaves the file as it was";
}

INSTANTIATE_TEST_SUITE_P(Cases, SetGroupsOldFile, ::testing::ValuesIn(kOldFiles),
                         [](const ::testing::TestParamInfo<OldFile>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and needs them to be unique. "ruble code 810" becomes
                             // "ruble_code_810", so two case names that differ only in punctuation
                             // would collide.
                             QString name = u(info.param.name);
                             for (QChar& ch : name)
                                 if (!ch.isLetterOrNumber())
                                     ch = u'_';
                             return name.toStdString();
                         });

TEST_F(SetGroupsFile, UndatedCheckProgramVersionIsQuestionedOncePerRun) {
    // The current print mode is included so that the load has no other reason to raise
    // SettingsChanged, which is expected to stay false after the answer No.
    const QByteArray file = "[GtdPrint]\r\nDocCodePrintMode=1\r\n[GtdGlobals]\r\nVerDizOv=848\r\n";
    writeWork(file);
    {
        // The scripted user must exist, with its answer queued, before the load, because the
        // question is asked during the load.
        vcl::ScriptedDialogs user;
        user.press("Нет");
        Groups g;
        g.load();
        ASSERT_EQ(user.asked().size(), 1u);
        EXPECT_TRUE(user.asked()[0].text.contains(u("Установить новый формат электронной копии ГТД?")))
            << user.asked()[0].text.toStdString();
        EXPECT_EQ(g.Global->VerDizOv->Value, u("848")) << "No keeps the version";
        EXPECT_FALSE(SettingsChanged);

        // A second set of groups loads the same undated version while the scripted user is still
        // there; the count staying at 1 proves that the memory of having asked isn't kept in the
        // groups object.
        Groups again;
        again.load();
        EXPECT_EQ(user.asked().size(), 1u) << "asked once in a run, whatever the answer";
        EXPECT_EQ(again.Global->VerDizOv->Value, u("848"));
    }
    VerDizOvFormatAsked = false;  // a new run
    {
        vcl::ScriptedDialogs user;
        user.press("Да");
        Groups g;
        g.load();
        // Nothing was saved in the first part, so this load meets the same 848 and asks again. Yes
        // puts the dated default in its place and requests a save, unlike No, which changes
        // nothing.
        EXPECT_EQ(user.asked().size(), 1u);
        EXPECT_EQ(g.Global->VerDizOv->Value, u("848 от 14.08.2003"));
        EXPECT_TRUE(SettingsChanged);
    }
}

TEST_F(SetGroupsFile, DocumentBackupIsSharedByTheWorkFoldersOfOneProgramFolder) {
    QDir(f.dir.path()).mkpath("work2");
    // WorkDir is redirected later in the test, so the first folder is remembered here.
    const QString first = WorkDir;
    {
        Groups g;
        g.load();
        g.DocBackup->BackArchUse->Value = true;
        g.DocBackup->BackDirNameKind->Value = u("1");
        // Saving the backup settings takes the profile to another file for a while; the check
        // after it makes sure that later use of the profile goes to the work folder's file again.
        g.save();
        EXPECT_EQ(g.profile.FileName(), first + "TALVIR.INI") << "the profile is given back its file";
    }
    // The folder is switched before the second set of groups is built and loaded, so the values it
    // finds can't come from the first work folder.
    WorkDir = StoredFolder(f.file("work2"));
    Groups g;
    g.load();
    EXPECT_TRUE(g.DocBackup->BackArchUse->Value);
    EXPECT_EQ(g.DocBackup->BackDirNameKind->Value, u("1"));
    // Absence from both work folders shows that the values came through the program folder and
    // were not copied along the way.
    EXPECT_FALSE(f.value("work/TALVIR.INI", "DocBackup", "BackArchUse").has_value());
    EXPECT_FALSE(f.value("work2/TALVIR.INI", "DocBackup", "BackArchUse").has_value());
}

TEST_F(SetGroupsFile, UsersTablePasswordIsReadButNotSpreadIntoTheFile) {
    writeWork("");
    {
        Groups g;
        g.load();
        // The value is available in memory after loading a file that doesn't hold it; the save
        // that follows must leave the key out of the file.
        EXPECT_EQ(g.Access->AdminPassword->Value, u("tremol"));
        g.save();
    }
    EXPECT_FALSE(work("GtdAccess", "AdminPassword").has_value()) << "the built-in value is not written out";
    {
        Groups g;
        g.load();
        // A value that differs from the built-in one has to survive the save. The test proves this
        // by loading a new set of groups, and says nothing about where the value is kept.
        g.Access->AdminPassword->Value = u("other");
        g.save();
    }
    Groups g;
    g.load();
    EXPECT_EQ(g.Access->AdminPassword->Value, u("other"));
}

TEST_F(SetGroupsFile, OutsideProgramsAreAvailableWhenSwitchedOnAndFound) {
    Groups g;
    QDir(f.dir.path()).mkpath("nomikon");
    QDir(f.dir.path()).mkpath("sarvent");
    g.TNVED->TnVedDir->Value = StoredPath(f.file("nomikon"));
    g.Sarvent->SarventDir->Value = StoredFolder(f.file("sarvent"));
    // Being available takes both the switch and the file: either one alone gives false. Each row
    // is applied to both programs at once, so they must follow the same rule.
    struct {
        bool on;
        bool present;
        bool available;
    } cases[] = {{true, false, false}, {false, true, false}, {true, true, true}};
    for (auto c : cases) {
        SCOPED_TRACE(std::to_string(c.on) + std::to_string(c.present));
        // Files are removed at the start of each pass, so a row with present false never sees
        // those of an earlier row. Removing a file that isn't there merely returns false.
        QFile::remove(f.file("nomikon/nomikon32.exe"));
        QFile::remove(f.file("sarvent/SARVENT.DLL"));
        if (c.present) {
            f.write("nomikon/nomikon32.exe", "");  // found without regard to case
            f.write("sarvent/SARVENT.DLL", "");
        }
        g.TNVED->UseTNVED->Value = c.on;
        g.Sarvent->UseSarvent->Value = c.on;
        EXPECT_EQ(g.TNVED->IsAvailable(), c.available);
        EXPECT_EQ(g.Sarvent->IsAvailable(), c.available);
    }
}

TEST(SetGroups, BoxBCodeLettersFollowTheChosenKind) {
    QObject root;
    // The group is declared after its owner and so is destroyed first; in the other order the
    // owner could still hold a child that lives on the stack.
    TSetGrB b(&root);
    b.SetDefaults();
    struct {
        const char* kind;
        const char* letters;
    } cases[] = {{"1", "ОО"}, {"2", "OO"}, {"3", "00"}, {"4", ""}, {"5", ""}, {"x", "ОО"}};
    for (auto c : cases) {
        b.UNinB->Value = u(c.kind);
        EXPECT_EQ(b.GetCodeLetters(), u(c.letters)) << c.kind;
    }
    // The Cyrillic and the Latin letter look the same on screen and in the table above, so the
    // code points are compared to make sure the two kinds weren't mixed up.
    b.UNinB->Value = u("1");
    EXPECT_EQ(b.GetCodeLetters().at(0).unicode(), 0x041E) << "Cyrillic O";
    b.UNinB->Value = u("2");
    EXPECT_EQ(b.GetCodeLetters().at(0).unicode(), u'O') << "Latin O";
}
