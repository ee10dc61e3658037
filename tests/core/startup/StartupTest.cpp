/*
 * These tests cover steps taken at program start: choosing a work folder, recognising a read-only
 * medium, removing the folders of former saves and reading the wait for busy files. They work on
 * temporary folders, with a drive letter mapped into one of them through the registry store. Where
 * a step asks the user, ScriptedDialogs presses the prepared button and keeps the question, so a
 * test can check both the answer's effect and how often it was asked.
 */
#include "core/startup/Startup.h"

#include "core/base/ProgramPaths.h"
#include "core/data/OpenRetry.h"
#include "platform/vcl/DialogsHost.h"
#include "platform/vcl/ScriptedDialogs.h"
#include "platform/win/IniFile.h"
#include "platform/win/Registry.h"
#include "platform/win/StoredPath.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The user's config folder (registry store, Windows folder) in a temporary folder of the test's own.
class CdWorkFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        savedConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", dir.filePath("config").toUtf8());
        ASSERT_TRUE(QDir(dir.path()).mkpath("config") && QDir(dir.path()).mkpath("disk/BrightMoor/Talvir"));
        win::Registry::writeString(win::RegistryRoot::CurrentUser, win::driveMapKey(), "C",
                                   dir.filePath("disk"));
        ProgramDir = StoredFolder(dir.filePath("cd"));
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", savedConfig); }

    QTemporaryDir dir;
    QByteArray savedConfig;
};

TEST_F(CdWorkFolder, DefaultPathOnAMappedDriveWithSettingsIsTakenAndRemembered) {
    // An empty file is enough: its presence marks the folder as one with settings.
    QFile ini(dir.filePath("disk/BrightMoor/Talvir/talvir.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.close();
    QString folder;
    EXPECT_TRUE(ChooseCdWorkDir(folder));
    EXPECT_EQ(folder, "C:\\BRIGHTMOOR\\TALVIR\\");
    EXPECT_EQ(win::IniFile("VELDRAW.INI").readString("Main", "CDPath", ""), folder);
}

// The default folder exists here but holds no settings file, so it is not taken without asking. A
// refusal must leave no CDPath behind.
TEST_F(CdWorkFolder, WithoutSettingsTheDialogAsksAndExitRefuses) {
    vcl::ScriptedDialogs user;
    user.press("Выход");
    QString folder;
    EXPECT_FALSE(ChooseCdWorkDir(folder));
    ASSERT_EQ(user.asked().size(), 1u);
    EXPECT_EQ(user.asked()[0].title, "Инициализация...");
    EXPECT_EQ(user.asked()[0].buttons, QStringList({"OK", "Выход"}));
    EXPECT_FALSE(win::IniFile("VELDRAW.INI").value("Main", "CDPath").has_value());
}

TEST_F(CdWorkFolder, ChosenWritableFolderWithoutAnInstallerGivesNoWorkFolder) {
    // OK with the proposed folder, which is writable; VERSION.INI names no installer to start.
    vcl::ScriptedDialogs user;
    user.press("OK");
    QString folder;
    EXPECT_FALSE(ChooseCdWorkDir(folder));
    EXPECT_EQ(user.asked().size(), 1u);
}

TEST(ReadOnlyMedium, WritableTemporaryFolderIsNone) {
    QTemporaryDir dir;
    EXPECT_FALSE(IsReadOnlyMedium(StoredFolder(dir.path())));
}

}  // namespace

namespace {

TEST(OldSaveCopies, OnlyTheFoldersOfFormerSavesAreRemoved) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir folder(dir.path());
    // The two names that go have six characters after the dash, while SAVE-LONGER1 has seven and
    // stays. One of the two holds a subfolder and a file, so removal has to work on folders that
    // are not empty.
    for (const char* sub : {"SAVE-a1B2c3", "SAVE-x9Y8z7/inner", "SAVE-LONGER1", "KEEP"})
        ASSERT_TRUE(folder.mkpath(sub));
    QFile(dir.filePath("SAVE-x9Y8z7/0-ARCHIV.DBF")).open(QIODevice::WriteOnly);
    QFile(dir.filePath("SAVE-FILE1")).open(QIODevice::WriteOnly);  // a file of that name is none of them
    RemoveOldSaveCopies(StoredFolder(dir.path()));
    EXPECT_EQ(folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
              QStringList({"KEEP", "SAVE-FILE1", "SAVE-LONGER1"}));
}

TEST(BusyFileWait, TakenFromTheSettingsFileAndAWrongValueIsReported) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString settings = StoredPath(dir.filePath("TALVIR.INI"));
    const int saved = BusyFileWait();
    vcl::DialogsHost host;
    const struct {
        const char* value;
        int wait;
        bool reported;
    } cases[] = {{nullptr, saved, false}, {"500", 500, false}, {" 0 ", 0, false}, {"два", 0, true}, {"-3", 0, true}};
    for (const auto& c : cases) {
        if (c.value)
            win::IniFile(settings).writeString("Main", "BusyWait", c.value);
        vcl::ScriptedDialogs user;
        if (c.reported)
            user.press("OK");
        ReadBusyFileWait(settings);
        EXPECT_EQ(BusyFileWait(), c.wait) << (c.value ? c.value : "none");
        EXPECT_EQ(user.asked().size(), c.reported ? 1u : 0u) << (c.value ? c.value : "none");
        if (c.reported) {
            EXPECT_TRUE(user.asked()[0].text.startsWith(u"Неверное значение BusyWait=")) << c.value;
        }
    }
    // The wait is global to the process and would otherwise carry over into later tests.
    SetBusyFileWait(saved);
}

}  // namespace
