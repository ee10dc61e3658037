/*
 * Checks how the launcher turns its start file and arguments into a command line, a search path
 * and run settings, and how it finds the loader package. The start file tests write a file into a
 * temporary folder, merge its aliases into the global alias manager and only then let TqOrRun read
 * it. The package test works on folders alone and needs no alias manager.
 */
#include "framework/launcher/qOrRun.h"

#include "framework/common/UqOrAlias.h"

#include "platform/rtl/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A launcher file in a folder of its own and its start file, read as the launcher reads it.
class StartFile : public testing::Test {
  protected:
    // The alias manager is global, so each test gets a fresh one and aliases do not leak into the
    // next. Several reads inside one test share it.
    StartFile() { qOrAliasManager = std::make_unique<TqOrAliasManager>(); }
    ~StartFile() override { qOrAliasManager.reset(); }

    // The file must be closed before it is read again by name, and its aliases merged before
    // ReadStartFile, which resolves them. The launcher's own path goes in front of the arguments,
    // so item 0 is the launcher.
    TqOrRun read(const QByteArray& text, const QStringList& arguments) {
        QFile f(dir_.filePath("run.RES"));
        f.open(QIODevice::WriteOnly);
        f.write(text);
        f.close();
        qOrMergeAlias(f.fileName());
        TqOrRun run(dir_.filePath("run"), QStringList{dir_.filePath("run")} + arguments);
        run.ReadStartFile();
        return run;
    }
    QString folder() const { return dir_.path(); }

  private:
    QTemporaryDir dir_;
};

}  // namespace

TEST_F(StartFile, CommandLineFromItemsAndArguments) {
    // The number before "=" picks the argument and "#" inserts it, with a quote mark asking for
    // quotes. With one argument, item 2 written as #" leaves an empty pair of quotes, while #"[
    // leaves nothing.
    struct Case {
        const char* command;
        QStringList arguments;
        const char* line;
    } cases[] = {
        {"app.exe=\r\n1=#\"\r\n2=#\"[\r\n", {"a b"}, "app.exe \"a b\""},
        {"app.exe=\r\n1=#\"\r\n2=#\"[\r\n", {"a", "b"}, "app.exe \"a\" \"b\""},
        {"app.exe=\r\n2=#\"\r\n", {"a"}, "app.exe \"\""},  // quoted though empty: it stays
        {"app.exe=\r\n2=#\r\n", {"a"}, "app.exe"},         // empty: left out
        {"app.exe=\r\n0=#\r\n", {}, "app.exe %0"},
        {"DATA@x.txt=@\"\r\n", {}, "\"%1/x.txt\""},
        {"plain text=\r\n", {}, "plain text"},
    };
    for (const Case& c : cases) {
        const TqOrRun run =
            read("[Aliases]\r\nDATA=\r\n[DATA]\r\n1=" + folder().toUtf8() + "\r\n[Command]\r\n" + c.command,
                 c.arguments);
        // The temporary folder is known only at run time, so %0 becomes the launcher's path and %1
        // the folder.
        const QString expected =
            QString::fromUtf8(c.line).replace("%0", folder() + "/run").replace("%1", folder());
        EXPECT_EQ(run.CommandLine, expected) << c.command;
    }
    // An item with "#" needs a number for its name, and x is none.
    EXPECT_THROW(read("[Command]\r\nx=#\r\n", {}), rtl::ConvertError);
}

TEST_F(StartFile, DefaultsAndTheSearchPath) {
    const TqOrRun empty = read("", {});
    EXPECT_EQ(empty.CommandLine, "");
    EXPECT_EQ(empty.PathPrefix, "");
    EXPECT_EQ(empty.Run.SystemDir, folder());
    EXPECT_EQ(empty.Run.WorkDir, folder());
    EXPECT_EQ(empty.Run.Wait, -1);
    EXPECT_FALSE(empty.Run.Terminate);
    EXPECT_FALSE(empty.Run.CreateProcess);
    EXPECT_EQ(empty.Run.Debug, "");
    EXPECT_EQ(empty.Run.LoaderPackage, "qOrLoader100a.bpl");

    const TqOrRun run = read(
        "[Path]\r\nEXE@bin=\r\nSYSTEM@=\r\nno folder\r\n[Run]\r\nWait=200\r\nTerminate=7\r\n"
        "CreateProcess=1\r\nDebug=EXE@trace.txt\r\n",
        {});
    const QString exe = qOrGetModulePath();
    // Each line of the section adds an entry and a semicolon. "no folder" has no "=" and adds an
    // empty entry, hence the two semicolons at the end.
    EXPECT_EQ(run.PathPrefix, exe + "bin;" + UqOrAlias::GetResource("SYSTEM@") + ";;");
    EXPECT_EQ(run.Run.Wait, 200);
    // Written as 7, the flag still reads as true.
    EXPECT_TRUE(run.Run.Terminate);
    EXPECT_TRUE(run.Run.CreateProcess);
    EXPECT_EQ(run.Run.Debug, exe + "trace.txt");
}

TEST(LoaderPackage, FoundBesideTheLauncherAndInTheSearchPath) {
    QTemporaryDir a, b;
    // An empty file will do, as the search goes by name only: qOrLoader.bpl is looked for as
    // libqOrLoader.so. Folder a stays empty.
    QFile(b.filePath("libqOrLoader.so")).open(QIODevice::WriteOnly);
    EXPECT_EQ(qOrFindLoaderPackage("qOrLoader.bpl", a.path(), {b.path()}), b.filePath("libqOrLoader.so"));
    EXPECT_EQ(qOrFindLoaderPackage("qOrLoader.bpl", b.path(), {}), b.filePath("libqOrLoader.so"));
    EXPECT_EQ(qOrFindLoaderPackage("qOrLoader.bpl", a.path(), {}), "");
}
