// Folder listings, the search of a file, and what the program tells of itself and of its drives.
#include "LibFixture.h"

#include <sys/stat.h>

#include <filesystem>

#include "converter/lib/Files.h"

namespace convtest {
namespace {

namespace fs = std::filesystem;

// Checks the folder listing, the file search, the program's account of itself and the drive types,
// each called as evaluated text. The fixture builds a small Work folder and turns the listing's
// rows into strings, so name, size and attributes are compared together. The other tests lean on
// the Linux host: PATH, /proc/self/exe and /dev/shm.
class Listing : public LibTest {
  protected:
    void SetUp() override {
        LibTest::SetUp();
        fs::create_directory(path("Work"));
        fs::create_directory(path("Work/Sub"));
        write("Work/Б.dbf", "12345");
        // Made read-only below, which the listing shows as an added R: "AR" against the plain "A"
        // of the other table.
        write("Work/a.DBF", "1");
        write("Work/c.txt", "1");
        // The leading dot hides the file. It fits the *.dbf mask, so its absence from the plain
        // listing shows that hidden files must be asked for.
        write("Work/.h.dbf", "1");
        ::chmod(path("Work/a.DBF").c_str(), 0444);
    }
    // Each row of J_DIRECTORY as "name size attributes".
    std::vector<std::string> rows(const std::string& call) {
        xbase::Expression e = rt.compile(oem(call));
        const xbase::Value v = rt.run(e);
        std::vector<std::string> out;
        for (const xbase::Value& row : v.array->items) {
            EXPECT_EQ(row.array->items.size(), 5u);
            EXPECT_EQ(row.array->items[2].type, xbase::ValueType::Date);
            EXPECT_EQ(row.array->items[3].text.size(), 8u);
            out.push_back(win::toUtf8(row.array->items[0].text, win::CodePage::Cp866) + " " +
                          std::to_string(static_cast<int>(row.array->items[1].number)) + " " + row.array->items[4].text);
        }
        // Rows keep the order of the listing, so the tests fix that as well: a.DBF comes before
        // Б.dbf, though it was written second.
        return out;
    }
};

TEST_F(Listing, TheMaskMatchesWithoutCaseThroughTheResolver) {
    const std::vector<std::string> plain = rows("J_DIRECTORY(\"" + path("WORK\\*.dbf") + "\")");
    EXPECT_EQ(plain, (std::vector<std::string>{"a.DBF 1 AR", "Б.dbf 5 A"}));
    // D adds folders and H hidden files: four files and three folder entries make 7.
    EXPECT_EQ(rows("J_DIRECTORY(\"" + path("WORK\\*.*") + "\", \"DH\")").size(), 7u);  // ".", ".." and Sub too
    EXPECT_TRUE(rows("J_DIRECTORY(\"" + path("NONE\\*.*") + "\")").empty());
}

TEST_F(LibTest, FullNameFindsTheFileAsGivenElseAlongThePath) {
    fs::create_directory(path("Bin"));
    write("Bin/tool.sh", "x");
    write("Here.txt", "x");
    const char* old = std::getenv("PATH");
    // Copied, because the pointer from getenv may not survive the setenv that follows.
    const std::string saved = old ? old : "";
    ::setenv("PATH", ("/nonexistent:" + path("Bin")).c_str(), 1);
    // Asked for in another case, the file is answered with its name as it stands on disk.
    EXPECT_EQ(eval("FULLNAME(\"" + path("HERE.TXT") + "\")"), "C:" + path("Here.txt"));
    // The first folder in PATH does not exist, so this also proves that such an entry is passed
    // over.
    EXPECT_EQ(eval("FULLNAME(\"tool.sh\")"), "C:" + path("Bin/tool.sh"));
    EXPECT_EQ(eval("FULLNAME(\"none.sh\")"), "C:");
    ::setenv("PATH", saved.c_str(), 1);
}

TEST_F(LibTest, TheProgramTellsItsCommandLineAndVersion) {
    const std::string line = eval("GETCOMMANDLINE()");
    EXPECT_NE(line.find("converter_lib_tests"), std::string::npos) << line;
    const std::string self = fs::canonical("/proc/self/exe").string();
    EXPECT_NE(eval("FILEVERSIONINFO(\"" + self + "\")"), "C:");
    EXPECT_EQ(eval("FILEVERSIONINFO(\"" + self + "\")"), eval("FILEVERSIONINFO(\"" + self + "\", \"ProductVersion\")"));
    EXPECT_EQ(eval("FILEVERSIONINFO(\"" + self + "\", \"Comments\")"), "C:");
    write("Other.exe", "x");
    EXPECT_EQ(eval("FILEVERSIONINFO(\"" + path("Other.exe") + "\")"), "C:");
}

// The numbers are those of the Win32 call: 1 for no such root, 3 for a fixed disk, 6 for a RAM
// disk.
TEST_F(LibTest, DriveTypes) {
    const std::string here = eval("GETDRIVETYPE(\"" + dir.path() + "\")");
    EXPECT_TRUE(here == "N:3" || here == "N:6") << here;  // a disk, or tmpfs as a RAM disk
    EXPECT_EQ(eval("GETDRIVETYPE(\"/dev/shm\")"), "N:6");
    EXPECT_EQ(eval("GETDRIVETYPE(\"Q\")"), "N:1");  // a drive the map has no folder for
    EXPECT_EQ(eval("GETDRIVETYPE(\"" + path("NONE") + "\")"), "N:1");
}

}  // namespace
}  // namespace convtest
