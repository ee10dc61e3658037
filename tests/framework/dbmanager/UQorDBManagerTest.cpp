/*
 * Exercises the database manager from its profiles to its table lists, over a folder that the Base
 * fixture fills. Construction loads the document profile named by the base profile into QueryDefs.
 * PrepareDB then checks those definitions against the files and keeps what it finds as Templates,
 * setting Prepared and HasErrors, and GetQorTables gives lists of closed tables for them. Several
 * tests change profiles or files between these steps to see which step notices. A
 * ScriptedQuestioner has to exist before the step whose messages are checked.
 */
#include "framework/dbmanager/UQorDBManager.h"

#include "BaseSupport.h"

#include <QFile>

#include <gtest/gtest.h>

using dbtest::asked;
using dbtest::Base;
using dbtest::TTestDBManager;

namespace {

// One line per template with the indexes kept for it, such as "GOODS: TAGNUM BYNAME"; a table
// without indexes ends at the colon.
QStringList templateNames(const TQorDBManager& m) {
    QStringList names;
    for (const auto& t : m.Templates) {
        QString line = t->QueryDef->GetQName() + u':';
        for (const TIndexDefObj* i : t->Indexes)
            line += u' ' + i->GetName();
        names << line;
    }
    return names;
}

}  // namespace

TEST(TQorDBManager, LoadsTheDocumentProfileTheBaseProfileNames) {
    Base base;
    base.writeDocProfile(QString::fromUtf8(dbtest::kTwoQueries));
    // The constructor loads the definitions but prepares nothing, hence the empty Templates and
    // the false flags below.
    TTestDBManager m(base.edd());
    EXPECT_EQ(m.BaseFileName, base.edd());
    EXPECT_EQ(m.GetProfileName(), QString::fromStdString(base.edp()));
    ASSERT_TRUE(m.QueryDefs);
    EXPECT_EQ(m.QueryDefs->GetQueryesNames(), (QStringList{"DECL", "GOODS"}));
    EXPECT_EQ(m.RootObj->Name, QStringLiteral("root"));
    EXPECT_EQ(m.KeyDef->GetConfFlds().readstring(QStringLiteral("filter"), {}), QStringLiteral("gtd"));
    EXPECT_FALSE(m.Prepared);
    EXPECT_FALSE(m.ShowMessages);
    EXPECT_FALSE(m.HasErrors);
    EXPECT_TRUE(m.Templates.empty());
}

TEST(TQorDBManager, AProfileFolderOfTheBaseProfileIsJoinedWithoutASeparator) {
    Base base;
    QDir().mkpath(QString::fromStdString(base.dir.file("profiles")));
    dbtest::writeProfile(base.dir.file("profiles/gtd.edp"), QString::fromUtf8(dbtest::kTwoQueries));
    // The slash after profiles is needed: folder and file name are put together as they stand, so
    // without it the result would end in profilesgtd.edp.
    base.writeBaseProfile(
        QStringLiteral("ProfilDir=%1/profiles/\n").arg(QString::fromStdString(base.dir.path())));
    TTestDBManager m(base.edd());
    EXPECT_EQ(m.GetProfileName(), QString::fromStdString(base.dir.file("profiles/gtd.edp")));
}

TEST(TQorDBManager, AMissingDocumentProfileIsReportedAndGivesNoTables) {
    Base base;
    rtl::ScriptedQuestioner q;
    // Queued before the manager is made, because the constructor itself reports the missing file.
    q.answer(rtl::mrOk);
    TTestDBManager m(base.edd());
    EXPECT_EQ(asked(q), QStringList{QStringLiteral("Не найден файл описания базы данных ") +
                                    QString::fromStdString(base.edp())});
    EXPECT_FALSE(m.QueryDefs);
    EXPECT_EQ(m.GetProfileName(), QString());
    m.PrepareDB();
    EXPECT_EQ(m.takeLog(), (QStringList{"load", "prepare db"}));
    EXPECT_FALSE(m.Prepared);
    EXPECT_EQ(m.GetQorTables()->Count(), 0);
}

TEST(TQorDBManager, PrepareDBKeepsPresentTablesAndIndexesAndReportsTheMissing) {
    Base base;
    QFile::remove(QString::fromStdString(Base::file(base.work(), "GOODSNAM.NTX")));
    // PAYS joins the list of queries with a section naming a table file that does not exist, so
    // one index and one whole table are missing.
    base.writeDocProfile(QString::fromUtf8(dbtest::kTwoQueries)
                             .replace(QStringLiteral("GOODS=..\n"), QStringLiteral("GOODS=..\nPAYS=..\n")) +
                         QStringLiteral("[PAYS.queryes.root.]\ndbtblname=PAYS.DBF\n"));
    TTestDBManager m(base.edd());
    m.ShowMessages = true;
    rtl::ScriptedQuestioner q;
    q.answer(rtl::mrOk).answer(rtl::mrOk);
    int progress = 0;
    m.PrepareDB([&](TQorDBManager* sender) {
        EXPECT_EQ(sender, &m);
        ++progress;
    });
    EXPECT_EQ(progress, 1);
    EXPECT_EQ(asked(q), (QStringList{"Не найден индекс BYNAME", "Не найдена таблица PAYS.DBF"}));
    // The missing index costs GOODS just that index, while the missing file drops PAYS altogether;
    // Prepared still becomes true.
    EXPECT_EQ(templateNames(m), (QStringList{"DECL: BYNUM", "GOODS: TAGNUM"}));
    EXPECT_TRUE(m.Prepared);
    EXPECT_TRUE(m.HasErrors);

    // Everything found the next time: the templates are made again, the errors stay noted.
    base.writeDocProfile(QString::fromUtf8(dbtest::kTwoQueries));
    Base::index(Base::file(base.data(), "GOODS.DBF"), Base::file(base.work(), "GOODSNAM.NTX"), "GOODSNAM",
                "NAME");
    // Setting the current name again reloads nothing, so the name is cleared first to have the
    // rewritten profile read.
    m.SetProfileName(QString());
    m.SetProfileName(QString::fromStdString(base.edp()));
    m.PrepareDB();
    EXPECT_EQ(templateNames(m), (QStringList{"DECL: BYNUM", "GOODS: TAGNUM BYNAME"}));
    EXPECT_TRUE(m.HasErrors);
    EXPECT_EQ(q.pending(), 0u);
}

TEST(TQorDBManager, MissingTablesAndIndexesAreSilentWithoutShowMessages) {
    Base base;
    QFile::remove(QString::fromStdString(Base::file(base.data(), "GOODS.DBF")));
    auto m = base.prepared();
    // With GOODS.DBF gone, the table is left out along with its indexes, and HasErrors still
    // records the loss.
    EXPECT_EQ(templateNames(*m), QStringList{"DECL: BYNUM"});
    EXPECT_TRUE(m->HasErrors);
}

TEST(TQorDBManager, AProfileWithoutQueriesLeavesTheTemplatesAsTheyWere) {
    Base base;
    auto empty = base.prepared("[root.]\nqueryes=..\n[queryes.root.]\nTableType=2\n");
    EXPECT_FALSE(empty->Prepared);
    EXPECT_TRUE(empty->Templates.empty());

    auto m = base.prepared();
    ASSERT_EQ(m->Templates.size(), 2u);
    // The definitions lose their queries: what the last preparation found stays.
    m->QueryDefs->Queries.clear();
    // Reset by hand, so that false at the end shows PrepareDB did not set it again.
    m->Prepared = false;
    m->PrepareDB();
    EXPECT_EQ(m->Templates.size(), 2u);
    EXPECT_FALSE(m->Prepared);
}

TEST(TQorDBManager, ANonPermanentTableIsTakenWithAllItsIndexesWithoutAskingTheEngine) {
    Base base;
    auto m = base.prepared(R"([root.]
queryes=..
[queryes.root.]
TableType=2
LOST=..
[LOST.queryes.root.]
permanent=0
indexes=..
[indexes.LOST.queryes.root.]
A=..
B=..
[B.indexes.LOST.queryes.root.]
sFileName=NONE.NTX
)");
    m->PrepareDB();
    EXPECT_EQ(m->takeLog(), (QStringList{"load", "prepare db"}));
    // Index B names a file that the test does not create, yet both indexes are kept and no error
    // is noted, as permanent=0 exempts the table from the search.
    EXPECT_EQ(templateNames(*m), QStringList{"LOST: A B"});
    EXPECT_FALSE(m->HasErrors);
    auto tables = m->GetQorTables();
    TQorTable* lost = tables->GetTables(0);
    EXPECT_FALSE(lost->GetPermanent());
    EXPECT_FALSE(lost->GetPresent());
    // Opening a table that is not present raises no error; it just stays closed.
    lost->SetActive(true);
    EXPECT_FALSE(lost->GetActive());
    EXPECT_EQ(lost->IndexList->Count(), 2);
}

TEST(TQorDBManager, SetProfileNameWithTheCurrentNameReloadsNothing) {
    Base base;
    auto m = base.prepared();
    const TQueryDefsObj* defs = m->QueryDefs.get();
    m->SetProfileName(m->GetProfileName());
    EXPECT_EQ(m->QueryDefs.get(), defs);
    EXPECT_EQ(m->Templates.size(), 2u);
    // No document profile was written under this name, so the old definitions and the templates
    // made from them must go.
    m->SetProfileName(QString::fromStdString(base.edp()) + QStringLiteral(".other"));
    EXPECT_NE(m->QueryDefs.get(), defs);
    EXPECT_TRUE(m->Templates.empty());
}

TEST(TQorDBManager, EveryTableListIsNewAndClosed) {
    Base base;
    auto m = base.prepared();
    auto first = m->GetQorTables();
    auto second = m->GetQorTables();
    ASSERT_EQ(first->Count(), 2);
    // The table objects differ while Def is shared, so opening a table in one list leaves the
    // other list's table closed.
    EXPECT_NE(first->GetTables(0), second->GetTables(0));
    EXPECT_EQ(first->GetTables(0)->Def, second->GetTables(0)->Def);
    first->GetTables(0)->SetActive(true);
    EXPECT_TRUE(first->GetTables(0)->GetActive());
    EXPECT_FALSE(second->GetTables(0)->GetActive());
    EXPECT_EQ(first->GetTables(2), nullptr);
    EXPECT_EQ(&first->Owner, m.get());
}

TEST(TQorDBManager, TablesByNameTakeTheFirstAndIndexesTheLast) {
    Base base;
    auto m = base.prepared(R"([root.]
queryes=..
[queryes.root.]
DECL=..
decl=..
[decl.queryes.root.]
caption=second
[DECL.queryes.root.]
indexes=..
[indexes.DECL.queryes.root.]
BYNUM=..
bynum=..
[BYNUM.indexes.DECL.queryes.root.]
sTagName=NUM
[bynum.indexes.DECL.queryes.root.]
sTagName=NUM2
)");
    auto tables = m->GetQorTables();
    ASSERT_EQ(tables->Count(), 2);
    // Decl matches both DECL and decl, as case is ignored. Tables answer with the first match, at
    // 0, and indexes with the last, so ByNum gives the one at 1.
    EXPECT_EQ(tables->GetAutoTables(QStringLiteral("Decl")), tables->GetTables(0));
    EXPECT_EQ(tables->GetAutoTables(QStringLiteral("none")), nullptr);
    const TQorIndexList& indexes = *tables->GetTables(0)->IndexList;
    ASSERT_EQ(indexes.Count(), 2);
    EXPECT_EQ(indexes.GetQorIndex(QStringLiteral("ByNum")), indexes.GetQorIndexes(1));
    EXPECT_EQ(indexes.GetQorIndex(QStringLiteral("other")), nullptr);
    EXPECT_EQ(indexes.GetQorIndexes(0)->GetIndexName(), QStringLiteral("BYNUM"));
}

TEST(TQorDBManager, TheAutomatedScriptIsReadFromTheBaseProfileEveryTime) {
    Base base;
    auto m = base.prepared();
    EXPECT_EQ(m->GetAutomatedScript(), QString());
    EXPECT_FALSE(m->GetIsAutomated());
    // The profile changes under an existing manager with no reload or preparation after it, so the
    // getters must read the file again to see the script.
    base.writeBaseProfile(QStringLiteral("Script=EXE@start.jx7\n"));
    EXPECT_EQ(m->GetAutomatedScript(), QStringLiteral("EXE@start.jx7"));
    EXPECT_TRUE(m->GetIsAutomated());
}
