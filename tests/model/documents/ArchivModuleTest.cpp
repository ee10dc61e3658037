// The archive module: binding by name kind (tables left out for slots without files and for missing
// files), the orders of each role, the open modes, scoping to a document, emptying, and marking a
// document's rows deleted or recalled.
#include "ArchiveFolderFixture.h"

#include "core/base/ProgramPaths.h"
#include "model/documents/ArchivModule.h"

#include "platform/rtl/Questions.h"
#include "platform/xbase/dbf/Table.h"
#include "support/NoBusyFileWait.h"
#include "support/RecordHolder.h"

#include <functional>

using namespace Qt::Literals::StringLiterals;
using namespace archivetest;

namespace {

// Trace mode for the length of a scope.
struct Tracing {
    // The whole flag byte is saved, but just the tracing bit is switched. The casts are needed
    // because the bit operations yield int.
    explicit Tracing(bool on) : before_(ModeFlags) {
        ModeFlags = on ? uint8_t(ModeFlags | mfTracing) : uint8_t(ModeFlags & ~mfTracing);
    }
    // Restoring the saved byte also undoes changes made to other flags meanwhile. Nested instances
    // must end in reverse order, as scopes do.
    ~Tracing() { ModeFlags = before_; }
    uint8_t before_;
};

// Tests of one module bound to folders that the base fixture fills. The helpers turn the module's
// state, its open files and current orders, into plain values that can be compared.
class ArchivModuleTest : public ArchiveFolderFixture {
  protected:
    // Every name of the cargo declaration's slots, in the archive and the work folder, with each
    // role's tags, so only the name kind chooses.
    void everyName() {
        // Both folders get the same full list of names, so a module that took the wrong folder or
        // the wrong name would still open something, and the comparison by folder and name would
        // show it.
        for (const char* f : {"arch", "work"})
            for (const char* name :
                 {"ARCHIV.DBF", "ARCH_TOV.DBF", "ARCH_OB.DBF", "ARCH_G47.DBF", "ARCH_GRB.DBF", "ARCH_GPL.DBF",
                  "USEROSN.DBF", "USERTOV.DBF", "USERBACK.DBF", "USERG47.DBF", "USERGB.DBF", "USERGPL.DBF",
                  "BACKOSN.DBF", "BACKTOV.DBF", "BACKBACK.DBF", "BACKG47.DBF", "BACKGB.DBF", "BACKGPL.DBF"}) {
                folder(f);
                testsupport::makeDbfTable(path(f, name), {{"FKOD_ARC", 'C', 6}});
                // Each file carries all three tags. The order found after opening is then the
                // module's choice and not the one tag available.
                tag(path(f, name), {{"NOM_P", "FKOD_ARC"}, {"IDEAL", "FKOD_ARC"}, {"F000", "FKOD_ARC"}});
            }
    }
    // The files the module's seven tables opened, as folder/name; empty for a table the kind lacks.
    static std::vector<std::string> openedFiles(TArchivModule& module) {
        std::vector<std::string> files;
        // The result keeps one entry per table, in table order, so an empty text at index 5 means
        // table 6. An area of 0 is not looked up.
        for (int16_t area : module.GetWorkAreas()) {
            const xbase::WorkArea* a = area ? xbase::workAreas().find(area) : nullptr;
            if (!a) {
                files.emplace_back();
                continue;
            }
            const std::filesystem::path p(a->table().path());
            // Folder and file name are enough to compare, as in arch/ARCHIV.DBF; the temporary
            // part of the path differs between runs.
            files.push_back(p.parent_path().filename().string() + "/" + p.filename().string());
        }
        return files;
    }
    // A table that is not bound gives "-", so a comparison fails with a readable value and does
    // not go through a null pointer.
    static QString orderOf(TLTable* table) { return table ? table->TagName(table->IndexOrd()) : u"-"_s; }
};

TEST_F(ArchivModuleTest, EachNameKind_OpensItsSevenTablesInItsFolder) {
    everyName();
    struct Case {
        int nameKind;
        const char* folder;
        std::vector<std::string> files;
        const char* order;  // of tables 1 to 6
    } cases[] = {
        {anArchive,
         "arch",
         {"arch/ARCHIV.DBF", "arch/ARCH_TOV.DBF", "arch/ARCH_OB.DBF", "arch/ARCH_G47.DBF",
          "arch/ARCH_GRB.DBF", "", "arch/ARCH_GPL.DBF"},
         "NOM_P"},
        {anBackup,
         "arch",
         {"arch/BACKOSN.DBF", "arch/BACKTOV.DBF", "arch/BACKBACK.DBF", "arch/BACKG47.DBF", "arch/BACKGB.DBF",
          "", "arch/BACKGPL.DBF"},
         "IDEAL"},
        {anWorking,
         "work",
         {"work/USEROSN.DBF", "work/USERTOV.DBF", "work/USERBACK.DBF", "work/USERG47.DBF", "work/USERGB.DBF",
          "", "work/USERGPL.DBF"},
         "NOM_P"},
    };
    // Kind 0 has no sixth table, hence the empty name in each list. The link table, number 7, is
    // on F000 under all three name kinds, also where the backup tables use IDEAL.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nameKind);
        TArchivModule module;
        ASSERT_TRUE(module.SetArchive(folder(c.folder), 0, c.nameKind));
        ASSERT_TRUE(module.OpenAll());
        EXPECT_EQ(openedFiles(module), c.files);
        EXPECT_EQ(module.Table(6), nullptr);
        EXPECT_EQ(orderOf(module.Table(2)), QString::fromLatin1(c.order));
        EXPECT_EQ(orderOf(module.Table(7)), u"F000"_s);
        module.CloseAll();
    }
}

TEST_F(ArchivModuleTest, NameKindOutsideTheThree_IsRefusedAndTheModuleKeepsItsTables) {
    everyName();
    TArchivModule module;
    ASSERT_TRUE(module.SetArchive(folder("arch"), 0, anArchive));
    for (int kind : {-1, 3, 10}) {
        SCOPED_TRACE(kind);
        // The refused calls name the other folder. Had one changed the binding, even partly, the
        // file opened below would come from "work" and not from "arch".
        EXPECT_FALSE(module.SetArchive(folder("work"), 0, kind));
    }
    ASSERT_TRUE(module.OpenAll());
    EXPECT_EQ(openedFiles(module).front(), "arch/ARCHIV.DBF");
}

TEST_F(ArchivModuleTest, SlotsWithoutFilesAndMissingFilesAreLeftOutForGood) {
    kind0Archive("arch", {});
    // ARCH_G47.DBF is table 4 of kind 0, the one whose binding the cases below look at.
    std::filesystem::remove(path("arch", "ARCH_G47.DBF"));
    testsupport::makeDbfTable(path("arch", "ARCH_KAR.DBF"), {{"FNOM_P", 'C', 6}});
    const QString arch = folder("arch");
    {
        // Kind 42 has one table: the others have no file and go without a word, traced or not.
        const Tracing on(true);
        // No answer is scripted, because none of the left-out tables may lead to a question, even
        // with tracing on.
        rtl::ScriptedQuestioner nobody;
        TArchivModule card;
        ASSERT_TRUE(card.SetArchive(arch, 42, anArchive));
        EXPECT_NE(card.Table(1), nullptr);
        for (int n = 2; n <= 7; ++n)
            EXPECT_EQ(card.Table(n), nullptr) << n;
        EXPECT_TRUE(nobody.questions().empty());
    }
    const struct {
        bool warn, trace;
        bool bound;
        int questions;
    } cases[] = {{true, false, false, 0}, {true, true, false, 1}, {false, true, true, 0}};
    // With WarnMissing on, a missing file leaves its table unbound, and tracing decides whether
    // the user is told. With it off, the table stays bound to a file that does not exist, and
    // nothing is asked.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.warn << c.trace);
        const Tracing trace(c.trace);
        rtl::ScriptedQuestioner user;
        user.answer(rtl::mrOk);
        TArchivModule module;
        // The flag has to be set before SetArchive, since the binding is where missing files are
        // dropped.
        module.WarnMissing = c.warn;
        // A missing file is no failure of the binding itself: SetArchive returns true in all three
        // cases.
        ASSERT_TRUE(module.SetArchive(arch, 0, anArchive));
        EXPECT_EQ(module.Table(4) != nullptr, c.bound);
        if (c.bound) {
            EXPECT_EQ(module.Table(4)->GetNormalName(), arch + u"ARCH_G47.DBF"_s);
        }
        ASSERT_EQ(user.questions().size(), size_t(c.questions));
        if (c.questions) {
            EXPECT_EQ(user.questions()[0].text,
                      u"ArcMod.650: Файл "_s + arch + u"ARCH_G47.DBF не найден! Сообщите разрабтчику!"_s);
        }
    }
    // A table left out stays out when the module is bound again, the file there or not.
    TArchivModule module;
    ASSERT_TRUE(module.SetArchive(arch, 0, anArchive));
    testsupport::makeDbfTable(path("arch", "ARCH_G47.DBF"), {{"FKOD_ARC", 'C', 6}});
    // The file exists by now, but the first binding dropped table 4 and this module does not take
    // it back. Table 5, whose file was there from the start, is bound as before.
    ASSERT_TRUE(module.SetArchive(arch, 0, anArchive));
    EXPECT_EQ(module.Table(4), nullptr);
    EXPECT_NE(module.Table(5), nullptr);
}

TEST_F(ArchivModuleTest, TheBackSideIsNeverTranslatedButForKinds168And175) {
    for (int kind : {0, 7, 168, 175}) {
        TArchivModule module;
        // No table files are made in this test. With the warning off the tables are bound all the
        // same, and the translation flag can be read without opening anything.
        module.WarnMissing = false;
        ASSERT_TRUE(module.SetArchive(folder("arch"), kind, anArchive));
        EXPECT_TRUE(module.Table(1)->NeedTranslate) << kind;
        // Table 3 is the back side. It follows the module's Translate setting for kinds 168 and
        // 175 and stays untranslated for the other kinds tried.
        EXPECT_EQ(module.Table(3)->NeedTranslate, kind == 168 || kind == 175) << kind;
    }
    TArchivModule plain;
    plain.WarnMissing = false;
    // Switching Translate off wins over the exception: for kind 168 neither the main table nor the
    // back side is translated.
    plain.Translate = false;
    ASSERT_TRUE(plain.SetArchive(folder("arch"), 168, anArchive));
    EXPECT_FALSE(plain.Table(1)->NeedTranslate);
    EXPECT_FALSE(plain.Table(3)->NeedTranslate);
}

TEST_F(ArchivModuleTest, EachRoleKeysItsTablesByItsOwnTag) {
    const QString arch = folder("arch");
    // The tag of table 7 depends on the kind: F000 for 0, F016 for 91, F027 for 182 and NOM_P for
    // 175. Kind 175 also uses NOM_P in its backup, where kind 0 uses IDEAL.
    const struct {
        int kind, nameKind, table;
        const char* file;
        const char* order;
    } cases[] = {
        {0, anArchive, 7, "ARCH_GPL.DBF", "F000"},      {91, anArchive, 7, "ARCH_GPL.DBF", "F016"},
        {182, anArchive, 7, "ARCH_GPL.DBF", "F027"},    {175, anArchive, 7, "ARCH_SBD.DBF", "NOM_P"},
        {0, anBackup, 2, "BACKTOV.DBF", "IDEAL"},       {0, anWorking, 1, "USEROSN.DBF", "NOM_P"},
        {175, anBackup, 2, "BACKSCA.DBF.DBF", "NOM_P"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.file);
        testsupport::makeDbfTable(path("arch", c.file), {{"FKOD_ARC", 'C', 6}});
        // All five tags are present in the file, so picking the wrong one would show as another
        // order and not as a missing tag.
        tag(path("arch", c.file), {{"NOM_P", "FKOD_ARC"},
                                   {"IDEAL", "FKOD_ARC"},
                                   {"F000", "FKOD_ARC"},
                                   {"F016", "FKOD_ARC"},
                                   {"F027", "FKOD_ARC"}});
        TArchivModule module;
        module.WarnMissing = false;
        ASSERT_TRUE(module.SetArchive(arch, c.kind, c.nameKind));
        TLTable* table = module.Table(c.table);
        ASSERT_NE(table, nullptr);
        // The table is opened alone because the other files of the kind need not exist here. An
        // order can be selected once its table is open.
        table->Open();
        QString message;
        EXPECT_TRUE(module.SelectOrder(c.table, message));
        EXPECT_EQ(orderOf(table), QString::fromLatin1(c.order));
        EXPECT_TRUE(message.isEmpty());
    }
    // A module that was never bound already answers with F000.
    EXPECT_EQ(TArchivModule().LinkTagName(), u"F000"_s);
}

TEST_F(ArchivModuleTest, AMissingTagFailsTheOpenAndIsToldInTraceModeOnly) {
    kind0Archive("arch", {{123, 1}});
    // The index file has to go together with the old table, or its tags would still be found
    // beside the new one.
    std::filesystem::remove(path("arch", "ARCH_TOV.CDX"));
    testsupport::makeDbfTable(path("arch", "ARCH_TOV.DBF"), {{"FKOD_ARC", 'C', 6}});  // no tag
    const QString expected = u"Нет индекса NOM_P для базы "_s + folder("arch") +
                             u"ARCH_TOV.DBF;\rПереиндексируйте рабочую базу!"_s;
    for (bool trace : {false, true}) {
        SCOPED_TRACE(trace);
        const Tracing tracing(trace);
        rtl::ScriptedQuestioner user;
        user.answer(rtl::mrOk);
        TArchivModule module;
        ASSERT_TRUE(module.SetArchive(folder("arch"), 0, anArchive));
        // OpenAll reports the failure but carries on past table 2, so tables after it are open and
        // ordered. ReopenTables, further down, behaves differently.
        EXPECT_FALSE(module.OpenAll());
        // The other tables are open all the same, in their orders.
        EXPECT_TRUE(module.Table(7)->GetActive());
        EXPECT_EQ(orderOf(module.Table(3)), u"NOM_P"_s);
        ASSERT_EQ(user.questions().size(), trace ? 1u : 0u);
        if (trace) {
            EXPECT_EQ(user.questions()[0].text, expected);
        }
        QString message;
        EXPECT_FALSE(module.SelectOrder(2, message));
        // SelectOrder hands the text back in both modes. Tracing decides whether OpenAll shows it,
        // not whether it is composed.
        EXPECT_EQ(message, expected);
        EXPECT_FALSE(module.CheckOrder(2));
        // Reopening stops at the table without its tag, before those after it.
        module.CloseAll();
        // Table 2 itself is open by the time its order fails, and that ends the call with table 3
        // still closed. A caller that gets false cannot count on the later tables.
        EXPECT_FALSE(module.ReopenTables(AllTables));
        EXPECT_TRUE(module.Table(2)->GetActive());
        EXPECT_FALSE(module.Table(3)->GetActive());
        // The positions are tables 1 to 7, so this asks for 1, 3 and 7. Leaving out the table
        // without its tag makes the call succeed.
        EXPECT_TRUE(module.ReopenTables({1, 0, 1, 0, 0, 0, 1}));
        EXPECT_TRUE(module.Table(3)->GetActive());
    }
}

TEST_F(ArchivModuleTest, OpenModesSwitchTogetherAndCloseTablesKeepsTheChosen) {
    kind0Archive("arch", {{123, 1}});
    TArchivModule module;
    ASSERT_TRUE(module.SetArchive(folder("arch"), 0, anArchive));
    // Table 6 is skipped because it is null for kind 0, so the lists have six entries and the last
    // one belongs to table 7.
    const auto modes = [&] {
        std::vector<int> out;
        for (int n : {1, 2, 3, 4, 5, 7})
            out.push_back(module.Table(n)->OpenMode);
        return out;
    };
    // The open modes are 0 for shared, 1 for read-only and 2 for exclusive.
    const std::vector<int> all0(6, 0), all1(6, 1), all2(6, 2);
    // Each step starts from the state the one before it left, so their order matters. Read-only
    // replaces exclusive, and switching off a mode that is not in force changes nothing.
    const struct {
        const char* step;
        std::function<void()> run;
        std::vector<int> modes;
        bool exclusive, readOnly;
    } steps[] = {
        {"exclusive on", [&] { module.SetExclusive(true); }, all2, true, false},
        {"read-only on", [&] { module.SetReadOnly(true); }, all1, false, true},
        {"exclusive off", [&] { module.SetExclusive(false); }, all1, false, true},  // not its mode
        {"read-only off", [&] { module.SetReadOnly(false); }, all0, false, false},
        {"one table read-only, exclusive on and off",
         [&] {
             // Exclusive puts all tables on 2, then table 2 is set to 1 by hand. Switching
             // exclusive off resets the tables still on 2 and leaves that one, giving {0, 1, 0, 0,
             // 0, 0}.
             module.SetExclusive(true);
             module.Table(2)->OpenMode = 1;
             module.SetExclusive(false);
         },
         {0, 1, 0, 0, 0, 0},
         false,
         false},
    };
    for (const auto& s : steps) {
        s.run();
        EXPECT_EQ(modes(), s.modes) << s.step;
        EXPECT_EQ(module.Exclusive(), s.exclusive) << s.step;
        EXPECT_EQ(module.ReadOnly(), s.readOnly) << s.step;
    }
    // The mode goes into the next binding too.
    module.SetReadOnly(true);
    ASSERT_TRUE(module.SetArchive(folder("arch"), 0, anArchive));
    EXPECT_EQ(modes(), all1);

    ASSERT_TRUE(module.OpenAll());
    // Here the set names the tables to keep open, the reverse of OpenTables, where it names those
    // to open. Table 1 stays and the others are closed.
    EXPECT_TRUE(module.CloseTables({1, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(module.Table(1)->GetActive());
    for (int n : {2, 3, 4, 5, 7})
        EXPECT_FALSE(module.Table(n)->GetActive()) << n;
    EXPECT_TRUE(module.CloseAll());
    EXPECT_FALSE(module.Table(1)->GetActive());
}

TEST_F(ArchivModuleTest, ScopeToDocumentShowsTheRowsOfTheFirstTablesDocument) {
    kind0Archive("arch", {{122, 2, "A"}, {123, 3, "B"}, {124, 1, "C"}});
    TArchivModule module;
    ASSERT_TRUE(module.SetArchive(folder("arch"), 0, anArchive));
    ASSERT_TRUE(module.OpenAll());
    // ScopeToDocument takes the document from the record on which the first table stands, so the
    // seek has to come first.
    ASSERT_TRUE(module.Table(1)->Seek(u"000123"_s));
    module.ScopeToDocument(false);
    EXPECT_TRUE(module.Table(1)->GetScope(0).isEmpty());
    for (int n : {2, 3, 4, 5, 7}) {
        EXPECT_EQ(module.Table(n)->GetScope(0), u"000123"_s) << n;
        // Document 123 was made with three goods rows and one row in each other table. The counts
        // would also include rows of 122 and 124 if a scope were missing.
        EXPECT_EQ(module.Table(n)->Count(), n == 2 ? 3u : 1u) << n;
    }
    module.ScopeToDocument(true);
    EXPECT_EQ(module.Table(1)->Count(), 1u);

    // Nothing without an open first table, or for a kind without a key field.
    module.Table(1)->SetScope(QString(), QString());
    module.Table(1)->Close();
    module.Table(2)->SetScope(QString(), QString());
    module.ScopeToDocument(true);
    EXPECT_TRUE(module.Table(2)->GetScope(0).isEmpty());
    // Kind 77 has no key field to scope by. Its second table still gets a tag and a matching row,
    // so neither of these can be the reason that the scope stays empty.
    testsupport::makeDbfTable(path("arch", "ARCH_SKL.DBF"), {{"FNOM_P", 'C', 6}}, {{"000123"}});
    testsupport::makeDbfTable(path("arch", "ARCH_SKT.DBF"), {{"FNOM_P", 'C', 6}}, {{"000123"}});
    tag(path("arch", "ARCH_SKT.DBF"), {{"NOM_P", "FNOM_P"}});
    TArchivModule keyless;
    ASSERT_TRUE(keyless.SetArchive(folder("arch"), 77, anArchive));
    keyless.Table(1)->Open();
    keyless.Table(2)->Open();
    keyless.ScopeToDocument(true);
    EXPECT_TRUE(keyless.Table(2)->GetScope(0).isEmpty());
}

TEST_F(ArchivModuleTest, ZapAllEmptiesEveryTableItCanHaveAlone) {
    kind0Archive("arch", {{122, 2}, {123, 3}});
    TArchivModule module;
    ASSERT_TRUE(module.SetArchive(folder("arch"), 0, anArchive));
    {
        // Another user has the goods table open: it cannot be had alone, the others are emptied. (The
        // holder starts before this process opens anything, so it shares none of its files.)
        testsupport::RecordHolder holder(path("arch", "ARCH_TOV.DBF"), 1);
        ASSERT_TRUE(holder.held());
        // Table 1 is opened beforehand, shared, to see whether ZapAll brings it back in that state
        // after having it alone.
        ASSERT_TRUE(module.OpenTables({1, 0, 0, 0, 0, 0, 0}));
        rtl::ScriptedQuestioner user;
        user.answer(rtl::mrCancel);
        const testsupport::NoBusyFileWait atOnce;
        // One table that cannot be had alone makes the result false, but the remaining ones are
        // still emptied. False therefore does not mean that nothing changed.
        EXPECT_FALSE(module.ZapAll());
        ASSERT_EQ(user.questions().size(), 1u);
        EXPECT_EQ(user.questions()[0].text,
                  u"Файл \"ARCH_TOV.DBF\" занят другим пользователем. Повторить ?"_s);
    }
    // Both documents' rows are still there: two of 122 and three of 123.
    EXPECT_EQ(rows(path("arch", "ARCH_TOV.DBF"), {"FKOD_ARC"}).size(), 5u);
    for (const char* file : {"ARCHIV.DBF", "ARCH_OB.DBF", "ARCH_G47.DBF", "ARCH_GRB.DBF", "ARCH_GPL.DBF"})
        EXPECT_TRUE(rows(path("arch", file), {"FKOD_ARC"}).empty()) << file;
    // Each table is as it was: table 1 open again, shared; the others closed.
    EXPECT_TRUE(module.Table(1)->GetActive());
    EXPECT_EQ(module.Table(1)->OpenMode, 0);
    EXPECT_FALSE(module.Table(2)->GetActive());
    module.CloseAll();
    // The holder has ended and the module's own tables are closed, so this time the goods table is
    // emptied too.
    EXPECT_TRUE(module.ZapAll());
    EXPECT_TRUE(rows(path("arch", "ARCH_TOV.DBF"), {"FKOD_ARC"}).empty());
}

TEST_F(ArchivModuleTest, DeleteDocumentMarksAndRecallsEveryRowOfTheDocumentOnly) {
    kind0Archive("arch", {{122, 1, "A"}, {123, 3, "B"}});
    TArchivModule module;
    ASSERT_TRUE(module.SetArchive(folder("arch"), 0, anArchive));
    const auto goods = [&] { return rows(path("arch", "ARCH_TOV.DBF"), {"FV31"}); };
    const auto mains = [&] { return rows(path("arch", "ARCHIV.DBF"), {"FV2"}); };
    // With table 1 closed the module opens everything for the call and closes it after.
    EXPECT_TRUE(module.DeleteDocument(u"123"_s, true));
    EXPECT_FALSE(module.Table(1)->GetActive());
    EXPECT_FALSE(module.Table(2)->GetActive());
    ASSERT_TRUE(module.OpenAll());
    // The rows already carry their mark from the call above. They are still found and the result
    // is true, so deleting twice does no harm.
    EXPECT_TRUE(module.DeleteDocument(u"000123"_s, true));
    EXPECT_EQ(mains(), (std::vector<std::string>{"A", "-B"}));
    EXPECT_EQ(goods(), (std::vector<std::string>{"A1", "-B1", "-B2", "-B3"}));
    for (const char* file : {"ARCH_OB.DBF", "ARCH_G47.DBF", "ARCH_GRB.DBF"})
        EXPECT_EQ(rows(path("arch", file), {"FKOD_ARC"}), (std::vector<std::string>{"000122", "-000123"}))
            << file;
    // The link table is checked by F000, which holds the number without leading zeros, unlike
    // FKOD_ARC in the other tables.
    EXPECT_EQ(rows(path("arch", "ARCH_GPL.DBF"), {"F000"}), (std::vector<std::string>{"122", "-123"}));
    // Table 1 is unscoped, the others stay on the document.
    EXPECT_TRUE(module.Table(1)->GetScope(0).isEmpty());
    EXPECT_EQ(module.Table(2)->GetScope(0), u"000123"_s);
    EXPECT_TRUE(module.Table(1)->GetActive());

    // False recalls the document. This works because rows marked deleted are found as well;
    // neighbour 122 keeps its state through both directions.
    EXPECT_TRUE(module.DeleteDocument(u"123"_s, false));
    EXPECT_EQ(mains(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(goods(), (std::vector<std::string>{"A1", "B1", "B2", "B3"}));
    // An unknown number gives false and changes no marks.
    EXPECT_FALSE(module.DeleteDocument(u"999"_s, true));
    EXPECT_EQ(goods(), (std::vector<std::string>{"A1", "B1", "B2", "B3"}));

    // A row another user holds: nothing is marked, and the locks taken are let go.
    {
        // Record 3 of the goods is B2, in the middle of the document. Its other rows could be
        // locked, so marking as the locks are taken would leave B partly deleted; locks come first
        // and marks after.
        testsupport::RecordHolder holder(path("arch", "ARCH_TOV.DBF"), 3);
        ASSERT_TRUE(holder.held());
        EXPECT_FALSE(module.DeleteDocument(u"123"_s, true));
    }
    EXPECT_EQ(mains(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(goods(), (std::vector<std::string>{"A1", "B1", "B2", "B3"}));
    // Record 2 of the main table is the header of 123. Being able to hold it now shows that the
    // failed call gave back its lock there.
    testsupport::RecordHolder later(path("arch", "ARCHIV.DBF"), 2);
    EXPECT_TRUE(later.held());

    TArchivModule card;
    ASSERT_TRUE(card.SetArchive(folder("arch"), 42, anArchive));  // no ARCH_KAR.DBF: table 1 left out
    // Without a first table there is no document to look up, so the result is false and no table
    // is touched.
    EXPECT_FALSE(card.DeleteDocument(u"123"_s, true));
}

}  // namespace
