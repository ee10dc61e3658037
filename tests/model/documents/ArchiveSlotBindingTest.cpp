// The slot binders: field-description tables by kind, one slot table in a folder, a kind's seven tables
// opened (and made when missing from the archive folder's structure), and the working tables.
#include "ArchiveFolderFixture.h"

#include "core/base/ProgramPaths.h"
#include "model/documents/ArchiveSlotBinding.h"

#include "core/data/LTable.h"
#include "core/data/Souz.h"
#include "model/tree/SpravValue.h"
#include "platform/rtl/Questions.h"

#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace archivetest;

namespace {

// Each test gets seven tables to bind and seven more that serve as structure sources. The binders
// receive plain pointers, while ownership stays in the private arrays. The tests assign the global
// folder paths freely, because the destructor puts them back.
class ArchiveSlotBindingTest : public ArchiveFolderFixture {
  protected:
    // The paths are copied in the initializer list, before a test body can change them. The
    // pointer arrays are filled last, once the objects they point to exist.
    ArchiveSlotBindingTest() : saved_{DbfDir, SharedFolderPath, ArchiveFolderPath, WorkDir} {
        for (auto& t : own_)
            t = std::make_unique<TSouz>();
        for (auto& t : sources_)
            t = std::make_unique<TSouz>();
        for (size_t i = 0; i < 7; ++i) {
            tables[i] = own_[i].get();
            sources[i] = sources_[i].get();
        }
    }
    // The table objects close first, while their work areas still exist; the base then closes
    // whatever areas are left, such as those of tables local to a test.
    void TearDown() override {
        for (auto& t : own_)
            t->close();
        for (auto& t : sources_)
            t->close();
        ArchiveFolderFixture::TearDown();
    }
    // Runs after TearDown(), so the paths change back only when the tables are closed, and the
    // next test starts with the values this one found.
    ~ArchiveSlotBindingTest() override {
        DbfDir = saved_[0];
        SharedFolderPath = saved_[1];
        ArchiveFolderPath = saved_[2];
        WorkDir = saved_[3];
    }
    // Compares by tag name, so a test does not depend on a tag's position in its index file. Order
    // 0 is file order and is checked by number instead.
    static QString orderOf(TSouz* table) { return table->tagName(table->activeOrder()); }
    // One flag per slot, in slot order.
    std::vector<bool> opened() const {
        std::vector<bool> out;
        for (TSouz* t : tables)
            out.push_back(t->active());
        return out;
    }

    // Indexed from 0 while the binders count slots from 1: tables[6] is slot 7, which is
    // ARCH_GPL.DBF for kind 0.
    TSlotTables tables{}, sources{};

  private:
    // Owners of the objects behind the pointers above; the pointers are valid only as long as
    // these live.
    std::array<std::unique_ptr<TSouz>, 7> own_, sources_;
    QString saved_[4];
};

TEST_F(ArchiveSlotBindingTest, FieldDescriptionTablesByKind) {
    DbfDir = u"C:\\PROG\\DBF\\"_s;
    SharedFolderPath = u"S:\\COMMON\\"_s;
    // The edition flag switches the file for kind 0. Kind 7 is tried with the flag set and still
    // gets VARDKD.DBF. Kinds 35 and 154 come from the shared folder, and an empty name means the
    // kind has no such table.
    const struct {
        int kind;
        bool edition2004;
        QString file;
    } cases[] = {
        {0, false, DbfDir + u"VAR.DBF"_s},
        {0, true, DbfDir + u"VAR2004.DBF"_s},
        {7, true, DbfDir + u"VARDKD.DBF"_s},
        {35, false, SharedFolderPath + u"USERVGTD.DBF"_s},
        {154, false, SharedFolderPath + u"USERSTF.DBF"_s},
        {203, false, DbfDir + u"VARCON.DBF"_s},
        {210, false, DbfDir + u"VARKALTR.DBF"_s},
        {196, false, QString()},
        {77, false, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        TariffEdition2004 = c.edition2004;
        TSouz dataset;
        // Set beforehand so that the checks below show the binder itself resetting it.
        dataset.setExclusive(true);
        BindFieldDescTable(dataset, c.kind);
        EXPECT_EQ(dataset.GetNormalName(), c.file);
        EXPECT_FALSE(dataset.exclusive());
        EXPECT_TRUE(dataset.readOnly());
        TLTable light;
        BindFieldDescTable(light, c.kind);
        EXPECT_EQ(light.GetNormalName(), c.file);
        EXPECT_EQ(light.OpenMode, 1);
    }
    // The fixture saves only the folder paths, so the test itself leaves this flag false.
    TariffEdition2004 = false;
    TSouz none;
    EXPECT_FALSE(OpenFieldDescTable(none, 196));
    // Opened in the order "FIELD", or in file order by a table without it.
    DbfDir = folder("dbf");
    testsupport::makeDbfTable(path("dbf", "VARDKD.DBF"), {{"FIELD", 'C', 10}}, {{"FV2"}});
    testsupport::makeDbfTable(path("dbf", "VARKTS.DBF"), {{"FIELD", 'C', 10}}, {{"FV2"}});
    tag(path("dbf", "VARDKD.DBF"), {{"FIELD", "FIELD"}});
    TSouz desc;
    ASSERT_TRUE(OpenFieldDescTable(desc, 7));
    EXPECT_EQ(orderOf(&desc), u"FIELD"_s);
    // The same object moves from VARDKD.DBF to VARKTS.DBF, which has no tags, so the order "FIELD"
    // of the first table must not carry over.
    ASSERT_TRUE(OpenFieldDescTable(desc, 14));
    EXPECT_EQ(desc.activeOrder(), 0);
    desc.close();
}

TEST_F(ArchiveSlotBindingTest, ASlotTableIsBoundInAnyFolderOrTheArchiveFolder) {
    ArchiveFolderPath = u"A:\\ARCH\\"_s;
    TSouz table;
    // Turned on first, so that the check below proves binding turns it off.
    table.SetCreateIfNotExist(true);
    BindArchiveSlotIn(table, 175, 2, u"E:\\EXPORT\\"_s);
    EXPECT_EQ(table.GetNormalName(), u"E:\\EXPORT\\ARCH_SCA.DBF"_s);
    EXPECT_FALSE(table.CreateIfNotExist());
    EXPECT_EQ(table.tableType(), vcl::TableType::Cdx);
    BindArchiveSlot(table, 0, 7);
    EXPECT_EQ(table.GetNormalName(), u"A:\\ARCH\\ARCH_GPL.DBF"_s);
    // Binding only names the table, so neither folder in this test has to exist.
    EXPECT_FALSE(table.active());
}

TEST_F(ArchiveSlotBindingTest, SevenTablesOpenInTheirOrdersWithOptionalTablesMissing) {
    kind0Archive("arch", {{123, 2}});
    std::filesystem::remove(path("arch", "ARCH_G47.DBF"));
    std::filesystem::remove(path("arch", "ARCH_GRB.DBF"));
    rtl::ScriptedQuestioner nobody;
    ASSERT_TRUE(OpenArchiveSlots(tables, 0, folder("arch"), true, true));
    // Slots 4 and 5 are the files just removed, and the call succeeds without them. Slot 6 stays
    // closed for kind 0 even where the other files are all present.
    EXPECT_EQ(opened(), (std::vector<bool>{true, true, true, false, false, false, true}));
    EXPECT_EQ(orderOf(tables[1]), u"NOM_P"_s);
    EXPECT_EQ(orderOf(tables[6]), u"F000"_s);
    EXPECT_TRUE(tables[0]->NeedTranslate);
    EXPECT_FALSE(tables[2]->NeedTranslate);
    // No answer was scripted: missing optional tables must pass without a question.
    EXPECT_TRUE(nobody.questions().empty());

    // Kind 175 translates table 3 and keys table 7 by the number.
    for (int i = 1; i <= 7; ++i) {
        const char* files[] = {"ARCH_SMG.DBF", "ARCH_SCA.DBF", "ARCH_SPL.DBF", "ARCH_SPR.DBF",
                               "ARCH_SST.DBF", "ARCH_SVA.DBF", "ARCH_SBD.DBF"};
        testsupport::makeDbfTable(path("arch", files[i - 1]), {{"FNOM_P", 'C', 6}}, {{"000001"}});
        // Every file gets both tags, so NOM_P on slot 7 below is the binder's choice and not the
        // only order available.
        tag(path("arch", files[i - 1]), {{"NOM_P", "FNOM_P"}, {"F026", "FNOM_P"}});
    }
    ASSERT_TRUE(OpenArchiveSlots(tables, 175, folder("arch"), true, true));
    EXPECT_EQ(opened(), std::vector<bool>(7, true));
    EXPECT_TRUE(tables[2]->NeedTranslate);
    EXPECT_EQ(orderOf(tables[6]), u"NOM_P"_s);
    // Without the tag check the orders are not touched.
    ASSERT_TRUE(OpenArchiveSlots(tables, 175, folder("arch"), false, false));
    // The previous call left this table in NOM_P; opened again without the check it is back in
    // file order.
    EXPECT_EQ(tables[6]->activeOrder(), 0);
}

TEST_F(ArchiveSlotBindingTest, AMissingTagIsAskedAboutAndAMissingEssentialTableFails) {
    kind0Archive("arch", {{123, 2}});
    std::filesystem::remove(path("arch", "ARCH_OB.CDX"));
    // The table is written again without tags, so slot 3 exists but lacks NOM_P.
    testsupport::makeDbfTable(path("arch", "ARCH_OB.DBF"), {{"FKOD_ARC", 'C', 6}});
    const QString question = u"Нет индекса 'NOM_P' для базы "_s + folder("arch") +
                             u"ARCH_OB.DBF\rПопробуйте периндексировать архив"_s;
    {
        rtl::ScriptedQuestioner user;
        user.answer(rtl::mrIgnore);
        ASSERT_TRUE(OpenArchiveSlots(tables, 0, folder("arch"), true, false));
        ASSERT_EQ(user.questions().size(), 1u);
        EXPECT_EQ(user.questions()[0].text, question);
        EXPECT_EQ(user.questions()[0].buttons, rtl::mbCancel | rtl::mbIgnore);
        // Ignore keeps the table open in file order and goes on to the later slots, up to slot 7.
        EXPECT_EQ(tables[2]->activeOrder(), 0);
        EXPECT_TRUE(tables[6]->active());
    }
    // Closed here so that the open tables seen after the next call are that call's own.
    for (TSouz* t : tables)
        t->close();
    {
        rtl::ScriptedQuestioner user;
        user.answer(rtl::mrCancel);
        EXPECT_FALSE(OpenArchiveSlots(tables, 0, folder("arch"), true, false));
        EXPECT_TRUE(tables[1]->active());  // opened before the refusal, left open
        EXPECT_FALSE(tables[6]->active());
    }
    std::filesystem::remove(path("arch", "ARCH_TOV.DBF"));
    rtl::ScriptedQuestioner told;
    told.answer(rtl::mrOk);
    // With the tag check off, the untagged ARCH_OB.DBF raises no question, so the single message
    // is about the missing slot 2.
    EXPECT_FALSE(OpenArchiveSlots(tables, 0, folder("arch"), false, false));
    ASSERT_EQ(told.questions().size(), 1u);
    EXPECT_TRUE(told.questions()[0].text.contains(u"ARCH_TOV.DBF"_s));
}

TEST_F(ArchiveSlotBindingTest, MissingTablesAreMadeFromTheArchiveFoldersStructure) {
    kind0Archive("arch", {{123, 2}});
    ArchiveFolderPath = folder("arch");
    const QString exportFolder = StoredFolder(QString::fromStdString(dir.file("exp") + "/sub"));
    // Neither "exp" nor "sub" exists yet, so the call has to make both levels.
    ASSERT_FALSE(std::filesystem::exists(dir.file("exp")));
    ASSERT_TRUE(OpenArchiveSlotsCreating(tables, sources, 0, exportFolder));
    EXPECT_EQ(opened(), (std::vector<bool>{true, true, true, true, true, false, true}));
    // Only the structure is copied: document 123 stays behind in the archive folder.
    EXPECT_TRUE(tables[0]->NoRecords());
    EXPECT_NE(tables[2]->findField(u"FIELD_DATA"_s), nullptr);
    // The sources are open only while the structure is being read.
    EXPECT_FALSE(sources[0]->active());
    // A table the folder has is opened as it is.
    for (TSouz* t : tables)
        t->close();
    testsupport::makeDbfTable(dir.file("exp") + "/sub/ARCHIV.DBF", {{"FKOD_ARC", 'C', 6}}, {{"000007"}});
    ASSERT_TRUE(OpenArchiveSlotsCreating(tables, sources, 0, exportFolder));
    EXPECT_EQ(tables[0]->FieldAsTrimString(u"FKOD_ARC"_s), u"000007"_s);
    // The one-field table was kept; remaking it from the archive's structure would have brought
    // FV2 back.
    EXPECT_EQ(tables[0]->findField(u"FV2"_s), nullptr);
}

TEST_F(ArchiveSlotBindingTest, WorkingTablesOneTwoThreeAndSevenOpenExclusively) {
    WorkDir = folder("work");
    for (const char* file : {"USEROSN.DBF", "USERTOV.DBF", "USERBACK.DBF", "USERG47.DBF", "USERGPL.DBF"}) {
        testsupport::makeDbfTable(path("work", file), {{"FKOD_ARC", 'C', 6}});
        tag(path("work", file), {{"NOM_P", "FKOD_ARC"}, {"F000", "FKOD_ARC"}});
    }
    // A leftover index name from earlier use, which opening the working tables must drop.
    tables[0]->GetExtraIndexes() << u"OTHER.CDX"_s;
    ASSERT_TRUE(OpenWorkingTables(tables, 0));
    // USERG47.DBF exists in the folder, yet slot 4 stays closed.
    EXPECT_EQ(opened(), (std::vector<bool>{true, true, true, false, false, false, true}));
    EXPECT_TRUE(tables[0]->GetExtraIndexes().isEmpty());
    EXPECT_TRUE(tables[0]->exclusive());
    EXPECT_EQ(tables[6]->GetNormalName(), WorkDir + u"USERGPL.DBF"_s);
    EXPECT_EQ(orderOf(tables[6]), u"F000"_s);
    EXPECT_EQ(orderOf(tables[1]), u"NOM_P"_s);
    for (TSouz* t : tables)
        t->close();
    // Kind 42 has its first table only.
    testsupport::makeDbfTable(path("work", "USERKAR.DBF"), {{"FNOM_P", 'C', 6}});
    ASSERT_TRUE(OpenWorkingTables(tables, 42));
    // The files of the other kind 0 slots are still in the folder and are not picked up.
    EXPECT_EQ(opened(), (std::vector<bool>{true, false, false, false, false, false, false}));
    tables[0]->close();
    std::filesystem::remove(path("work", "USERTOV.DBF"));
    rtl::ScriptedQuestioner told;
    told.answer(rtl::mrOk);
    // Slot 2 is required here: without USERTOV.DBF the call fails after one message.
    EXPECT_FALSE(OpenWorkingTables(tables, 0));
    EXPECT_EQ(told.questions().size(), 1u);
}

}  // namespace
