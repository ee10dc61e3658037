// The unit-of-measure box over a small units table: the unit rule, the load that works out base unit
// and factor, copying, clearing and the states of the three values.
#include "model/boxes/Units.h"

#include "RefBoxTestSupport.h"
#include "model/tree/GraphMain.h"

#include <QLineEdit>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;
using namespace refboxtest;

namespace {

// GoogleTest builds this fixture anew for each test, so a State or Form set on doc by one test
// does not reach the next.
class UnitsTest : public RefBoxTest {
  protected:
    void SetUp() override {
        RefBoxTest::SetUp();
        makeReference("ED_IZM2", {{"KOD", "KOD"}});
    }

    treetest::TestDocument doc;
};

// A known code overwrites name, base unit and factor. An unknown one only sets the factor to 1 and
// leaves the other two as they were.
TEST_F(UnitsTest, TypedCode_GivesNameBaseUnitAndFactor) {
    const struct {
        const char* code;
        bool fullName;
        const char* name;  // "прежнее": kept
        const char* base;  // "ХХХ": kept
        double factor;
    } cases[] = {
        {"166", false, "кг", "", 1},       // a blank base unit
        {"168", false, "т", "166", 1000},  // the first three characters of the base unit
        {"163", true, "Грамм", "166", 0.001},
        {"796", false, "шт", "", 1},    // a blank base unit whatever the count
        {"112", false, "л", "113", 1},  // a count of 0
        {"999", false, "прежнее", "ХХХ", 1},
        {"16", false, "прежнее", "ХХХ", 1},  // no longer code that starts with it
        {"", false, "прежнее", "ХХХ", 1},
    };
    for (const auto& c : cases) {
        TEdIzm box(u"tzGR41"_s, &doc, {u"FV41"_s, u"FV41C"_s, u"FV41N"_s}, c.fullName);
        // Marker values set before the code: where they survive, the unit rule really left the
        // name and the base unit alone.
        box.NameValue()->SetText(u"прежнее"_s);
        box.BaseUnitCode = u"ХХХ"_s;
        // Starting from 0 makes every code of the cases a change, including the empty one, which a
        // new box would already hold.
        box.Code()->SetText(u"0"_s);
        box.Code()->SetText(QString::fromLatin1(c.code));
        EXPECT_EQ(box.NameValue()->GetText(), QString::fromUtf8(c.name)) << c.code;
        EXPECT_EQ(box.BaseUnitCode, QString::fromUtf8(c.base)) << c.code;
        EXPECT_DOUBLE_EQ(box.UnitFactor, c.factor) << c.code;
    }
}

TEST_F(UnitsTest, FilledName_ShowsOnTheBoundForm) {
    QWidget form;
    auto* shown = new QLineEdit(&form);
    // The editor is found by its object name, dbe_ followed by the field name. With two field
    // names the unit's name uses the code's field, so this editor shows Тонна and not the typed
    // 168.
    shown->setObjectName(u"dbe_FV41C"_s);
    doc.Form = &form;
    TEdIzm box(u"tzGR41"_s, &doc, {u"FV41"_s, u"FV41C"_s}, true);
    box.Code()->SetText(u"168"_s);
    EXPECT_EQ(shown->text(), u"Тонна"_s);
}

TEST_F(UnitsTest, TwoFieldNames_StoreAmountAndCodeOnly) {
    // FV41N is in the table although the box is not told of it: its text must neither be loaded as
    // the name nor be overwritten by the save.
    treetest::makeTable(dir.file("ARCH.DBF"),
                        {{"FV41", 'N', 12, 3}, {"FV41C", 'C', 3, 0}, {"FV41N", 'C', 20, 0}},
                        {{u"1"_s, u"166"_s, u"в архиве"_s}});
    const int16_t area = treetest::openTable(dir.file("ARCH.DBF"));
    TEdIzm box(u"tzGR41"_s, &doc, {u"FV41"_s, u"FV41C"_s}, false);
    EXPECT_TRUE(box.NameNotStored);
    EXPECT_EQ(box.NameValue()->StoredFieldName(), u"_FV41C"_s);
    box.LoadFromArchive(area, 0, 0);
    EXPECT_EQ(box.NameValue()->GetText(), u"кг"_s);
    box.Amount()->SetText(u"2.5"_s);
    box.Code()->SetText(u"168"_s);
    box.SaveToArchive(area);
    // The sx_ getters read the current record of the selected work area, so the archive is
    // selected again before the check.
    sx_Select(area);
    EXPECT_EQ(FromEngineText(sx_GetTrimString("FV41")).trimmed(), u"2.500"_s);
    EXPECT_EQ(FromEngineText(sx_GetTrimString("FV41C")), u"168"_s);
    EXPECT_EQ(FromEngineText(sx_GetTrimString("FV41N")), u"в архиве"_s);
}

TEST_F(UnitsTest, Load_WorksOutBaseUnitAndFactorOfTheLoadedCode) {
    treetest::makeTable(dir.file("ARCH.DBF"),
                        {{"FV41", 'N', 12, 3}, {"FV41C", 'C', 3, 0}, {"FV41N", 'C', 20, 0}},
                        {{u"12.5"_s, u"168"_s, u"Тонна метрическая"_s}, {u"3"_s, u"999"_s, QString()}});
    const int16_t area = treetest::openTable(dir.file("ARCH.DBF"));
    doc.State = dsLoading;

    TEdIzm fresh(u"tzGR41"_s, &doc, {u"FV41"_s, u"FV41C"_s, u"FV41N"_s}, false);
    fresh.LoadFromArchive(area, 0, 0);
    // A stored name wins over the table's т, while base unit and factor, which have no column
    // here, still come from the units table.
    EXPECT_EQ(fresh.NameValue()->GetText(), u"Тонна метрическая"_s);
    EXPECT_EQ(fresh.BaseUnitCode, u"166"_s);
    EXPECT_DOUBLE_EQ(fresh.UnitFactor, 1000);

    // A box that holds the code already hears of no change while it loads: still worked out.
    TEdIzm holding(u"tzGR41"_s, &doc, {u"FV41"_s, u"FV41C"_s, u"FV41N"_s}, false);
    // SetTextDirect places the code without running the unit rule, which the factor of 0 confirms
    // before the load is tried.
    holding.Code()->SetTextDirect(u"168"_s);
    ASSERT_EQ(holding.UnitFactor, 0);
    holding.LoadFromArchive(area, 0, 0);
    EXPECT_EQ(holding.BaseUnitCode, u"166"_s);
    EXPECT_DOUBLE_EQ(holding.UnitFactor, 1000);

    // An unknown code loaded: no base unit of the code before, factor 1.
    sx_Select(area);
    sx_Go(2);
    // The box still holds 166 and 1000 from the load before. Typing an unknown code keeps the old
    // base unit, but loading one must empty it.
    holding.LoadFromArchive(area, 0, 0);
    EXPECT_EQ(holding.BaseUnitCode, QString());
    EXPECT_DOUBLE_EQ(holding.UnitFactor, 1);
}

// The count of the book's row of a code, changed as another user of the book changes it.
void setCount(const std::string& book, const char* code, double count) {
    // The selected work area is remembered and restored at the end, so a table the caller had
    // selected stays current.
    const int before = sx_WorkArea({});
    sx_Use(book, "UNITEDIT", xbase::kOpenShared, xbase::kDriverCdx);
    for (sx_GoTop(); !sx_Eof(); sx_Skip(1))
        if (sx_GetTrimString("KOD") == code)
            sx_Replace("KOLED", xbase::kReplaceDouble, count);
    sx_Commit();
    sx_Close();
    sx_Select(before);
}

TEST_F(UnitsTest, ALoadReadsAUnitOnceAndTheNextLoadOrAChangeOutsideOneReadsTheBookAgain) {
    const std::string book = dir.file("ED_IZM2.DBF");
    // Each call builds a new box, so a repeated factor can only come from the read cache, not from
    // a value the box kept.
    const auto factorOf = [&](const char* code) {
        TEdIzm box(u"tzGR41"_s, &doc, {u"FV41"_s, u"FV41C"_s, u"FV41N"_s}, false);
        box.Code()->SetText(QString::fromLatin1(code));
        return box.UnitFactor;
    };
    {
        // The cache works for as long as this object lives; the end of the block ends it, and the
        // same lookup then gives 10.
        const TDescriptionReadCache load;
        EXPECT_DOUBLE_EQ(factorOf("168"), 1000);
        setCount(book, "168", 10);
        EXPECT_DOUBLE_EQ(factorOf("168"), 1000);  // the row the load read first
        EXPECT_DOUBLE_EQ(factorOf("163"), 0.001);
        EXPECT_DOUBLE_EQ(factorOf("999"), 1);
    }
    EXPECT_DOUBLE_EQ(factorOf("168"), 10);
    setCount(book, "168", 100);
    EXPECT_DOUBLE_EQ(factorOf("168"), 100);
    const TDescriptionReadCache next;
    EXPECT_DOUBLE_EQ(factorOf("168"), 100);
}

TEST_F(UnitsTest, AssignClearAndStates) {
    TEdIzm source(u"tzGR41"_s, &doc, {u"FV41"_s, u"FV41C"_s, u"FV41N"_s}, false);
    source.Amount()->SetText(u"7"_s);
    source.Code()->SetText(u"163"_s);
    // Set after the code, because typing a known code overwrites the name.
    source.NameValue()->SetText(u"граммы"_s);
    TEdIzm target(u"tzGR41"_s, &doc, {u"FV41"_s, u"FV41C"_s, u"FV41N"_s}, false);
    target.Assign(&source);
    EXPECT_EQ(target.Amount()->GetText(), u"7"_s);
    EXPECT_EQ(target.Code()->GetText(), u"163"_s);
    EXPECT_EQ(target.NameValue()->GetText(), u"граммы"_s);
    EXPECT_EQ(target.BaseUnitCode, u"166"_s);
    EXPECT_DOUBLE_EQ(target.UnitFactor, 0.001);

    target.Clear();
    EXPECT_TRUE(target.Amount()->GetText().isEmpty());
    EXPECT_TRUE(target.Code()->GetText().isEmpty());
    EXPECT_TRUE(target.NameValue()->GetText().isEmpty());
    EXPECT_TRUE(target.BaseUnitCode.isEmpty());
    // Clear empties the base unit but leaves the last factor standing, so a factor other than 1
    // does not show that a code is set.
    EXPECT_DOUBLE_EQ(target.UnitFactor, 0.001);

    target.SetState(fsReadOnly);
    EXPECT_FALSE(target.AnyEditable());
    target.NameValue()->SetState(fsEditable);
    EXPECT_TRUE(target.AnyEditable());
    target.SetEditable(true);
    for (TSpravPart* v : {target.Amount(), target.Code(), target.NameValue()})
        EXPECT_EQ(v->GetState(), fsEditable);
    target.SetHighlight(2);
    for (TSpravPart* v : {target.Amount(), target.Code(), target.NameValue()})
        EXPECT_EQ(v->Highlight(), 2);
}

}  // namespace
