/*
 * Checks a registry kept in an ini file under the user's config folder, and the ini-style view
 * laid over its keys. A TempFolder comes first in each test, because its constructor points
 * XDG_CONFIG_HOME at a fresh folder and the store path is derived from that. The tests then write
 * under one spelling of a key and look it up under another.
 */
#include "platform/win/Registry.h"

#include "platform/win/WinTestSupport.h"

#include <gtest/gtest.h>

using testing_win::TempFolder;
using win::Registry;
using win::RegistryRoot;

TEST(Registry, ValuesLiveInTheUsersConfigFolderAndKeepTheirText) {
    TempFolder t;
    EXPECT_EQ(win::registryStorePath(), t.file("config/talv_zrn/registry.ini"));
    const QString key = "SOFTWARE\\Brightmoor\\Talvir\\Paths";
    EXPECT_FALSE(Registry::keyExists(RegistryRoot::CurrentUser, key));
    EXPECT_EQ(Registry::readString(RegistryRoot::CurrentUser, key, "Work"), std::nullopt);

    // Texts that an ini file could easily alter. The empty one has to come back as an empty
    // string, not as the nullopt that stands for a missing value.
    for (QString text : {"/home/user/Работа", "  blanks  ", "\"quoted\"", "", "a=b;c"}) {
        Registry::writeString(RegistryRoot::CurrentUser, key, "Work", text);
        // Key and value names match in any letter case, and a trailing backslash on the key makes
        // no difference.
        EXPECT_EQ(
            Registry::readString(RegistryRoot::CurrentUser, "software\\BRIGHTMOOR\\talvir\\paths\\", "WORK"),
            text);
    }
    // The roots are apart.
    EXPECT_EQ(Registry::readString(RegistryRoot::LocalMachine, key, "Work"), std::nullopt);
    // An empty name is a value of its own, listed beside the named ones.
    Registry::writeString(RegistryRoot::CurrentUser, key, "", "default");
    EXPECT_EQ(Registry::valueNames(RegistryRoot::CurrentUser, key), QStringList({"Work", ""}));
    Registry::deleteValue(RegistryRoot::CurrentUser, key, "work");
    EXPECT_EQ(Registry::valueNames(RegistryRoot::CurrentUser, key), QStringList({""}));
}

TEST(Registry, KeysExistWithoutValuesAndGoWithTheirSubKeys) {
    TempFolder t;
    Registry::createKey(RegistryRoot::CurrentUser, "A\\B");
    EXPECT_TRUE(Registry::keyExists(RegistryRoot::CurrentUser, "a\\b"));
    Registry::writeString(RegistryRoot::CurrentUser, "A\\B\\C", "v", "1");
    Registry::writeString(RegistryRoot::CurrentUser, "A\\B\\D\\E", "v", "1");
    // Starts with the text "A\B" but is a sibling key, so deleting A\B must compare whole key
    // parts.
    Registry::writeString(RegistryRoot::CurrentUser, "A\\BB", "v", "1");
    // Only direct children are listed: D shows up through D\E although nothing was written to D
    // itself.
    EXPECT_EQ(Registry::subKeys(RegistryRoot::CurrentUser, "A\\B"), QStringList({"C", "D"}));
    Registry::deleteKey(RegistryRoot::CurrentUser, "a\\B");
    EXPECT_FALSE(Registry::keyExists(RegistryRoot::CurrentUser, "A\\B"));
    EXPECT_FALSE(Registry::keyExists(RegistryRoot::CurrentUser, "A\\B\\D\\E"));
    EXPECT_TRUE(Registry::keyExists(RegistryRoot::CurrentUser, "A\\BB"));
}

TEST(RegistryIniFile, SectionsAreSubKeysOfItsKey) {
    TempFolder t;
    win::RegistryIniFile ini(RegistryRoot::CurrentUser, "/opt/talv/TALVIR.ini\\/home/u/work/");
    EXPECT_EQ(ini.readInteger("Confirmations", "AskDelete", 0), 0);
    ini.writeInteger("Confirmations", "AskDelete", 6);
    ini.writeBool("Confirmations\\CHECKED", "AskDelete", true);
    EXPECT_EQ(ini.readInteger("confirmations", "askdelete", 0), 6);
    EXPECT_TRUE(ini.readBool("Confirmations\\CHECKED", "AskDelete", false));
    ini.writeString("Confirmations", "Bad", "x");
    // Text that is no number gives the caller's default, here -1.
    EXPECT_EQ(ini.readInteger("Confirmations", "Bad", -1), -1);
    // Values of the nested CHECKED section are not listed with those of its parent.
    EXPECT_EQ(ini.readSectionValues("Confirmations"), QStringList({"AskDelete=6", "Bad=x"}));

    ini.eraseSection("Confirmations");
    EXPECT_FALSE(ini.sectionExists("Confirmations"));
    EXPECT_FALSE(ini.valueExists("Confirmations\\CHECKED", "AskDelete"));
}
