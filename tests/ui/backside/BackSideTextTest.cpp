/*
 * Checks how rows of the back-side editor become text and values on the front of the declaration,
 * and how the pickers fill the editor's fields. Most tests open a window of one kind on prepared
 * rows, call TransferToFront or a composing method, and compare the document's fields, while
 * others run the whole SaveBackSide or click picker buttons. Questions and dialogs are answered
 * from a queue filled beforehand, so the order of the queued answers must match the order in which
 * the dialogs open. The settings are shared state that steers the wording, and tests change them
 * between calls to compare the results.
 */
#include "ui/backside/FrmBackGtd.h"

#include "BackEditorTestSupport.h"
#include "core/data/CommonTables.h"
#include "core/data/LTable.h"
#include "core/data/Souz.h"
#include "core/settings/SetGroupsDecl.h"
#include "core/settings/SetGroupsDocs.h"
#include "core/settings/SetGroupsPrint.h"
#include "model/boxes/BackRowsTestSupport.h"
#include "model/boxes/BackTableTestSupport.h"
#include "model/boxes/BackTransport.h"
#include "model/boxes/Custom.h"
#include "model/boxes/GoodData.h"
#include "model/boxes/GoodsDescription.h"
#include "model/declaration/Carrier.h"
#include "model/declaration/DclMainInternal.h"
#include "model/declaration/GoodsTestSupport.h"
#include "model/declaration/InfoDoc.h"
#include "model/documents/BackMemValue.h"
#include "model/tree/SpravValue.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/MaskedEdit.h"
#include "platform/vcl/ScriptedDialogs.h"
#include "platform/widgets/ApolloGrid.h"
#include "support/FormScript.h"
#include "ui/backside/BackSideHooks.h"
#include "ui/books/Sprav.h"

#include <QLabel>
#include <QListWidget>
#include <QToolButton>
#include <QPushButton>
#include <QTextEdit>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using backrows::Rec;
using backrows::row;

namespace {

class BackSideTextTest : public goodstest::GoodsTest {
  protected:
    // Builds the reference tables that the pickers and name labels look up, with the index tags
    // given here. TRANSP is indexed by hand under an exclusive open and closed again, so that it
    // is free when a window wants it.
    void SetUp() override {
        goodstest::GoodsTest::SetUp();
        settings();
        makeReference("OKSMT", {{"KOD", "KOD"}, {"NAME", "NAME"}});
        const std::string transp = dir.file("TRANSP.DBF");
        treetest::makeFixtureTable("TRANSP.txt", transp, "boxes/w63");
        sx_Use(transp, "MAKETRANSP", xbase::kOpenExclusive, xbase::kDriverCdx);
        sx_IndexTag({}, "KOD", "KOD", 0, false, {});
        sx_Close();
        makeReference("USERCUST", {{"CODE", "CODE"}, {"NAME", "UPPER(NAME)"}});
    }
    // The table is released before the window goes, and a window may be absent if the test opened
    // none. Assigning a default-built hook set keeps anything hooked during one test from reaching
    // the next.
    void TearDown() override {
        if (window)
            window->ReleaseBackTable();
        window.reset();
        BackSideHooks() = TBackSideHooks();
        goodstest::GoodsTest::TearDown();
    }
    // The kind decides which box the window edits: in these tests 0 is box 18, 1 is box 21, 3 the
    // cars of box 31, 6 box 40, 7 box 44, 8 box 53, 9 box 33, 14 box 50 and 15 the goods
    // description of box 31. The last argument of row() marks a row as printed on the front, which
    // the window keeps in SKIP_PRT.
    TFrmBackGtd& open(TArcDocument& document, int kind, const std::vector<Rec>& recs, int goods = 1) {
        return backeditor::openBackEditor(window, document, back, dir.file("BACK.DBF"), kind, recs, goods);
    }
    TLTable back;
    std::unique_ptr<TFrmBackGtd> window;
};

// Shows how the kind code picks the layout of a document reference, and how a part that does not
// fit its form is replaced by a word such as "номер", "дата" or "код" instead of being dropped.
TEST_F(BackSideTextTest, Box40TextsByKindCode) {
    settings().SetGlobal->VerDizOv->Value = u"5.0 от 01.01.2011"_s;
    const double before2010 = rtl::encodeDate(2009, 1, 1);
    // The first five members go to ComposeBox40Text in that order. The two flags set the rules
    // version and the eight-digit date through the settings, because the function does not take
    // them as arguments.
    struct Case {
        const char16_t *kind, *office, *goods, *number, *date;
        bool oldRules, date8;
        const char16_t* text;
    };
    // Some pairs differ in one input to pin down a rule. Kind 3 accepts AB12345678 but turns
    // AB1234567X into "номер". Kind 1 writes 01.02.2011 as 010211, and kind 91 with the
    // eight-digit setting writes 01022011. A goods number of 0 or an empty one adds no remark, and
    // an unknown kind such as 99 gives an empty text.
    const Case cases[] = {
        {u"13", u"10000", u"1", u"123456", u"01.02.2011", false, false, u"код/123456 от 01.02.2011 (товар №1)"},
        {u"13", u"10000", u"", u"123456", u"01.02.2011", false, false, u"код/123456 от 01.02.2011"},
        {u"2", u"101", u"", u"12345", u"01.02.11", false, false, u"101/номер от 01.02.11"},
        {u"6", u"", u"", u"A1", u"", false, false, u"номер от дата"},
        {u"14", u"", u"", u"77", u"1.2.2011", false, false, u"77 от дата"},
        {u"3", u"", u"", u"AB12345678", u"", false, false, u"AB12345678"},
        {u"3", u"", u"", u"AB1234567X", u"", false, false, u"номер"},
        {u"5", u"101", u"", u"1234", u"01.02.2011", false, false, u"01/101/11/1234"},
        {u"5", u"101", u"", u"123", u"01.02.2011", false, true, u"01/101/11/номер"},
        {u"1", u"101", u"2", u"123456", u"01.02.2011", false, false, u"101/010211/123456 (товар №2)"},
        {u"91", u"101", u"0", u"123456", u"01.02.2011", false, true, u"101/01022011/123456"},
        {u"11", u"101", u"x", u"123456", u"", false, false, u"101/дата/123456"},
        {u"10", u"101", u"x", u"9", u"01.02.2011", false, false, u"9 от 01.02.2011 (товар №X)"},
        {u"1", u"10130010", u"", u"123456", u"01.02.2009", true, false, u"001/010209/123456"},
        {u"1", u"10130001", u"", u"123456", u"01.02.2009", true, false, u"00/010209/123456"},
        {u"1", u"101300A0", u"", u"123456", u"01.02.2009", true, false, u"кодпоста/010209/123456"},
        {u"1", u"101", u"", u"123456", u"01.02.2009", true, false, u"кодпоста/010209/123456"},
        {u"99", u"101", u"", u"1", u"01.02.2009", false, false, u""},
    };
    for (const Case& c : cases) {
        // Set again on each pass, because the old or new rules follow from this setting and a
        // value left by the previous case would decide the next. Under the old rules the same kind
        // 1 begins with a short post code, or with "кодпоста" when the office is too short or
        // contains a letter.
        settings().SetGlobal->VerDizOv->Value =
            c.oldRules ? u"4.0 от "_s + rtl::dateToStr(before2010) : u"5.0 от 01.01.2011"_s;
        settings().SetPrint->Prnt40DUDate8->Value = c.date8;
        EXPECT_EQ(ComposeBox40Text(QString::fromUtf16(c.kind), QString::fromUtf16(c.office), QString::fromUtf16(c.goods),
                                   QString::fromUtf16(c.number), QString::fromUtf16(c.date)),
                  QString::fromUtf16(c.text))
            << QString::fromUtf16(c.kind).toStdString() << " " << QString::fromUtf16(c.office).toStdString();
    }
}

TEST_F(BackSideTextTest, LeadingNumbersCompare) {
    // The leading number is compared as a decimal fraction, not as a chapter number: 4.2 is
    // greater than 4.10, which equals 4.1. The next line shows that it is not a string comparison
    // either, since 3 comes before 10. Text after the number is ignored, and a string without a
    // number sorts before 1.
    EXPECT_EQ(CompareLeadingNumbers(u"4.2 счет"_s, u"4.10 x"_s), 1);
    EXPECT_EQ(CompareLeadingNumbers(u"3 a"_s, u"10 b"_s), -1);
    EXPECT_EQ(CompareLeadingNumbers(u"7"_s, u"7 другой"_s), 0);
    EXPECT_EQ(CompareLeadingNumbers(u"текст"_s, u"1"_s), -1);
}

TEST_F(BackSideTextTest, Box44LinesByRowAndSetting) {
    backtest::TestDoc doc;
    doc.prepare(1);
    // The third row alone lacks the front mark, so it is the one expected in the back list. The
    // rows are deliberately out of order by G4401 to make sorting visible, and the one with АС
    // uses G44S as a route length, not as a sum.
    TFrmBackGtd& w = open(doc, 7,
                          {row(1, "44", "*", {u"G4401;3"_s, u"G444;КОНТРАКТ"_s, u"G442;К-1"_s, u"G443;01.02.2011"_s}, true),
                           row(1, "44", "*", {u"G4401;1"_s, u"G4402;2"_s, u"G441A;ЛЦ"_s, u"G442;Л-7"_s}, true),
                           row(1, "44", "*", {u"G4401;4"_s, u"G442;И-5"_s, u"G44S;1500.00"_s, u"G44NV;ДОЛЛАР"_s}),
                           row(1, "44", "*", {u"G4401;9"_s, u"G441;АС"_s, u"G444;ТД"_s, u"G4480ET;A1"_s,
                                              u"G442;M5"_s, u"G44S;120"_s}, true),
                           row(1, "44", "*", {u"G4401;11"_s, u"G447;05.03.2012"_s}, true),
                           row(1, "44", "*", {u"G4401;2"_s, u"G441;0201"_s, u"G442;CMR1"_s, u"G447;01.01.2012"_s,
                                              u"G44CODE;0800002"_s}, true)});
    // These locals hide the fixture's table of the same name for the rest of the test.
    QStringList back, front;
    settings().SetPrint->SortG44->Value = false;
    w.ComposeBox44Lines(back, front);
    EXPECT_EQ(front, (QStringList{u"3 КОНТРАКТ К-1 от 01.02.2011 "_s, u"1.2 ЛЦ Л-7 "_s,
                                  u"9 ТД №A1 маршрут №M5 120 км."_s, u"11 Срок обратного вывоза до - 05.03.2012"_s,
                                  u"2 CMR1  срок использования до 01.01.2012 "_s}));
    EXPECT_EQ(back, (QStringList{u"4 И-5 на сумму 1500 ДОЛЛАР "_s}));
    settings().SetPrint->SortG44->Value = true;
    settings().SetPrint->Print44SubZero->Value = true;
    settings().SetPrint->DocCodePrintMode->Value = u"3"_s;
    settings().SetPrint->SummToLic44->Value = u"3"_s;
    doc.import = false;
    w.ComposeBox44Lines(back, front);
    EXPECT_EQ(front, (QStringList{u"1.2 ЛЦ Л-7 "_s, u"2.0 0201 CMR1  срок использования до 01.01.2012 "_s,
                                  u"3.0 КОНТРАКТ К-1 от 01.02.2011 "_s, u"9.0 ТД №A1 маршрут №M5 120 км."_s,
                                  u"11.0 Срок обратного ввоза до - 05.03.2012"_s}));
    EXPECT_EQ(back, (QStringList{u"4.0 И-5 "_s}));
    EXPECT_EQ(w.FrontRecords, (QList<uint32_t>{2, 6, 1, 4, 5}));
}

TEST_F(BackSideTextTest, Box18VehiclesGoToTheFrontUntilTheyFit) {
    TDclMainInternal doc;
    // Three numbers joined by commas take 26 characters, one more than fits. Two numbers with the
    // remark need 33, and one with the remark needs 24, so a single vehicle stays on the front.
    doc.tzGR18->Descript->SetFieldWidth(25);
    // New rows (nothing stored) start on the front; the last ones move to the back until the text fits.
    TFrmBackGtd& w = open(doc, 0, {});
    for (const char* number : {"AB111111", "CD222222", "EF333333"}) {
        w.Temp()->append();
        w.Temp()->fieldByName(u"VIDTRANS"_s).setAsString(u"30"_s);
        w.Temp()->fieldByName(u"NTRANS"_s).setAsString(QString::fromLatin1(number));
        // The first vehicle gets another country than the other two. Mixed countries must give 000
        // in the country code, whereas the shared vehicle kind 30 is kept as it is.
        w.Temp()->fieldByName(u"G212"_s).setAsString(number[0] == 'A' ? u"498"_s : u"804"_s);
        w.Temp()->post();
    }
    EXPECT_TRUE(w.TransferToFront(0));
    EXPECT_EQ(doc.tzGR18->Descript->GetText(), u"AB111111, см. на обороте"_s);
    QStringList flags;
    for (w.Temp()->first(); !w.Temp()->eof(); w.Temp()->next())
        flags << (w.Temp()->fieldByName(u"SKIP_PRT"_s).asBoolean() ? u"T"_s : u"F"_s);
    // The split is written back to the rows: the two vehicles that moved lose their front mark.
    // The amount still counts all three.
    EXPECT_EQ(flags, (QStringList{u"T"_s, u"F"_s, u"F"_s}));
    EXPECT_EQ(doc.tzGR18->Amount->GetText(), u"3"_s);
    EXPECT_EQ(doc.tzGR18->CCode->Code()->GetText(), u"000"_s);
    EXPECT_EQ(doc.tzGR18->CodeVid->Code()->GetText(), u"30"_s);
}

TEST_F(BackSideTextTest, Box18AsksBeforeSplittingStoredRowsAndBox21ReadsSeeBox18) {
    TDclMainInternal doc;
    doc.tzGR18->Descript->SetFieldWidth(40);
    // The quotes around AB1 must disappear on the front, and G19 of the first row goes to box 19.
    // The third row has no front mark, so it shows up only as the remark.
    TFrmBackGtd& w = open(doc, 0,
                          {row(0, "18", "*", {u"VIDTRANS;30"_s, u"NTRANS;\"AB1\""_s, u"G19;1"_s}, true),
                           row(0, "18", "*", {u"VIDTRANS;30"_s, u"NTRANS;CD2"_s}, true),
                           row(0, "18", "*", {u"VIDTRANS;30"_s, u"NTRANS;EF3"_s}, false)});
    EXPECT_TRUE(w.TransferToFront(0));
    EXPECT_EQ(doc.tzGR18->Descript->GetText(), u"AB1,CD2, см. на обороте"_s);
    EXPECT_EQ(doc.tzGR19->GetText(), u"1"_s);
    // Stored rows already carry a chosen split, so a text that no longer fits needs consent before
    // it is changed. At width 10 not even "AB1" fits together with the remark, and the remark is
    // left alone although it has 14 characters itself.
    doc.tzGR18->Descript->SetFieldWidth(10);
    form_script::FormScript script;
    script.press(u"Да"_s);
    EXPECT_TRUE(w.TransferToFront(0));
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_TRUE(script.asked()[0].text.contains(u"Разбить автоматически?"_s));
    EXPECT_EQ(doc.tzGR18->Descript->GetText(), u"см. на обороте"_s);
    w.ReleaseBackTable();

    settings().SetSpecial->FillSmGraph->Value = true;
    TFrmBackGtd& w21 = open(doc, 1, {row(0, "21", "*", {u"VIDTRANS;30"_s, u"NTRANS;Z1"_s}, true)});
    // Set by hand because this test calls TransferToFront directly, without the question that
    // normally fills the list. With boxes 18 and 21 both being saved and FillSmGraph on, box 21
    // refers to box 18 and Z1 does not appear.
    w21.KindsToSave = {0, 1};
    EXPECT_TRUE(w21.TransferToFront(1));
    EXPECT_EQ(doc.tzGR21->Descript->GetText(), u"СМ. ГРАФУ 18"_s);
}

TEST_F(BackSideTextTest, Box40AndBox53FromTheRows) {
    TDclMainInternal doc;
    auto* item = static_cast<TAdditionList*>(doc.Item(1));
    ASSERT_TRUE(item->Line40());
    item->Line40()->FullStr->SetFieldWidth(45);
    TFrmBackGtd& w = open(doc, 6,
                          {row(1, "40", "*", {u"G40_0;6"_s, u"G40_3;111"_s, u"G40_2;01.02.2011"_s}, true),
                           row(1, "40", "*", {u"G40_0;6"_s, u"G40_3;222"_s, u"G40_2;01.02.2011"_s}, true)});
    EXPECT_TRUE(w.TransferToFront(6));
    // The second document moves to the back with the remark in its place.
    EXPECT_EQ(item->Line40()->FullStr->GetText(), u"111 от 01.02.2011, См. на обороте"_s);
    w.ReleaseBackTable();

    // Box 53 has room for one document: the first row fills its fields, and the existence of a
    // second row is shown by the remark in SmObor.
    TFrmBackGtd& w53 = open(doc, 8,
                            {row(0, "53", "*", {u"G531;10000/010101/0001"_s, u"G533;10000010"_s, u"G534;2"_s,
                                                u"G532D;05.03.2011"_s}, true),
                             row(0, "53", "*", {u"G531;XA 12345678"_s}, true)});
    EXPECT_TRUE(w53.TransferToFront(8));
    EXPECT_EQ(doc.tzGR53->DKDNumber->GetText(), u"10000/010101/0001"_s);
    EXPECT_EQ(doc.tzGR53->DKDNo->GetText(), u"2"_s);
    EXPECT_EQ(doc.tzGR53->SmObor->GetText(), u"См. на обороте"_s);
}

TEST_F(BackSideTextTest, Box44RebuildsTheBlockAndTheTexts) {
    TDclMainInternal doc;
    auto* item = static_cast<TAdditionList*>(doc.Item(1));
    TFrmBackGtd& w = open(doc, 7,
                          {row(1, "44", "*", {u"G4401;2"_s, u"G444;CMR"_s, u"G442;N1"_s, u"G443;01.02.2011"_s}, true),
                           row(1, "44", "*", {u"G4401;9"_s, u"G444;ПРОЧЕЕ"_s, u"G442;N9"_s, u"G447;05.05.2011"_s})});
    // The front is empty: no question.
    EXPECT_TRUE(w.TransferToFront(7));
    // The block fields are chosen by G4401: 2 goes to Line2 and 9 to Line9. They are filled from
    // both rows, although the second one prints on the back and appears in FullMemo only through
    // the remark.
    EXPECT_EQ(item->Docs44()->Line2->Number->GetText(), u"N1"_s);
    EXPECT_EQ(item->Docs44()->Line2->Name->GetText(), u"CMR"_s);
    EXPECT_EQ(item->Docs44()->Line9->Number->GetText(), u"N9"_s);
    EXPECT_TRUE(item->Docs44()->FullMemo->GetText().startsWith(u"2 CMR N1 от 01.02.2011"_s));
    EXPECT_TRUE(item->Docs44()->FullMemo->GetText().contains(u"см. на обороте"_s));
    EXPECT_TRUE(item->Memo44()->GetText().contains(u"ПРОЧЕЕ №N9 до 05.05.2011"_s));
    // A filled front asks; No keeps it.
    form_script::FormScript script;
    script.press(u"Нет"_s);
    // The text is set after the answer was queued, which is fine because the question comes up
    // inside the next call. Refusing makes TransferToFront return false and leaves the text as it
    // was.
    item->Docs44()->FullMemo->SetText(u"свое"_s);
    EXPECT_FALSE(w.TransferToFront(7));
    EXPECT_EQ(item->Docs44()->FullMemo->GetText().trimmed(), u"свое"_s);
    EXPECT_EQ(script.asked()[0].buttons, (QStringList{u"Да"_s, u"Нет"_s, u"Настроить"_s}));
}

}  // namespace

namespace {

TEST_F(BackSideTextTest, Box33NumbersAndTheCarriersObligation) {
    TDclMainInternal doc;
    // The fields are given out of order and G3322 is not a number. The result goes by field,
    // G3321/G3322/G3323, with 0 for the unreadable part: 12/0/3.
    TFrmBackGtd& w = open(doc, 9, {row(1, "33", "1", {u"G3321;12"_s, u"G3323;3"_s, u"G3322;x"_s})});
    EXPECT_TRUE(w.TransferToFront(9));
    auto* item = static_cast<TAdditionList*>(doc.Item(1));
    EXPECT_EQ(item->Good()->Data()->GetText(), u"12/0/3"_s);
    w.ReleaseBackTable();

    TFrmBackGtd& w50 = open(doc, 14,
                            {row(0, "50", "*", {u"G50N2;ИВАНОВ И.И."_s, u"G50N3;12"_s}, true),
                             row(0, "50", "*", {u"G50N2;ПЕТРОВ"_s}, false)});
    // The compact form separates name and number by a comma and takes only the row marked for the
    // front, so ПЕТРОВ does not appear.
    settings().SetAccess->Compact50->Value = true;
    EXPECT_TRUE(w50.TransferToFront(14));
    EXPECT_EQ(doc.tzGR50->Prim50->GetText().trimmed(), u"ИВАНОВ И.И., 12"_s);
    // Filled: asked first; No keeps it.
    form_script::FormScript script;
    script.press(u"Нет"_s);
    // Switched before the refused rebuild on purpose. The full form has no comma, so the unchanged
    // text proves that nothing was composed again. Unlike box 44, a refusal here still returns
    // true.
    settings().SetAccess->Compact50->Value = false;
    EXPECT_TRUE(w50.TransferToFront(14));
    EXPECT_EQ(doc.tzGR50->Prim50->GetText().trimmed(), u"ИВАНОВ И.И., 12"_s);
    script.press(u"Да"_s);
    EXPECT_TRUE(w50.TransferToFront(14));
    EXPECT_TRUE(doc.tzGR50->Prim50->GetText().startsWith(u"ИВАНОВ И.И. 12 "_s));
}

}  // namespace

namespace {

TEST_F(BackSideTextTest, Kind15TakesTheOverflowOfTheGoodsDescription) {
    TDclMainInternal doc;
    auto* item = static_cast<TAdditionList*>(doc.Item(1));
    // The front holds 250 of the 400 characters. The remaining 150 go into back rows with two text
    // fields of 50 each: the first row takes 100 and the second takes 50 in TEXT1, with TEXT2
    // empty.
    item->Description()->GoodDesc()->SetText(QString(400, u'Ж'));
    TFrmBackGtd& w = open(doc, 15, {});
    w.FillFromGoodsDescription();
    QStringList rows;
    for (w.Temp()->first(); !w.Temp()->eof(); w.Temp()->next())
        rows << w.Temp()->fieldByName(u"NGR"_s).asString() + u'|' + w.Temp()->fieldByName(u"TYP_NGR"_s).asString() +
                    u'|' + QString::number(w.Temp()->fieldByName(u"TEXT1"_s).asString().size()) + u'|' +
                    QString::number(w.Temp()->fieldByName(u"TEXT2"_s).asString().size()) +
                    (w.Temp()->fieldByName(u"SKIP_PRT"_s).asBoolean() ? u"|T"_s : u"|F"_s);
    EXPECT_EQ(rows, (QStringList{u"31|01|50|50|T"_s, u"31|01|50|0|T"_s}));
    w.ReleaseBackTable();

    // A cut at a separator keeps a comma with the part taken; a blank is dropped.
    item->Description()->GoodDesc()->SetText(QString(250, u'a') + QString(45, u'b') + u", "_s + QString(10, u'c'));
    // The stored record holds a description that was already continued on the back. It is joined
    // with a blank after the new overflow, so TEXT2 ends in " из оборота".
    TFrmBackGtd& w2 = open(doc, 15, {Rec{1, "31", "2", u"GOODDESC"_s, u"из оборота"_s}});
    w2.FillFromGoodsDescription();
    w2.Temp()->first();
    EXPECT_EQ(w2.Temp()->fieldByName(u"TEXT1"_s).asString(), QString(45, u'b') + u","_s);
    EXPECT_EQ(w2.Temp()->fieldByName(u"TEXT2"_s).asString(), QString(10, u'c') + u" из оборота"_s);
    // The stored goods description alone still goes on; Заменить drops the old rows first.
    item->Description()->GoodDesc()->SetText(u"короткое"_s);
    form_script::FormScript script;
    // Rows from the previous fill are still in the working set. Without replacing them the count
    // below would not be 1.
    script.press(u"Заменить"_s);
    w2.FillFromGoodsDescription();
    EXPECT_EQ(w2.Temp()->recordCount(), 1u);
    w2.Temp()->first();
    EXPECT_EQ(w2.Temp()->fieldByName(u"TEXT1"_s).asString(), u"из оборота"_s);
    w2.ReleaseBackTable();
    // A description that fits, with rows of it already there.
    TFrmBackGtd& w3 = open(doc, 15, {row(1, "31", "3", {u"NGR;31"_s, u"TYP_NGR;01"_s, u"TEXT1;x"_s})});
    // Here there is nothing to continue, so the question is whether to delete the rows that exist.
    // Нет must leave the single row in place.
    script.press(u"Нет"_s);
    w3.FillFromGoodsDescription();
    EXPECT_TRUE(script.asked().back().text.contains(u"Удалить имеющиеся записи с описанием товара?"_s));
    EXPECT_EQ(w3.Temp()->recordCount(), 1u);
}

TEST_F(BackSideTextTest, Box29RowWrittenExclusively) {
    TDclMainInternal doc;
    doc.tzGR29->Code()->SetText(u"10000010"_s);
    const std::string path = dir.file("BACK.DBF");
    // One row of box 29 and one of another box. The first call must replace the former and leave
    // the latter alone, so the table still has two rows afterwards.
    backrows::makeBackTable(path, {row(0, "29", "*", {u"G29;OLD"_s}), row(0, "18", "*", {u"NTRANS;A"_s})});
    backrows::pointAt(back, path);
    // A known value, so that the check after the call can tell whether the mode was put back. The
    // table is also closed at this point, and the call must leave it closed.
    back.OpenMode = 0;
    WriteBox29Row(&doc, back, true, 2, 0);
    EXPECT_FALSE(back.GetActive());
    EXPECT_EQ(back.OpenMode, 0);
    const QStringList stored = backrows::records(back);
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[1], u"0:29*:---:G29;10000010/"_s);
    // The second call meets a table that is already open with an order chosen. It must keep that
    // order, since whoever opened the table goes on reading by it. With false as the third
    // argument a row is added and nothing is replaced, which makes three.
    back.Open();
    back.SetOrder(back.TagArea(u"N_TOV"_s));
    const int order = back.IndexOrd();
    WriteBox29Row(&doc, back, false, 2, 0);
    EXPECT_EQ(back.IndexOrd(), order);
    back.Close();
    EXPECT_EQ(backrows::records(back).size(), 3);
}

}  // namespace

namespace {

TEST_F(BackSideTextTest, Box44LinesByCodeModeSumModeAndPrintedFields) {
    backtest::TestDoc doc;
    doc.prepare(1);
    TFrmBackGtd& w = open(doc, 7,
                          {row(1, "44", "*", {u"G4401;6"_s, u"G441;0101"_s, u"G442;Р-1"_s}, true),
                           row(1, "44", "*", {u"G4401;4"_s, u"G441;0202"_s, u"G442;С-2"_s, u"G44S;10"_s,
                                              u"G44NV;ЕВРО"_s}, true),
                           row(1, "44", "*", {u"G4401;4"_s, u"G4402;1"_s, u"G44S;5"_s}, true)});
    settings().SetPrint->SortG44->Value = false;
    settings().SetPrint->DocCodePrintMode->Value = u"2"_s;
    settings().SetPrint->SummToLic44->Value = u"2"_s;
    QStringList back, front;
    w.ComposeBox44Lines(back, front);
    EXPECT_EQ(front, (QStringList{u"6 0101 Р-1 "_s, u"4 С-2 10 ЕВРО "_s, u"4.1 Сумма скидки 5 "_s}));
    // The printed fields of the back side, by their labels.
    settings().SetPrint->Pt44FldsFromBack->Value = true;
    // The field list is a global that the fixture does not reset, so its value is saved here and
    // restored right after the call.
    const QString before = BackPrintFields;
    BackPrintFields = u"|G442|№|C|G44S|сумма|N|G4401|стр|N|"_s;
    w.ComposeBox44Lines(back, front);
    BackPrintFields = before;
    EXPECT_EQ(front, (QStringList{u"6 № Р-1 "_s, u"4 № С-2 сумма 10 "_s, u"4.1 сумма 5 "_s}));
}

TEST_F(BackSideTextTest, Box44ForSeveralGoodsItems) {
    TDclMainInternal doc;
    {
        // The new items take nothing of box 44.
        rtl::ScriptedQuestioner user;
        // One refusal for each of the two items added below. The questioner lives in its own block
        // so that it is gone before FormScript starts to answer.
        user.answer(rtl::mrNo).answer(rtl::mrNo);
        while (doc.ItemCount() < 3)
            doc.InsertItem(0, doc.ItemCount() + 1);
    }
    const auto item = [&doc](int n) { return static_cast<TAdditionList*>(doc.Item(n)); };
    item(3)->Docs44()->FullMemo->SetText(u"третий"_s);
    TFrmBackGtd& w = open(doc, 7, {row(1, "44", "*", {u"G4401;2"_s, u"G444;CMR"_s, u"G442;N1"_s}, true)});
    // The rows belong to goods item 1, but the list makes the transfer build the same box 44 for
    // items 2 and 3. With more than one item the question also offers answers for all of them at
    // once.
    w.GoodsList = {1, 2, 3};
    form_script::FormScript script;
    // "Нет для всех": only the items whose front is empty are built.
    script.press(u"Нет для всех"_s);
    EXPECT_TRUE(w.TransferToFront(7));
    EXPECT_EQ(script.asked()[0].buttons, (QStringList{u"Да для всех"_s, u"Нет для всех"_s, u"Продолжить"_s, u"Настроить"_s}));
    EXPECT_EQ(item(2)->Docs44()->Line2->Number->GetText(), u"N1"_s);
    EXPECT_EQ(item(3)->Docs44()->FullMemo->GetText().trimmed(), u"третий"_s);
    // "Продолжить" asks for the filled item; Да rebuilds it too.
    script.press(u"Продолжить"_s).press(u"Да"_s);
    EXPECT_TRUE(w.TransferToFront(7));
    EXPECT_TRUE(script.asked().back().text.contains(u"Товар № 3; Формировать лицевую и оборотную стороны ?"_s));
    EXPECT_TRUE(item(3)->Docs44()->FullMemo->GetText().startsWith(u"2 CMR N1"_s));
}

}  // namespace

namespace {

TEST_F(BackSideTextTest, SaveCarriesBox18ToTheFrontTheModelTableAndTheBackTable) {
    TDclMainInternal doc;
    // Wide enough for both vehicles, so the split here comes from the front marks alone: CD2 is
    // appended without one and has to end up on the back.
    doc.tzGR18->Descript->SetFieldWidth(60);
    TFrmBackGtd& w = open(doc, 0, {row(0, "18", "*", {u"VIDTRANS;30"_s, u"NTRANS;AB1"_s}, true)});
    w.SetMode(0);
    w.Temp()->append();
    w.Temp()->fieldByName(u"VIDTRANS"_s).setAsString(u"30"_s);
    w.Temp()->fieldByName(u"NTRANS"_s).setAsString(u"CD2"_s);
    w.Temp()->fieldByName(u"SKIP_PRT"_s).setAsBoolean(false);
    w.Temp()->post();
    // Composes the printed image before saving, because the back memo takes its text from what the
    // window shows.
    w.RefreshBackPrint(true, true);
    form_script::FormScript script;
    // Refusing the copy leaves kinds 0 and 18. That is why the table ends with two rows for box 18
    // and one for box 26, and has none for boxes 21 and 25.
    script.press(u"Нет"_s);
    EXPECT_EQ(SaveBackSide(w, back), 1);
    EXPECT_EQ(script.texts().value(0).trimmed(), u"Копировать данные в оборот 21-й графы?"_s);
    EXPECT_EQ(doc.tzGR18->Descript->GetText(), u"AB1, см. на обороте"_s);
    // Guards the access to the second item on the next line.
    ASSERT_EQ(doc.tzGR18Back->RowCount() >= 2, true);
    EXPECT_EQ(doc.tzGR18Back->DataItem(2)->GetField(u"NTRANS"_s), u"CD2"_s);
    // The back side prints only the vehicle that is not on the front.
    EXPECT_EQ(doc.tzGR18BMemo->GetText().trimmed(), u"А/м CD2"_s);
    w.ReleaseBackTable();
    const QStringList stored = backrows::records(back);
    // Box 26 keeps the vehicle kind of the rows once.
    ASSERT_EQ(stored.size(), 3);
    EXPECT_EQ(stored[1], u"0:18*:---:VIDTRANS;30/NTRANS;CD2/"_s);
    EXPECT_EQ(stored[2], u"0:26*:---:VIDTRANS;30/"_s);
}

}  // namespace

namespace {

TEST_F(BackSideTextTest, Box44SetUpChoosesTheFrontLinesAndTakesTheirCorrection) {
    TDclMainInternal doc;
    auto* item = static_cast<TAdditionList*>(doc.Item(1));
    item->Docs44()->FullMemo->SetText(u"старое"_s);
    TFrmBackGtd& w = open(doc, 7,
                          {row(1, "44", "*", {u"G4401;2"_s, u"G444;CMR"_s, u"G442;N1"_s}, true),
                           row(1, "44", "*", {u"G4401;3"_s, u"G444;КОНТРАКТ"_s, u"G442;K7"_s}, false)});
    form_script::FormScript script;
    // Five answers for five dialogs in a row: the question, the cancelled list, the question
    // again, the list, and the text editor. The check that nothing is pending proves that each one
    // was used, so a dialog added to or removed from this path shifts the whole queue.
    script.press(u"Настроить"_s)
        .press(u"Cancel"_s)  // the dual list cancelled: the question again
        .press(u"Настроить"_s)
        .act([](QDialog& dialog) {
            // КОНТРАКТ moves to the front.
            auto* back = dialog.findChild<QListWidget*>(u"lstBack"_s);
            // КОНТРАКТ is the one row without a front mark, so it is the first entry of the back
            // list. The button works on the current entry, which therefore has to be selected
            // first.
            back->setCurrentRow(0);
            dialog.findChild<QPushButton*>(u"btnToFront"_s)->click();
            dialog.accept();
        })
        .act([](QDialog& dialog) {
            // The front lines corrected by hand.
            auto* edit = dialog.findChild<QTextEdit*>();
            // Replaces the composed lines as a whole. The corrected text, not the composed one,
            // must reach FullMemo, where the line ends are CRLF and are normalised before
            // comparing.
            edit->setPlainText(u"2 CMR N1 исправлено\n3 КОНТРАКТ K7"_s);
            for (QPushButton* b : dialog.findChildren<QPushButton*>())
                if (b->text() == u"OK"_s)
                    b->click();
        });
    EXPECT_TRUE(w.TransferToFront(7));
    EXPECT_EQ(script.pending(), 0u);
    EXPECT_EQ(item->Docs44()->FullMemo->GetText().trimmed().replace(u"\r\n"_s, u"\n"_s),
              u"2 CMR N1 исправлено\n3 КОНТРАКТ K7"_s);
    // Both rows now print on the front.
    QStringList flags;
    for (w.Temp()->first(); !w.Temp()->eof(); w.Temp()->next())
        flags << (w.Temp()->fieldByName(u"SKIP_PRT"_s).asBoolean() ? u"T"_s : u"F"_s);
    // The choice made in the list is written back to SKIP_PRT, so КОНТРАКТ keeps its place on the
    // front when the rows are used again.
    EXPECT_EQ(flags, (QStringList{u"T"_s, u"T"_s}));
}

}  // namespace

namespace {

TEST_F(BackSideTextTest, SavedCarsFillTheQuantitiesOfBox31) {
    TDclMainInternal doc;
    auto* item = static_cast<TAdditionList*>(doc.Item(1));
    // The lookup result is cast dynamically, so a missing or differently typed value becomes null.
    // The assertion below stops the test before such a pointer is used.
    const auto value = [item](const char* name) { return dynamic_cast<TValue*>(item->FindValue(QString::fromLatin1(name), 5)); };
    ASSERT_TRUE(value("FV41A") && value("FV31NK") && value("FV31K") && value("FV31M"));
    value("FV41A")->SetText(u"796"_s);
    value("FV31NK")->SetText(u"111"_s);
    TFrmBackGtd& w = open(doc, 3,
                          {row(1, "31", "*", {u"MODEL;A6"_s, u"OBEM;1600"_s, u"PRIM;1.5"_s}),
                           row(1, "31", "*", {u"MODEL;A4"_s, u"OBEM;2000"_s})});
    // No answer is queued, because the description is still empty and is composed without asking.
    // The save counts the cars into FV31K (2) and adds up OBEM into FV31M: 1600 + 2000 = 3600.
    SaveBackSide(w, back);
    EXPECT_EQ(value("FV31K")->GetText(), u"2"_s);
    EXPECT_EQ(value("FV31M")->GetText(), u"3600"_s);
    EXPECT_EQ(item->CarBackSide()->RowCount() >= 2, true);
}

}  // namespace

namespace {

TEST_F(BackSideTextTest, VehicleKindPickedFromTheBook) {
    TDclMainInternal doc;
    TFrmBackGtd& w = open(doc, 0, {});
    // Starts a new row for the picker to write into. Ignore at the end drops it again.
    w.New();
    form_script::FormScript script;
    script.act([](QDialog& dialog) {
        auto& book = static_cast<TfrmSprav&>(dialog);
        // The grid and the table behind it are both moved to the record, so that the choice takes
        // the same row in either of them.
        book.grdBase->GotoRecord(2);
        book.szBase->go(2);
        book.acChoiceExecute();
    });
    w.PickerButtonClick(w.findChild<QToolButton*>(u"abtnVIDTRANS"_s));
    EXPECT_EQ(w.findChild<vcl::PictureEdit*>(u"edFldVIDTRANS"_s)->value().trimmed(), u"20"_s);
    EXPECT_EQ(w.findChild<QLabel*>(u"lbAddFV__000"_s)->text(), u"Железнодорожный транспорт"_s);
    // A cancelled book changes nothing.
    script.act([](QDialog& dialog) { static_cast<TfrmSprav&>(dialog).acExitExecute(); });
    w.PickerButtonClick(w.findChild<QToolButton*>(u"abtnVIDTRANS"_s));
    EXPECT_EQ(w.findChild<vcl::PictureEdit*>(u"edFldVIDTRANS"_s)->value().trimmed(), u"20"_s);
    w.Ignore();
}

}  // namespace

namespace {

// A book of the tests in the private folder, indexed by its key.
void makePickerBook(const std::string& path, const std::vector<xbase::FieldSpec>& fields,
                    const std::vector<QStringList>& rows, const char* key) {
    // The key serves both as tag name and as index expression, so it has to be the name of one of
    // the fields. The table is closed after indexing because the picker opens it itself later.
    treetest::makeTable(path, fields, rows);
    sx_Use(path, "MAKEBOOK", xbase::kOpenExclusive, xbase::kDriverCdx);
    sx_IndexTag({}, key, key, 0, false, {});
    sx_Close();
}

// The book that opens next chooses its record rec.
std::function<void(QDialog&)> chooseRecord(uint32_t rec) {
    // The record number is captured by value: the function returned here runs only when the dialog
    // opens, long after the parameter is gone. The dialog is cast without a check, so queue this
    // only where a book opens next.
    return [rec](QDialog& dialog) {
        auto& book = static_cast<TfrmSprav&>(dialog);
        book.grdBase->GotoRecord(rec);
        book.szBase->go(rec);
        book.acChoiceExecute();
    };
}

TEST_F(BackSideTextTest, BookPickersOfTheBox44Fields) {
    makePickerBook(dir.file("GOSKONTR.DBF"), {{"KOD", 'C', 4, 0}, {"KRNAIM", 'C', 40, 0}},
             {{u"0101"_s, u"лицензия"_s}, {u"АС"_s, u"сопровождение"_s}}, "KOD");
    makePickerBook(dir.file("VID_DOC.DBF"), {{"KOD", 'C', 2, 0}, {"KRNAIM", 'C', 40, 0}}, {{u"11"_s, u"льгота"_s}}, "KOD");
    makePickerBook(dir.file("MARSHRUT.DBF"), {{"KPATH", 'C', 10, 0}, {"NTO", 'C', 40, 0}, {"KOLKM", 'N', 6, 0}},
             {{u"M-7"_s, u"Москва - Брест"_s, u"1050"_s}}, "KPATH");
    // Affects the entry field but not the label: the same name arrives as "СОПРОВОЖДЕНИЕ" in G444
    // and stays in lower case beside it.
    settings().Documents->UpperCase->Value = true;
    TDclMainInternal doc;
    TFrmBackGtd& w = open(doc, 7, {});
    backeditor::box44PanelRow(w);
    const auto entry = [&w](const char* name) { return w.findChild<vcl::PictureEdit*>(u"edFld"_s + QString::fromLatin1(name)); };
    const auto click = [&w](const char* name) { w.PickerButtonClick(w.findChild<QToolButton*>(u"abtn"_s + QString::fromLatin1(name))); };
    form_script::FormScript script;
    // The document category: the code, the name into the linked name field (upper-cased) and the name label;
    // АС also puts 54 into the payment kind.
    script.act(chooseRecord(2));
    click("G441");
    EXPECT_EQ(entry("G441")->value().trimmed(), u"АС"_s);
    EXPECT_EQ(entry("G444")->value().trimmed(), u"СОПРОВОЖДЕНИЕ"_s);
    EXPECT_EQ(w.findChild<QLabel*>(u"lbAddFV__002"_s)->text(), u"сопровождение"_s);
    EXPECT_EQ(entry("G440")->value().trimmed(), u"54"_s);
    // The benefit document through PickDocumentKind.
    script.act(chooseRecord(1));
    click("G441A");
    EXPECT_EQ(entry("G441A")->value().trimmed(), u"11"_s);
    // The route: its number, name and length.
    script.act(chooseRecord(1));
    click("G442");
    EXPECT_EQ(entry("G442")->value().trimmed(), u"M-7"_s);
    EXPECT_EQ(w.findChild<QLabel*>(u"lbAddFV__004"_s)->text(), u"Москва - Брест"_s);
    EXPECT_EQ(entry("G44S")->value().trimmed().replace(u',', u'.').toDouble(), 1050.0);
    w.Ignore();
}

TEST_F(BackSideTextTest, BookPickersOfOfficesCountriesAndUnits) {
    TDclMainInternal doc;
    TFrmBackGtd& w = open(doc, 0, {});
    w.New();
    const auto entry = [&w](const char* name) { return w.findChild<vcl::PictureEdit*>(u"edFld"_s + QString::fromLatin1(name)); };
    const auto click = [&w](const char* name) { w.PickerButtonClick(w.findChild<QToolButton*>(u"abtn"_s + QString::fromLatin1(name))); };
    form_script::FormScript script;
    script.act(chooseRecord(2));
    click("G533");
    EXPECT_EQ(entry("G533")->value().trimmed(), u"10005000"_s);
    EXPECT_EQ(w.findChild<QLabel*>(u"lbAddFV__006"_s)->text(), u"Московская таможня"_s);
    // Checks only that a code and a name arrive, so the test does not depend on which country is
    // first in the table.
    script.act(chooseRecord(1));
    click("G212");
    EXPECT_FALSE(entry("G212")->value().trimmed().isEmpty());
    EXPECT_FALSE(w.findChild<QLabel*>(u"lbAddFV__002"_s)->text().isEmpty());
    w.Ignore();
    w.ReleaseBackTable();

    // The unit picker fills two entries from one record, the code and the name beside it.
    TFrmBackGtd& w15 = open(doc, 15, {});
    w15.New();
    script.act(chooseRecord(2));
    w15.PickerButtonClick(w15.findChild<QToolButton*>(u"abtnCODE_EDI"_s));
    EXPECT_EQ(w15.findChild<vcl::PictureEdit*>(u"edFldCODE_EDI"_s)->value().trimmed(), u"796"_s);
    EXPECT_EQ(w15.findChild<vcl::PictureEdit*>(u"edFldNAME_EDI"_s)->value().trimmed(), u"штука"_s);
    w15.Ignore();
}

TEST_F(BackSideTextTest, TransportDocumentsOfTheGoodsItemsBox44) {
    TDclMainInternal doc;
    auto* item = static_cast<TAdditionList*>(doc.Item(1));
    backtest::fillRows(*item->Back44(), {{u"G4401=2"_s, u"G4402=0"_s, u"G442=CMR-1"_s, u"G443=01.02.2011"_s,
                                          u"G442R=R-5"_s},
                                         {u"G4401=4"_s, u"G442=ИНВ"_s}});
    TFrmBackGtd& w = open(doc, 16, {});
    w.New();
    const auto entry = [&w](const char* name) { return w.findChild<vcl::PictureEdit*>(u"edFld"_s + QString::fromLatin1(name)); };
    vcl::ScriptedDialogs answers;
    // Takes the first entry of the list. One choice fills both the document number and the
    // registration number.
    answers.pick(0);
    w.PickerButtonClick(w.findChild<QToolButton*>(u"abtnG442"_s));
    ASSERT_FALSE(answers.asked().empty());
    EXPECT_EQ(answers.asked()[0].items.first(), u" 2.00-CMR-1 от 01.02.2011 Рег.№ R-5"_s);
    EXPECT_EQ(answers.asked()[0].items.size(), 1);
    EXPECT_EQ(entry("G442")->value().trimmed(), u"CMR-1"_s);
    EXPECT_EQ(entry("G442R")->value().trimmed(), u"R-5"_s);
    // No rows of the line asked for.
    entry("G4401")->setValue(u"7"_s);
    answers.press(u"OK"_s);
    w.PickerButtonClick(w.findChild<QToolButton*>(u"abtnG442"_s));
    EXPECT_TRUE(answers.asked().back().text.contains(u"В указанной строке документов не обнаружено..."_s));
    w.Ignore();
}

}  // namespace

namespace {

TEST_F(BackSideTextTest, CarMakesValidTodayFromTheirBook) {
    // One make expired at the end of 1999 and one has no end date. An empty DATEND means still
    // valid, so exactly one record should remain visible.
    makePickerBook(dir.file("MRK_CAR.DBF"),
                   {{"KODMRK", 'C', 3, 0}, {"NAMEMRKCAR", 'C', 20, 0}, {"NAMEMRKRUS", 'C', 20, 0},
                    {"DATBEG", 'D', 8, 0}, {"DATEND", 'D', 8, 0}},
                   {{u"OLD"_s, u"Old make"_s, u"Старая"_s, u"19900101"_s, u"19991231"_s},
                    {u"AU"_s, u"Audi"_s, u"Ауди"_s, u"20000101"_s, u""_s}},
                   "KODMRK");
    settings().Documents->UpperCase->Value = true;
    TDclMainInternal doc;
    TFrmBackGtd& w = open(doc, 3, {});
    w.New();
    form_script::FormScript script;
    QString filter;
    int visible = 0;
    // The captured locals are filled while the book is open, as its filter can be read only then.
    // Capturing by reference works because the dialog runs and closes inside the click below.
    script.act([&](QDialog& dialog) {
        auto& book = static_cast<TfrmSprav&>(dialog);
        filter = book.ActiveCondition();
        visible = int(book.szBase->visibleCount());
        // Goes to the first record that passes the filter, which is AU although OLD is stored
        // ahead of it.
        book.szBase->first();
        book.acChoiceExecute();
    });
    w.PickerButtonClick(w.findChild<QToolButton*>(u"abtnKODMRK"_s));
    EXPECT_EQ(filter, u"DATBEG <= Date() .and. (EMPTY(DATEND) .or. (DATEND >= Date()) )"_s);
    EXPECT_EQ(visible, 1);
    EXPECT_EQ(w.findChild<vcl::PictureEdit*>(u"edFldKODMRK"_s)->value().trimmed(), u"AU"_s);
    EXPECT_EQ(w.findChild<vcl::PictureEdit*>(u"edFldNAMEMRKCAR"_s)->value().trimmed(), u"AUDI"_s);
    w.Ignore();
}

}  // namespace
