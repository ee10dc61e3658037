/*
 * These tests run the settings object against real INI files: a test writes TALVIR.INI into a
 * temporary work folder, lets TSettings load it, then checks the values in memory and the text on
 * disk. The fixture points the global WorkDir and ProgramDir into that folder, and this has to
 * happen before a settings object is made. Most tests use a local TSettings. The checks of outside
 * programs also use the shared object that exists between CreateSettings and DestroySettings.
 */
#include "core/settings/Settings.h"

#include "SettingsTestSupport.h"
#include "core/base/ArchList.h"
#include "core/base/ProgramPaths.h"
#include "core/settings/ExecuteSetCommWindow.h"
#include "core/settings/SetGroupsCommon.h"
#include "core/ui/ExtCheckBox.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/ScriptedDialogs.h"
#include "platform/win/StoredPath.h"

#include <QDir>
#include <QFontComboBox>
#include <QLineEdit>
#include <QWidget>

using settings_tests::Folder;

namespace {

// A work folder and a program folder of their own, the program's folders pointing at them.
class SettingsFile : public ::testing::Test {
  protected:
    // The member f is built before this body runs, so the config folder is already redirected when
    // the globals are replaced. The old values are kept because WorkDir and ProgramDir outlive the
    // test.
    SettingsFile() {
        QDir(f.dir.path()).mkpath("work");
        QDir(f.dir.path()).mkpath("prog");
        savedWork_ = WorkDir;
        savedProg_ = ProgramDir;
        WorkDir = StoredFolder(f.file("work"));
        ProgramDir = StoredFolder(f.file("prog"));
    }
    // Runs after the locals of the test body are gone, so a TSettings that saves when freed still
    // writes into the temporary folder. The folder itself goes later, with the member f.
    ~SettingsFile() override {
        WorkDir = savedWork_;
        ProgramDir = savedProg_;
    }
    // The optional keeps a missing key apart from an empty value: comparing with "" fails when the
    // key is not in the file.
    std::optional<QString> work(const char* section, const char* key) const {
        return f.value("work/TALVIR.INI", section, key);
    }
    // Takes UTF-8 because the literals in the tests are UTF-8, and replaces the whole file rather
    // than adding to it.
    void writeWork(const QByteArray& utf8) { f.writeAnsi("work/TALVIR.INI", QString::fromUtf8(utf8)); }

    Folder f;
    QString savedWork_, savedProg_;
};

}  // namespace

TEST_F(SettingsFile, EmptyFileIsFilledWithDefaultsInTheirSections) {
    writeWork("");
    TSettings s;
    EXPECT_EQ(s.objectName(), QStringLiteral("SavedSettings"));
    s.Load();
    EXPECT_TRUE(s.Loaded());
    EXPECT_EQ(work("FormSettings", "XYValues"), QStringLiteral("7,5"));
    struct {
        const char* section;
        const char* key;
        const char* value;
    } expected[] = {
        {"GtdGlobals", "VerDizOv", "848 от 14.08.2003"},
        {"GtdGlobals", "ArchDir", ""},
        {"GtdGlobals", "AplFont", "Arial Cyr"},
        {"GtdGlobals", "UseTNVED", "False"},
        {"GtdGraphB", "RoundBrub", "3"},
        {"Opis", "FirmThrough", "False"},
        {"Opis", "DocOrder", ""},
        {"Fonts", "ReportFont", "Courier New Cyr"},
        {"FormConvert", "SetConvTypeDocs", "VEZ AR"},
        {"Valute", "PK1021", "True"},
    };
    for (auto e : expected)
        EXPECT_EQ(work(e.section, e.key), QString::fromUtf8(e.value)) << e.section << " " << e.key;
    EXPECT_FALSE(win::IniFile(f.file("work/TALVIR.INI")).sectionExists(QStringLiteral("Documents")));
    EXPECT_EQ(f.value("prog/TALVIR.INI", "DocBackup", "BackDirNameKind"), QStringLiteral("2"))
        << "the document backup lives in the program folder";
    // SharedDir has no fixed default; it is derived from WorkDir, so it holds the temporary folder
    // here.
    EXPECT_EQ(work("GtdGlobals", "SharedDir"), WorkDir)
        << "the work folder as it was when the defaults were made";
    EXPECT_EQ(SharedFolderPath, WorkDir);
}

TEST_F(SettingsFile, DeclarationNumberMaskFollowsTheCheckProgramVersionAndIsSavedAtOnce) {
    // The part before the slash has a long form of eight characters and a short one of three.
    // Under 848 the short form is widened with four zeros before and one after, so XXX becomes
    // 0000XXX0. Under 900 the long form is cut to its fifth to seventh characters, so 00001300
    // becomes 130. A mask already in the wanted form, without a slash ("130") or with another
    // length ("ab/") stays as it is.
    struct {
        const char* version;
        const char* mask;
        const char* normalised;
    } cases[] = {
        {"848 от 14.08.2003", "XXX/XXXXXX", "0000XXX0/XXXXXX"},
        {"848 от 14.08.2003", "10130000/123456", "10130000/123456"},
        {"900 от 23.06.2010", "00001300/123456", "130/123456"},
        {"900 от 23.06.2010", "XXXXXXXX/XXXXXX", "XXX/XXXXXX"},
        {"900 от 23.06.2010", "130/123456", "130/123456"},
        {"900 от 23.06.2010", "130", "130"},
        {"848 от 14.08.2003", "ab/", "ab/"},
    };
    for (auto c : cases) {
        SCOPED_TRACE(std::string(c.version) + " " + c.mask);
        // The file is written anew for each case, after the previous case's object has been freed,
        // so nothing saved by one case reaches the next.
        writeWork(QByteArray("[GtdGlobals]\r\nVerDizOv=") + c.version +
                  "\r\n[GtdConvert]\r\nNDMask=" + c.mask + "\r\n");
        TSettings s;
        s.Load();
        EXPECT_EQ(s.SetConv->NDMask->Value, QString::fromUtf8(c.normalised));
        // Read while s is still alive, so the save on freeing cannot be what put the value there.
        EXPECT_EQ(work("GtdConvert", "NDMask"), QString::fromUtf8(c.normalised))
            << "saved by the load itself";
        EXPECT_FALSE(SettingsChanged);
    }
}

TEST_F(SettingsFile, VersionOutsideItsListIsResetAndTheFileSaved) {
    // Neither value is accepted: 9.9 falls back to version 1.0 and a RoundBrub of 1 falls back to
    // 3, the same value an empty file gets.
    writeWork("[GtdGlobals]\r\nVerDostT=9.9 от 01.01.2004\r\n[GtdGraphB]\r\nRoundBrub=1\r\n");
    TSettings s;
    s.Load();
    EXPECT_EQ(s.SetGlobal->VerDostT->Value, QStringLiteral("1.0 от 01.01.2004"));
    EXPECT_EQ(work("GtdGlobals", "VerDostT"), QStringLiteral("1.0 от 01.01.2004"));
    EXPECT_EQ(s.SetGrB->RoundBrub->Value, QStringLiteral("3"));
}

TEST_F(SettingsFile, SaveErasesTheZipSectionAndEndOfRunSavesWithoutTheMirror) {
    writeWork("[ZIP]\r\nOld=1\r\n");
    {
        // The inner block ends the object's life before the file is read again, which is what
        // triggers the second save.
        TSettings s;
        s.Load();
        s.SetGlobal->ArchDir->Value = QStringLiteral("D:\\ARCH\\");
        s.Save();
        EXPECT_FALSE(win::IniFile(f.file("work/TALVIR.INI")).sectionExists(QStringLiteral("ZIP")));
        ASSERT_TRUE(QFile::exists(f.file("work/VORARO.DBF")));
        // Save has just made this table. With it removed, finding it again after the block would
        // mean that the save on freeing writes it too.
        QFile::remove(f.file("work/VORARO.DBF"));
        s.SetGlobal->ArchDir->Value = QStringLiteral("E:\\ARCH\\");
    }
    EXPECT_EQ(work("GtdGlobals", "ArchDir"), QStringLiteral("E:\\ARCH\\"))
        << "a loaded object saves when freed";
    EXPECT_FALSE(QFile::exists(f.file("work/VORARO.DBF")));
}

TEST_F(SettingsFile, UnchangedWindowComparesEqualAndAToggledBoxDiffersWithoutStoring) {
    writeWork("[GtdGlobals]\r\nAplFont=Arial Cyr\r\nFixedFont=Courier New Cyr\r\n");
    TSettings s;
    s.Load();
    QWidget form;
    // The control names are the setting names with "set" in front. The form has controls for just
    // four settings, and the ones without a control do not count as a difference.
    auto* autoSave = vcl::create<TExtCheckBox>(&form, &form, QStringLiteral("setAutoSave"));
    vcl::create<QFontComboBox>(&form, &form, QStringLiteral("setAplFont"));
    vcl::create<QFontComboBox>(&form, &form, QStringLiteral("setFixedFont"));
    vcl::create<QLineEdit>(&form, &form, QStringLiteral("setSharedDir"));
    s.ToForm(&form);
    // With false the exchange compares and stores nothing; with true it also stores the form's
    // values. The result says whether form and settings were equal beforehand, which is why the
    // storing call further down returns false as well.
    EXPECT_TRUE(s.ExchangeWithForm(&form, false)) << "fonts that are not installed keep their names";
    EXPECT_TRUE(s.ExchangeWithForm(&form, true));
    EXPECT_EQ(s.SetGlobal->AplFont->Value, QStringLiteral("Arial Cyr"));
    EXPECT_EQ(s.SetGlobal->FixedFont->Value, QStringLiteral("Courier New Cyr"));

    autoSave->setChecked(!autoSave->isChecked());
    const bool before = s.SetGlobal->AutoSave->Value;
    EXPECT_FALSE(s.ExchangeWithForm(&form, false));
    EXPECT_EQ(s.SetGlobal->AutoSave->Value, before);
    EXPECT_FALSE(s.ExchangeWithForm(&form, true));
    EXPECT_NE(s.SetGlobal->AutoSave->Value, before);
}

TEST_F(SettingsFile, OutsideProgramChecksLookForTheirFiles) {
    TSettings s;
    QDir(f.dir.path()).mkpath("kgtd");
    s.SetGlobal->KGTDPath->Value = StoredFolder(f.file("kgtd"));
    s.SetGlobal->UseKGTD->Value = true;
    // The folder exists and the switch is on, but the program file is not there yet.
    EXPECT_FALSE(s.IsCheckProgramAvailable());
    f.write("kgtd/dizov.exe", "");
    EXPECT_TRUE(s.IsCheckProgramAvailable()) << "found without regard to case";
    // The file is still in place, so this shows that the switch alone turns the check off.
    s.SetGlobal->UseKGTD->Value = false;
    EXPECT_FALSE(s.IsCheckProgramAvailable());

    int shown = 0;
    // The replacement window counts its calls and answers false, as if the user had given up. It
    // refers to a local variable, so it must be taken out before the test ends.
    ExecuteSetCommWindow = [&] {
        ++shown;
        return false;
    };
    CreateSettings();
    EXPECT_FALSE(Settings()->CheckCommSettings(true));
    EXPECT_EQ(shown, 0) << "a silent check opens no window";
    EXPECT_FALSE(Settings()->CheckCommSettings(false));
    EXPECT_EQ(shown, 1);

    // Belongs to the shared settings object and must not be used after DestroySettings.
    TSetTalvrel* t = Settings()->SetTalvrel;
    QDir(f.dir.path()).mkpath("talvrel");
    t->TalvrelPath->Value = StoredPath(f.file("talvrel"));
    t->TalvrelVersion->Value = QStringLiteral("2");
    f.write("talvrel/TALVREL.CFG", "");
    EXPECT_TRUE(AreCommSettingsComplete());
    // A single blank counts as not filled in. The value stays blank for version 3 below, which
    // shows that this version does not need it.
    t->Interval->Value = QStringLiteral(" ");
    EXPECT_FALSE(AreCommSettingsComplete());
    t->TalvrelVersion->Value = QStringLiteral("3");
    f.write("talvrel/netrelay.exe", "");
    EXPECT_TRUE(AreCommSettingsComplete()) << "the FTP connection needs only its relay program";
    DestroySettings();
    ExecuteSetCommWindow = nullptr;
}

TEST(Settings, ArchiveSlotsAreFoundByTheirExternalCode) {
    TArchSlot slot;
    ASSERT_TRUE(ArchiveSlots().GetSlot(98, slot));
    // Not an equality, because an earlier slot with the same external code may be found first.
    EXPECT_LE(FindArchiveSlotByCode(slot.ExtCode), 98);
    EXPECT_EQ(FindArchiveSlotByCode(254), 255);
}
