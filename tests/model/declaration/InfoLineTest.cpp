/*
 * Tests the box-44 lines and the block that holds them, from field names to stored texts. A flat
 * list of names goes in by position, the block deals it out to its lines, and a line composes its
 * further field names from the first one it gets. The later tests run the built objects through
 * choosing a kind, a database round trip, copying, searching, clearing and picking a memo line by
 * number. SetSpravBrowser and settings() reach beyond a single object, so the tests that depend on
 * them set them first.
 */
#include "model/declaration/InfoDoc.h"
#include "model/declaration/InfoLine.h"

#include "BooksTestSupport.h"
#include "core/settings/SetGroupsPrint.h"
#include "model/boxes/Country.h"
#include "model/tree/MemoValue.h"
#include "model/tree/SpravValue.h"
#include "model/tree/Value.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The field names the goods item of the cargo declaration gives its box-44 block.
QStringList goodsItemNames() {
    // Meaning lies in the position, so the dashes must stay: they hold places that have no field,
    // and removing one would shift the names after it to other lines. Line1, for example, draws on
    // places 0, 1, 2, 21 and, for some kinds, 28 (counted from 0).
    return {u"FV441A"_s,  u"FV441B"_s, u"FV441C"_s, u"FV442A"_s,  u"FV442B"_s,  u"FV443"_s,  u"FV444A"_s,
            u"FV444B"_s,  u"FV445A"_s, u"FV445B"_s, u"FV445C"_s,  u"FV446A"_s,  u"FV446B"_s, u"FV446C"_s,
            u"FV447A"_s,  u"FV447B"_s, u"FV447S"_s, u"FV447L"_s,  u"FV447LA"_s, u"FV448A"_s, u"FV448B"_s,
            u"FV441T"_s,  u"FV446T"_s, u"FV447C"_s, u"FV447D"_s,  u"-"_s,       u"FV443A"_s, u"FV443B"_s,
            u"FV44A"_s,   u"FV44B"_s,  u"FV44C"_s,  u"FV44D"_s,   u"FV44E"_s,   u"FV44F"_s,  u"-"_s,
            u"-"_s,       u"-"_s,      u"-"_s,      u"-"_s,       u"-"_s,       u"FV448C"_s, u"FV448D"_s,
            u"FV4410D"_s, u"FV449A"_s, u"FV449B"_s, u"FV44DESC"_s};
}

// Keeps the order of Items() and puts an empty string where an item has no field, so a comparison
// checks both the name and its place.
QStringList fieldsOf(const TInfoLine& line) {
    QStringList names;
    for (const TValue* item : line.Items())
        names << item->StoredFieldName();
    return names;
}

using InfoLineTest = declarationtest::BooksTest;

// F0 decides the kind-code, name and series fields; every composed name fits the 11 characters.
TEST_F(InfoLineTest, Create_ComposedFieldNames) {
    // The given names are read in the order Number, DateFrom, DateTo, Key, FullStr, and the first
    // one also feeds the composed names. The kind code adds _44 and is cut at 11 characters:
    // FV447LAB9 gives FV447LAB9_4, and FV4410ABCD gives FV4410ABCD_. Name and series add N and S,
    // but a base of ten characters gets neither.
    struct Case {
        QStringList given;
        QStringList fields;  // KodG44, Number, Name, SerNumber, DateFrom, DateTo, Key, FullStr
    } cases[] = {
        {{u"FV441A"_s, u"FV441B"_s, u"FV441C"_s, u"FV441T"_s, u"FV44A"_s},
         {u"FV441A_44"_s, u"FV441A"_s, u"FV441AN"_s, u"FV441AS"_s, u"FV441B"_s, u"FV441C"_s, u"FV441T"_s,
          u"FV44A"_s}},
        {{u"FV447LA1"_s},  // 8 characters: the kind code is cut, name and series still fit
         {u"FV447LA1_44"_s.left(11), u"FV447LA1"_s, u"FV447LA1N"_s, u"FV447LA1S"_s, {}, {}, {}, {}}},
        {{u"FV447LAB9"_s},  // 9 characters: the last length with a name and series
         {u"FV447LAB9_4"_s, u"FV447LAB9"_s, u"FV447LAB9N"_s, u"FV447LAB9S"_s, {}, {}, {}, {}}},
        {{u"FV4410ABCD"_s, u"FV40A"_s},  // 10 characters: no name, no series
         {u"FV4410ABCD_"_s, u"FV4410ABCD"_s, {}, {}, u"FV40A"_s, {}, {}, {}}},
        {{u"  fv40 "_s, u"-"_s, u" "_s},  // blanks around a name go; a dash and a blank are no name
         {u"FV40_44"_s, u"FV40"_s, u"FV40N"_s, u"FV40S"_s, {}, {}, {}, {}}},
        {{u"-"_s, u"FV4410D"_s}, {{}, {}, {}, {}, u"FV4410D"_s, {}, {}, {}}},
        {{}, {{}, {}, {}, {}, {}, {}, {}, {}}},
    };
    for (const Case& c : cases) {
        // The list may be shorter than five names or even empty; the items left without a name
        // simply have no field.
        TInfoLine line(u"L"_s, nullptr, c.given);
        EXPECT_EQ(fieldsOf(line), c.fields) << c.given.join(u',').toStdString();
        EXPECT_EQ(line.ChildCount(), 8) << "an item without a field exists all the same";
    }
}

// Full-text fields exist only for document kinds other than 0 and 105; the table maps the 46 names.
TEST_F(InfoLineTest, InfoDoc_FullTextOnlyForOtherKindsAndNamesByPosition) {
    // The type is the document kind handed to the block as its last argument. The names stay the
    // same in the three cases, so a difference in the full-text fields comes from the kind alone.
    struct Case {
        int type;
        QString line1Full;
        QString line5Full;
    } cases[] = {{0, {}, {}}, {105, {}, {}}, {14, u"FV44A"_s, u"FV44F"_s}};
    for (const Case& c : cases) {
        TInfoDoc doc(u"tzGR44"_s, nullptr, goodsItemNames(), c.type);
        EXPECT_EQ(doc.Line1->FullStr->StoredFieldName(), c.line1Full) << c.type;
        EXPECT_EQ(doc.Line5->FullStr->StoredFieldName(), c.line5Full) << c.type;
        EXPECT_EQ(doc.Line6->FullStr->StoredFieldName(), QString()) << "a dash is no name";
    }
    // For kind 0 the last item of Line1 stays unnamed although FV44A stands in the list, while the
    // other seven get their names as usual.
    TInfoDoc doc(u"tzGR44"_s, nullptr, goodsItemNames(), 0);
    EXPECT_EQ(fieldsOf(*doc.Line1), (QStringList{u"FV441A_44"_s, u"FV441A"_s, u"FV441AN"_s, u"FV441AS"_s,
                                                 u"FV441B"_s, u"FV441C"_s, u"FV441T"_s, QString()}));
    EXPECT_EQ(doc.Line3Wide->Number->StoredFieldName(), u"FV443A"_s);
    EXPECT_EQ(doc.Line3Wide->DateFrom->StoredFieldName(), u"FV443B"_s);
    EXPECT_EQ(doc.Line7->Number->StoredFieldName(), u"FV447C"_s);
    EXPECT_EQ(doc.Line7c->DateFrom->StoredFieldName(), u"FV447LA"_s);
    EXPECT_EQ(doc.Line8->CodeVid->Code()->StoredFieldName(), u"FV448C"_s);
    EXPECT_EQ(doc.Line8->CodeVid->NameValue()->StoredFieldName(), u"FV448D"_s);
    EXPECT_EQ(doc.Line8->Number->StoredFieldName(), u"FV448A"_s);
    // A kind-name field was supplied (FV448D), so the number and the kind name are two separate
    // values here.
    EXPECT_FALSE(doc.Line8->SharesNumber());
    EXPECT_EQ(doc.Line8->GrCountry->Code()->StoredFieldName(), QString());
    EXPECT_EQ(doc.Line9->DateFrom->StoredFieldName(), u"FV449B"_s);
    EXPECT_EQ(doc.Line10->DateFrom->StoredFieldName(), u"FV4410D"_s);
    EXPECT_EQ(doc.Line11->DateFrom->StoredFieldName(), u"FV4410D"_s);
    EXPECT_EQ(doc.Line10->Number->StoredFieldName(), QString());
    EXPECT_EQ(doc.FullMemo->StoredFieldName(), u"FV44DESC"_s);
    EXPECT_EQ(doc.ChildCount(), 16);
}

// Without a kind-name field the line's number is the kind's name: a chosen kind writes its NAME there;
// with one, the number stays the line's own and the kind name takes ABBREV.
TEST_F(InfoLineTest, MarkedLine_ChosenKindFillsNumberAndKindName) {
    // Outlives the handler, which captures it by reference, so the request made by Choose() can be
    // examined afterwards.
    TSpravRequest asked;
    // Answers the reference-book request in place of a user. The choice text is Паспорт while the
    // record's NAME is Паспорт гражданина, so the checks can tell which of the two reaches the
    // number.
    SetSpravBrowser([&](const TSpravRequest& request) {
        asked = request;
        return TSpravChoice{
            u"09"_s,
            u"Паспорт"_s,
            {{u"KOD"_s, u"09"_s}, {u"NAME"_s, u"Паспорт гражданина"_s}, {u"ABBREV"_s, u"ПАС"_s}}};
    });

    // The sixth name is the kind code's field and the seventh the kind name's; leaving the seventh
    // empty makes the line share its number. The eighth is a prefix for the country fields: FV54
    // gives FV54CTRY and FV54CTRYN.
    TMarkedLine shared(u"UdLic"_s, nullptr,
                       {u"FV54G"_s, u"FV54GF"_s, u"FV54GT"_s, u"FV54G8E"_s, {}, u"FV54GC"_s, {}, u"FV54"_s});
    ASSERT_TRUE(shared.SharesNumber());
    EXPECT_EQ(shared.Number, shared.CodeVid->NameValue()) << "one value serves both";
    EXPECT_EQ(shared.Number->StoredFieldName(), u"FV54G"_s);
    EXPECT_EQ(shared.GrCountry->Code()->StoredFieldName(), u"FV54CTRY"_s);
    EXPECT_EQ(shared.GrCountry->NameValue()->StoredFieldName(), u"FV54CTRYN"_s);
    // Filled beforehand to prove that choosing a kind overwrites a text already there instead of
    // only filling a blank.
    shared.Number->SetText(u"старое"_s);
    EXPECT_TRUE(shared.CodeVid->Choose());
    EXPECT_EQ(asked.TablePath, DbfDir + u"DOCUM.DBF"_s);
    EXPECT_EQ(asked.DependentFields.value(u"ABBREV"_s), u"Аббревиатура|12"_s);
    EXPECT_EQ(asked.CommentField, u"COMMENT"_s);
    EXPECT_EQ(shared.CodeVid->Code()->GetText(), u"09"_s);
    EXPECT_EQ(shared.Number->GetText(), u"Паспорт гражданина"_s) << "a chosen kind replaces a filled name";

    // Here the seventh name is present and the eighth is missing, so the kind name has its own
    // value and the country code has no field.
    TMarkedLine own(u"Line8"_s, nullptr, {u"FV448A"_s, u"FV448B"_s, {}, {}, {}, u"FV448C"_s, u"FV448D"_s});
    ASSERT_FALSE(own.SharesNumber());
    EXPECT_EQ(own.GrCountry->Code()->StoredFieldName(), QString());
    EXPECT_TRUE(own.CodeVid->Choose());
    EXPECT_EQ(own.CodeVid->Code()->GetText(), u"09"_s);
    // NAME goes to the number in this layout too; what changes is that ABBREV now has a place of
    // its own to go to.
    EXPECT_EQ(own.Number->GetText(), u"Паспорт гражданина"_s);
    EXPECT_EQ(own.CodeVid->NameValue()->GetText(), u"ПАС"_s);
}

// A typed kind code finds its record in the program's DOCUM.DBF.
TEST_F(InfoLineTest, MarkedLine_KindCodeLooksUpDocumentKindBook) {
    TMarkedLine line(u"L"_s, nullptr, {u"FV54G"_s, {}, {}, {}, {}, u"FV54GC"_s, u"FV54G_ABR"_s});
    // Setting the text is enough to start the lookup; Choose() is not called. The full name lands
    // in the number and the abbreviation in the kind-name value, as after a choice.
    line.CodeVid->Code()->SetText(u"21"_s);
    EXPECT_EQ(line.Number->GetText(), u"Паспорт"_s);
    EXPECT_EQ(line.CodeVid->NameValue()->GetText(), u"ПАС"_s);
}

// Written into a record and read back, every line and the memo keep their texts; Line11 shares
// Line10's field but takes no part in the block's own reading and writing.
TEST_F(InfoLineTest, InfoDoc_WriteReadRoundTrip) {
    const std::string path = dir.file("DCL2.DBF");
    // Not all fields of the block exist in this table. FV441C is missing, for instance, and DateTo
    // is left blank below, so the comparison of all eight items still holds.
    treetest::makeTable(path,
                        {{"FV441A", 'C', 20},
                         {"FV441A_44", 'C', 2},
                         {"FV441AN", 'C', 30},
                         {"FV441AS", 'C', 10},
                         {"FV441B", 'D', 8},
                         {"FV441T", 'C', 10},
                         {"FV44A", 'C', 50},
                         {"FV448A", 'C', 30},
                         {"FV448C", 'C', 2},
                         {"FV448D", 'C', 30},
                         {"FV4410D", 'D', 8},
                         {"FV44DESC", 'M', 10}},
                        {{}});
    const int16_t area = treetest::openTable(path);
    treetest::TestDocument root;

    // Kind 14 is needed here: with kind 0 or 105 the full-text item would have no field and its
    // text could not come back.
    auto* written = new TInfoDoc(u"tzGR44"_s, &root, goodsItemNames(), 14);
    written->Line1->KodG44->SetText(u"03"_s);
    written->Line1->Number->SetText(u"К-17"_s);
    written->Line1->Name->SetText(u"Контракт"_s);
    written->Line1->SerNumber->SetText(u"АБ"_s);
    written->Line1->DateFrom->SetText(u"01.02.2024"_s);
    written->Line1->Key->SetText(u"k1"_s);
    written->Line1->FullStr->SetText(u"Контракт К-17"_s);
    written->Line8->Number->SetText(u"Сертификат"_s);
    written->Line8->CodeVid->Code()->SetText(u"07"_s);
    written->Line8->CodeVid->NameValue()->SetText(u"СРТ"_s);
    written->Line10->DateFrom->SetText(u"03.03.2023"_s);
    // Differs from Line10 on purpose of the check: both name FV4410D, so if Line11 were written as
    // well, 05.05.2025 would replace 03.03.2023 in the record.
    written->Line11->DateFrom->SetText(u"05.05.2025"_s);
    written->FullMemo->AssignLines({u"1. Контракт"_s, u"3. Инвойс"_s});
    written->WriteFields(area);
    sx_Commit();

    // A second block starts out empty, so the texts found in it below must have come from the
    // record and not from memory.
    auto* read = new TInfoDoc(u"tzGR44"_s, &root, goodsItemNames(), 14);
    // Returns to the first record before reading, since ReadFields is given a work area and not a
    // record number.
    sx_GoTop();
    read->ReadFields(area, 0, 0);
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(read->Line1->Items()[i]->GetText(), written->Line1->Items()[i]->GetText()) << i;
    EXPECT_EQ(read->Line8->Number->GetText(), u"Сертификат"_s);
    EXPECT_EQ(read->Line8->CodeVid->Code()->GetText(), u"07"_s);
    EXPECT_EQ(read->Line8->CodeVid->NameValue()->GetText(), u"СРТ"_s);
    EXPECT_EQ(read->Line10->DateFrom->GetText(), u"03.03.2023"_s) << "Line11 did not overwrite it";
    // Stays blank although its field holds a date by now, which shows that the block skips this
    // line when reading too.
    EXPECT_EQ(read->Line11->DateFrom->GetText(), QString());
    EXPECT_EQ(read->FullMemo->Lines(), (QStringList{u"1. Контракт"_s, u"3. Инвойс"_s}));

    read->ClearFields();
    EXPECT_EQ(read->Line1->Number->GetText(), QString());
    EXPECT_EQ(read->Line8->CodeVid->Code()->GetText(), QString());
    EXPECT_TRUE(read->FullMemo->IsBlank());
    sx_Close();
}

// Lines whose source number is blank keep their content; the memo is always taken; no source, nothing.
TEST_F(InfoLineTest, InfoDoc_AssignTakesFilledLinesAndTheMemo) {
    // Both blocks are built from the same names, and lines are matched by their role in the block,
    // not looked up by field.
    TInfoDoc source(u"a"_s, nullptr, goodsItemNames(), 0);
    TInfoDoc target(u"b"_s, nullptr, goodsItemNames(), 0);
    source.Line1->Number->SetText(u"N1"_s);
    source.Line1->DateFrom->SetText(u"01.01.2024"_s);
    source.Line2->DateFrom->SetText(u"02.02.2024"_s);  // number blank: the line is not taken
    source.Line8->Number->SetText(u"N8"_s);
    source.Line8->CodeVid->Code()->SetText(u"05"_s);
    source.FullMemo->AssignLines({u"1. новый"_s});
    target.Line2->Number->SetText(u"keep"_s);
    target.Line2->DateFrom->SetText(u"09.09.2020"_s);
    target.FullMemo->AssignLines({u"1. старый"_s});

    // A null source is accepted and changes nothing, which is why the kept text is checked before
    // the real copy.
    target.Assign(nullptr);
    EXPECT_EQ(target.Line2->Number->GetText(), u"keep"_s);
    target.Assign(&source);
    EXPECT_EQ(target.Line1->Number->GetText(), u"N1"_s);
    EXPECT_EQ(target.Line1->DateFrom->GetText(), u"01.01.2024"_s);
    EXPECT_EQ(target.Line2->Number->GetText(), u"keep"_s);
    EXPECT_EQ(target.Line2->DateFrom->GetText(), u"09.09.2020"_s);
    EXPECT_EQ(target.Line8->Number->GetText(), u"N8"_s);
    EXPECT_EQ(target.Line8->CodeVid->Code()->GetText(), u"05"_s);
    EXPECT_EQ(target.FullMemo->Lines(), (QStringList{u"1. новый"_s}));

    // A marked line takes its kind from another marked line only; its items from any line.
    TMarkedLine marked(u"m"_s, nullptr, {u"FV448A"_s, {}, {}, {}, {}, u"FV448C"_s, u"FV448D"_s});
    marked.CodeVid->Code()->SetText(u"11"_s);
    // Line1 is a plain line, so N1 is copied into the number while the kind code 11 has no
    // counterpart and stays.
    marked.Assign(source.Line1);
    EXPECT_EQ(marked.Number->GetText(), u"N1"_s);
    EXPECT_EQ(marked.CodeVid->Code()->GetText(), u"11"_s);
}

// The search runs in the order of the items, the memo last; the marked line searches its kind first.
TEST_F(InfoLineTest, FindItem_FirstMatchInOrder) {
    TInfoDoc doc(u"tzGR44"_s, nullptr, goodsItemNames(), 0);
    EXPECT_EQ(doc.FindItem(u"FV441B"_s, 3), doc.Line1->DateFrom);
    EXPECT_EQ(doc.FindItem(u"FV448C"_s, 3), doc.Line8->CodeVid->Code());
    // Line11 carries the same field name; the result is Line10's date because the search stops at
    // the first match.
    EXPECT_EQ(doc.FindItem(u"FV4410D"_s, 3), doc.Line10->DateFrom);
    EXPECT_EQ(doc.FindItem(u"FV44DESC"_s, 3), doc.FullMemo);
    EXPECT_EQ(doc.FindItem(u"FV44A"_s, 3), nullptr) << "no full text for a goods item";
    EXPECT_EQ(doc.FindItem(u"NOFIELD"_s, 3), nullptr);

    TMarkedLine shared(u"UdLic"_s, nullptr, {u"FV54G"_s, {}, {}, {}, {}, u"FV54GC"_s});
    EXPECT_EQ(shared.FindItem(u"FV54G"_s, 3), shared.CodeVid->NameValue());
    // The kind part knows no FV54GN, so the search goes on to the line's own items and ends at the
    // composed name field.
    EXPECT_EQ(shared.FindItem(u"FV54GN"_s, 3), shared.Name);
}

// The kind is cleared without telling anybody.
TEST_F(InfoLineTest, MarkedLine_ClearEmptiesKindWithoutNotice) {
    TMarkedLine line(u"m"_s, nullptr, {u"FV448A"_s, u"FV448B"_s, {}, {}, {}, u"FV448C"_s, {}, u"FV15"_s});
    // The code is set before the number because a code found in the kind book writes its name into
    // the number; in the other order that could replace the text set here.
    line.CodeVid->Code()->SetText(u"05"_s);
    line.Number->SetText(u"Счёт"_s);
    line.DateFrom->SetText(u"01.01.2024"_s);
    int told = 0;
    // The handlers are attached after the texts are filled, so the counter can only record notices
    // sent during the clearing.
    line.CodeVid->Code()->OnChange = [&](TValue*) { ++told; };
    line.Number->OnChange = [&](TValue*) { ++told; };
    line.ClearFields();
    EXPECT_EQ(told, 0);
    EXPECT_EQ(line.CodeVid->Code()->GetText(), QString());
    EXPECT_EQ(line.Number->GetText(), QString());
    EXPECT_EQ(line.DateFrom->GetText(), QString());
}

// The memo line is chosen by its leading number; strip drops the number and the print delimiter.
TEST_F(InfoLineTest, LineByNumber_ByLeadingNumber) {
    TInfoDoc doc(u"tzGR44"_s, nullptr, goodsItemNames(), 0);
    // The entries probe the number match: 30 must not pass for 3, blanks around an entry are
    // trimmed from the result, Note has no number, and the last entry is a second 3 that loses to
    // the earlier one.
    doc.FullMemo->AssignLines(
        {u"1. Contract"_s, u" 3. Invoice "_s, u"30. Permit"_s, u"Note"_s, u"3.,Other"_s});
    struct Case {
        double number;
        bool strip;
        QString delimiter;
        QString expected;
    } cases[] =
        {
            {3, false, u" "_s, u"3. Invoice"_s}, {3, true, u" "_s, u"Invoice"_s},
            {30, true, u" "_s, u"Permit"_s},     {4, false, u" "_s, QString()},
            {0, false, u" "_s, u"Note"_s},  // a line without a number reads as 0
        };
    for (const Case& c : cases) {
        // The delimiter is a program-wide setting and not an argument, so it has to be in place
        // before the call.
        settings().SetPrint->Print44Delim->Value = c.delimiter;
        // Starts with a leftover text, so the case of number 4, which matches no entry, proves
        // that the result is emptied and not merely left alone.
        QString result = u"stale"_s;
        TInfoDoc::LineByNumber(&doc, c.strip, result, c.number);
        EXPECT_EQ(result, c.expected) << c.number << ' ' << c.strip;
    }

    // With a comma as delimiter, stripping takes off 3. and then the comma, so 3.,Invoice becomes
    // Invoice.
    doc.FullMemo->AssignLines({u"3.,Invoice"_s});
    settings().SetPrint->Print44Delim->Value = u","_s;
    QString result;
    TInfoDoc::LineByNumber(&doc, true, result, 3);
    EXPECT_EQ(result, u"Invoice"_s);
    // The result still holds Invoice from the call before; without a document it must come back
    // empty.
    TInfoDoc::LineByNumber(nullptr, true, result, 3);
    EXPECT_EQ(result, QString());
}

}  // namespace
