#include "model/tree/NdValue.h"

#include "support/TreeTestSupport.h"
#include "core/data/EngineText.h"
#include "platform/rtl/Questions.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/WorkArea.h"

#include <gtest/gtest.h>

using namespace treetest;
using namespace Qt::Literals::StringLiterals;

namespace {

class NdValueTest : public ::testing::Test {
  protected:
    void SetUp() override {
        makeFixtureTable("fielddesc.txt", dir.file("DESC.DBF"));
        descArea = openTable(dir.file("DESC.DBF"), "FIELD", "FIELD");
        nd = new TNdValue(u"tzFND"_s, &doc, {u"FND"_s});
    }
    void TearDown() override { xbase::workAreas().closeAll(); }

    // An archive table with the number's field and the named companion fields, one record per number.
    int16_t archive(const char* file, const std::vector<const char*>& companions,
                    const std::vector<QStringList>& rows) {
        std::vector<xbase::FieldSpec> fields{{"FND", 'C', 17, 0}};
        for (const char* c : companions)
            fields.push_back({c, std::string(c) == "FND_2" ? 'D' : 'C', 8, 0});
        makeTable(dir.file(file), fields, rows);
        return openTable(dir.file(file));
    }
    QString stored(int16_t area, const char* field) {
        sx_Select(area);
        return FromEngineText(sx_GetTrimString(field));
    }

    TempDir dir;
    int16_t descArea = 0;
    TestDocument doc;
    TNdValue* nd = nullptr;
};

TEST_F(NdValueTest, Save_WritesThePartsIntoTheCompanionFields) {
    const int16_t area = archive("ARCH.DBF", {"FND_1", "FND_2", "FND_3"}, {{}});
    nd->SetText(u"123/050304/000345"_s);
    nd->SaveToArchive(area);
    EXPECT_EQ(stored(area, "FND"), u"123/050304/000345"_s);
    EXPECT_EQ(stored(area, "FND_1"), u"123"_s);
    EXPECT_EQ(stored(area, "FND_2"), u"20040305"_s);
    EXPECT_EQ(stored(area, "FND_3"), u"000345"_s);

    // A number without a date, and none kept from loading, empties the date field.
    nd->SetText(u"124/      /000346"_s);
    nd->SaveToArchive(area);
    EXPECT_EQ(stored(area, "FND_1"), u"124"_s);
    EXPECT_EQ(stored(area, "FND_2"), QString());
    // A number that fails the check keeps the parts and writes only its date.
    nd->SetText(u"1/050304/2"_s);
    nd->SaveToArchive(area);
    EXPECT_EQ(stored(area, "FND_1"), u"124"_s);
    EXPECT_EQ(stored(area, "FND_2"), u"20040305"_s);
}

TEST_F(NdValueTest, Save_SkipsCompanionFieldsTheTableLacks) {
    const int16_t area = archive("ARCH.DBF", {"FND_2", "FND_3"}, {{}});
    const int16_t other = archive("OTHER.DBF", {}, {{}});
    ASSERT_EQ(sx_WorkArea({}), other);
    nd->SetText(u"123/050304/000345"_s);
    nd->SaveToArchive(area);
    EXPECT_EQ(sx_WorkArea({}), other);
    EXPECT_EQ(stored(area, "FND"), u"123/050304/000345"_s);
    EXPECT_EQ(stored(area, "FND_2"), u"20040305"_s);
    EXPECT_EQ(stored(area, "FND_3"), u"000345"_s);
    // Without any companion field only the number is written.
    nd->SaveToArchive(other);
    EXPECT_EQ(stored(other, "FND"), u"123/050304/000345"_s);
}

TEST_F(NdValueTest, Load_TakesTheDateFieldWhenTheNumberHasNoneAndKeepsItsOwnDescription) {
    const int16_t area = archive("ARCH.DBF", {"FND_2"}, {{u"123/      /000345"_s, u"20240131"_s}});
    nd->LoadFromArchive(area, descArea, 1);
    EXPECT_EQ(nd->GetText(), u"123/      /000345"_s);
    EXPECT_EQ(nd->GetDate(), rtl::encodeDate(2024, 1, 31));
    EXPECT_EQ(nd->GetCaption(), u"Номер документа"_s);  // FND_2 has no description row
    EXPECT_EQ(nd->GetState(), fsEditable);
    nd->SaveToArchive(area);
    EXPECT_EQ(stored(area, "FND_2"), u"20240131"_s);

    // A table without the date field leaves the number present in the archive.
    const int16_t bare = archive("BARE.DBF", {}, {{u"125/      /000347"_s}});
    nd->LoadFromArchive(bare, descArea, 1);
    EXPECT_EQ(nd->GetDate(), 0);
    EXPECT_TRUE(nd->IsInArchive());

    // The number's own date comes first.
    nd->SetText(QString());
    const int16_t dated = archive("DATED.DBF", {"FND_2"}, {{u"126/050304/000348"_s, u"20240131"_s}});
    nd->LoadFromArchive(dated, descArea, 1);
    EXPECT_EQ(nd->GetDate(), rtl::encodeDate(2004, 3, 5));
}

TEST_F(NdValueTest, Change_RefusesABadDatePartOnlyWhileTheDocumentIsIdle) {
    rtl::ScriptedQuestioner user;
    user.answer(rtl::mrOk);
    std::vector<QString> told;
    nd->OnChange = [&](TValue* v) { told.push_back(v->GetText()); };

    nd->SetText(u"123/050304/000345"_s);
    nd->SetText(u"123/320104/000345"_s);
    EXPECT_EQ(nd->GetText(), u"123/050304/000345"_s);
    ASSERT_EQ(user.questions().size(), 1u);
    EXPECT_EQ(user.questions()[0].text, u"Некорректна дата в номере документа!"_s);
    EXPECT_EQ(user.questions()[0].kind, rtl::DlgKind::Error);
    EXPECT_EQ(told, std::vector<QString>{u"123/050304/000345"_s});

    // A failing number whose date part gives a date, or has none, passes; so does any number while the
    // document loads, and outside a document.
    for (const QString& t : {u"1/050304/2"_s, u"1//2"_s, u"   "_s})
        nd->SetText(t);
    doc.State = dsLoading;
    nd->SetText(u"9/320104/1"_s);
    TNdValue loose(u"loose"_s, nullptr, {u"FND"_s});
    loose.SetText(u"9/320104/1"_s);
    EXPECT_EQ(loose.GetText(), u"9/320104/1"_s);
    EXPECT_EQ(nd->GetText(), u"9/320104/1"_s);
    EXPECT_EQ(nd->LastAccepted(), u"9/320104/1"_s);
    EXPECT_EQ(user.questions().size(), 1u);
    EXPECT_EQ(told.size(), 5u);
}

}  // namespace
