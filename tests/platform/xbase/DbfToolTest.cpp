// dbftool as the demo build runs it: create a table from a structure text, load CSV rows, dump them.
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Handed to posix_spawn so that the tool runs with this process's environment.
extern char** environ;

namespace {

// The tests skip themselves when nothing has been built at this path.
const std::string kTool = std::string(TALV_BINARY_DIR) + "/apps/dbftool/dbftool";

// A status of -1 means that the tool could not be started or did not exit by itself; real exit
// codes are 0 to 255.
struct ToolRun {
    int status = -1;
    std::string out, err;
};

// Reads until end of file or an error, then closes fd, so the caller must not use it again.
std::string readAll(int fd) {
    std::string text;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) > 0)
        text.append(buf, static_cast<size_t>(n));
    ::close(fd);
    return text;
}

// Runs the tool to its end with both output streams sent into pipes. The arguments go straight to
// the program without a shell, so blanks and quotes in them need no escaping.
ToolRun runTool(const std::vector<std::string>& args) {
    int outFd[2], errFd[2];
    if (::pipe(outFd) != 0)
        return {};
    if (::pipe(errFd) != 0) {
        ::close(outFd[0]);
        ::close(outFd[1]);
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, the write ends become standard output and standard error.
    posix_spawn_file_actions_adddup2(&actions, outFd[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errFd[1], 2);
    posix_spawn_file_actions_addclose(&actions, outFd[0]);
    posix_spawn_file_actions_addclose(&actions, errFd[0]);
    // The pointers borrow the text of kTool and args, which both outlive the spawn call.
    std::vector<char*> argv{const_cast<char*>(kTool.c_str())};
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    // The argument array has to end with a null pointer.
    argv.push_back(nullptr);
    pid_t pid = 0;
    ToolRun run;
    const int rc = ::posix_spawn(&pid, kTool.c_str(), &actions, nullptr, argv.data(), environ);
    // The parent's write ends must be closed before reading: a pipe reports end of file only when
    // no write end is open, so readAll would otherwise wait forever.
    posix_spawn_file_actions_destroy(&actions);
    ::close(outFd[1]);
    ::close(errFd[1]);
    // The tool's messages are short: the output is read first, the messages after it.
    run.out = readAll(outFd[0]);
    run.err = readAll(errFd[0]);
    // With no child started, both reads have met end of file at once, and there is no process to
    // wait for.
    if (rc != 0)
        return run;
    int st = 0;
    ::waitpid(pid, &st, 0);
    run.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return run;
}

void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A file that can't be opened reads as an empty string.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(DbfTool, CreateLoadAndDumpGiveTheRowsBackAndABadLoadChangesNothing) {
    if (!std::filesystem::exists(kTool))
        GTEST_SKIP() << "dbftool is not built";
    const testsupport::TempDir tmp;
    const std::string& dir = tmp.path();
    const std::string table = dir + "/VALUTA.DBF";
    // The structure text mixes a comment line, blanks and commas as separators, and fields with
    // and without a decimals column.
    writeText(dir + "/valuta.txt",
              "# currencies\nKOD C 3 0\nNAME, C, 30, 0\nKURS N 12 4\nDATA D 8\nMAIN L 1\nNOTE M 10\n");
    // The second row holds a comma, doubled quotes and a line break inside quoted fields; the
    // first leaves its memo empty.
    writeText(dir + "/rows.csv",
              "KOD,NAME,KURS,DATA,MAIN,NOTE\n"
              "000,Российский рубль,1,20240101,T,\n"
              "840,\"Доллар США, \"\"наличный\"\"\",92.5,20240315,F,\"две\nстроки\"\n");
    ASSERT_EQ(runTool({"create", table, dir + "/valuta.txt"}).status, 0);
    ASSERT_EQ(runTool({"load", table, dir + "/rows.csv"}).status, 0);
    // Numbers come back with the decimals of their field: KURS is N 12 4, so 1 is dumped as 1.0000
    // and 92.5 as 92.5000.
    const std::string expected =
        "KOD,NAME,KURS,DATA,MAIN,NOTE\n"
        "000,Российский рубль,1.0000,20240101,T,\n"
        "840,\"Доллар США, \"\"наличный\"\"\",92.5000,20240315,F,\"две\nстроки\"\n";
    ToolRun dump = runTool({"dump", table});
    EXPECT_EQ(dump.status, 0);
    EXPECT_EQ(dump.out, expected);
    // Stored as CP866: "Р" of "Российский" is 0x90 there.
    EXPECT_NE(readBytes(table).find('\x90'), std::string::npos);

    const std::string before = readBytes(table);
    // The first row is good and only the second fails, so a load that kept the rows before the
    // error would show up as changed bytes.
    writeText(dir + "/bad.csv", "KOD,KURS\n978,100\n999,not a number\n");
    EXPECT_NE(runTool({"load", table, dir + "/bad.csv"}).status, 0);
    EXPECT_EQ(readBytes(table), before) << "a failed load leaves the table as it was";
    EXPECT_EQ(runTool({"dump", table}).out, expected);
}

TEST(DbfTool, MakeWithNtxBuildsTheIndexBesideTheTableInKeyOrder) {
    if (!std::filesystem::exists(kTool))
        GTEST_SKIP() << "dbftool is not built";
    const testsupport::TempDir tmp;
    const std::string& dir = tmp.path();
    writeText(dir + "/valuta.txt", "KOD C 3\nKOL N 6\nOKURS N 12 4\nDATA D 8\n");
    writeText(dir + "/rows.csv",
              "KOD,KOL,OKURS,DATA\n840,1,92.5,20261210\n392,100,48.65,20261201\n"
              "840,1,91.0,20261201\n");
    // The key joins the code with the date as yyyymmdd text, so rows with the same code sort by
    // date.
    ASSERT_EQ(runTool({"make", dir + "/VALUTA.DBF", dir + "/valuta.txt", dir + "/rows.csv", "--key", "VALUTA",
                       "KOD+DTOS(DATA)", "--ntx"})
                  .status,
              0);
    EXPECT_TRUE(std::filesystem::exists(dir + "/VALUTA.NTX"));
    EXPECT_FALSE(std::filesystem::exists(dir + "/VALUTA.CDX"));
    // Reading through the index gives 392 first, then 840 of 20261201, then 840 of 20261210, the
    // reverse of the order in which the rows were loaded.
    const ToolRun dump = runTool({"dump", dir + "/VALUTA.DBF", "--ntx", "--tag", dir + "/VALUTA.NTX"});
    EXPECT_EQ(dump.status, 0);
    EXPECT_EQ(dump.out,
              "KOD,KOL,OKURS,DATA\n392,100,48.6500,20261201\n840,1,91.0000,20261201\n"
              "840,1,92.5000,20261210\n");
}

// A load keeps the table's indexes: the structural CDX, or the NTX files it is given (found in any letter
// case, as dump --tag finds them); a load that stops at a bad row leaves every file as it was.
TEST(DbfTool, LoadAppendsThroughTheIndexesAndABadLoadLeavesEveryFileAsItWas) {
    if (!std::filesystem::exists(kTool))
        GTEST_SKIP() << "dbftool is not built";
    struct Case {
        bool ntx;
        std::vector<std::string> files;  // the table's files after the make, renamed to lower case
    };
    // The memo file's type goes with the index: FPT beside a CDX, DBT beside an NTX.
    for (const Case& c : {Case{false, {"valuta.dbf", "valuta.cdx", "valuta.fpt"}},
                          Case{true, {"valuta.dbf", "valuta.ntx", "valuta.dbt"}}}) {
        SCOPED_TRACE(c.ntx ? "NTX" : "CDX");
        const testsupport::TempDir tmp;
        const std::string& dir = tmp.path();
        writeText(dir + "/valuta.txt", "KOD C 3\nNAME C 20\nKOL N 4\nNOTE M 10\n");
        writeText(dir + "/rows.csv", "KOD,NAME,KOL,NOTE\n840,Доллар,1,a\n392,Иена,100,b\n");
        std::vector<std::string> make{"make", dir + "/VALUTA.DBF", dir + "/valuta.txt", dir + "/rows.csv",
                                      "--key", "VALUTA", "UPPER(NAME)"};
        if (c.ntx)
            make.push_back("--ntx");
        ASSERT_EQ(runTool(make).status, 0);
        // Listed in the same order as c.files, since the renaming below pairs the two by position.
        const std::vector<std::string> made{"VALUTA.DBF", c.ntx ? "VALUTA.NTX" : "VALUTA.CDX",
                                            c.ntx ? "VALUTA.DBT" : "VALUTA.FPT"};
        for (size_t i = 0; i < made.size(); ++i)
            std::filesystem::rename(dir + "/" + made[i], dir + "/" + c.files[i]);
        const std::string table = dir + "/valuta.dbf";
        std::vector<std::string> load{"load", table, dir + "/more.csv"};
        std::vector<std::string> dump{"dump", table, "--tag", "VALUTA"};
        if (c.ntx) {
            // The name is given in upper case while the file is now valuta.ntx, so it is found
            // only if letter case is ignored.
            load.insert(load.end(), {dir + "/VALUTA.NTX", "--ntx"});
            dump.push_back("--ntx");
        }
        writeText(dir + "/more.csv", "KOD,NAME,KOL,NOTE\n978,Евро,1,c\n036,Австралийский доллар,1,d\n");
        const ToolRun loaded = runTool(load);
        ASSERT_EQ(loaded.status, 0);
        // Ordered by UPPER(NAME), not by code: by code, 392 would come second instead of last.
        const std::string ordered =
            "KOD,NAME,KOL,NOTE\n036,Австралийский доллар,1,d\n840,Доллар,1,a\n978,Евро,1,c\n392,Иена,100,b\n";
        EXPECT_EQ(runTool(dump).out, ordered);

        std::vector<std::string> before;
        for (const std::string& f : c.files)
            before.push_back(readBytes(dir + "/" + f));
        // The header counts as row 1, so the good row 124 is row 2 and the text in KOL is met in
        // row 3, as the message has to say.
        writeText(dir + "/more.csv", "KOD,NAME,KOL,NOTE\n124,Канадский доллар,1,e\n756,Франк,много,f\n");
        const ToolRun bad = runTool(load);
        EXPECT_NE(bad.status, 0);
        EXPECT_NE(bad.err.find("more.csv, row 3, field KOL"), std::string::npos) << bad.err;
        for (size_t i = 0; i < c.files.size(); ++i)
            EXPECT_EQ(readBytes(dir + "/" + c.files[i]), before[i]) << c.files[i] << " is as it was";
        EXPECT_EQ(runTool(dump).out, ordered);
        // Three table files plus valuta.txt, rows.csv and more.csv make six.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 6) <<  "no copies left behind";
    }
}

}  // namespace
