#include "core/startup/UserTablesUpdate.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

void write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

TEST(UserTablesUpdate, CrcFiles_FirstBytesComparedWithoutLatinCase) {
    testsupport::TempDir dir;
    const QString folder = QString::fromStdString(dir.path()) + u'\\';
    const std::string head(250, 'x');
    write(dir.file("A.CRC"), head + "abcdefg" + "tail one");
    write(dir.file("B.CRC"), head + "ABCDEFG" + "tail two");  // differs only after byte 257
    write(dir.file("C.CRC"), head + "ABCDEFh");
    EXPECT_TRUE(CrcFilesEqual(folder + "A.CRC", folder + "B.CRC"));
    EXPECT_FALSE(CrcFilesEqual(folder + "A.CRC", folder + "C.CRC"));
    EXPECT_FALSE(CrcFilesEqual(folder + "A.CRC", folder + "NONE.CRC"));
}

TEST(UserTablesUpdate, MergeMode_ByBookAndState) {
    struct Case {
        const char* file;
        bool empty, compare, cd;
        int mode;
    };
    const Case cases[] = {
        {"USERVAL.DBF", true, false, false, 1}, {"USERVAL.DBF", false, true, false, 0},
        {"USERSTR.DBF", true, false, false, 1}, {"USERSTR.DBF", false, false, false, 0},
        {"USERSTR.DBF", false, true, false, 2}, {"USERBANK.DBF", false, true, false, 0},
        {"USERIZG.DBF", false, true, false, 0}, {"REG_NI.DBF", false, true, false, 0},
        {"UDOCLST.DBF", false, true, false, 0}, {"USEROKAT.DBF", false, true, false, 0},
        {"USERBANK.DBF", true, true, true, 0},  {"userstr.dbf", false, true, true, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UserBookMergeMode(c.file, c.empty, c.compare, c.cd), c.mode)
            << c.file << c.empty << c.compare;
}
