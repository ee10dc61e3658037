/*
 * Checks the value nodes of the tree, first alone and then as children of a document that loads
 * and saves table records. The plain tests set a text and look at what follows from it: typed
 * reads, emptiness, merging, lookup and who is told of a change. The archive tests share a fixture
 * that builds a description table and an archive table and hangs one value per column under doc.
 * They position the archive record with sx_Go, load or save through the tree, and compare the
 * texts or the stored fields. The selected work area and ModeFlags are shared state, so the order
 * of select, go and load matters.
 */
#include "model/tree/Value.h"

#include "core/base/ProgramPaths.h"
#include "core/data/EngineText.h"
#include "platform/rtl/DateTime.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/WorkArea.h"
#include "support/TreeTestSupport.h"

#include <gtest/gtest.h>

using namespace treetest;
using namespace Qt::Literals::StringLiterals;

namespace {

// A box that records the changes it is told of.
class Recorder : public TGraphParent {
  public:
    using TGraphParent::TGraphParent;
    // Entries are kept in order and with repeats, so a node told twice of one change shows up in
    // the count. The call is not passed on, so a parent above hears nothing through this node.
    void ChildChanged(TGraphParent* changed) override { told.push_back(changed); }
    std::vector<TGraphParent*> told;
};

// The counts add up over the whole test: "a" and "b" give two calls, the repeated "b" gives none,
// and "B" gives the third.
TEST(ValueTest, SetText_SameTextMovesPreviousTextAndTellsNobody) {
    Recorder box(u"box"_s, nullptr);
    auto* v = new TValue(u"v"_s, &box, {u"F"_s});
    int calls = 0;
    v->OnChange = [&](TValue*) { ++calls; };
    v->SetText(u"a"_s);
    v->SetText(u"b"_s);
    EXPECT_EQ(v->PreviousText(), u"a"_s);
    // TakeModified returns the flag and puts it down in one step, which is why Modified is false
    // right after it.
    EXPECT_TRUE(v->TakeModified());
    EXPECT_FALSE(v->Modified());
    // Setting the same text still moves the current text into PreviousText, so that goes from "a"
    // to "b" although nothing counts as modified.
    v->SetText(u"b"_s);
    EXPECT_EQ(v->PreviousText(), u"b"_s);
    EXPECT_FALSE(v->Modified());
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(box.told.size(), 2u);
    v->SetText(u"B"_s);  // case counts
    EXPECT_EQ(calls, 3);
}

// The recorders do not forward what they are told, so the entry in root comes from the value
// reaching the root itself, past item, which stays empty.
TEST(ValueTest, Changes_TellOnChangeTheParentAndTheRootButNotTheNodesBetween) {
    Recorder root(u"doc"_s, nullptr);
    auto* item = new Recorder(u"item"_s, &root);
    auto* box = new Recorder(u"box"_s, item);
    auto* v = new TValue(u"v"_s, box, {u"F"_s});
    std::vector<TValue*> changed;
    v->OnChange = [&](TValue* x) { changed.push_back(x); };
    v->SetText(u"1"_s);
    // Comparing whole vectors checks both the sender and that it was reported exactly once.
    EXPECT_EQ(changed, std::vector<TValue*>{v});
    EXPECT_EQ(box->told, std::vector<TGraphParent*>{v});
    EXPECT_EQ(root.told, std::vector<TGraphParent*>{v});
    EXPECT_TRUE(item->told.empty());

    // Locked, or a modified flag put down, tells nobody; the change is still recorded.
    v->Locked = true;
    v->SetText(u"2"_s);
    EXPECT_TRUE(v->Modified());
    // The lock is lifted before the flag is put down, so the unchanged counts below show two
    // things: unlocking does not deliver the change held back, and SetModified(false) is silent.
    v->Locked = false;
    v->SetModified(false);
    EXPECT_EQ(changed.size(), 1u);
    EXPECT_EQ(root.told.size(), 1u);
    // Modify tells everybody although the text stays "2", so a notification does not need a new
    // text.
    v->Modify();
    EXPECT_EQ(changed.size(), 2u);
    EXPECT_EQ(root.told.size(), 2u);

    // A child of the root tells the root once.
    auto* direct = new TValue(u"d"_s, &root, {u"D"_s});
    // Here the parent and the root are the same node. Telling both separately would bring the
    // count to 4 instead of 3.
    direct->SetText(u"x"_s);
    EXPECT_EQ(root.told.size(), 3u);
}

TEST(ValueTest, TypedReads_FollowTheTextRules) {
    TValue v(u"v"_s, nullptr, {u"F"_s});
    // Blanks around the number are dropped and a fraction is cut, not rounded: "12.99" gives 12. A
    // text starting with "T" gives 1. A number too large for 32 bits keeps its low bits, so
    // 4294967297, which is 2^32 + 1, gives 1. A letter after the number spoils the whole text:
    // "12.5a" gives 0.
    struct IntCase {
        QString text;
        int32_t expected;
    } ints[] = {{u" 7 "_s, 7},  {u"T"_s, 1},          {u"Tx"_s, 1},     {u"слово"_s, 0},
                {u"3.00"_s, 3}, {u"12.50"_s, 12},     {u"12.99"_s, 12}, {u""_s, 0},
                {u"-4"_s, -4},  {u"4294967297"_s, 1}, {u"5."_s, 5},     {u"12.5a"_s, 0}};
    for (const IntCase& c : ints) {
        v.SetText(c.text);
        EXPECT_EQ(v.GetAsInteger(), c.expected) << c.text.toStdString();
    }
    // Unlike the integer read, the float read keeps the number in front of foreign characters, so
    // "1.5abc" gives 1.5.
    struct FloatCase {
        QString text;
        double expected;
    } floats[] = {{u"2.5"_s, 2.5}, {u" 3.25 "_s, 3.25}, {u""_s, 0}, {u"1.5abc"_s, 1.5}, {u"abc"_s, 0}};
    for (const FloatCase& c : floats) {
        v.SetText(c.text);
        EXPECT_DOUBLE_EQ(v.GetAsFloat(), c.expected) << c.text.toStdString();
    }
    // Even a year written with four digits can be moved: 1950 is read as 2050 while 1960 stays.
    // The blank date mask, an impossible day and an empty text all give 0, the empty date.
    struct DateCase {
        QString text;
        rtl::DateTime expected;
    } dates[] = {{u"01.01.1950"_s, rtl::encodeDate(2050, 1, 1)},
                 {u"31.01.2024"_s, rtl::encodeDate(2024, 1, 31)},
                 {u"01.01.1960"_s, rtl::encodeDate(1960, 1, 1)},
                 {u"  .  .    "_s, 0},
                 {u"32.01.2024"_s, 0},
                 {u""_s, 0}};
    for (const DateCase& c : dates) {
        v.SetText(c.text);
        EXPECT_EQ(v.GetAsDate(), c.expected) << c.text.toStdString();
    }
    // The first character decides, in either case, Latin or Cyrillic, so "Да" is true through its
    // first letter.
    for (const QString& t : {u"*"_s, u"T"_s, u"X"_s, u"Y"_s, u"t"_s, u"x"_s, u"y"_s, u"Да"_s, u"д"_s}) {
        v.SetText(t);
        EXPECT_TRUE(v.GetAsBoolean()) << t.toStdString();
    }
    // The text is not trimmed here: " T" starts with a blank and is false, while the integer read
    // accepts " 7 ".
    for (const QString& t : {u"F"_s, u"N"_s, u""_s, u" T"_s}) {
        v.SetText(t);
        EXPECT_FALSE(v.GetAsBoolean()) << t.toStdString();
    }
    // A null text has no first character, and a blank is given in its place.
    v.SetText(QString());
    EXPECT_EQ(v.GetFirstChar(), u' ');
}

TEST(ValueTest, TypedWrites_GiveTheProgramsTexts) {
    TValue v(u"v"_s, nullptr, {u"F"_s});
    // Date 0 is written as the blank mask, the same text that GetAsDate reads back as 0.
    v.SetAsDate(0);
    EXPECT_EQ(v.GetText(), u"  .  .    "_s);
    v.SetAsDate(rtl::encodeDate(2024, 1, 31));
    EXPECT_EQ(v.GetText(), u"31.01.2024"_s);
    v.SetAsFloat(2.5);
    EXPECT_EQ(v.GetText(), u"2.5"_s);
    v.SetAsInteger(-3);
    EXPECT_EQ(v.GetText(), u"-3"_s);
    v.SetAsBoolean(true);
    EXPECT_EQ(v.GetText(), u"T"_s);
    v.SetEnabled(false);
    EXPECT_EQ(v.GetState(), fsReadOnly);
}

// Zero is empty by value in a numeric field, so "0.00" counts as empty, whereas "0" in a character
// field is a text like any other. For a logical field "F" is empty.
TEST(ValueTest, IsEmpty_ByTheDescribedFieldType) {
    struct Case {
        char16_t type;
        QString text;
        bool empty;
    } cases[] = {{u'D', u"  .  .    "_s, true}, {u'D', u"01.02.2003"_s, false}, {u'L', u"F"_s, true},
                 {u'L', u"T"_s, false},         {u'N', u"0.00"_s, true},        {u'N', u"0.01"_s, false},
                 {u'C', u"   "_s, true},        {u'C', u"0"_s, false},          {u' ', u""_s, true}};
    for (const Case& c : cases) {
        TValue v(u"v"_s, nullptr, {u"F"_s});
        // No description table is read in this test, so the type is set by hand. It must be there
        // before IsEmpty, which picks its rule by it.
        v.Description().FieldType = QChar(c.type);
        v.SetText(c.text);
        EXPECT_EQ(v.IsEmpty(), c.empty) << char(c.type) << " '" << c.text.toStdString() << "'";
    }
}

// cmIntoEmpty fills an empty target and leaves a filled one. cmAlways replaces the text, but an
// empty source does not wipe "old". cmNever copies nothing unless force is given.
TEST(ValueTest, MergeFrom_TheSourcesCopyModeDecides) {
    struct Case {
        uint8_t sourceMode;
        QString source;
        QString target;
        bool force;
        QString expected;
    } cases[] = {
        {cmIntoEmpty, u"new"_s, u""_s, false, u"new"_s}, {cmIntoEmpty, u"new"_s, u"old"_s, false, u"old"_s},
        {cmAlways, u"new"_s, u"old"_s, false, u"new"_s}, {cmAlways, u""_s, u"old"_s, false, u"old"_s},
        {cmNever, u"new"_s, u""_s, false, u""_s},        {cmNever, u"new"_s, u"old"_s, true, u"new"_s},
    };
    for (const Case& c : cases) {
        Recorder box(u"box"_s, nullptr);
        auto* target = new TValue(u"t"_s, &box, {u"F"_s});
        TValue source(u"s"_s, nullptr, {u"F"_s});
        source.Description().CopyMode = c.sourceMode;
        source.SetText(c.source);
        target->SetText(c.target);
        // Preparing the target raises its flag and tells the box. Both are reset here so that the
        // checks below see the merge alone, which has to be silent.
        target->TakeModified();
        box.told.clear();
        // The result says that the source was a value, not that a text was copied: it is also true
        // in the cmNever case that leaves the target empty.
        EXPECT_TRUE(target->MergeFrom(&source, c.force));
        EXPECT_EQ(target->GetText(), c.expected) << int(c.sourceMode) << " " << c.force;
        EXPECT_FALSE(target->Modified());
        EXPECT_TRUE(box.told.empty());
    }
    TValue v(u"v"_s, nullptr, {u"F"_s});
    TGraphParent node(u"n"_s, nullptr);
    // A node that is not a value is refused even with force, and Exchange refuses it too.
    EXPECT_FALSE(v.MergeFrom(&node, true));
    EXPECT_FALSE(v.Exchange(&node));
}

TEST(ValueTest, BooleanValue_OwnTextsFirstThenTheFirstCharacter) {
    // The false text comes before the true one in the arguments: a blank stands for false and "*"
    // for true.
    TBooleanValue v(u"b"_s, nullptr, {u"F"_s}, u" "_s, u"*"_s);
    struct Case {
        QString text;
        bool expected;
    } cases[] = {{u"*"_s, true}, {u" "_s, false}, {u""_s, false}, {u"X"_s, true}, {u"N"_s, false}};
    // "X" and "N" are neither of the value's own texts, so they are judged by their first
    // character, as in a plain value.
    for (const Case& c : cases) {
        v.SetText(c.text);
        EXPECT_EQ(v.GetAsBoolean(), c.expected) << "'" << c.text.toStdString() << "'";
    }
    int calls = 0;
    v.OnChange = [&](TValue*) { ++calls; };
    // The loop left "N" in the value. This puts it on its own false text, which is itself a
    // change, so the counter is zeroed afterwards.
    v.SetText(u" "_s);
    calls = 0;
    v.SetAsBoolean(true);
    EXPECT_EQ(v.GetText(), u"*"_s);
    EXPECT_EQ(calls, 1);
    v.SetAsBoolean(true);
    EXPECT_EQ(calls, 1);
    // Clear writes the false text, here a blank, rather than an empty text.
    v.Clear();
    EXPECT_EQ(v.GetText(), u" "_s);

    // An empty false list matches the empty text; without a true text "T" is written.
    TBooleanValue plain(u"p"_s, nullptr, {u"F"_s}, u"N|"_s, QString());
    plain.SetText(QString());
    EXPECT_FALSE(plain.GetAsBoolean());
    plain.SetAsBoolean(true);
    EXPECT_EQ(plain.GetText(), u"T"_s);
    // The bar separates the texts that count as false, "N" and the empty one. Writing false takes
    // the first of them.
    plain.SetAsBoolean(false);
    EXPECT_EQ(plain.GetText(), u"N"_s);
}

// Kinds 0, 3 and 5 compare the field name without regard to case, kinds 1 and 4 the ModeCode, kind
// 2 the DescRecNo. The state narrows the search: kind 0 misses a read-only field, kinds 1 to 3
// miss a hidden one, kinds 4 and 5 find it even hidden. An unknown kind or a blank key finds
// nothing.
TEST(ValueTest, FindValue_ByKeyKind) {
    TValue v(u"v"_s, nullptr, {u"fv33"_s});
    v.Description().ModeCode = 12;
    v.Description().DescRecNo = 5;
    struct Case {
        uint8_t state;
        QString key;
        int kind;
        bool found;
    } cases[] = {
        {fsEditable, u"Fv33"_s, 0, true}, {fsReadOnly, u"FV33"_s, 0, false}, {fsReadOnly, u"12"_s, 1, true},
        {fsHidden, u"12"_s, 1, false},    {fsReadOnly, u"5"_s, 2, true},     {fsHidden, u"5"_s, 2, false},
        {fsReadOnly, u"fv33"_s, 3, true}, {fsHidden, u"FV33"_s, 3, false},   {fsHidden, u"12"_s, 4, true},
        {fsHidden, u"FV33"_s, 5, true},   {fsEditable, u"FV33"_s, 6, false}, {fsEditable, u"  "_s, 5, false},
        {fsEditable, u"13"_s, 4, false},
    };
    for (const Case& c : cases) {
        v.Description().FieldState = c.state;
        EXPECT_EQ(v.FindValue(c.key, c.kind) != nullptr, c.found)
            << c.key.toStdString() << " kind " << c.kind;
    }
    // These kinds turn the key into a number before comparing, so a field name raises ConvertError
    // instead of giving a null result.
    for (int kind : {1, 2, 4})
        EXPECT_THROW(v.FindValue(u"FV33"_s, kind), rtl::ConvertError) << kind;
}

// One stored name or a list of names: the first, upper-cased and cut to the 11 characters of a field name.
TEST(ValueTest, StoredFieldName_IsTheFirstNameCutToAFieldsLength) {
    const QString longName = u"fv31desc_and_more"_s;
    EXPECT_EQ(TValue(u"v"_s, nullptr, longName).StoredFieldName(), u"FV31DESC_AN"_s);
    EXPECT_EQ(TValue(u"v"_s, nullptr, QStringList{longName, u"other"_s}).StoredFieldName(), u"FV31DESC_AN"_s);
    EXPECT_EQ(TValue(u"v"_s, nullptr, QStringList{}).StoredFieldName(), QString());
}

// A document whose values are described by the fixture and stored in an archive table of every type.
class ValueArchiveTest : public ::testing::Test {
  protected:
    // Both tables must exist before they are opened. The archive is opened last and so stays the
    // selected area when a test begins.
    void SetUp() override {
        makeFixtureTable("fielddesc.txt", dir.file("DESC.DBF"));
        // Record 1 is filled in all columns and record 2 is blank. Tests load from the first and
        // save into the second, so what they find there was written by the save.
        makeTable(dir.file("ARCH.DBF"),
                  {{"FNAME", 'C', 30, 0},
                   {"FSUM", 'N', 10, 2},
                   {"FQTY", 'N', 5, 0},
                   {"FDATE", 'D', 8, 0},
                   {"FFLAG", 'L', 1, 0},
                   {"FMEMO", 'M', 10, 0},
                   {"FCODE", 'I', 4, 0},
                   {"FSPACE", 'C', 10, 0},
                   {"S_NA", 'C', 10, 0}},
                  {{u"  Товар"_s, u"12.35"_s, u"7"_s, u"20240131"_s, u"T"_s, u"примечание"_s, u"42"_s,
                    u"  ab"_s, u"скрыто"_s},
                   {}});
        descArea = openTable(dir.file("DESC.DBF"), "FIELD", "FIELD");
        archArea = openTable(dir.file("ARCH.DBF"));
        // The working folder and the program name both point into the private folder, where the
        // tracing test expects its log.
        WorkDir = StoredFolder(dir.folder());
        SetExeName(dir.qfile("talv"));
        // The order matters: values[0] is the FNAME value, which the tracing test uses. The node
        // is named with the prefix "tz", while its field list holds the bare column name.
        for (const char* f : {"FNAME", "FSUM", "FQTY", "FDATE", "FMEMO", "FCODE", "FSPACE", "S_NA"})
            values.push_back(new TValue(u"tz"_s + QString::fromLatin1(f), 1, &doc, {QString::fromLatin1(f)}));
        values.push_back(new TBooleanValue(u"tzFFLAG"_s, &doc, {u"FFLAG"_s}, u"F"_s, u"T"_s));
        // Archive number 1 goes with slot 0 of the document's areas. Another area there is what
        // the tracing test reports as a mismatch.
        doc.Areas[0] = archArea;
        doc.State = dsLoading;
    }
    // This runs before the members are destroyed, so the tables are closed while dir still exists.
    // ModeFlags outlives the fixture, so the tracing bit is put down here for the tests that
    // follow.
    void TearDown() override {
        xbase::workAreas().closeAll();
        ModeFlags &= uint8_t(~mfTracing);
    }
    // Kind 5 finds a field in any state, which is needed for S_NA. The name must be one of the
    // fields hung under doc, because the result is used unchecked.
    QString text(const char* name) {
        return static_cast<TValue*>(doc.FindValue(QString::fromLatin1(name), 5))->GetText();
    }
    // Reads the current record of the archive, so the caller positions it first. The area is
    // selected here because the sx_ calls work on the selected one, and it stays selected
    // afterwards. Leading blanks survive, which shows how numbers are aligned.
    QString stored(const char* field) {
        sx_Select(archArea);
        return FromEngineText(sx_GetTrimString(field));
    }

    // Declared first and therefore destroyed last, after doc and its values.
    TempDir dir;
    int16_t descArea = 0;
    int16_t archArea = 0;
    TestDocument doc;
    std::vector<TValue*> values;
};

TEST_F(ValueArchiveTest, Tree_LoadsAndSavesRecordsOfEveryType) {
    // The blank record gives the empty date.
    sx_Select(archArea);
    sx_Go(2);
    doc.LoadFromArchive(archArea, descArea, 1);
    EXPECT_EQ(text("FDATE"), u"  .  .    "_s);
    EXPECT_EQ(text("FSUM"), QString());
    EXPECT_TRUE(doc.FindValue(u"FDATE"_s, 5)->IsEmpty());
    EXPECT_TRUE(doc.FindValue(u"FSUM"_s, 5)->IsEmpty());

    // There is no sx_Select before this move, so it relies on the load having left the archive
    // area selected.
    sx_Go(1);
    doc.LoadFromArchive(archArea, descArea, 1);
    // "  Товар" loses its leading blanks on loading, and the date comes in the program's form.
    // S_NA loads empty although the record holds a text, because its state is not applicable.
    struct Loaded {
        const char* field;
        QString text;
        uint8_t state;
    } loaded[] = {
        {"FNAME", u"Товар"_s, fsEditable},    {"FSUM", u"12.35"_s, fsEditable},
        {"FQTY", u"7"_s, fsEditable},         {"FDATE", u"31.01.2024"_s, fsEditable},
        {"FFLAG", u"T"_s, fsEditable},        {"FMEMO", u"примечание"_s, fsEditable},
        {"FCODE", u"42"_s, fsEditable},       {"FSPACE", u"  ab"_s, fsEditable},  // described NO_TRIM
        {"S_NA", QString(), fsNotApplicable},
    };
    for (const Loaded& l : loaded) {
        EXPECT_EQ(text(l.field), l.text) << l.field;
        EXPECT_EQ(static_cast<TValue*>(doc.FindValue(QString::fromLatin1(l.field), 5))->GetState(), l.state)
            << l.field;
    }

    // Saved into the blank second record: state 1 saves empty even when the value holds a text.
    static_cast<TValue*>(doc.FindValue(u"S_NA"_s, 5))->SetText(u"не сохранится"_s);
    // The column has no decimals, so 12.5 is rounded to 13 on saving and set to the right of its
    // five places.
    static_cast<TValue*>(doc.FindValue(u"FQTY"_s, 5))->SetText(u"12.5"_s);
    sx_Select(archArea);
    sx_Go(2);
    doc.SaveToArchive(archArea);
    const struct Saved {
        const char* field;
        QString stored;
    } saved[] = {
        {"FNAME", u"Товар"_s}, {"FSUM", u"     12.35"_s},  {"FQTY", u"   13"_s},  {"FDATE", u"20240131"_s},
        {"FFLAG", u"T"_s},     {"FMEMO", u"примечание"_s}, {"FSPACE", u"  ab"_s}, {"S_NA", QString()},
    };
    for (const Saved& s : saved)
        EXPECT_EQ(stored(s.field), s.stored) << s.field;
    // The value holds "42" from the load, yet the integer column of record 2 still reads 0 after
    // the save.
    EXPECT_EQ(sx_GetInteger("FCODE"), 0);

    // Mode 2 has no MOD_2 column: every field is not applicable, its text kept, saved empty.
    doc.Clear();
    sx_Go(1);
    doc.LoadFromArchive(archArea, descArea, 2);
    EXPECT_EQ(text("FNAME"), u"Товар"_s);
    // Record 2 holds the texts of the first save, so the empty fields found below show that saving
    // overwrites them and does not skip them.
    sx_Go(2);
    doc.SaveToArchive(archArea);
    EXPECT_EQ(stored("FNAME"), QString());
    EXPECT_EQ(stored("FDATE"), QString());
}

TEST_F(ValueArchiveTest, LoadValue_AreaZeroReadsOnlyTheDescription) {
    auto* v = static_cast<TValue*>(doc.FindValue(u"FNAME"_s, 5));
    v->SetText(u"моё"_s);
    // With no archive area the text stays as set, while the caption still comes from the
    // description table.
    v->LoadFromArchive(0, descArea, 1);
    EXPECT_EQ(v->GetText(), u"моё"_s);
    EXPECT_EQ(v->GetCaption(), u"Наименование"_s);
    // The current text is the default of a field the table lacks.
    auto* missing = new TValue(u"tzFMISS"_s, &doc, {u"FMISS"_s});
    missing->SetText(u"прежнее"_s);
    // Here it is the description area that is 0. The archive has no FMISS column, so the value is
    // marked as not in the archive.
    missing->LoadFromArchive(archArea, 0, 1);
    EXPECT_EQ(missing->GetText(), u"прежнее"_s);
    EXPECT_FALSE(missing->IsInArchive());
}

TEST_F(ValueArchiveTest, LoadValue_AnotherAreaThanTheDocumentsIsLoggedWhenTracing) {
    const QString log = dir.folder() + u"/loadin.log"_s;
    // Slot 0 now differs from the area passed to the load. The 9 at the end shows that the log
    // line prints the set through to its last slot.
    doc.Areas = {int16_t(archArea + 5), 0, 0, 0, 0, 0, 9};
    values[0]->LoadFromArchive(archArea, 0, 1);
    EXPECT_TRUE(logLines(log).isEmpty());  // tracing off
    ModeFlags |= mfTracing;
    values[0]->LoadFromArchive(archArea, 0, 1);
    const QString expected =
        u"Doc.tzFNAME: Dcl=%1; ArchNum=1; fCurrArchiv=[%2, 0, 0, 0, 0, 0, 9]; "
        u"StoredFieldName='FNAME'"_s.arg(archArea)
            .arg(archArea + 5);
    EXPECT_EQ(logLines(log), QStringList{expected});
    EXPECT_EQ(values[0]->GetText(), u"Товар"_s);  // loading goes on
    // With the areas matching again, the same load adds no line even though tracing is still on.
    doc.Areas[0] = archArea;
    values[0]->LoadFromArchive(archArea, 0, 1);
    EXPECT_EQ(logLines(log).size(), 1);
}

}  // namespace
