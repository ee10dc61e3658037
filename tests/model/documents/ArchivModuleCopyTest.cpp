// The archive module's copies: one document over its copy in another folder or added to it, a new
// number, tables of another layout, the preparation of a target folder and its missing index tags.
#include "ArchiveFolderFixture.h"

#include "model/documents/ArchivModule.h"

#include "platform/rtl/Questions.h"

using namespace Qt::Literals::StringLiterals;
using namespace archivetest;

namespace {

class ArchivModuleCopyTest : public ArchiveFolderFixture {
  protected:
    // The source module on document 123 of the folder "src", scoped to it.
    void openSource(const std::vector<Doc>& docs) {
        kind0Archive("src", docs);
        ASSERT_TRUE(source.SetArchive(folder("src"), 0, anArchive));
        ASSERT_TRUE(source.OpenAll());
        ASSERT_TRUE(source.Table(1)->Seek(u"000123"_s));
        source.ScopeToDocument(true);
    }
    void openTarget() {
        target.WarnMissing = false;
        ASSERT_TRUE(target.SetArchive(folder("dst"), 0, anArchive));
        ASSERT_TRUE(target.OpenAll());
    }
    std::vector<std::string> goods(const char* f) const {
        return rows(path(f, "ARCH_TOV.DBF"), {"FKOD_ARC", "FV31"});
    }

    TArchivModule source, target;
};

TEST_F(ArchivModuleCopyTest, ReplaceOverwritesTheDocumentsRowsAndDeletesTheRest) {
    openSource({{122, 1, "Z"}, {123, 3, "S"}});
    kind0Archive("dst", {{122, 1, "A"}, {123, 5, "T"}});
    openTarget();
    EXPECT_TRUE(target.CopyDocumentFrom(source, true, 0).isEmpty());
    EXPECT_EQ(goods("dst"), (std::vector<std::string>{"000122|A1", "000123|S1", "000123|S2", "000123|S3",
                                                      "-000123|T4", "-000123|T5"}));
    EXPECT_EQ(rows(path("dst", "ARCHIV.DBF"), {"FV2"}), (std::vector<std::string>{"A", "S"}));
    // The back side, which has a memo, goes field by field.
    EXPECT_EQ(rows(path("dst", "ARCH_OB.DBF"), {"FIELD_DATA"}),
              (std::vector<std::string>{"Оборот A", "Оборот S"}));
}

TEST_F(ArchivModuleCopyTest, ADocumentNotThereOrAnAddIsAppendedWithTheNewNumber) {
    openSource({{123, 3, "S"}});
    kind0Archive("dst", {{122, 1, "A"}});
    openTarget();
    target.CopyDocumentFrom(source, true, 0);
    EXPECT_EQ(goods("dst"), (std::vector<std::string>{"000122|A1", "000123|S1", "000123|S2", "000123|S3"}));
    // Adding the same document under a new number leaves the first copy as it is.
    target.CopyDocumentFrom(source, false, 777);
    EXPECT_EQ(goods("dst"), (std::vector<std::string>{"000122|A1", "000123|S1", "000123|S2", "000123|S3",
                                                      "000777|S1", "000777|S2", "000777|S3"}));
    for (const char* file : {"ARCHIV.DBF", "ARCH_OB.DBF", "ARCH_G47.DBF", "ARCH_GRB.DBF"})
        EXPECT_EQ(rows(path("dst", file), {"FKOD_ARC"}),
                  (std::vector<std::string>{"000122", "000123", "000777"}))
            << file;
}

TEST_F(ArchivModuleCopyTest, AnotherLayoutIsCopiedByNameAndTheFieldsItLacksAreReported) {
    openSource({{123, 2, "S"}});
    kind0Archive("dst", {});
    // Table 4 there has its fields the other way round, table 3 no field name.
    for (const char* file : {"ARCH_G47.DBF", "ARCH_G47.CDX", "ARCH_OB.DBF", "ARCH_OB.CDX", "ARCH_OB.FPT"})
        std::filesystem::remove(path("dst", file));
    testsupport::makeDbfTable(path("dst", "ARCH_G47.DBF"), {{"FV", 'C', 20}, {"FKOD_ARC", 'C', 6}});
    tag(path("dst", "ARCH_G47.DBF"), {{"NOM_P", "FKOD_ARC"}});
    testsupport::makeDbfTable(path("dst", "ARCH_OB.DBF"), {{"FKOD_ARC", 'C', 6}, {"FIELD_DATA", 'M', 10}});
    tag(path("dst", "ARCH_OB.DBF"), {{"NOM_P", "FKOD_ARC"}});
    openTarget();
    EXPECT_EQ(target.CopyDocumentFrom(source, false, 0), QStringList{u"ARCH_OB.DBF: FIELD_NAME"_s});
    EXPECT_EQ(rows(path("dst", "ARCH_G47.DBF"), {"FKOD_ARC", "FV"}), std::vector<std::string>{"000123|S"});
    EXPECT_EQ(rows(path("dst", "ARCH_OB.DBF"), {"FKOD_ARC", "FIELD_DATA"}),
              std::vector<std::string>{"000123|Оборот S"});
    EXPECT_EQ(goods("dst"), (std::vector<std::string>{"000123|S1", "000123|S2"}));
}

TEST_F(ArchivModuleCopyTest, TheTargetGetsMissingTablesEmptyAndRefusesAnotherStructure) {
    openSource({{123, 2, "S"}});
    folder("dst");
    testsupport::makeDbfTable(path("dst", "ARCHIV.DBF"), {{"FKOD_ARC", 'C', 6}, {"FV2", 'C', 20}},
                              {{"000001", "X"}});
    target.WarnMissing = false;
    ASSERT_TRUE(target.SetArchive(folder("dst"), 0, anArchive));
    rtl::ScriptedQuestioner nobody;
    EXPECT_TRUE(source.PrepareTarget(target));
    EXPECT_TRUE(nobody.questions().empty());
    for (const char* file : {"ARCH_TOV.DBF", "ARCH_OB.DBF", "ARCH_G47.DBF", "ARCH_GRB.DBF", "ARCH_GPL.DBF"}) {
        ASSERT_TRUE(std::filesystem::exists(path("dst", file))) << file;
        EXPECT_TRUE(rows(path("dst", file), {}).empty()) << file;
    }
    EXPECT_EQ(rows(path("dst", "ARCHIV.DBF"), {"FV2"}), std::vector<std::string>{"X"});
    ASSERT_TRUE(target.Table(3)->OpenWithRetry() == orDone);
    ASSERT_TRUE(source.Table(3)->GetActive());
    EXPECT_TRUE(CompareStructures(source.Table(3)->WorkArea(), target.Table(3)->WorkArea()));
    target.Table(3)->Close();

    // A table of other fields stops the preparation at once.
    std::filesystem::remove(path("dst", "ARCH_G47.DBF"));
    std::filesystem::remove(path("dst", "ARCH_GRB.DBF"));
    testsupport::makeDbfTable(path("dst", "ARCH_G47.DBF"), {{"FKOD_ARC", 'C', 8}, {"FV", 'C', 20}});
    rtl::ScriptedQuestioner told;
    told.answer(rtl::mrOk);
    EXPECT_FALSE(source.PrepareTarget(target));
    ASSERT_EQ(told.questions().size(), 1u);
    EXPECT_EQ(told.questions()[0].text, u"Структура файлов не совпадает, копирование не возможно"_s);
    EXPECT_EQ(told.questions()[0].kind, rtl::DlgKind::Error);
    EXPECT_FALSE(std::filesystem::exists(path("dst", "ARCH_GRB.DBF")));
}

TEST_F(ArchivModuleCopyTest, OnlyTheMissingTagsAreCopiedAndTheSourceIsGivenBack) {
    openSource({{123, 2, "S"}});
    target.WarnMissing = false;
    target.SetExclusive(true);
    folder("dst");
    ASSERT_TRUE(target.SetArchive(folder("dst"), 0, anArchive));
    ASSERT_TRUE(source.PrepareTarget(target));
    // The target's own NOM_P of the main table stays as it is.
    tag(path("dst", "ARCHIV.DBF"), {{"NOM_P", "FV2"}});
    const int selected = source.Table(5)->WorkArea();
    sx_Select(selected);
    ASSERT_TRUE(source.CopyMissingIndexes(target));
    EXPECT_EQ(sx_WorkArea({}), selected);
    ASSERT_TRUE(target.OpenAll());
    EXPECT_EQ(target.Table(1)->IndexKey(), u"FV2"_s);
    EXPECT_GT(target.Table(1)->TagArea(u"KODARC"_s), 0);
    EXPECT_EQ(target.Table(2)->IndexKey(), u"FKOD_ARC+STRZERO(FV32,3)"_s);
    EXPECT_GT(target.Table(7)->TagArea(u"F027"_s), 0);
    // The source keeps its order, scope and record.
    EXPECT_EQ(source.Table(2)->TagName(source.Table(2)->IndexOrd()), u"NOM_P"_s);
    EXPECT_EQ(source.Table(2)->GetScope(0), u"000123"_s);
    EXPECT_EQ(source.Table(1)->GetTrimText(u"FKOD_ARC"_s), u"000123"_s);

    // A tag the target cannot take (its table lacks the key's field): told, false, the source as it was.
    testsupport::makeDbfTable(path("dst", "BARE.DBF"), {{"OTHER", 'C', 6}});
    const int bare = sx_Use(path("dst", "BARE.DBF"), "BARE", xbase::kOpenExclusive, xbase::kDriverCdx);
    sx_Select(selected);
    rtl::ScriptedQuestioner told;
    told.answer(rtl::mrOk);
    EXPECT_FALSE(CopyIndexTags(source.Table(2)->WorkArea(), bare));
    ASSERT_EQ(told.questions().size(), 1u);
    EXPECT_EQ(told.questions()[0].title, u"Ошибка"_s);
    EXPECT_EQ(sx_WorkArea({}), selected);
    EXPECT_EQ(source.Table(2)->TagName(source.Table(2)->IndexOrd()), u"NOM_P"_s);
    EXPECT_EQ(source.Table(2)->GetScope(0), u"000123"_s);
}

}  // namespace
