/*
 * Exercises TSpravValue, a code and name pair that fills one side from a reference table when the
 * other is typed, and with it the tariff edition filter, table paths, TSwitchValue and
 * FindPaymentKind. The lookup cases build a small indexed table with makeBook, point TableFile at
 * it, set a text and then read both sides. The document's State decides which lookups run. The
 * tariff switches, the browser callback and DbfDir outlive a single test, so each case that sets
 * one puts it back before it ends.
 */
#include "model/tree/SpravValue.h"

#include "core/base/ProgramPaths.h"
#include "core/data/NsiTables.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "support/TreeTestSupport.h"

#include <QComboBox>
#include <QRadioButton>
#include <QWidget>

#include <gtest/gtest.h>

using namespace treetest;
using namespace Qt::Literals::StringLiterals;

namespace {

// A reference table with tags KOD and NAME.
std::string makeBook(const TempDir& dir, const std::vector<xbase::FieldSpec>& fields,
                     const std::vector<QStringList>& rows, bool nameTag = true) {
    const std::string path = dir.file("SPR.DBF");
    makeTable(path, fields, rows);
    // Opening a table changes the selected work area, so the earlier selection is remembered here
    // and restored after the close; callers see no change of area.
    const int before = sx_WorkArea({});
    sx_Use(path, "MAKEBOOK", xbase::kOpenExclusive, xbase::kDriverCdx);
    sx_IndexTag({}, "KOD", "KOD", 0, false, {});
    if (nameTag)
        sx_IndexTag({}, "NAME", "NAME", 0, false, {});
    sx_Close();
    sx_Select(before);
    return path;
}

// NOTREPL set to T marks a record that is found but whose name must not be copied into the pair.
const std::vector<xbase::FieldSpec> kBookFields = {{"KOD", 'C', 3}, {"NAME", 'C', 20}, {"NOTREPL", 'L', 1}};
// Each row serves a lookup case: a plain hit, a name stored in capitals, a locked record and a
// name with a quote in it. The gaps between the codes matter too, since 15 has to fall between two
// existing keys.
const std::vector<QStringList> kBookRows = {
    {u"10"_s, u"Первый"_s, u"F"_s},
    {u"20"_s, u"ЕВРО"_s, u"F"_s},
    {u"30"_s, u"Запертый"_s, u"T"_s},
    {u"40"_s, u"O'Brien"_s, u"F"_s},
};

// A pair in a document of its own, so that a case can change the document's State without touching
// another pair. explicitName false makes the name a shadow of the code, and refresh lets a lookup
// replace a name that is already filled. TableFile is set here, before a test types anything.
struct Pair {
    TestDocument doc;
    TSpravValue* sprav;
    Pair(const std::string& table, bool explicitName, bool refresh) {
        sprav = new TSpravValue(u"tzBox"_s, &doc, {u"G1"_s, u"G1N"_s}, explicitName, refresh);
        sprav->TableFile = QString::fromStdString(table);
    }
};

TEST(SpravValueTest, Create_ShadowNameIsStoredUnderscoreCodeField) {
    TestDocument doc;
    TSpravValue shadow(u"a"_s, &doc, {u"G1"_s}, false, false);
    TSpravValue named(u"b"_s, &doc, {u"G1"_s, u"G1N"_s}, true, false);
    EXPECT_TRUE(shadow.ShadowName());
    EXPECT_EQ(shadow.NameValue()->StoredFieldName(), u"_G1"_s);
    EXPECT_FALSE(named.ShadowName());
    EXPECT_EQ(named.NameValue()->StoredFieldName(), u"G1N"_s);
    // Busy rests at bsIdle outside a lookup; the lookup cases check that it comes back there after
    // hits and misses alike.
    EXPECT_EQ(shadow.Busy, TSpravValue::bsIdle);
}

TEST(SpravValueTest, TypedCodeOrName_LooksTheOtherUp) {
    TempDir dir;
    const std::string table = makeBook(dir, kBookFields, kBookRows);
    // byName tells which side is typed, and presetName is what the name holds beforehand. With
    // code 10 typed over the name "Своё", refresh false keeps "Своё" and refresh true replaces it
    // with "Первый".
    struct Case {
        bool byName;
        bool explicitName;
        bool refresh;
        QString presetName;
        QString typed;
        QString code;
        QString name;
    } cases[] = {
        {false, false, false, {}, u"10"_s, u"10"_s, u"Первый"_s},
        // A name in capitals in the table is found when typed otherwise.
        {true, true, false, {}, u"Евро"_s, u"20"_s, u"Евро"_s},
        // A filled name stays unless the name is refreshed.
        {false, true, false, u"Своё"_s, u"10"_s, u"10"_s, u"Своё"_s},
        {false, true, true, u"Своё"_s, u"10"_s, u"10"_s, u"Первый"_s},
        // Found but marked not to be copied.
        {false, false, false, {}, u"30"_s, u"30"_s, {}},
        // Not found: nothing changes, also where the soft seek stops on a greater code.
        {false, false, false, {}, u"99"_s, u"99"_s, {}},
        {false, false, false, {}, u"15"_s, u"15"_s, {}},
        // A quote in a name cannot break the expression it is searched with.
        {true, true, false, {}, u"O'Brien"_s, u"40"_s, u"O'Brien"_s},
    };
    // A new pair for each case keeps texts and flags from carrying over. For the code 15 a soft
    // seek stops on 20, so the found key must be compared with the typed one; otherwise the name
    // would become "ЕВРО" instead of staying empty.
    for (const Case& c : cases) {
        Pair p(table, c.explicitName, c.refresh);
        if (c.byName && c.typed.contains(u'\''))
            p.sprav->NameTag.clear();  // located from the top, not sought
        p.sprav->NameValue()->SetTextDirect(c.presetName);
        (c.byName ? static_cast<TValue*>(p.sprav->NameValue()) : p.sprav->Code())->SetText(c.typed);
        EXPECT_EQ(p.sprav->Code()->GetText(), c.code) << c.typed.toStdString();
        EXPECT_EQ(p.sprav->NameValue()->GetText(), c.name) << c.typed.toStdString();
        EXPECT_EQ(p.sprav->Busy, TSpravValue::bsIdle);
    }
}

TEST(SpravValueTest, EmptiedShadowCode_EmptiesTheName) {
    TempDir dir;
    Pair p(makeBook(dir, kBookFields, kBookRows), false, true);
    p.sprav->Code()->SetText(u"10"_s);
    ASSERT_EQ(p.sprav->NameValue()->GetText(), u"Первый"_s);
    // The shadow name exists only through its code, so clearing the code must clear the name as
    // well, leaving both sides empty.
    p.sprav->Code()->SetText(QString());
    EXPECT_TRUE(p.sprav->IsEmpty());
}

// A box of the tests that records the changes it hears of.
class HearingBox : public TGraphParent {
  public:
    explicit HearingBox(TGraphParent* parent) : TGraphParent(u"box"_s, parent) {}
    void ChildChanged(TGraphParent* changed) override {
        // The cast holds because the objects that report to this box in the tests are values;
        // another kind of child would make it invalid.
        heard << changed->Name() + u'=' + static_cast<TValue*>(changed)->GetText();
    }
    QStringList heard;
};

TEST(SpravValueTest, Changes_ReachTheBoxHoldingThePairAfterTheLookup) {
    TempDir dir;
    const std::string table = makeBook(dir, kBookFields, kBookRows);
    TestDocument doc;
    HearingBox box(&doc);
    // Declared after its parents, so it is destroyed before the box and the document.
    TSpravValue pair(u"pair"_s, &box, {u"G1"_s}, false, false);
    pair.TableFile = QString::fromStdString(table);
    pair.Code()->SetText(u"10"_s);
    doc.State = dsLoading;
    pair.Code()->SetText(u"20"_s);
    doc.State = dsIdle;
    SetSpravBrowser([](const TSpravRequest&) { return TSpravChoice{u"40"_s, u"O'Brien"_s, {}}; });
    pair.Choose();
    SetSpravBrowser({});
    // One entry per change, and only for the code: the names filled by the lookups and by Choose
    // are not reported separately. The change made while the document loads is still heard.
    EXPECT_EQ(box.heard, (QStringList{u"Code=10"_s, u"Code=20"_s, u"Code=40"_s}));
}

TEST(SpravValueTest, NotIdleDocument_SilencesAllButTheShadowNameLookup) {
    TempDir dir;
    const std::string table = makeBook(dir, kBookFields, kBookRows);
    // An explicit name has its own field, and while the document loads a typed code leaves it
    // alone. A shadow name is still looked up in that state, as the second pair shows.
    Pair named(table, true, false);
    named.doc.State = dsLoading;
    named.sprav->Code()->SetText(u"10"_s);
    EXPECT_TRUE(named.sprav->NameValue()->GetText().isEmpty());

    Pair shadow(table, false, false);
    shadow.doc.State = dsLoading;
    shadow.sprav->Code()->SetText(u"10"_s);
    EXPECT_EQ(shadow.sprav->NameValue()->GetText(), u"Первый"_s);
}

TEST(SpravValueTest, LoadValues_ShadowNameAbsentFromArchiveComesFromTheBook) {
    TempDir dir;
    const std::string table = makeBook(dir, kBookFields, kBookRows);
    // The archive holds only the code field G1, so nothing in it can supply the name; "ЕВРО" can
    // come only from the book record with code 20.
    makeTable(dir.file("ARC.DBF"), {{"G1", 'C', 3}}, {{u"20"_s}});
    const int16_t area = openTable(dir.file("ARC.DBF"));
    Pair p(table, false, false);
    p.doc.State = dsLoading;
    p.sprav->LoadValues(area, 0, 0);
    // sx_Close works on the selected area, so the archive is selected again first in case the
    // lookup has left another one current.
    sx_Select(area);
    sx_Close();
    EXPECT_EQ(p.sprav->Code()->GetText(), u"20"_s);
    EXPECT_EQ(p.sprav->NameValue()->GetText(), u"ЕВРО"_s);
}

TEST(SpravValueTest, FillList_TakesTheFoundRecordsFieldsTheTableHas) {
    TempDir dir;
    Pair p(makeBook(dir, kBookFields, kBookRows), true, false);
    TValue name(u"n"_s, nullptr, {u"X"_s});
    TValue missing(u"m"_s, nullptr, {u"Y"_s});
    missing.SetText(u"kept"_s);
    // AddValue ties a column of the book to a value that the found record fills. A column the
    // table lacks leaves its value untouched, hence the text "kept".
    p.sprav->AddValue(u"NAME"_s, &name);
    p.sprav->AddValue(u"NOFIELD"_s, &missing);
    p.sprav->Code()->SetText(u"10"_s);
    EXPECT_EQ(name.GetText(), u"Первый"_s);
    EXPECT_EQ(missing.GetText(), u"kept"_s);
    // With an explicit name and no refresh, the pair's own name stays empty here although the
    // record was found.
    EXPECT_TRUE(p.sprav->NameValue()->GetText().isEmpty());
}

TEST(SpravValueTest, TariffSwitches_FilterTheBook) {
    TempDir dir;
    const std::string table = makeBook(
        dir, {{"KOD", 'C', 3}, {"NAME", 'C', 20}, {"TK2004", 'L', 1}, {"TK2003", 'L', 1}, {"TK2005", 'L', 1}},
        {{u"1"_s, u"Старый"_s, u"F"_s, u"T"_s, u"F"_s},
         {u"2"_s, u"Новый"_s, u"T"_s, u"F"_s, u"F"_s},
         {u"3"_s, u"Новейший"_s, u"F"_s, u"F"_s, u"T"_s}});
    // Each row of the book belongs to one edition. With both switches off TK2003 filters the book,
    // TariffEdition2004 selects TK2004, and TariffEdition2005 selects TK2005 and wins when both
    // are on: code 2, marked only for TK2004, is then not found.
    struct Case {
        bool on2005, on2004;
        QString code;
        bool found;
    } cases[] = {
        {false, false, u"1"_s, true}, {false, false, u"2"_s, false}, {false, true, u"2"_s, true},
        {false, true, u"1"_s, false}, {true, false, u"3"_s, true},   {true, true, u"2"_s, false},
    };
    for (const Case& c : cases) {
        // These switches are global, so they are set before the lookup and cleared after the loop;
        // otherwise later tests would search a filtered book.
        TariffEdition2005 = c.on2005;
        TariffEdition2004 = c.on2004;
        Pair p(table, false, false);
        p.sprav->Code()->SetText(c.code);
        EXPECT_EQ(!p.sprav->NameValue()->GetText().isEmpty(), c.found)
            << c.code.toStdString() << c.on2005 << c.on2004;
    }
    TariffEdition2005 = TariffEdition2004 = false;
    // The extra filter joins the edition field.
    const auto hasAll = [](const QString&) { return true; };
    // The first argument answers whether the table has a given field. The extra condition goes in
    // parentheses so that an .or. inside it could not escape the .and.; with no edition field
    // present it is returned alone, as the last check shows.
    EXPECT_EQ(TariffEditionFilter(hasAll, u"A=1"_s), u"(A=1) .and. TK2003"_s);
    EXPECT_EQ(TariffEditionFilter([](const QString& f) { return f == u"PK900"_s; }, {}), u"PK900"_s);
    EXPECT_EQ(TariffEditionFilter([](const QString&) { return false; }, u"A=1"_s), u"A=1"_s);
}

TEST(SpravValueTest, TablePath_NamedFolderIsTakenAsItIsAndDriveLettersAreRefused) {
    EXPECT_EQ(SpravTablePath(u'U', u"/data/X.DBF"_s), u"/data/X.DBF"_s);
    EXPECT_THROW(SpravTablePath(u'U', u"C:\\DBF\\X.DBF"_s), rtl::Exception);
}

TEST(SpravValueTest, HiddenShadowCode_HidesItsName) {
    TestDocument doc;
    TSpravValue p(u"p"_s, &doc, {u"G1"_s}, false, false);
    p.Code()->SetVisible(false);
    EXPECT_EQ(p.NameValue()->GetState(), fsHidden);
    p.Code()->SetVisible(true);
    // A shadow name returns to read-only, not to editable, when its code is shown again.
    EXPECT_EQ(p.NameValue()->GetState(), fsReadOnly);
}

TEST(SpravValueTest, Choose_TakesTheChosenKeyAndName) {
    TestDocument doc;
    TSpravValue p(u"p"_s, &doc, {u"G1"_s, u"G1N"_s}, true, false);
    // No such table exists, so the code and name checked below can come only from the browser's
    // answer.
    p.TableFile = u"/nowhere/SPR.DBF"_s;
    p.Code()->SetTextDirect(u" 5 "_s);
    p.CommentField = u"COMMENT"_s;
    TSpravRequest asked;
    SetSpravBrowser([&](const TSpravRequest& r) {
        asked = r;
        return TSpravChoice{u"20"_s, u"ЕВРО"_s, {}};
    });
    EXPECT_TRUE(p.Choose());
    // The callback holds a reference to the local variable asked, so it must be removed before the
    // test returns. Its removal also sets up the last check, where Choose has nothing to choose
    // from and returns false.
    SetSpravBrowser({});
    // The code " 5 " reaches the browser trimmed, as the key to position on.
    EXPECT_EQ(asked.PositionKey, u"5"_s);
    EXPECT_EQ(asked.KeyField, u"KOD"_s);
    EXPECT_EQ(asked.CommentField, u"COMMENT"_s);
    EXPECT_EQ(p.Code()->GetText(), u"20"_s);
    EXPECT_EQ(p.NameValue()->GetText(), u"ЕВРО"_s);
    EXPECT_FALSE(p.Choose());  // nothing chosen
}

TEST(SwitchValueTest, OptionButtons_CheckTheButtonOfTheValueAndFindTheValueByTheirNames) {
    QWidget form;
    auto* group = new QWidget(&form);
    // The names carry the option: for a logical switch "dbe" plus the field stands for T and
    // "dbe_" plus the field for F. With numbered options the bare name is option 0 and "dbe_2G21"
    // is option 2 of G21.
    for (const char* n : {"dbeIMPORT", "dbe_IMPORT", "dbeG21", "dbe_1G21", "dbe_2G21"})
        (new QRadioButton(group))->setObjectName(QString::fromLatin1(n));
    auto button = [&](const char* n) { return form.findChild<QRadioButton*>(QString::fromLatin1(n)); };

    TestDocument doc;
    TSwitchValue import(u"imp"_s, &doc, {u"IMPORT"_s});
    TSwitchValue g21(u"g21"_s, &doc, {u"G21"_s});
    g21.OptionCount = 3;
    struct Case {
        TSwitchValue* value;
        QString text;
        const char* checked;
    } cases[] = {{&import, u"T"_s, "dbeIMPORT"},
                 {&import, u"F"_s, "dbe_IMPORT"},
                 {&g21, u"0"_s, "dbeG21"},
                 {&g21, u"1"_s, "dbe_1G21"},
                 {&g21, u"2"_s, "dbe_2G21"}};
    for (const Case& c : cases) {
        for (QRadioButton* r : group->findChildren<QRadioButton*>()) {
            // Qt does not let the checked button of an exclusive group be unchecked directly, so
            // exclusiveness goes off first. All buttons then start unchecked, and a checked one
            // can only be the work of BindControls.
            r->setAutoExclusive(false);
            r->setChecked(false);
        }
        c.value->SetText(c.text);
        c.value->BindControls(&form);
        EXPECT_TRUE(button(c.checked)->isChecked()) << c.checked;
    }
    EXPECT_EQ(g21.FindValue(u"_2G21"_s, 5), &g21);
    EXPECT_EQ(import.FindValue(u"_IMPORT"_s, 3), &import);
    // A combo box shows the option less the first option's value; state 1 shows it empty and disabled.
    auto* combo = new QComboBox(&form);
    combo->setObjectName(u"dbeKIND"_s);
    combo->addItems({u"a"_s, u"b"_s, u"c"_s});
    TSwitchValue kind(u"kind"_s, &doc, {u"KIND"_s});
    kind.OptionCount = 3;
    kind.FirstOption = 1;
    kind.SetText(u"3"_s);
    kind.BindControls(&form);
    // The index is the value less FirstOption: 3 - 1 = 2, the third item.
    EXPECT_EQ(combo->currentIndex(), 2);
    EXPECT_TRUE(combo->isEnabled());
    kind.SetState(fsNotApplicable);
    kind.BindControls(&form);
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_FALSE(combo->isEnabled());
    kind.SetState(fsHidden);
    kind.BindControls(&form);
    EXPECT_TRUE(combo->isHidden());
    // A logical switch has no numbered buttons: digits after "_" stay.
    EXPECT_EQ(import.FindValue(u"_1IMPORT"_s, 5), nullptr);
}

TEST(FindPaymentKindTest, TheKindWhosePaymentListHoldsTheCodeElseTheDefault) {
    TempDir dir;
    const QString saved = DbfDir;
    // The folder must be set, with its closing slash, before the tables are created from it. The
    // old value is kept because DbfDir is global.
    DbfDir = dir.folder() + u'/';
    makeTable(dir.file("BUDKLAS.DBF"), {{"KOD", 'C', 4}, {"PLAT", 'C', 40}},
              {{u"10"_s, u"|1010|1020|"_s}, {u"20"_s, u"|2010|"_s}});
    QObject owner;
    CreateNsiBases(&owner);
    // The lists are matched by whole codes: 101 is part of "|1010|" as plain text, yet it must
    // give the default 99.
    struct Case {
        QString code;
        QString kind;
    } cases[] = {{u"2010"_s, u"20"_s},
                 {u"1020"_s, u"10"_s},
                 {u"101"_s, u"99"_s},
                 {u"9999"_s, u"99"_s},
                 // Quotes in the code only make it a code that no list holds.
                 {u"1010|' .or. .t. .or. '\"]"_s, u"99"_s}};
    for (const Case& c : cases)
        EXPECT_EQ(FindPaymentKind(c.code, u"99"_s), c.kind) << c.code.toStdString();
    // The tables are closed while their temporary folder still exists, since dir is destroyed only
    // at the end of the test.
    CloseNsiTables();
    DbfDir = saved;
}

}  // namespace
