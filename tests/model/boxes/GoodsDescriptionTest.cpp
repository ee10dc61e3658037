/*
 * Tests TGoodsDescription, the box 31 of a goods item, from its field names through loading and
 * saving to the composing of its text. The archive tests show how three old description lines give
 * way to one memo, and the later ones follow a code through classifier names, the rule builder and
 * the correction dialog into that memo. Builder and dialogs are scripted: SetBuilderAnswer plays
 * the builder window, and ScriptedDialogs takes its button presses in advance and records what was
 * asked. The checks that need reference tables run on GoodsTables, whose TearDown removes the
 * builder answer.
 */
#include "model/boxes/GoodsDescription.h"

#include "GoodsTestTables.h"
#include "core/data/EngineText.h"
#include "core/ui/ExtMemo.h"
#include "model/boxes/Units.h"
#include "model/documents/ArcDocument.h"
#include "model/tree/MemoValue.h"
#include "model/tree/Value.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/ScriptedDialogs.h"

using namespace goodstest;
using namespace treetest;

namespace {

// The fields the cargo declaration gives its goods items' box 31.
const QStringList kFields{u"FV31A"_s, u"FV31B"_s,   u"FV31C"_s,  u"FV31D"_s,    u"FV31E"_s,
                          u"FV31F"_s, u"FV31G"_s,   u"FV31K"_s,  u"FV41A"_s,    u"FV31L"_s,
                          u"FV31M"_s, u"FV31N"_s,   u"FV31O"_s,  u"FV31P"_s,    u"FV31DESC"_s,
                          u"FV31I"_s, u"FV31_10"_s, u"FV31_D"_s, u"FV31_PWR"_s, u"FV31"_s};

// An import declaration that serves as the document above the box, so that a test can see whether
// loading marks it modified.
class Declaration : public TArcDocument {
  public:
    Declaration() : TArcDocument(0, u"Declaration"_s) {}
    bool IsImport() override { return true; }
    bool IsExport() override { return false; }
    bool IsTransit() override { return false; }
};

// Classifier names come with a trailing blank, so lines are trimmed before they are compared with
// plain texts.
QStringList texts(const QStringList& lines) {
    QStringList t;
    for (const QString& l : lines)
        t << l.trimmed();
    return t;
}

// Some names are given and some are built from a given one. FV31_PWR names the amount and yields
// FV31_PWRK for the code and FV31_PWRN for the name, FV31_D yields FV31_D1 and FV31_D2, and FV31
// yields FV31_5. In PhizVolume the given FV31N is the name and only the code, FV31NK, is derived,
// whereas AddEdIzm gets all three names from the list.
TEST(GoodsDescription, Values_TakeTheirFieldsAndDerivedNames) {
    TGoodsDescription box(u"tzGR31"_s, nullptr, kFields);
    const struct {
        TGraphMain* value;
        const char* field;
    } cases[] = {
        {box.Containers(), "FV31A"},
        {box.ContNumbers(), "FV31B"},
        {box.OldLine(1), "FV31C"},
        {box.OldLine(3), "FV31E"},
        {box.GoodDesc(), "FV31DESC"},
        {box.PackagesKind(), "FV31F"},
        {box.PlacesAmount(), "FV31G"},
        {box.AddEdIzm()->Amount(), "FV31K"},
        {box.AddEdIzm()->Code(), "FV41A"},
        {box.AddEdIzm()->NameValue(), "FV31L"},
        {box.PhizVolume()->Amount(), "FV31M"},
        {box.PhizVolume()->Code(), "FV31NK"},
        {box.PhizVolume()->NameValue(), "FV31N"},
        {box.AutoPower()->Amount(), "FV31_PWR"},
        {box.AutoPower()->Code(), "FV31_PWRK"},
        {box.AutoPower()->NameValue(), "FV31_PWRN"},
        {box.FirmName(), "FV31O"},
        {box.Marks(), "FV31P"},
        {box.NMarks(), "FV31PK"},
        {box.Patent(), "FV31I"},
        {box.MilitaryCateg(), "FV31_10"},
        {box.OPDBegin(), "FV31_D1"},
        {box.OPDEnd(), "FV31_D2"},
        {box.FV31_5(), "FV31_5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value->StoredFieldName(), QString::fromLatin1(c.field));
        EXPECT_EQ(box.FindValue(QString::fromLatin1(c.field), 3), c.value) << c.field;
    }
    EXPECT_EQ(box.OldLine(2)->Name(), u"GoodsDescription[2]"_s);

    // Without [18] and [19] neither the engine power nor FV31_5 is stored.
    QStringList fewer = kFields;
    fewer[18].clear();
    fewer[19].clear();
    TGoodsDescription other(u"tzGR31"_s, nullptr, fewer);
    // The casts give the braced list one element type, without which the loop's type could not be
    // deduced.
    for (TGraphMain* v :
         {static_cast<TGraphMain*>(other.AutoPower()->Amount()),
          static_cast<TGraphMain*>(other.AutoPower()->Code()), static_cast<TGraphMain*>(other.FV31_5())})
        EXPECT_TRUE(v->StoredFieldName().isEmpty());
}

// Gives each test a table of three records, written field by field, because the memo column and
// the blank old lines matter here.
class GoodsDescriptionArchiveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::vector<xbase::FieldSpec> fields;
        // The table needs the derived columns as well. FV31_D and FV31 are left out because they
        // only serve as stems of other names, while FV31_PWR and the memo column FV31DESC are
        // added separately below.
        for (const QString& f : kFields + QStringList{u"FV31NK"_s, u"FV31_PWRK"_s, u"FV31_PWRN"_s,
                                                      u"FV31PK"_s, u"FV31_D1"_s, u"FV31_D2"_s, u"FV31_5"_s})
            if (f != u"FV31DESC"_s && f != u"FV31_D"_s && f != u"FV31_PWR"_s && f != u"FV31"_s)
                fields.push_back({f.toStdString(), 'C', 20, 0});
        fields.push_back({"FV31_PWR", 'C', 20, 0});
        fields.push_back({"FV31DESC", 'M', 10, 0});
        // Old form, new form, and an old record whose three lines are blank.
        makeTable(dir.file("ITEMS.DBF"), fields, {});
        area = openTable(dir.file("ITEMS.DBF"));
        // Writes to the current record of the selected area, so a record must be appended before
        // its fields are put. The field's type selects the replace mode, since FV31DESC is a memo
        // and the others are text. The bytes are kept in a local because the call gets only a view
        // of them.
        auto put = [&](const char* field, const QString& text) {
            const std::string bytes = ToEngineText(text);
            sx_Replace(field, sx_FieldType(field) == "M" ? xbase::kReplaceMemo : xbase::kReplaceText,
                       std::string_view(bytes));
        };
        sx_AppendBlank();
        // The middle line, FV31D, stays blank, so that the load has a gap to skip. FV31A is a
        // value outside the description that must come through a save unchanged.
        put("FV31C", u"один"_s);
        put("FV31E", u"три"_s);
        put("FV31A", u"2"_s);
        sx_AppendBlank();
        put("FV31C", u"старое"_s);
        put("FV31DESC", u"новое\r\nописание"_s);
        sx_AppendBlank();
        sx_Commit();
    }
    // Runs before the member dir is destroyed, so the table is closed while its folder still
    // exists.
    void TearDown() override {
        sx_Select(area);
        sx_Close();
    }
    TempDir dir;
    int16_t area = 0;
};

// Record 1 has an empty memo, so its filled lines move there without a gap for the blank FV31D:
// two lines, not three. Record 2 has memo text, so its old line is ignored, and record 3 has
// nothing to move. Only a real move marks the document modified.
TEST_F(GoodsDescriptionArchiveTest, Load_MovesOldLinesIntoAnEmptyMemoAndMarksTheDocumentModified) {
    const struct {
        uint32_t record;
        QStringList memo;
        bool modified;
    } cases[] = {
        {1, {u"один"_s, u"три"_s}, true},
        {2, {u"новое"_s, u"описание"_s}, false},
        {3, {}, false},
    };
    // Each case gets a document of its own, since a Modified left from record 1 would spoil the
    // check of record 2.
    for (const auto& c : cases) {
        Declaration doc;
        doc.SetState(dsLoading);
        auto* box = new TGoodsDescription(u"tzGR31"_s, &doc, kFields);
        // The sx calls act on the selected area, so the area is selected before the record is
        // chosen.
        sx_Select(area);
        sx_Go(c.record);
        box->LoadValues(area, 0, 0);
        EXPECT_EQ(box->GoodDesc()->Lines(), c.memo) << c.record;
        EXPECT_EQ(doc.Modified(), c.modified) << c.record;
    }

    // Saved again, only the memo holds the description; the old lines stay as they were in the table.
    Declaration doc;
    auto* box = new TGoodsDescription(u"tzGR31"_s, &doc, kFields);
    sx_Select(area);
    sx_Go(1);
    box->LoadValues(area, 0, 0);
    box->OldLine(2)->SetText(u"не пишется"_s);
    box->SaveValues(area);
    sx_Select(area);
    sx_Commit();
    EXPECT_EQ(FromEngineText(sx_GetTrimString("FV31D")), QString());
    EXPECT_EQ(FromEngineText(sx_GetTrimString("FV31A")), u"2"_s);
    // The memo in record 1 is filled now, so a second load takes it as it stands and does not add
    // the old lines once more.
    TGoodsDescription again(u"tzGR31"_s, nullptr, kFields);
    again.LoadValues(area, 0, 0);
    EXPECT_EQ(again.GoodDesc()->Lines(), (QStringList{u"один"_s, u"три"_s}));

    // Outside a document the lines still move.
    TGoodsDescription alone(u"tzGR31"_s, nullptr, kFields);
    sx_Select(area);
    sx_Go(1);
    alone.LoadValues(area, 0, 0);
    EXPECT_EQ(alone.GoodDesc()->Lines(), (QStringList{u"один"_s, u"три"_s}));
}

// One value of each kind stands for the rest: a plain value, the memo, parts of two unit boxes and
// FV31_5. A value left out of Assign or ClearValues would go unnoticed unless it is among these.
TEST(GoodsDescription, AssignAndClear_CoverEveryValueAndUnitBox) {
    TGoodsDescription source(u"tzGR31"_s, nullptr, kFields);
    source.Containers()->SetText(u"1"_s);
    source.GoodDesc()->Lines() = {u"описание"_s};
    source.AddEdIzm()->Amount()->SetText(u"5"_s);
    source.AutoPower()->NameValue()->SetText(u"л.с."_s);
    source.FV31_5()->SetText(u"x"_s);
    TGoodsDescription copy(u"tzGR31"_s, nullptr, kFields);
    copy.Assign(&source);
    EXPECT_EQ(copy.Containers()->GetText(), u"1"_s);
    EXPECT_EQ(copy.GoodDesc()->Lines(), QStringList{u"описание"_s});
    EXPECT_EQ(copy.AddEdIzm()->Amount()->GetText(), u"5"_s);
    EXPECT_EQ(copy.AutoPower()->NameValue()->GetText(), u"л.с."_s);
    EXPECT_EQ(copy.FV31_5()->GetText(), u"x"_s);
    copy.ClearValues();
    EXPECT_TRUE(copy.Containers()->GetText().isEmpty());
    EXPECT_TRUE(copy.GoodDesc()->Lines().isEmpty());
    EXPECT_TRUE(copy.AddEdIzm()->Amount()->GetText().isEmpty());
    EXPECT_TRUE(copy.AutoPower()->NameValue()->GetText().isEmpty());
    EXPECT_TRUE(copy.FV31_5()->GetText().isEmpty());
}

using GoodsDescriptionCheckTest = GoodsTables;

// The names of 870321109 from the widest group down to the code, without their trailing blanks.
const QStringList kCarNames{u"Автомобили легковые"_s, u"с объемом не более 1000 см3"_s, u"прочие"_s,
                            u"новые"_s};

// The classifier names are the starting text. With rules and a code in range the builder runs
// first and its text goes on to the correction dialog; otherwise the names go there directly. The
// memo changes only when the dialog ends with OK, so a cancel leaves the former line in place.
TEST_F(GoodsDescriptionCheckTest, CheckDescription_OffersTheClassifierNamesForCorrection) {
    int builderRuns = 0;
    SetBuilderAnswer([&](BuilderScreen& w) {
        ++builderRuns;
        w.memMaket = {u"Марка BMW"_s};
        return rtl::mrOk;
    });
    const struct {
        bool useRules;
        QString code;
        QString button;  // of the correction dialog
        bool accepted;
        int builderRuns;
        QStringList memo;
    } cases[] = {
        // Without rules the builder never opens, even in a range.
        {false, u"870321109"_s, u"OK"_s, true, 0, kCarNames},
        {false, u"870321109"_s, u"Отмена"_s, false, 0, {u"было"_s}},
        // With rules and no rule for the code nothing is told: straight to the correction.
        {true, u"870390100"_s, u"OK"_s, true, 0, {u"первый"_s, u"второй"_s}},
        {true, u"870321109"_s, u"OK"_s, true, 1, {u"Марка BMW"_s}},
        // A code of 10 characters gets its names but no rules: refused.
        {true, u"8703211090"_s, QString(), false, 0, {u"было"_s}},
    };
    for (const auto& c : cases) {
        builderRuns = 0;
        TGoodsDescription box(u"tzGR31"_s, nullptr, kFields);
        box.GoodDesc()->Lines() = {u"было"_s};
        box.OldLine(1)->SetText(u"старая строка"_s);
        // Created anew for each case, so asked() counts only the dialogs of this one.
        vcl::ScriptedDialogs user;
        if (!c.button.isEmpty())
            user.press(c.button);
        EXPECT_EQ(box.CheckDescription(c.code, c.useRules), c.accepted) << c.code.toStdString();
        EXPECT_EQ(builderRuns, c.builderRuns) << c.code.toStdString();
        EXPECT_EQ(texts(box.GoodDesc()->Lines()), c.memo) << c.code.toStdString();
        // The old line is emptied in every case of the table, even after a cancel or a refusal
        // that leaves the memo alone.
        EXPECT_TRUE(box.OldLine(1)->GetText().isEmpty());
        // An assertion rather than an expectation, because asked()[0] is read next and must exist.
        ASSERT_EQ(user.asked().size(), c.button.isEmpty() ? 0u : 1u);
        if (!c.button.isEmpty()) {
            EXPECT_TRUE(user.asked()[0].text.startsWith(u"Исправьте описание товара."_s));
        }
    }

    // An empty code asks nothing and changes nothing.
    TGoodsDescription box(u"tzGR31"_s, nullptr, kFields);
    box.OldLine(1)->SetText(u"старая строка"_s);
    EXPECT_FALSE(box.CheckDescription(u"  "_s, true));
    EXPECT_EQ(box.OldLine(1)->GetText(), u"старая строка"_s);
}

// The builder is handed the names found with the additional code, not the four of the bare code.
// Cancelling it ends the check with false and no correction dialog. Without rules the same names
// go straight to the dialog, and OK puts them into the memo.
TEST_F(GoodsDescriptionCheckTest, CheckDescriptionBy_UsesTheAdditionalCodeForNamesAndRules) {
    std::vector<TFieldPanel> panels;
    SetBuilderAnswer([&](BuilderScreen& w) {
        panels = w.Panels();
        EXPECT_EQ(texts(w.Lines()), (QStringList{u"группа доп"_s, u"с доп. кодом"_s}));
        return rtl::mrCancel;
    });
    TGoodsDescription box(u"tzGR31"_s, nullptr, kFields);
    vcl::ScriptedDialogs user;
    EXPECT_FALSE(box.CheckDescriptionBy(u"870321109"_s, u"1234"_s, true));
    EXPECT_EQ(panels.size(), 2u);
    EXPECT_TRUE(user.asked().empty());
    user.press(u"OK"_s);
    EXPECT_TRUE(box.CheckDescriptionBy(u"870321109"_s, u"1234"_s, false));
    EXPECT_EQ(texts(box.GoodDesc()->Lines()), (QStringList{u"группа доп"_s, u"с доп. кодом"_s}));
}

// The free functions stop at the builder window and never ask for a correction. They return true
// for an accepted text and for a code outside every range, and false for a cancel or a refused
// code. The box's own methods add the correction dialog, but only when a list is given.
TEST_F(GoodsDescriptionCheckTest, ComposeOnABox_EndsWithoutCorrectionAndAnswersByTheWindow) {
    int answer = rtl::mrOk;
    SetBuilderAnswer([&](BuilderScreen& w) {
        w.memMaket = {u"Марка BMW"_s};
        return answer;
    });
    TGoodsDescription box(u"tzGR31"_s, nullptr, kFields);
    vcl::ScriptedDialogs user;
    EXPECT_TRUE(ComposeDescriptionByRules(box, u"870321109"_s, nullptr, true));
    EXPECT_EQ(box.GoodDesc()->Lines(), QStringList{u"Марка BMW"_s});
    answer = rtl::mrCancel;
    QStringList list{u"имена"_s};
    EXPECT_FALSE(ComposeDescriptionByRulesAdd(box, u"870321109"_s, u"0001"_s, true, &list));
    EXPECT_EQ(list, QStringList{u"имена"_s});
    // Ten characters are refused without a message, although quiet is false.
    EXPECT_FALSE(ComposeDescriptionByRules(box, u"8703211090"_s, &list, false));
    EXPECT_TRUE(user.asked().empty());
    // Out of every range: accepted, after the message unless quiet.
    EXPECT_TRUE(ComposeDescriptionByRules(box, u"940000000"_s, &list, true));
    user.press(u"OK"_s);
    EXPECT_TRUE(ComposeDescriptionByRulesAdd(box, u"940000000"_s, u"0000"_s, false, &list));
    EXPECT_EQ(user.asked().size(), 1u);
    EXPECT_EQ(list, QStringList{u"имена"_s});

    // The box's own builder corrects a given list after OK; on the memo it ends with the window.
    answer = rtl::mrOk;
    user.press(u"OK"_s);
    EXPECT_TRUE(box.ComposeByRules(u"870321109"_s, &list, false));
    EXPECT_EQ(list, QStringList{u"Марка BMW"_s});
    // The count runs over the whole test: one message for the code out of range and one correction
    // dialog.
    EXPECT_EQ(user.asked().size(), 2u);
    // Emptied so that the text checked next can only come from the following run.
    box.GoodDesc()->Lines().clear();
    EXPECT_TRUE(box.ComposeByRulesAdd(u"870321109"_s, u"0001"_s, true, nullptr));
    EXPECT_EQ(box.GoodDesc()->Lines(), QStringList{u"Марка BMW"_s});
    EXPECT_EQ(user.asked().size(), 2u);
    EXPECT_FALSE(box.ComposeByRules(u"87032110"_s, nullptr, true));
}

// The composed text must reach the visible control as well as the memo. The test links the two
// only through the document's Form and the control's object name, which is dbe followed by the
// memo's field name.
TEST_F(GoodsDescriptionCheckTest, ComposedMemo_ShowsOnTheDocumentsForm) {
    SetBuilderAnswer([](BuilderScreen& w) {
        w.memMaket = {u"Марка BMW"_s, u"Модель X5"_s};
        return rtl::mrOk;
    });
    // Declared before doc, so the form outlives the document that points to it.
    QWidget form;
    auto* control = new TExtMemo(&form);
    control->setObjectName(u"dbeFV31DESC"_s);
    TestDocument doc;
    doc.Form = &form;
    auto* box = new TGoodsDescription(u"tzGR31"_s, &doc, kFields);
    EXPECT_TRUE(box->ComposeByRules(u"870321109"_s, nullptr, true));
    EXPECT_EQ(control->Lines(), (QStringList{u"Марка BMW"_s, u"Модель X5"_s}));
}

}  // namespace
