/*
 * Checks the field nodes of the document tree and the descriptions they carry: defaults and
 * limits, state changes, walks over a tree, and descriptions read from a table. The tree tests
 * build their nodes in memory. The others share a fixture with a description table and a data
 * table, and follow a row into TFieldDescription. Several rules concern what a read leaves alone,
 * so those tests preset mask, text or mode code and look for them afterwards.
 */
#include "model/tree/GraphMain.h"

#include "support/TreeTestSupport.h"
#include "core/base/ProgramPaths.h"
#include "core/data/EngineText.h"
#include "model/tree/ArchiveField.h"
#include "model/tree/Value.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/WorkArea.h"

#include <gtest/gtest.h>

#include <optional>

using namespace treetest;
using namespace Qt::Literals::StringLiterals;

namespace {

// The first name in the list is stored, in capitals. The setters cut to fixed limits: a caption of
// 70 characters keeps 60, a mask of 120 keeps 100.
TEST(GraphMainTest, NewFieldNode_HasTheDefaultDescription) {
    TValue v(u"tzFv33"_s, nullptr, {u"fv33"_s, u"ignored"_s});
    EXPECT_EQ(v.StoredFieldName(), u"FV33"_s);
    const TFieldDescription& d = v.Description();
    EXPECT_EQ(d.DescRecNo, 0);
    EXPECT_EQ(d.FieldType, u' ');
    EXPECT_EQ(d.FieldState, fsEditable);
    EXPECT_EQ(d.MenuContext, -1);
    EXPECT_EQ(d.CopyMode, cmNever);
    EXPECT_TRUE(d.InArchive);
    EXPECT_FALSE(d.NoTrim);
    v.SetCaption(QString(70, u'к'));
    v.SetPictureMask(QString(120, u'9'));
    // The width is held in eight bits, so 300 wraps to 300 - 256 = 44 instead of stopping at 255.
    v.SetFieldWidth(300);
    EXPECT_EQ(v.GetCaption().size(), 60);
    EXPECT_EQ(d.PictureMask.size(), 100);
    EXPECT_EQ(v.GetFieldWidth(), 300 & 0xFF);
}

// SetState stores the number as given, 9 included. The other two depend on the state before:
// SetVisible(true) makes hidden and not applicable editable but leaves read-only, and
// SetEditable(false) turns hidden into not applicable and leaves read-only as well.
TEST(GraphMainTest, States_SetStateVisibleAndEditableEndAsTheRulesSay) {
    enum Op { State, Visible, Editable };
    struct Case {
        uint8_t from;
        Op op;
        int arg;
        uint8_t expected;
    } cases[] = {
        {fsEditable, State, 1, fsNotApplicable},
        {fsEditable, State, 2, fsReadOnly},
        {fsReadOnly, State, 3, fsEditable},
        {fsEditable, State, 0, fsHidden},
        {fsHidden, State, 9, 9},
        {fsHidden, Editable, 0, fsNotApplicable},
        {fsReadOnly, Editable, 0, fsReadOnly},
        {fsNotApplicable, Editable, 1, fsEditable},
        {fsHidden, Visible, 1, fsEditable},
        {fsReadOnly, Visible, 1, fsReadOnly},
        {fsNotApplicable, Visible, 1, fsEditable},
        {fsEditable, Visible, 0, fsHidden},
    };
    for (const Case& c : cases) {
        TValue v(u"v"_s, nullptr, {u"F"_s});
        v.Description().FieldState = c.from;
        if (c.op == State)
            v.SetState(uint8_t(c.arg));
        else if (c.op == Visible)
            v.SetVisible(c.arg != 0);
        else
            v.SetEditable(c.arg != 0);
        EXPECT_EQ(v.GetState(), c.expected) << int(c.from) << " op " << c.op << " " << c.arg;
    }
}

// A field node gets the state and its children are skipped, while a plain parent is passed through
// to the nodes below it. New nodes start as editable, so one that still is was not reached.
TEST(GraphMainTest, SetStateAll_SetsFieldNodesAndDescendsOthers) {
    TGraphParent root(u"R"_s, nullptr);
    auto* top = new TValue(u"a"_s, &root, {u"A"_s});
    auto* under = new TValue(u"u"_s, top, {u"U"_s});  // below a field node: not visited
    auto* box = new TGraphParent(u"box"_s, &root);
    auto* deep = new TValue(u"d"_s, box, {u"D"_s});
    SetStateAll(&root, 7);
    EXPECT_EQ(top->GetState(), 7);
    EXPECT_EQ(deep->GetState(), 7);
    EXPECT_EQ(under->GetState(), fsEditable);
}

// Children are paired by position, in the order they were made. Places 0 and 1 hold values on both
// sides and are copied together with their own children. At place 2 a box meets a value, which
// ends the copying, so the matching pair at place 3 is left alone.
TEST(GraphMainTest, CopyFieldInfo_StopsAtTheFirstPairOfOtherClasses) {
    TGraphParent target(u"T"_s, nullptr), source(u"S"_s, nullptr);
    std::vector<TValue*> t, s;
    for (int i = 0; i < 2; ++i) {
        t.push_back(new TValue(u"v"_s, &target, {u"F"_s}));
        s.push_back(new TValue(u"v"_s, &source, {u"F"_s}));
    }
    auto* tBox = new TGraphParent(u"box"_s, &target);
    auto* sThird = new TValue(u"x"_s, &source, {u"X"_s});
    auto* tAfter = new TValue(u"z"_s, &target, {u"Z"_s});
    auto* sAfter = new TValue(u"z"_s, &source, {u"Z"_s});
    auto* sub = new TValue(u"sub"_s, s[1], {u"S"_s});
    auto* tSub = new TValue(u"sub"_s, t[1], {u"S"_s});
    for (TValue* v : {s[0], s[1], sThird, sAfter, sub}) {
        v->SetCaption(u"из источника"_s);
        v->Description().FieldState = fsReadOnly;
    }
    s[0]->SetText(u"value stays"_s);
    CopyFieldInfo(&target, &source);
    EXPECT_EQ(t[0]->GetCaption(), u"из источника"_s);
    EXPECT_EQ(t[1]->GetState(), fsReadOnly);
    EXPECT_EQ(tSub->GetCaption(), u"из источника"_s);
    EXPECT_TRUE(t[0]->GetText().isEmpty());
    EXPECT_TRUE(tAfter->GetCaption().isEmpty());
    EXPECT_EQ(tBox->ChildCount(), 0);
}

class FieldDescriptionTest : public ::testing::Test {
  protected:
    // The description table is opened with its FIELD index, as rows are looked up by field name.
    // SetExeName points into the temporary folder, which puts talv.log there for the tests to
    // read.
    void SetUp() override {
        makeFixtureTable("fielddesc.txt", dir.file("DESC.DBF"));
        makeTable(dir.file("ARCH.DBF"), {{"FNAME", 'C', 30, 0}}, {{u"есть"_s}});
        descArea = openTable(dir.file("DESC.DBF"), "FIELD", "FIELD");
        archArea = openTable(dir.file("ARCH.DBF"));
        SetExeName(dir.qfile("talv"));
    }
    void TearDown() override { xbase::workAreas().closeAll(); }

    TempDir dir;
    int16_t descArea = 0;
    int16_t archArea = 0;
};

// The state alone does not tell whether the loaded text survives: S_NA and S_FIVE both end not
// applicable, but the first clears the text and the second keeps it. Without a row the mode code
// stays as the caller had it, 77; without the mode's column it becomes 0.
TEST_F(FieldDescriptionTest, ReadFieldDescription_StatesByModeAndVisibility) {
    struct Case {
        const char* field;
        int mode;
        uint8_t state;
        bool textKept;
        int32_t modeCode;
    } cases[] = {
        {"S_EDIT", 1, fsEditable, true, 201},
        {"S_READ", 1, fsReadOnly, true, 202},
        {"S_NA", 1, fsNotApplicable, false, 203},
        {"S_HIDE", 1, fsHidden, false, 204},
        {"S_FIVE", 1, fsNotApplicable, true, 205},
        // Mode 2 has no MOD_2 column: not applicable, the text kept, whatever LOG_2 says.
        {"S_EDIT", 2, fsNotApplicable, true, 0},
        {"S_HIDE", 2, fsNotApplicable, true, 0},
        // No row: read-only, no caption.
        {"NOROW", 1, fsReadOnly, true, 77},
    };
    // Read from the table, then inside a load's cache twice: the second time every row comes from the
    // cache, and each value still gets its state and its text cleared.
    for (const bool cached : {false, true}) {
        // Declared outside the pass loop, so that both passes of the cached round run under one
        // cache.
        std::optional<TDescriptionReadCache> cache;
        if (cached)
            cache.emplace();
        for (int pass = 0; pass < (cached ? 2 : 1); ++pass)
            for (const Case& c : cases) {
                TFieldDescription d;
                d.ModeCode = 77;
                // Set anew for each case, because the second cached pass has to clear the text
                // again although it reads no row.
                QString text = u"loaded"_s;
                ReadFieldDescription(descArea, QString::fromLatin1(c.field), c.mode, text, d);
                EXPECT_EQ(d.FieldState, c.state) << c.field << " mode " << c.mode << " pass " << pass;
                EXPECT_EQ(text.isEmpty(), !c.textKept) << c.field << " mode " << c.mode << " pass " << pass;
                EXPECT_EQ(d.ModeCode, c.modeCode) << c.field << " mode " << c.mode << " pass " << pass;
            }
    }
}

// A load's cache reads a row once: a change of the table within it is not seen, after it is; the missing
// field is told for each value.
TEST_F(FieldDescriptionTest, InALoadsCacheARowIsReadOnce) {
    const auto caption = [&] {
        TFieldDescription d;
        QString text;
        ReadFieldDescription(descArea, u"FSUM"_s, 1, text, d);
        return d.Caption;
    };
    const QString before = caption();
    // The change goes straight into the table, past the cache. The key is filled with blanks to
    // the column's width, so it cannot match a longer name that starts with FSUM.
    const auto rename = [&] {
        sx_Select(descArea);
        ASSERT_TRUE(sx_Seek(ToEngineText(u"FSUM"_s.leftJustified(sx_FieldWidth("FIELD"), u' '))));
        sx_Replace("VISNAME", xbase::kReplaceText, ToEngineText(u"Новая подпись"_s));
        sx_Commit();
    };
    // Tracing is off, so the line count at the end covers the missing-field messages alone.
    ModeFlags &= uint8_t(~mfTracing);
    {
        const TDescriptionReadCache cache;
        EXPECT_EQ(caption(), before);
        rename();
        EXPECT_EQ(caption(), before);
        // Two values ask for the same missing field, which has to leave two lines in the log.
        for (int i = 0; i < 2; ++i) {
            TFieldDescription d;
            ReadArchiveField(archArea, descArea, u"FMISS"_s, d, 1, QString());
        }
    }
    EXPECT_EQ(caption(), u"Новая подпись"_s);
    EXPECT_EQ(logLines(dir.qfile("talv.log")).size(), 2);
}

TEST_F(FieldDescriptionTest, ReadFieldDescription_FillsTheRowsColumnsAndKeepsTheSelection) {
    sx_Select(archArea);
    // One description serves all the reads of this test, so whatever a later read leaves unset
    // still shows the earlier value.
    TFieldDescription d;
    d.PictureMask = u"kept"_s;
    QString text;
    ReadFieldDescription(descArea, u"FSUM"_s, 1, text, d);
    EXPECT_EQ(sx_WorkArea({}), archArea);
    EXPECT_EQ(d.DescRecNo, 2);
    EXPECT_EQ(d.FieldType, u'N');
    EXPECT_EQ(d.FieldWidth, 10);
    EXPECT_EQ(d.Decimals, 2);
    EXPECT_EQ(d.PictureMask, u"9999999.99"_s);
    EXPECT_EQ(d.Caption, u"Сумма"_s);
    EXPECT_EQ(d.BoxNumber, u"12а"_s);
    EXPECT_EQ(d.HelpContext, 501);
    EXPECT_EQ(d.MenuContext, -1);
    EXPECT_EQ(d.CopyMode, cmIntoEmpty);

    // A blank picture keeps the mask; mode 2 has no COPY_2, so COPY decides.
    ReadFieldDescription(descArea, u"FNAME"_s, 2, text, d);
    EXPECT_EQ(d.PictureMask, u"9999999.99"_s);
    EXPECT_EQ(d.CopyMode, cmIntoEmpty);
    ReadFieldDescription(descArea, u"FNAME"_s, 1, text, d);
    EXPECT_EQ(d.CopyMode, cmAlways);
    EXPECT_EQ(d.MenuContext, 7);
    EXPECT_FALSE(d.NoTrim);
    ReadFieldDescription(descArea, u"FSPACE"_s, 1, text, d);
    EXPECT_TRUE(d.NoTrim);

    // No row: the undescribed defaults, but mask and copy mode stay.
    ReadFieldDescription(descArea, u"NOROW"_s, 1, text, d);
    // Record numbers start at 1, so 0 can mark a description that has no row.
    EXPECT_EQ(d.DescRecNo, 0);
    EXPECT_EQ(d.FieldType, u' ');
    EXPECT_TRUE(d.Caption.isEmpty());
    EXPECT_EQ(d.MenuContext, -1);
    EXPECT_EQ(d.PictureMask, u"9999999.99"_s);
    EXPECT_EQ(d.CopyMode, cmNever);  // FSPACE's
    EXPECT_EQ(sx_WorkArea({}), archArea);
}

// The log is compared as a whole, which also shows that reading the field that is present adds no
// line.
TEST_F(FieldDescriptionTest, FieldMissingFromTheArchive_IsLoggedEvenWithoutTracing) {
    ModeFlags &= uint8_t(~mfTracing);
    TFieldDescription d;
    EXPECT_EQ(ReadArchiveField(archArea, descArea, u"FMISS"_s, d, 1, u"по умолчанию"_s), u"по умолчанию"_s);
    EXPECT_FALSE(d.InArchive);
    TFieldDescription present;
    EXPECT_EQ(ReadArchiveField(archArea, descArea, u"FNAME"_s, present, 1, QString()), u"есть"_s);
    EXPECT_TRUE(present.InArchive);
    EXPECT_EQ(logLines(dir.qfile("talv.log")), QStringList{u"В архиве нет поля FMISS      (Нет в архиве)"_s});
}

}  // namespace
