/*
 * Checks the small functions the structure check decides with: the filter that picks catalogue
 * records for a set of flags, the rule whether a step runs for a role, and the digest by which
 * files are compared. The first two are tables of inputs and expected answers and touch no disk.
 * The digest test writes tiny files and compares their texts.
 */
#include "core/data/StructureCheck.h"

#include "TableTestSupport.h"

#include <gtest/gtest.h>

using namespace tabletest;

TEST(StructureCheck, CatalogueFilter_LettersInTheirOrderWithoutRepeats) {
    // 0x17 and 0x73 both select U, A and C, but only 0x17 has bit 0x04, which brings in N. 0x68
    // and 0xE8 differ by 0x80, which adds no letter. 0x30 selects no place and gives an empty
    // filter.
    const std::vector<std::pair<unsigned, QString>> cases = {
        {0x68, "PLACE $ \"C\""},    {0xE8, "PLACE $ \"C\""},  {0x72, "PLACE $ \"A\""},
        {0x17, "PLACE $ \"UACN\""}, {0x0C, "PLACE $ \"CN\""}, {0x73, "PLACE $ \"UAC\""},
        {0x30, QString()},
    };
    for (const auto& [flags, filter] : cases)
        EXPECT_EQ(CatalogueFilter(flags), filter) << flags;
}

TEST(StructureCheck, RoleStepRuns_ByPlaceAndCopies) {
    struct Case {
        int role;
        const char *prog, *place, *user, *back;
        bool runs;
    };
    // With "S" nothing runs, even where a file name is given. Role 1 with place A needs a user
    // file, and role 2 needs a backup file.
    const Case cases[] = {
        {0, "S", "A", "U1", "B1", false}, {1, "S", "C", "U1", "", false}, {0, "", "A", "", "", true},
        {0, "", "C", "", "", false},      {0, "", "U", "", "", false},    {1, "", "A", "", "", false},
        {1, "", "A", "U1", "", true},     {1, "", "U", "", "", true},     {2, "", "A", "", "B1", true},
        {2, "", "C", "", "B1", false},    {2, "", "A", "", "", false},    {3, "", "U", "", "", false},
        {3, "", "C", "", "", true},       {3, "", "N", "U1", "", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoleStepRuns(c.role, c.prog, c.place, c.user, c.back), c.runs)
            << c.role << c.prog << c.place << c.user << c.back;
}

TEST(StructureCheck, FileDigest_SameFileSameTextAndSizeAfterSemicolon) {
    TempDir dir;
    writeFileBytes(dir.file("A.INI"), "[Main]\r\nX=1\r\n");
    writeFileBytes(dir.file("B.INI"), "[Main]\r\nX=2\r\n");
    const QString a = dir.folder() + QStringLiteral("\\A.INI");
    const QString digest = FileDigest(a, false);
    EXPECT_EQ(digest.size(), 8);
    EXPECT_EQ(digest, FileDigest(a, false));
    EXPECT_NE(digest, FileDigest(dir.folder() + QStringLiteral("\\B.INI"), false));
    // The size is in bytes: 6 for "[Main]", 3 for "X=1" and 2 for each of the two line ends make
    // 13.
    EXPECT_EQ(FileDigest(a, true), digest + QStringLiteral(";13"));
    // RipeMD-256("abc") begins af bd 6e 22: the four pairs come in reverse order.
    writeFileBytes(dir.file("ABC"), "abc");
    EXPECT_EQ(FileDigest(dir.folder() + QStringLiteral("\\ABC"), false), "226EBDAF");
    EXPECT_TRUE(FileDigest(dir.folder() + QStringLiteral("\\NONE.INI"), true).isEmpty());
}
