/*
 * Checks the matching of file names against Windows masks, and the folder listing that uses such
 * masks. The first test is a table of name, mask and verdict; the second builds a small folder
 * with a file, a subfolder and a link and looks at the entries one by one. Matching ignores case,
 * for Cyrillic too.
 */
#include "platform/win/FileMask.h"

#include "platform/win/WinTestSupport.h"

#include <gtest/gtest.h>

TEST(FileMask, WindowsMaskRules) {
    struct Case {
        const char* name;
        const char* mask;
        bool matches;
    } cases[] = {
        {"TALVIR.INI", "*.*", true},
        {"README", "*.*", true},
        {".", "*.*", true},
        {"..", "*", true},
        {"talvir.ini", "*.INI", true},
        {"TALVIR.INI", "*.DBF", false},
        {".", "*.DBF", false},
        {"A1.TXT", "A?.TXT", true},
        {"A.TXT", "A?.TXT", false},
        {"ABC", "ABC??", true},
        {"ABCDEF", "ABC??", false},
        {"README", "*.", true},
        {"READ.ME", "*.", false},
        {"ARCH", "ARCH.*", true},
        {"ARCH.ZIP", "arch.*", true},
        {"ARCHIVE", "ARCH.*", false},
        {"Отчёт.TXT", "ОТЧЁТ.*", true},
        {"a.b.c", "*.c", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(win::matchesMask(QString::fromUtf8(c.name), QString::fromUtf8(c.mask)), c.matches)
            << c.name << " ~ " << c.mask;
}

TEST(FileMask, ListingHoldsDotEntriesAndTellsFoldersAndLinks) {
    testing_win::TempFolder t;
    testing_win::writeBytes(t.file("box/b.dbf"), "");
    testing_win::writeBytes(t.file("box/Sub/x"), "");
    QFile::link(t.file("box/Sub"), t.file("box/link"));
    std::vector<win::FolderEntry> all = win::matchingEntries(t.file("box"), "*.*");
    // The two dot entries, Sub, b.dbf and link.
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all[0].name, ".");
    EXPECT_EQ(all[1].name, "..");
    EXPECT_EQ(all[2].name, "Sub");
    EXPECT_TRUE(all[2].isFolder);
    EXPECT_EQ(all[3].name, "b.dbf");
    EXPECT_EQ(all[4].name, "link");
    EXPECT_TRUE(all[4].isSymLink);
    // The link points to a folder but is not reported as one, so code that descends into folders
    // by this flag stays inside the tree.
    EXPECT_FALSE(all[4].isFolder);
    // The mask applies to the dot entries as well, which is why only b.dbf is left.
    EXPECT_EQ(win::matchingEntries(t.file("box"), "*.DBF").size(), 1u);
    EXPECT_TRUE(win::matchingEntries(t.file("missing"), "*").empty());
}
