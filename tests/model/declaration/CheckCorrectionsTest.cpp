// Check-report corrections of the cargo declaration: the ERR_COR.DBF name list, the mapping of report
// names, and the corrections of plain values, box 47 rows, the preference and procedure blocks and the
// back-sheet tables.
#include "model/declaration/DclMainInternal.h"

#include "GoodsTestSupport.h"
#include "model/boxes/BackTable.h"
#include "model/boxes/Box47Table.h"
#include "model/boxes/PayBase.h"
#include "model/boxes/Procs.h"
#include "model/boxes/RefBoxes.h"
#include "model/tree/DocumentRoot.h"
#include "model/tree/NdValue.h"
#include "platform/rtl/Questions.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Applies corrections named by a check report to a declaration. The report's field name is mapped
// through the list read from ERR_COR.DBF to an inner name, the inner name selects a box, a block
// or a table, and the text is written there and highlighted where the box shows it.
// ApplyCorrection returns the node it worked on, null when the user declines to clear a value, and
// throws TCorrectDocumErr when nothing can take the correction. CorrectField wraps it and reports
// success as a bool. SetUp must write the table first, because the documents take their list from
// it.
class CheckCorrectionsTest : public goodstest::GoodsTest {
  protected:
    void SetUp() override {
        goodstest::GoodsTest::SetUp();
        settings();
        makeReference("OKSMT", {{"KOD", "KOD"}, {"NAME", "NAME"}});
        // Sixteen rows carry the DOCID of the default document kind. Two of them must be dropped,
        // the one with an empty EXTERN and the one whose INNER starts with a question mark. The
        // 000015 row belongs to another kind. The names that start with G47 all lead to FV47; the
        // rest of such a name is read later to choose the row and the value.
        treetest::makeTable(dir.file("ERR_COR.DBF"), {{"DOCID", 'C', 6, 0}, {"EXTERN", 'C', 20, 0}, {"INNER", 'C', 20, 0}},
                            {{u"000001"_s, u"G07"_s, u"FV7"_s},
                             {u"000001"_s, u"G47"_s, u"FV47"_s},
                             {u"000001"_s, u"G37"_s, u"FV37A"_s},
                             {u"000001"_s, u"G471A"_s, u"FV47"_s},
                             {u"000001"_s, u"G472A"_s, u"FV47"_s},
                             {u"000001"_s, u"G472E"_s, u"FV47"_s},
                             {u"000001"_s, u"G472H"_s, u"FV47"_s},
                             {u"000001"_s, u"G473"_s, u"FV47"_s},
                             {u"000001"_s, u"G473B"_s, u"FV47"_s},
                             {u"000001"_s, u"G474A"_s, u"FV47"_s},
                             {u"000001"_s, u"G479A"_s, u"FV47"_s},
                             {u"000001"_s, u"G36"_s, u"FV36A"_s},
                             {u"000001"_s, u"G29"_s, u"FV29BACK"_s},
                             {u"000001"_s, u"B44."_s, u"FV7"_s},
                             {u"000001"_s, u"G99"_s, u"?FV99"_s},
                             {u"000001"_s, u""_s, u"FV05"_s},
                             {u"000015"_s, u"G08"_s, u"FV08"_s}});
    }
    static TAdditionList* item(TDclMainInternal& doc, int n) { return static_cast<TAdditionList*>(doc.Item(n)); }
    // Box 47 rows of goods item 1 with the payment codes (10: kind 0, 11: kind 1, 20: kind 2).
    static TGr47Table* rows(TDclMainInternal& doc, const QStringList& codes) {
        TGr47Table* table = item(doc, 1)->Box47();
        // The rows are put in and coded in the payment calculation state, the one in which
        // CalcBoxB does nothing, and the document is idle again before a test corrects anything.
        doc.SetState(dsRecalcPayments);
        for (const QString& code : codes) {
            auto* row = static_cast<TGr47Row*>(table->CreateRow());
            table->PutRow(table->RowCount() + 1, row);
            row->Line()->Vid()->SetText(code);
        }
        doc.SetState(dsIdle);
        return table;
    }
};

// Checks the list and the lookup separately. Entries keep the order of the table and have the form
// report name, equals sign, inner name.
TEST_F(CheckCorrectionsTest, NameListOfTheKindAndTheLongestListedBeginning) {
    TDclMainInternal doc;
    const QStringList& list = doc.CheckNameList();
    // Sixteen rows of this kind, less the one without a report name and the one marked with a
    // question mark, leave 14.
    ASSERT_EQ(list.size(), 14);
    EXPECT_EQ(list.first(), u"G07=FV7"_s);
    EXPECT_EQ(list.last(), u"B44.=FV7"_s);
    EXPECT_FALSE(list.join(u'|').contains(u"FV99"_s));
    EXPECT_FALSE(list.join(u'|').contains(u"FV08"_s));
    // G475A is not in the table, so the lookup falls back to the longest listed name it starts
    // with, which is G47. The next check shows that letter case does not matter.
    EXPECT_EQ(doc.MapCheckField(u"G475A"_s, QString()), u"FV47"_s);
    EXPECT_EQ(doc.MapCheckField(u"g07"_s, QString()), u"FV7"_s);
    EXPECT_EQ(doc.MapCheckField(u"X1"_s, QString()), QString());
    // X1 matches no entry, so the second name is tried. B44 finds the entry written "B44." with a
    // dot, while B45 finds nothing and gives an empty string.
    EXPECT_EQ(doc.MapCheckField(u"X1"_s, u"B44"_s), u"FV7"_s);
    EXPECT_EQ(doc.MapCheckField(u"X1"_s, u"B45"_s), QString());
}

TEST_F(CheckCorrectionsTest, MissingTableLeavesTheListEmptyAndEveryCorrectionFails) {
    // SetUp has already written the table, so it is removed before the document is built and the
    // list is first asked for.
    QFile::remove(dir.qfile("ERR_COR.DBF"));
    TDclMainInternal doc;
    rtl::ScriptedQuestioner user;
    // Reading the list reports the absent table with a message, so the answer has to be queued
    // before CheckNameList is called.
    user.answer(rtl::mrOk);
    EXPECT_TRUE(doc.CheckNameList().isEmpty());
    ASSERT_EQ(user.questions().size(), 1u);
    // Box 7 exists in the document, yet the correction fails: with an empty list no report name
    // leads to a box.
    EXPECT_THROW(doc.ApplyCorrection(1, u"G07"_s, QString(), 0, u"1"_s), TCorrectDocumErr);
}

TEST_F(CheckCorrectionsTest, PlainValueCutToItsWidthTealAndAGroupEntryForAnUnlistedName) {
    TDclMainInternal doc;
    // The text below has 23 characters: 8 + 1 + 6 + 1 + 7. With a width of 20 it loses its last
    // three, so the number part 0001234 becomes 0001.
    doc.tzGR07->Description().FieldWidth = 20;
    TGraphParent* node = doc.ApplyCorrection(0, u"G07"_s, QString(), 0, u"10130010/010120/0001234"_s);
    EXPECT_EQ(node, doc.tzGR07);
    EXPECT_EQ(doc.tzGR07->GetText(), u"10130010/010120/0001"_s);
    EXPECT_EQ(doc.tzGR07->Highlight(), 3);
    // N1 is not listed, so the group name B44 decides and leads to box 7 too. With B45 neither
    // name is known, and the correction is refused.
    EXPECT_EQ(doc.ApplyCorrection(0, u"N1"_s, u"B44"_s, 0, u"X"_s), doc.tzGR07);
    EXPECT_EQ(doc.tzGR07->GetText(), u"X"_s);
    EXPECT_THROW(doc.ApplyCorrection(0, u"N1"_s, u"B45"_s, 0, u"X"_s), TCorrectDocumErr);
}

TEST_F(CheckCorrectionsTest, BlankTextAsksBeforeClearing) {
    TDclMainInternal doc;
    doc.tzGR07->SetText(u"ABC"_s);
    rtl::ScriptedQuestioner user;
    // The answers are used in order. No keeps ABC and gives null, which tells the caller that
    // nothing was changed; Yes clears the box and gives its node. Two spaces and a null string
    // both count as blank.
    user.answer(rtl::mrNo).answer(rtl::mrYes);
    EXPECT_EQ(doc.ApplyCorrection(0, u"G07"_s, QString(), 0, u"  "_s), nullptr);
    EXPECT_EQ(doc.tzGR07->GetText(), u"ABC"_s);
    EXPECT_EQ(doc.ApplyCorrection(0, u"G07"_s, QString(), 0, QString()), doc.tzGR07);
    EXPECT_TRUE(doc.tzGR07->GetText().trimmed().isEmpty());
    ASSERT_EQ(user.questions().size(), 2u);
    EXPECT_EQ(user.questions()[0].text, u"Верное значение не задано\rОчистить поле?"_s);
}

// After G47 comes a digit for the value: 1 the kind, 2 the base, 3 the rate, 4 the sum. The letter
// after it chooses the row by the kind of its payment code, and no letter means kind 0. With the
// codes 10, 11 and 20, that makes row 1 for no letter, row 2 for A and row 3 for B.
TEST_F(CheckCorrectionsTest, Box47RowByKindLetterAndValueByDigit) {
    TDclMainInternal doc;
    TGr47Table* table = rows(doc, {u"10"_s, u"11"_s, u"20"_s});
    EXPECT_EQ(doc.ApplyCorrection(1, u"G472A"_s, QString(), 0, u"500"_s), table);
    EXPECT_DOUBLE_EQ(table->RowLine(2)->Base()->GetAsFloat(), 500);
    EXPECT_EQ(table->RowLine(2)->Base()->Highlight(), 3);

    // The text holds two values: 15 goes to the rate and the percent sign to the rate's sign
    // field.
    EXPECT_EQ(doc.ApplyCorrection(1, u"G473B"_s, QString(), 0, u"15%"_s), table);
    EXPECT_DOUBLE_EQ(table->RowLine(3)->Stavka()->GetAsFloat(), 15);
    EXPECT_EQ(table->RowLine(3)->StavPriznak()->Code()->GetText(), u"%"_s);
    EXPECT_EQ(table->RowLine(3)->Stavka()->Highlight(), 3);

    // The sign is set first to show that a bare number such as 15 replaces the rate and leaves the
    // sign as it was.
    table->RowLine(1)->StavPriznak()->Code()->SetText(u"Е"_s);
    EXPECT_EQ(doc.ApplyCorrection(1, u"G473"_s, QString(), 0, u"15"_s), table);
    EXPECT_DOUBLE_EQ(table->RowLine(1)->Stavka()->GetAsFloat(), 15);
    EXPECT_EQ(table->RowLine(1)->StavPriznak()->Code()->GetText(), u"Е"_s);

    // A given row number wins over the letter.
    EXPECT_EQ(doc.ApplyCorrection(1, u"G474A"_s, QString(), 3, u"7.5"_s), table);
    EXPECT_DOUBLE_EQ(table->RowLine(3)->Summa()->GetAsFloat(), 7.5);
}

// All three names are in ERR_COR.DBF, so the mapping to FV47 succeeds. The refusal comes from the
// later step that looks for the row and the value.
TEST_F(CheckCorrectionsTest, Box47UnknownLetterDigitOrKindWithoutRowIsNoCorrection) {
    TDclMainInternal doc;
    TGr47Table* table = rows(doc, {u"10"_s, u"11"_s});
    const double before = table->RowLine(2)->Base()->GetAsFloat();
    for (const QString& field : {u"G472E"_s, u"G479A"_s, u"G472H"_s}) {
        SCOPED_TRACE(field.toStdString());
        EXPECT_THROW(doc.ApplyCorrection(1, field, QString(), 0, u"500"_s), TCorrectDocumErr);
    }
    // Row 2 is the one that letter A chooses. Its unchanged base shows that a refused correction
    // writes nothing before it throws.
    EXPECT_DOUBLE_EQ(table->RowLine(2)->Base()->GetAsFloat(), before);
    // Through the caller, such a correction is reported as failed.
    rtl::ScriptedQuestioner user;
    user.answer(rtl::mrOk);
    EXPECT_FALSE(doc.CorrectField(1, u"G472E"_s, QString(), 0, u"500"_s));
    // The same base corrected through A goes through, and it needs no further answer from the
    // user.
    EXPECT_TRUE(doc.CorrectField(1, u"G472A"_s, QString(), 0, u"500"_s));
}

// An empty kind removes the whole row, not just its code, after one question. Row 2 with code 11
// goes, so code 20 moves up from row 3 to row 2.
TEST_F(CheckCorrectionsTest, BlankKindDeletesTheBox47Row) {
    TDclMainInternal doc;
    TGr47Table* table = rows(doc, {u"10"_s, u"11"_s, u"20"_s});
    rtl::ScriptedQuestioner user;
    user.answer(rtl::mrYes);
    EXPECT_EQ(doc.ApplyCorrection(1, u"G471A"_s, QString(), 0, QString()), table);
    ASSERT_EQ(table->RowCount(), 2);
    EXPECT_EQ(table->RowLine(2)->Vid()->GetText(), u"20"_s);
}

TEST_F(CheckCorrectionsTest, ProcedureAndPreferenceBlocks) {
    TDclMainInternal doc;
    TProcs* procs = item(doc, 1)->Procs37();
    // The text is cut into pairs: 40 goes to the first part and 00 to the second. The third gets
    // 00 although the text has no characters left for it, and is highlighted as well.
    EXPECT_EQ(doc.ApplyCorrection(1, u"G37"_s, QString(), 0, u"4000"_s), procs);
    EXPECT_EQ(procs->SubSection(1)->GetText(), u"40"_s);
    EXPECT_EQ(procs->SubSection(2)->GetText(), u"00"_s);
    EXPECT_EQ(procs->SubSection(3)->GetText(), u"00"_s);
    EXPECT_EQ(procs->SubSection(3)->Highlight(), 3);

    TPrefer* prefer = item(doc, 1)->Prefer();
    // The starting letters are typed in the loading state, and the document goes back to idle
    // before the correction is applied.
    doc.SetState(dsLoading);
    prefer->Procs->SetText(u"О"_s);
    prefer->Tax->SetText(u" "_s);
    doc.SetState(dsIdle);
    // The two letters are compared one by one with the block. The first equals what Procs holds,
    // so it gets no highlight; the second replaces the blank in Tax and is highlighted. Akciz lies
    // beyond the text and keeps its blank.
    EXPECT_EQ(doc.ApplyCorrection(1, u"G36"_s, QString(), 0, u"ОО"_s), prefer);
    EXPECT_EQ(prefer->Procs->Highlight(), 0);
    EXPECT_EQ(prefer->Tax->GetText(), u"О"_s);
    EXPECT_EQ(prefer->Tax->Highlight(), 3);
    EXPECT_EQ(prefer->Akciz->GetText(), u" "_s);
}

TEST_F(CheckCorrectionsTest, BackSheetRowInRangeTakesTheField) {
    TDclMainInternal doc;
    TBackTable* table = doc.tzGR29Back;
    auto* row = static_cast<TBackDataItem*>(table->CreateRow());
    table->PutRow(1, row);
    row->SetField(u"G29"_s, u"old"_s);
    // Cleared after the row was filled, so that the flag checked below can come just from the
    // correction.
    doc.SetModified(false);
    // The fourth argument is the row, counted from 1. Trailing blanks are cut from the text before
    // it is stored.
    EXPECT_EQ(doc.ApplyCorrection(0, u"G29"_s, QString(), 1, u"10130000  "_s), table);
    EXPECT_EQ(row->FieldValue(u"G29"_s), u"10130000"_s);
    EXPECT_TRUE(doc.Modified());
    // The table has one row, so 2 is past its end and 0 names no row. Unlike box 47, a back-sheet
    // table has no letter to fall back on when the row is 0.
    EXPECT_THROW(doc.ApplyCorrection(0, u"G29"_s, QString(), 2, u"x"_s), TCorrectDocumErr);
    EXPECT_THROW(doc.ApplyCorrection(0, u"G29"_s, QString(), 0, u"x"_s), TCorrectDocumErr);
}

}  // namespace
