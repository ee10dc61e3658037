// The table stub as scripts use it: created by class name in a script run by the engine, over the
// fixture's base opened by "OpenDBProfil" with the direct manager (registered here under a class name of
// the tests' own).
#include "framework/dbmanager/UQorTableSstub.h"

#include "BaseSupport.h"
#include "DemoSupport.h"
#include "framework/ScriptEngine.h"
#include "framework/common/UqOrAlias.h"
#include "framework/dbmanager/UQorDBCenter.h"
#include "framework/engine/DSDrivers.h"
#include "framework/engine/DSSegment.h"
#include "support/MadeDemoFolder.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

const char* const kCommands[] = {
    "ShareManager", "OpenDBProfil",  "ShareTables", "OpenBD",       "OpenTable",    "CloseTable",    "Link",
    "UnLink",       "PrepareRecord", "LoadRecord",  "UpdateRecord", "InsertRecord", "CopyMap",       "First",
    "Last",         "Next",          "Prior",       "Go",           "ShowNextTime", "QueryRecCount", "Eof",
    "Bof",          "Locate",        "FieldExists", "TableExists",  "SetSortOrder", "Delete",        "Query",
    "BeginSave",    "SaveRecord",    "EndSave",     "Nonsense"};

const TQorDBManagerRegistration registration(QStringLiteral("TTableStubManager"), [](const QString& file) {
    return std::unique_ptr<TQorDBManager>(new TQorApolloDBManDirect(file));
});

// The base's folder outlives the engine, whose stub closes the tables as it goes.
struct BaseFolder {
    dbtest::Base base;
};

// The script has the stub TS and the data sources Key, Rec and Other; the base profile "gtd.edd" of the
// fixture names the tests' manager class.
class TableStubTest : public testing::Test, protected BaseFolder, public ScriptEngine {
  protected:
    TableStubTest() {
        qortablesstb::Register();
        base.writeDocProfile(QString::fromUtf8(dbtest::kTwoQueries));
        writeBase("gtd.edd", "TTableStubManager");
        QString setup =
            "Block(DS('TS', 7), Const('TS', 0, 'Global', 'TS'), Func('Create', 'TS', 1, , , ), "
            "TS.Create('TQorTableSStub')";
        for (const char* c : kCommands)
            setup += QStringLiteral(", Func('%1', 'TS', 1, , , )").arg(c);
        for (const char* ds : {"Key", "Rec", "Other"})
            setup += QStringLiteral(", DS('%1', 1)").arg(ds);
        EXPECT_EQ(run(setup + ")"), "1:0");
        EXPECT_EQ(reports, QStringList());
    }

    void writeBase(const char* name, const char* className) {
        dbtest::writeProfile(
            base.dir.file(name),
            QStringLiteral("[Root]\nDBManClass=%1\nDocProfil=gtd\nDatabaseName=%2\n"
                           "WorkDirPath=%3\n")
                .arg(className, QString::fromStdString(base.data()), QString::fromStdString(base.work())));
    }
    QString edd(const char* name = "gtd.edd") const { return QString::fromStdString(base.dir.file(name)); }

    // A call's value as type:text (a call without a result answers "1:0"); several calls run in a block,
    // whose value is "1:0". ` stands for '.
    QString call(QString script) {
        script.replace(u'`', u'\'');
        if (script.contains("), TS."))
            script = "Block(" + script + ")";
        reports.clear();
        const QString r = run(script);
        EXPECT_TRUE(reports.isEmpty()) << script.toStdString() << ": " << reports.join(u'|').toStdString();
        return r;
    }
    QString error(QString script) { return firstReport(script.replace(u'`', u'\'')); }
    QString open() { return call(QStringLiteral("TS.OpenDBProfil(`%1`, 0)").arg(edd())); }

    TQorTableSStub& stub() {
        auto* driver = static_cast<TDSClassDriver*>(engine.Segment->cmdDSByName("TS")->Driver.get());
        return *qobject_cast<TQorTableSStub*>(driver->Instance);
    }
    TVarSegment& vars(const char* ds) { return *engine.Segment->cmdDSByName(ds)->Vars; }
    TQorTable& table(const char* name) { return *stub().Tables->GetAutoTables(name); }
    // The values of a field over the table's records as the table walks them now.
    QStringList walk(const char* name, const char* field) {
        QStringList out;
        TQorTable& t = table(name);
        for (t.First(); !t.GetEOF(); t.Next())
            out << t.FieldByName(field).asString();
        return out;
    }
};

TEST_F(TableStubTest, OpenDBProfilAnswersWhetherTheBaseIsWholeAndAnUnknownClassChangesNothing) {
    EXPECT_EQ(call("TS.TableExists(`GOODS`)"), "1:0");  // no tables yet: no answer
    EXPECT_EQ(open(), "1:1");
    EXPECT_TRUE(stub().OwnsManager);
    EXPECT_EQ(call("TS.TableExists(`goods`)"), "1:1");
    EXPECT_EQ(call("TS.TableExists(`NONE`)"), "1:0");

    TQorDBManager* first = stub().Manager;
    writeBase("other.edd", "TNoSuchManager");
    EXPECT_EQ(call(QStringLiteral("TS.OpenDBProfil(`%1`, 0)").arg(edd("other.edd"))), "1:0");
    EXPECT_EQ(stub().Manager, first);

    // A base missing a table answers 0; the earlier base goes with its id.
    const int firstId = first->Handle();
    base.writeDocProfile(QString::fromUtf8(dbtest::kTwoQueries)
                             .replace("GOODS=..\n", "GOODS=..\nGONE=..\n")
                             .append("[GONE.queryes.root.]\ndbtblname=gone.dbf\n"));
    EXPECT_EQ(open(), "1:0");
    EXPECT_EQ(TQorDBManager::FindByHandle(firstId), nullptr);
    EXPECT_NE(stub().Manager, nullptr);

    // Its own manager handed to it again stays its own.
    const int own = stub().Manager->Handle();
    call(QStringLiteral("TS.ShareManager(%1)").arg(own));
    EXPECT_TRUE(stub().OwnsManager);
    EXPECT_EQ(TQorDBManager::FindByHandle(own), stub().Manager);
}

TEST_F(TableStubTest, TableCommandsMoveFindAndChangeRecords) {
    ASSERT_EQ(open(), "1:1");
    EXPECT_EQ(call("TS.Eof(`NONE`)"), "1:1");
    EXPECT_EQ(call("TS.Bof(`NONE`)"), "1:0");
    call("TS.OpenTable(`DECL`)");
    EXPECT_EQ(call("TS.QueryRecCount(`DECL`)"), "1:3");
    EXPECT_EQ(call("TS.FieldExists(`DECL`, `summa`)"), "1:1");
    EXPECT_EQ(call("TS.FieldExists(`DECL`, `NOPE`)"), "1:0");
    // The table walks its first index, NUM.
    call("TS.Last(`DECL`), TS.LoadRecord(`Rec`, `DECL`)");
    EXPECT_EQ(vars("Rec").cmdVarByName("NUM")->RAsString(), "C3");
    EXPECT_EQ(vars("Rec").cmdVarByName("SUMMA")->VarType(), typFloat);
    call("TS.Prior(`DECL`), TS.LoadRecord(`Rec`, `DECL`)");
    EXPECT_EQ(vars("Rec").cmdVarByName("NUM")->RAsString(), "B2");
    EXPECT_EQ(call("TS.Eof(`DECL`)"), "1:0");
    call("TS.Go(`DECL`, 2), TS.LoadRecord(`Rec`, `DECL`)");
    EXPECT_EQ(vars("Rec").cmdVarByName("NUM")->RAsString(), "A1");  // the second record stored

    vars("Key").cmdCreateString("NUM", "B2");
    EXPECT_EQ(call("TS.Locate(`DECL`, `Key`)"), "1:1");
    EXPECT_EQ(table("DECL").FieldByName("NOTE").asString(), "Вторая");
    vars("Key").cmdVarByName("NUM")->WAsString("Z9");
    EXPECT_EQ(call("TS.Locate(`DECL`, `Key`)"), "1:0");

    // Changed and added through a data source: only the variables that name fields are written.
    call("TS.First(`DECL`), TS.PrepareRecord(`Other`, `DECL`)");
    EXPECT_EQ(vars("Other").cmdSizeOfVarSegment(), 5);
    vars("Other").cmdVarByName("NUM")->WAsString("D4");
    vars("Other").cmdVarByName("SUMMA")->WAsFloat(3.5);
    vars("Other").cmdCreateString("EXTRA", "x");
    call("TS.InsertRecord(`Other`, `DECL`)");
    vars("Rec").cmdVarByName("NOTE")->WAsString("Правка");
    vars("Key").cmdVarByName("NUM")->WAsString("A1");
    call("TS.Locate(`DECL`, `Key`), TS.UpdateRecord(`Rec`, `DECL`)");
    EXPECT_EQ(walk("DECL", "NUM"), QStringList({"A1", "B2", "C3", "D4"}));
    EXPECT_EQ(walk("DECL", "NOTE"), QStringList({"Правка", "Вторая", "", ""}));
    EXPECT_EQ(walk("DECL", "SUMMA"), QStringList({"12.5", "7.25", "", "3.5"}));

    call("TS.SetSortOrder(`GOODS`, `BYNAME`), TS.OpenTable(`GOODS`)");
    EXPECT_EQ(walk("GOODS", "NAME"), QStringList({"Анкеры", "Болты", "Винты"}));
    call("TS.CloseTable(`GOODS`)");
    EXPECT_FALSE(table("GOODS").GetActive());
}

TEST_F(TableStubTest, QueryTakesOneValueTwoValuesOrNoneAndDeleteLeavesAnEmptyTable) {
    ASSERT_EQ(open(), "1:1");
    call("TS.OpenTable(`GOODS`)");
    vars("Key").cmdCreateString("NUM", "A1");
    call("TS.Query(`GOODS`, `Key`)");
    EXPECT_EQ(walk("GOODS", "NAME"), QStringList({"Болты", "Анкеры"}));
    vars("Key").cmdCreateString("NUM2", "Q");
    call("TS.Query(`GOODS`, `Key`)");
    EXPECT_EQ(walk("GOODS", "NAME"), QStringList({"Анкеры"}));
    vars("Key").cmdClearVarSegment();
    call("TS.Query(`GOODS`, `Key`)");
    EXPECT_EQ(walk("GOODS", "NAME").size(), 3);

    // Narrowed to nothing, the table deletes nothing, with a key or without.
    vars("Key").cmdCreateString("NUM", "Z9");
    call("TS.Query(`GOODS`, `Key`), TS.Delete(`GOODS`, ``), TS.Delete(`GOODS`, `Key`)");
    vars("Key").cmdClearVarSegment();
    call("TS.Query(`GOODS`, `Key`)");
    EXPECT_EQ(walk("GOODS", "NAME").size(), 3);

    vars("Key").cmdCreateString("NUM", "A1");
    call("TS.Delete(`GOODS`, `Key`)");
    EXPECT_EQ(walk("GOODS", "NAME"), QStringList({"Винты"}));
    call("TS.First(`GOODS`), TS.Delete(`GOODS`, ``)");
    EXPECT_EQ(call("TS.Eof(`GOODS`)"), "1:1");
}

// GOODS walks its names (BYNAME); the key A1 selects Анкеры and Болты. Each save writes a name that sorts
// elsewhere, which would move the record under a cycle walking the names. The parameter: the saves.
class SaveCycle : public TableStubTest, public testing::WithParamInterface<int> {};

TEST_P(SaveCycle, LeavesExactlyTheSavedRecordsOfTheKeyAndTheOrderAsItWas) {
    ASSERT_EQ(open(), "1:1");
    const QStringList names = {"Я-1", "А-2", "М-3"};
    const int k = GetParam();
    call("TS.SetSortOrder(`GOODS`, `BYNAME`), TS.OpenTable(`GOODS`)");
    const int order = table("GOODS").GetDataSet()->activeOrder();
    vars("Key").cmdCreateString("NUM", "A1");
    call("TS.BeginSave(`GOODS`, `Key`)");
    for (int i = 0; i < k; ++i) {
        vars("Rec").cmdClearVarSegment();
        vars("Rec").cmdCreateString("NUM", "A1");
        vars("Rec").cmdCreateString("NAME", names[i]);
        call("TS.SaveRecord(`Rec`, `GOODS`)");
    }
    call("TS.EndSave(`GOODS`)");
    EXPECT_EQ(table("GOODS").GetDataSet()->activeOrder(), order);
    QStringList a1, others;
    TQorTable& t = table("GOODS");
    for (t.First(); !t.GetEOF(); t.Next())
        (t.FieldByName("NUM").asString() == "A1" ? a1 : others) << t.FieldByName("NAME").asString();
    QStringList saved = names.mid(0, k);
    saved.sort();
    EXPECT_EQ(a1, saved);  // in the order of the names, as before the cycle
    EXPECT_EQ(others, QStringList({"Винты"}));
}

INSTANTIATE_TEST_SUITE_P(Saves, SaveCycle, testing::Values(0, 1, 2, 3));

TEST_F(TableStubTest, CopyMapCopiesByTheMapFileAndAnUnknownCommandIsTold) {
    qOrAliasManager = std::make_unique<TqOrAliasManager>();
    qOrAddAlias("MAPS", QString::fromStdString(base.dir.path()));
    dbtest::writeProfile(base.dir.file("g.map"), "A = X\nB=Y\nMISSING=Z\nnoequals\n");
    vars("Rec").cmdCreateString("A", "a");
    vars("Rec").cmdCreateString("B", "b");
    vars("Rec").cmdCreateString("X", "rx");
    vars("Other").cmdCreateString("X", "");
    vars("Other").cmdCreateString("Y", "");
    vars("Other").cmdCreateString("Z", "z");
    vars("Other").cmdCreateString("A", "");
    call("TS.CopyMap(`MAPS@g.map`, `Rec`, `Other`, 0)");
    EXPECT_EQ(vars("Other").cmdVarByName("X")->RAsString(), "a");
    EXPECT_EQ(vars("Other").cmdVarByName("Y")->RAsString(), "b");
    EXPECT_EQ(vars("Other").cmdVarByName("Z")->RAsString(), "z");
    // Reversed: the right name reads the source, the left one is written in the target.
    call("TS.CopyMap(`MAPS@g.map`, `Rec`, `Other`, 1)");
    EXPECT_EQ(vars("Other").cmdVarByName("A")->RAsString(), "rx");

    EXPECT_EQ(
        error("TS.CopyMap('MAPS@none.map', 'Rec', 'Other', 0)"),
        QStringLiteral("! Ошибка выполнения команды COPYMAP \"Не удается открыть файл \"MAPS@none.map\"\""));
    EXPECT_EQ(error("TS.Nonsense()"),
              "! Ошибка выполнения команды NONSENSE \"Неизвестная команда для библиотеки поддержки системы "
              "таблиц \"NONSENSE\"\"");
    qOrAliasManager.reset();
}

TEST_F(TableStubTest, ShareManagerTakesALiveIdAndLetsGoOfATableListWhoseManagerWent) {
    auto manager = std::make_unique<TQorApolloDBManDirect>(edd());
    manager->PrepareDB();
    EXPECT_EQ(error("TS.ShareManager(999999)"),
              "! Ошибка выполнения команды SHAREMANAGER \"Не найден менеджер базы данных 999999\"");
    call(QStringLiteral("TS.ShareManager(%1)").arg(manager->Handle()));
    EXPECT_EQ(stub().Manager, manager.get());
    EXPECT_FALSE(stub().OwnsManager);
    call("TS.OpenTable(`DECL`)");
    EXPECT_EQ(call("TS.QueryRecCount(`DECL`)"), "1:3");
    manager.reset();
    EXPECT_EQ(call("TS.TableExists(`DECL`)"), "1:0");
    EXPECT_EQ(stub().Tables, nullptr);
}

TEST_F(TableStubTest, TheDemosReferenceBaseOpensWholeAndGivesItsCountries) {
    const QString folder = dbtest::demoWithManager();
    ASSERT_FALSE(folder.isEmpty()) << testsupport::madeDemoFolder().error;
    TQorDBCenter center(folder + "dbcenter.ini", folder);
    const QString edd = center.ProfFileByName(QStringLiteral("Справочники"));
    EXPECT_EQ(call(QStringLiteral("TS.OpenDBProfil(`%1`, 0)").arg(edd)), "1:1");
    vars("Key").cmdCreateString("KOD", "643");
    call("TS.OpenTable(`OKSMT`)");
    EXPECT_EQ(call("TS.Locate(`OKSMT`, `Key`)"), "1:1");
    call("TS.LoadRecord(`Rec`, `OKSMT`)");
    EXPECT_EQ(vars("Rec").cmdVarByName("ALFA2")->RAsString(), "RU");
}

}  // namespace
