/*
 * Checks how names of the form ALIAS@rest become paths and paths become such names again, and how
 * alias files change the table. The tests work on the global alias manager, which the
 * CommonServices fixture makes anew for each of them. Entries are added by hand or merged from
 * small files written to the fixture's folder, then read back through the manager or by resolving
 * a name. Errors are read from the log, where a bad operation or a cycle leaves an entry.
 */
#include "CommonServices.h"

namespace {

using Aliases = CommonServices;

QString resolved(const QString& aliased) {
    return UqOrAlias::GetResource(aliased);
}

}  // namespace

TEST_F(Aliases, ResolvingClimbingAndTheOrderOfPaths) {
    const QString exeFolder = QFileInfo(qor::executablePath()).path();
    const QString above = QFileInfo(exeFolder).path();
    // both.txt lies in two folders and only1.txt in the first alone, to tell which path of T is
    // tried first.
    file("one/only1.txt");
    file("one/both.txt");
    file("two/both.txt");
    qOrAddAlias("d", "C:\\A");
    qOrAddAlias("T", path("one") + "," + path("two"));
    const struct {
        QString aliased;
        QString expected;
    } cases[] = {
        {"EXE@data\\x.ini", exeFolder + "/data\\x.ini"},
        {"<EXE@data\\x.ini", above + "/data\\x.ini"},
        {"exe@\\\\data\\x.ini", exeFolder + "/data\\x.ini"},
        {"<D@x.txt", "C:\\x.txt"},  // a drive root keeps its backslash
        {"<<D@x.txt", ""},          // more levels than the path has
        {"T@both.txt", path("two") + "/both.txt"},
        {"T@only1.txt", path("one") + "/only1.txt"},
        {"T@neither.txt", path("one") + "/neither.txt"},
        {"NOWHERE@x", ""},
        {"plain\\x.txt", "plain\\x.txt"},
        {"", ""},
        {"@x", "C:\\Program Files\\corvanta\\x"},
        {"<@x", "C:\\Program Files\\x"},
        {"WINDOWS@a.ini", qOrGetWindowsDir() + "/a.ini"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(resolved(c.aliased), c.expected) << c.aliased.toStdString();
    EXPECT_EQ(resolved("@x"), resolved("CORVANTA@x"));
}

TEST_F(Aliases, AliasFilesAddReplaceMergeAndRemove) {
    qOrAddAlias("KEEP", "C:\\K");
    qOrAddAlias("MOVE", "C:\\OLD");
    qOrAddAlias("MORE", "C:\\M1");
    qOrAddAlias("GONE", "C:\\G");
    qOrAddAlias("PLUS", "C:\\P1");
    // The place is noted before the merge, to compare it afterwards.
    const int movePlace = [] {
        for (int i = 0; i < qOrAliasManager->Count(); ++i)
            if (qOrAliasManager->At(i).Name == "MOVE")
                return i;
        return -1;
    }();
    // One alias for each operation. "default" keeps an entry that exists, an empty word replaces
    // it, "merge" and "+" add the paths not yet there, "remove" drops it, and "*" fills NEW
    // because it did not exist. Case does not count: [Move] belongs to MOVE, and c:\m1 is already
    // in MORE as C:\M1. The line "=" has no name and leaves no error.
    const QString first = file("first.res",
                               "[Aliases]\r\nKEEP=default\r\nMOVE=\r\nMORE=merge\r\nGONE=remove\r\n"
                               "PLUS=+\r\nNEW=*\r\nHERE=replace\r\nBAD=Sideways\r\n=\r\n"
                               "[Move]\r\n1=C:\\NEW\r\n[MORE]\r\nA=c:\\m1\r\nB=C:\\M2\r\n"
                               "[Keep]\r\n1=C:\\OTHER\r\n[PLUS]\r\n1=C:\\P2\r\n[NEW]\r\n1=C:\\N\r\n"
                               "[HERE]\r\n1=\r\n2=  \r\n");
    qOrMergeAlias(first);
    const auto paths = [](const char* name) {
        const TqOrAlias* a = qOrAliasManager->Find(name);
        return a ? a->Paths : QStringList{"<none>"};
    };
    EXPECT_EQ(paths("KEEP"), QStringList{"C:\\K"});
    EXPECT_EQ(paths("MOVE"), QStringList{"C:\\NEW"});
    EXPECT_EQ(qOrAliasManager->At(movePlace).Name, "MOVE");  // the replaced entry keeps its place
    EXPECT_EQ(paths("MORE"), (QStringList{"C:\\M1", "C:\\M2"}));
    EXPECT_EQ(paths("GONE"), QStringList{"<none>"});
    EXPECT_EQ(paths("PLUS"), (QStringList{"C:\\P1", "C:\\P2"}));
    EXPECT_EQ(paths("NEW"), QStringList{"C:\\N"});
    const QString folder = QFileInfo(first).absolutePath() + "/";
    EXPECT_EQ(paths("HERE"), (QStringList{folder, folder}));  // an empty value: the file's folder
    EXPECT_EQ(paths("BAD"), QStringList{"<none>"});
    EXPECT_EQ(errors(),
              QStringList{"TQorResourceManager.LoadFromIni> Unknown operation [Sideways] for alias [BAD]"});

    // A later file overrides; "-" and "*" as the words do.
    qOrMergeAlias(file("second.res", "[Aliases]\r\nKEEP=\r\nNEW=-\r\nMORE=*\r\n[KEEP]\r\n1=C:\\LATER\r\n"));
    EXPECT_EQ(paths("KEEP"), QStringList{"C:\\LATER"});
    EXPECT_EQ(paths("NEW"), QStringList{"<none>"});
    EXPECT_EQ(paths("MORE"), (QStringList{"C:\\M1", "C:\\M2"}));
    // A file that does not exist changes nothing.
    qOrMergeAlias(path("missing.res"));
    EXPECT_EQ(paths("KEEP"), QStringList{"C:\\LATER"});
}

TEST_F(Aliases, MakeResourceAndTheMap) {
    const QString exeFolder = QFileInfo(qor::executablePath()).path();
    EXPECT_EQ(UqOrAlias::MakeResource(exeFolder + "/data/x.ini"), "EXE@DATA/X.INI");
    EXPECT_EQ(UqOrAlias::MakeResource(exeFolder + "/"), exeFolder + "/");  // the folder itself
    // Both PROGRAMFILES and CORVANTA lie above this path; the deeper one is taken and written as a
    // bare "@". The rest of the path is put in capitals.
    EXPECT_EQ(UqOrAlias::MakeResource("C:\\Program Files\\corvanta\\lib\\x.bpl"), "@LIB\\X.BPL");
    EXPECT_EQ(UqOrAlias::MakeResource("c:\\program files\\other\\y.bpl"), "PROGRAMFILES@OTHER\\Y.BPL");
    // The match must end at a separator: "Program Filesx" merely begins like the alias's folder,
    // so the path stays as it is.
    EXPECT_EQ(UqOrAlias::MakeResource("C:\\Program Filesx\\y"), "C:\\Program Filesx\\y");
    EXPECT_EQ(UqOrAlias::MakeResource("EXE@x"), "EXE@x");
    // The way back restores the folder but not the case of the rest, which is another name where
    // file names are case-sensitive.
    EXPECT_EQ(resolved(UqOrAlias::MakeResource(exeFolder + "/data/x.ini")), exeFolder + "/DATA/X.INI");

    // Commas separate the paths, and quotes keep one with a space whole.
    qOrAddAlias("q", "\"C:\\A B\",D:\\C");
    EXPECT_EQ(qOrAliasManager->Find("Q")->Paths, (QStringList{"C:\\A B", "D:\\C"}));
    rtl::StringList map;
    qOrMakeResourceMap(map);
    // Each map entry is the name, then one line for each path as it was given with the resolved
    // path in brackets. Q was added last and stands last.
    EXPECT_EQ(map.at(map.count() - 1), "Q\r\n   C:\\A B (C:\\A B)\r\n   D:\\C (D:\\C)");
    EXPECT_EQ(map.at(4), "CORVANTA\r\n   ProgramFiles@corvanta (C:\\Program Files\\corvanta)");
}

TEST_F(Aliases, ACycleIsLoggedOnceAndNotFound) {
    // A leads to B and B back to A. For A@z the way through A@y is given up, and C:\B serves
    // instead: C:\B, then x from A's path, then z.
    qOrAddAlias("A", "B@x");
    qOrAddAlias("B", "A@y,C:\\B");
    EXPECT_EQ(resolved("A@z"), "C:\\B\\x\\z");  // the other path of B still serves
    // Adding a name again replaces its paths, so the cycle is now the sole way and nothing is
    // found.
    qOrAddAlias("B", "A@y");
    EXPECT_EQ(resolved("A@z"), "");
    EXPECT_EQ(errors().size(), 2);  // once for each resolution that met the cycle
}

TEST_F(Aliases, TheStandardTableMergesTheFrameworksAliasFileOfTheCurrentFolder) {
    const QString previous = QDir::currentPath();
    file("work/CORVANTA.RES", "[Aliases]\r\nSKINS=\r\n[SKINS]\r\n1=C:\\SKINS\r\n");
    // The current folder belongs to the whole process, so it is put back as soon as the table has
    // been built.
    QDir::setCurrent(path("work"));
    qOrStandardAlias();
    QDir::setCurrent(previous);
    EXPECT_EQ(resolved("SKINS@blue.ini"), "C:\\SKINS\\blue.ini");
    EXPECT_EQ(qOrAliasManager->At(0).Name, "WINDOWS");
    // The application's own file is merged after the framework's and can take an alias out of it.
    qOrInitializeAlias(file("app.res", "[Aliases]\r\nSKINS=-\r\n"));
    EXPECT_EQ(qOrAliasManager->Find("SKINS"), nullptr);
    EXPECT_TRUE(qOrDirectoryExists(path("work")));
    // A file that exists is still not a directory.
    EXPECT_FALSE(qOrDirectoryExists(path("app.res")));
}
