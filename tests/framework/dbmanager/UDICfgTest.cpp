/*
 * Exercises a tree of configuration objects kept in a sectioned profile file, with real files in a
 * temporary folder. A typical test writes a profile, loads its [root.] section through a Tree,
 * reads or changes objects, and then checks the objects, the text of the file or a second Tree
 * loaded from it. A line whose value is two dots names a child, and the child's section name is
 * its own name put before its parent's; other lines become fields. Field changes stay with the
 * object until it is saved. The plain field list is also tested alone, without a file.
 */
#include "framework/dbmanager/UDICfg.h"

#include "ProfileSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using dbtest::readProfile;
using dbtest::writeProfile;

namespace {

// A loaded root with the manager it works through. The manager is declared first, so it is built
// before the root and destroyed after it; the root is given its address, so a Tree must stay where
// it was made.
struct Tree {
    explicit Tree(const std::string& path) : manager(QString::fromStdString(path)) {
        // Associate also loads the section: the tests read Flds and SubNames straight after
        // construction with no Load of their own.
        root.Associate(QStringLiteral("root"), &manager);
    }
    TConfManager manager;
    TConfOBj root;
};

QStringList fieldNames(const TConfOBj& o) {
    return o.Flds.GetNamesPrp();
}

}  // namespace

TEST(TConfOBj, SectionsNameTheChainUpToTheRoot) {
    testsupport::TempDir dir;
    writeProfile(dir.file("p.edp"), QStringLiteral("[root.]\nqueryes=..\n[queryes.root.]\nDOCS=..\n"
                                                   "[DOCS.queryes.root.]\ncaption=Документы\n"));
    Tree t(dir.file("p.edp"));
    // Children are reached by position here and by name below; both ways answer an object whose
    // fields are already loaded.
    auto queryes = t.root.GetSubObjects(0);
    ASSERT_TRUE(queryes);
    EXPECT_EQ(queryes->SectionName(), QStringLiteral("queryes.root."));
    auto docs = queryes->GetAutoSubObject(QStringLiteral("DOCS"));
    EXPECT_EQ(docs->SectionName(), QStringLiteral("DOCS.queryes.root."));
    EXPECT_EQ(docs->Flds.readstring(QStringLiteral("caption"), {}), QStringLiteral("Документы"));
    // The resource path is the folder of the profile with a closing slash, the same for an object
    // two levels down as for a wrapper's child in the last test.
    EXPECT_EQ(docs->GetResPath(), QString::fromStdString(dir.path() + "/"));
}

TEST(TConfOBj, OnlyTheValueTwoDotsMakesASubObject) {
    testsupport::TempDir dir;
    writeProfile(dir.file("p.edp"), QStringLiteral("[root.]\nkey=..\nqueryes=.\nfields=.. \nlinks=...\n"));
    Tree t(dir.file("p.edp"));
    // Values are read trimmed, as the memory INI file reads them.
    EXPECT_EQ(t.root.SubNames, (QStringList{"key", "fields"}));
    // The whole trimmed value must equal two dots, so one dot and three dots are ordinary field
    // values: of the four lines, key and fields become children, queryes and links stay fields.
    EXPECT_EQ(fieldNames(t.root), (QStringList{"queryes", "links"}));
}

TEST(TConfOBj, LoadAppendsSoLoadingTwiceDoublesTheLists) {
    testsupport::TempDir dir;
    writeProfile(dir.file("p.edp"), QStringLiteral("[root.]\na=1\nsub=..\n"));
    Tree t(dir.file("p.edp"));
    // The constructor has loaded the section once, so this is the second load. It clears nothing
    // first: one field and one child become two of each. To read a section afresh, make a new
    // object.
    t.root.Load();
    EXPECT_EQ(t.root.SubNames, (QStringList{"sub", "sub"}));
    EXPECT_EQ(fieldNames(t.root), (QStringList{"a", "a"}));
}

TEST(TConfOBj, AnObjectWithoutSectionIsEmptyAndSavingItMakesTheSection) {
    testsupport::TempDir dir;
    writeProfile(dir.file("p.edp"), QStringLiteral("[root.]\nx=1\n"));
    Tree t(dir.file("p.edp"));
    // Asking by name answers an object even when neither a section nor a line in the parent
    // exists, so a caller cannot take the answer as proof that the object is in the file.
    auto ghost = t.root.GetAutoSubObject(QStringLiteral("ghost"));
    EXPECT_EQ(ghost->Flds.Count(), 0);
    EXPECT_EQ(ghost->GetSubObjectsCount(), 0);
    // Merely asking for the object has not made its section; the Save further down does.
    EXPECT_FALSE(t.manager.SectionExists(QStringLiteral("ghost.root.")));
    ghost->Flds.writestring(QStringLiteral("caption"), QStringLiteral("Призрак"));
    ghost->Save();
    EXPECT_TRUE(
        readProfile(dir.file("p.edp")).contains(QStringLiteral("[ghost.root.]\r\ncaption=Призрак\r\n")));
    // The root does not list it: only AddSubObject does.
    EXPECT_FALSE(t.root.KeyExists(QStringLiteral("ghost")));
}

TEST(TConfOBj, SaveWritesFieldsThenSubObjectsInListOrder) {
    testsupport::TempDir dir;
    writeProfile(dir.file("p.edp"),
                 QStringLiteral("; заголовок\n[root.]\nb=..\na=1\n; примечание\n\n[other.]\nz=9\n"));
    Tree t(dir.file("p.edp"));
    t.root.NewSubObject(QStringLiteral("c"));
    t.root.Flds.writestring(QStringLiteral("d"), QStringLiteral("2"));
    t.root.Save();
    // Fields go before children whatever their order in the file: b stood first, yet it follows a
    // and d. New entries go to the end of their own list, so d comes after a and c after b. The
    // comment inside the section moves up to its head, while the comment above it, the blank line
    // and the [other.] section keep their places.
    EXPECT_EQ(readProfile(dir.file("p.edp")),
              QStringLiteral("; заголовок\r\n[root.]\r\n; примечание\r\na=1\r\nd=2\r\nb=..\r\nc=..\r\n\r\n"
                             "[other.]\r\nz=9\r\n"));
}

TEST(TConfOBj, AddSubObjectListsAndSavesAndAnswersTheLoadedObject) {
    testsupport::TempDir dir;
    writeProfile(dir.file("p.edp"), QStringLiteral("[root.]\n[new.root.]\nx=5\n"));
    Tree t(dir.file("p.edp"));
    // The section new.root. exists but the root does not list it. One call adds the line, saves
    // the root without a separate Save, and answers the object with x=5 read from the existing
    // section.
    auto added = t.root.AddSubObject(QStringLiteral("new"));
    EXPECT_EQ(added->Flds.readstring(QStringLiteral("x"), {}), QStringLiteral("5"));
    // A second Tree reads the file anew, so it sees what was really written and not what the first
    // root holds in memory.
    Tree again(dir.file("p.edp"));
    EXPECT_EQ(again.root.SubNames, QStringList{"new"});
}

TEST(TConfOBj, DeleteSubObjectErasesOnlyThatObjectsSection) {
    testsupport::TempDir dir;
    writeProfile(dir.file("p.edp"), QStringLiteral("[root.]\nA=..\nB=..\n[A.root.]\nI=..\nf=1\n"
                                                   "[I.A.root.]\ng=2\n[B.root.]\nh=3\n"));
    Tree t(dir.file("p.edp"));
    // Position 0 is A. The call removes A's line from the root and the section A.root., and writes
    // both changes at once. It does not descend: I.A.root. remains although nothing lists it now,
    // so a caller who wants the whole branch gone has to delete the inner objects first.
    t.root.DeleteSubObject(0);
    Tree again(dir.file("p.edp"));
    EXPECT_EQ(again.root.SubNames, QStringList{"B"});
    EXPECT_FALSE(again.manager.SectionExists(QStringLiteral("A.root.")));
    EXPECT_TRUE(again.manager.SectionExists(QStringLiteral("I.A.root.")));
    EXPECT_TRUE(again.manager.SectionExists(QStringLiteral("B.root.")));
}

TEST(TConfOBj, KeyExistsCountsLetterCase) {
    testsupport::TempDir dir;
    writeProfile(dir.file("p.edp"), QStringLiteral("[root.]\nQueryes=..\n"));
    Tree t(dir.file("p.edp"));
    EXPECT_TRUE(t.root.KeyExists(QStringLiteral("Queryes")));
    // Unlike reading a field, which ignores case, this lookup tells Queryes from queryes.
    EXPECT_FALSE(t.root.KeyExists(QStringLiteral("queryes")));
}

TEST(TConfOBj, TwoCopiesOfOneObjectKeepTheirOwnUnsavedChanges) {
    testsupport::TempDir dir;
    writeProfile(dir.file("p.edp"), QStringLiteral("[root.]\nq=..\n[q.root.]\nx=1\n"));
    Tree t(dir.file("p.edp"));
    // Each call answers a new object with its own copy of the fields. Saving the first changes
    // what later calls load, so the last line reads 2, but it does not refresh the second copy,
    // which still holds 1 and would write it back if saved.
    auto first = t.root.GetSubObjects(0);
    auto second = t.root.GetSubObjects(0);
    first->Flds.writestring(QStringLiteral("x"), QStringLiteral("2"));
    EXPECT_EQ(second->Flds.readstring(QStringLiteral("x"), {}), QStringLiteral("1"));
    first->Save();
    EXPECT_EQ(second->Flds.readstring(QStringLiteral("x"), {}), QStringLiteral("1"));
    EXPECT_EQ(t.root.GetSubObjects(0)->Flds.readstring(QStringLiteral("x"), {}), QStringLiteral("2"));
}

TEST(TConfOBj, SaveRecurseWritesEverySubObject) {
    testsupport::TempDir dir;
    writeProfile(dir.file("p.edp"), QStringLiteral("[root.]\nq=..\n[q.root.]\nx=1\n"));
    Tree t(dir.file("p.edp"));
    writeProfile(dir.file("p.edp"), QString());  // the file is gone; memory still holds the tree
    // The child q is not held by the test, so the call has to find it through the root's list. The
    // parent's section is written before the child's, with no blank line between them.
    t.root.SaveRecurse();
    EXPECT_EQ(readProfile(dir.file("p.edp")), QStringLiteral("[root.]\r\nq=..\r\n[q.root.]\r\nx=1\r\n"));
}

// Matches are taken in list order and a later integer replaces an earlier one: 5 then 7 gives 7.
// The first match that is no integer ends the walk and keeps what was found: 5, x, 9 gives 5, and
// x, 9 gives the default -1. N matches n, and an empty value counts as no integer.
TEST(TConfFlds, ReadIntegerWalksTheMatchesAndStopsAtTheFirstNonInteger) {
    struct Case {
        const char* lines;
        int expected;
    } cases[] = {
        {"n=5", 5},      {"n=5\nN=7", 7}, {"n=5\nn=x\nn=9", 5}, {"n=x\nn=9", -1},
        {"other=3", -1}, {"n=", -1},      {"n= 12 ", 12},       {"n=-4", -4},
    };
    for (const Case& c : cases) {
        TConfFlds flds;
        // Splits at the first equals sign only, so the value keeps any later ones. The value is
        // trimmed here, as Add is called directly and no file reading has trimmed it; " 12 "
        // therefore reaches the list as 12.
        for (const QString& line : QString::fromUtf8(c.lines).split(u'\n'))
            flds.Add(line.section(u'=', 0, 0), line.section(u'=', 1).trimmed());
        EXPECT_EQ(flds.readinteger(QStringLiteral("n"), -1), c.expected) << c.lines;
    }
}

// Reading and writing pick opposite ends when a name is repeated: a read takes the last match, a
// write changes the first. After writing три the second field still holds два, and that is the one
// a read finds. A name with no match is added at the end.
TEST(TConfFlds, ReadStringTakesTheLastAndWriteStringChangesTheFirstIgnoringCyrillicCase) {
    TConfFlds flds;
    flds.Add(QStringLiteral("Поле"), QStringLiteral("один"));
    flds.Add(QStringLiteral("ПОЛЕ"), QStringLiteral("два"));
    EXPECT_EQ(flds.readstring(QStringLiteral("поле"), {}), QStringLiteral("два"));
    EXPECT_EQ(flds.readstring(QStringLiteral("нет"), QStringLiteral("умолч")), QStringLiteral("умолч"));
    flds.writestring(QStringLiteral("пОле"), QStringLiteral("три"));
    EXPECT_EQ(flds.GetFlds(0)->Value, QStringLiteral("три"));
    EXPECT_EQ(flds.GetFlds(1)->Value, QStringLiteral("два"));
    flds.writestring(QStringLiteral("новое"), QStringLiteral("4"));
    EXPECT_EQ(flds.Count(), 3);
    EXPECT_EQ(flds.GetFlds(2)->Name, QStringLiteral("новое"));
    // A position past the end answers null instead of failing, so callers must check before they
    // use the field.
    EXPECT_EQ(flds.GetFlds(3), nullptr);
}

TEST(TConfManager, FieldsDifferingInCaseKeepTheirOwnValuesThroughSaveAndLoad) {
    testsupport::TempDir dir;
    writeProfile(dir.file("p.edp"), QStringLiteral("[root.]\nA=upper\na=lower\n"));
    {
        // The fields are checked by position, since a read by name ignores case and could not tell
        // A from a. The inner scope ends this Tree before the next one loads the file.
        Tree t(dir.file("p.edp"));
        ASSERT_EQ(t.root.Flds.Count(), 2);
        EXPECT_EQ(t.root.Flds.GetFlds(0)->Value, QStringLiteral("upper"));
        EXPECT_EQ(t.root.Flds.GetFlds(1)->Value, QStringLiteral("lower"));
        t.root.Save();
    }
    Tree again(dir.file("p.edp"));
    // Stops the test if a field was lost, because the positions read below would then answer null.
    ASSERT_EQ(again.root.Flds.Count(), 2);
    EXPECT_EQ(again.root.Flds.GetFlds(0)->Name, QStringLiteral("A"));
    EXPECT_EQ(again.root.Flds.GetFlds(0)->Value, QStringLiteral("upper"));
    EXPECT_EQ(again.root.Flds.GetFlds(1)->Name, QStringLiteral("a"));
    EXPECT_EQ(again.root.Flds.GetFlds(1)->Value, QStringLiteral("lower"));
}

TEST(TConfManager, AMissingFileReadsEmptyAndTheFirstSaveCreatesIt) {
    testsupport::TempDir dir;
    Tree t(dir.file("new.edp"));
    EXPECT_EQ(t.root.Flds.Count(), 0);
    t.root.Flds.writestring(QStringLiteral("x"), QStringLiteral("Да"));
    t.root.Save();
    EXPECT_EQ(readProfile(dir.file("new.edp")), QStringLiteral("[root.]\r\nx=Да\r\n"));
}

TEST(TInstConfObj, PassesOnToItsObject) {
    testsupport::TempDir dir;
    writeProfile(dir.file("p.edp"), QStringLiteral("[root.]\nq=..\n[q.root.]\nx=1\n"));
    Tree t(dir.file("p.edp"));
    TInstConfObj wrapper;
    // Before an object is set, the wrapper answers an empty path and a count of zero, so it may be
    // asked safely while still unbound.
    EXPECT_EQ(wrapper.GetResPath(), QString());
    EXPECT_EQ(wrapper.GetSubObjectsCount(), 0);
    wrapper.SetConfObj(t.root.GetAutoSubObject(QStringLiteral("q")));
    EXPECT_EQ(wrapper.GetId(), QStringLiteral("q"));
    EXPECT_EQ(wrapper.GetConfFlds().readstring(QStringLiteral("X"), {}), QStringLiteral("1"));
    // The list comes back by reference, so the appended name is in the object itself and the count
    // rises from 0 to 1.
    wrapper.GetSubObjectsNames().append(QStringLiteral("s"));
    EXPECT_EQ(wrapper.GetSubObjectsCount(), 1);
    EXPECT_EQ(wrapper.GetResPath(), QString::fromStdString(dir.path() + "/"));
}
