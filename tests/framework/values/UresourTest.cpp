/*
 * Translates between file names and references beginning with @, which are relative to the
 * configured resource folders. The settings text decides the folder list that ResourcePath gives;
 * MakeResource, GetResource and SelectResource then work against that list. The fixture maps
 * Windows paths such as C:\PROG to real files, so both forms of a path are tried.
 */
#include "framework/ResourceFolders.h"

#include "framework/values/ModuleInfo.h"

namespace {

using Resources = ResourceFolders;

}  // namespace

TEST_F(Resources, ReferencesRelativeToTheResourceFolders) {
    settings("[Setup]\r\nResourcePath=C:\\PROG\\\r\n");
    // The mixed case matters: references are in capitals, and GetResource must still find this
    // file under its real name.
    const QString logo = file("C/PROG/pics/Logo.bmp");
    EXPECT_EQ(ResourcePath(), QStringList{"C:\\PROG\\"});
    const struct {
        const char* name;
        const char* reference;
    } cases[] = {
        {"c:\\prog\\pics\\Logo.bmp", "@PICS\\LOGO.BMP"},
        {"C:\\PROG\\Pics\\New.bmp", "@PICS\\NEW.BMP"},   // a file need not exist
        {"E:\\other\\x.bmp", "E:\\other\\x.bmp"},        // outside every folder
        {"C:\\PROGRAM\\X.BMP", "C:\\PROGRAM\\X.BMP"},    // the match ends at a separator
        {"C:\\PROG\\..\\X.BMP", "C:\\PROG\\..\\X.BMP"},  // never a reference that leaves its folder
        {"@PICS\\A.BMP", "@PICS\\A.BMP"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakeResource(QString::fromUtf8(c.name)), QString::fromUtf8(c.reference)) << c.name;
    EXPECT_EQ(MakeResource(logo), "@PICS\\LOGO.BMP");  // a real path, as the picker gives

    EXPECT_EQ(GetResource("@PICS\\LOGO.BMP"), logo);
    // Extra separators after the @ are skipped, and the case of the reference does not matter.
    EXPECT_EQ(GetResource("@\\\\PICS\\LOGO.BMP"), logo);
    EXPECT_EQ(GetResource("@pics\\logo.bmp"), logo);
    EXPECT_EQ(GetResource("@NEW\\X.BMP"), path("C/PROG/NEW/X.BMP"));  // under folder 0 when no folder has it
    // A reference that climbs out of its folder gives an empty name, even if it first enters a
    // subfolder.
    EXPECT_EQ(GetResource("@..\\..\\secret.txt"), "");
    EXPECT_EQ(GetResource("@PICS\\..\\..\\x"), "");
    EXPECT_EQ(GetResource("plain.bmp"), "plain.bmp");
    EXPECT_EQ(GetResource(""), "");

    // The result is the index of the folder that holds the file, or -1. References and the empty
    // name belong to no folder.
    EXPECT_EQ(SelectResource("C:\\PROG\\pics\\Logo.bmp"), 0);
    EXPECT_EQ(SelectResource(logo), 0);
    EXPECT_EQ(SelectResource("c:\\prog\\pics\\Logo.bmp"), -1);  // compared exactly
    EXPECT_EQ(SelectResource("@PICS\\LOGO.BMP"), -1);
    EXPECT_EQ(SelectResource(""), -1);
}

TEST_F(Resources, ALaterFolderHidesTheSameFileInEarlierOnes) {
    settings("[Setup]\r\nResourcePath=C:\\A\r\n[ResourcePaths]\r\nD:\\B=ignored\r\nD=\r\n");
    // The single path comes first as folder 0. The keys of the second section follow in their
    // order, and their values do not count.
    EXPECT_EQ(ResourcePath(), (QStringList{"C:\\A", "D:\\B", "D"}));
    file("C/A/x.doc");
    const QString b = file("D/B/x.doc");
    // Both folder 0 and folder 1 have x.doc, and the one in folder 1 wins.
    EXPECT_EQ(GetResource("@X.DOC"), b);
    EXPECT_EQ(MakeResource("C:\\A\\x.doc"), "@X.DOC");
    const QString root = file("D/top.doc");  // a drive letter alone is its root
    EXPECT_EQ(GetResource("@TOP.DOC"), root);
    // No folder has this file, so the name is built under folder 0.
    EXPECT_EQ(GetResource("@ONLY.DOC"), path("C/A/ONLY.DOC"));
}

TEST_F(Resources, WithoutSettingsFolderZeroIsTheProgramsFolder) {
    const QString program = QFileInfo(qor::executablePath()).path() + "/";
    settings("[Other]\r\nX=1\r\n");
    EXPECT_EQ(ResourcePath(), QStringList{program});
    // A missing settings file must lead to the same default as a file without the entries, so the
    // list is loaded again after the removal.
    QFile::remove(win::windowsFolder() + "/LUMIDEX.INI");
    LoadResourcePath();
    EXPECT_EQ(ResourcePath(), QStringList{program});
    EXPECT_EQ(MakeResource(program + "pics/a.bmp"), "@PICS\\A.BMP");
}
