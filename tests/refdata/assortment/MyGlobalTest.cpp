// The assortment storage over a USERBACK.DBF with its CDX in a temporary work folder: the row format of
// lines and layout, renumbering on load, what a save deletes and keeps, the reserve copy, the messages of
// failed loads and saves, the box 44 groups and the print rows, and the field catalogue.
#include "AssortmentFixture.h"

#include "core/base/LongProcess.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/ScriptedDialogs.h"
#include "platform/win/CodePage.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace assortmenttest;

namespace {

// The memo expected for the first line of the save test: one "field;value" pair per CR LF line,
// with empty fields written too. NGR and TYP_NGR come first although the test never sets them. The
// document and goods numbers are not part of the text; after a load GTD_NUM and TOV_NUM hold the
// numbers the load was called with.
const QString kLineText =
    u"NGR;31\r\nTYP_NGR;01\r\nNAME_NUM;7\r\nNAME;Винт\r\nDETAL;M6\r\nDOP_INFO;\r\nPL_NUM;2\r\nPL_NAME;ящик\r\n"
    "PL_NAME_K;CT\r\nPK_NUM;\r\nPK_NAME;\r\nPK_NAME_K;\r\nPK_VOL;1.5\r\nPK_ED_NAME;\r\nPK_ED_K;\r\nPHYS_NUM;\r\n"
    "PHYS_NAME;\r\nPHYS_K;\r\nDOP_NUM;\r\nDOP_NAME;\r\nDOP_K;\r\nNETTO;10.25\r\nBRUTTO;\r\nCOST;12345678.91\r\n"
    "VAL_NAME;USD\r\nVAL_K;840\r\n"_s;

// Gives "number:name" for each line in table order. The walk moves the table's cursor and leaves
// it at the end, so a test must call First before it reads fields again.
QStringList lineNames(const TMyGlobal& g) {
    QStringList names;
    TMemTable& lines = g.Lines();
    for (lines.First(); !lines.Eof(); lines.Next())
        names << lines.FieldText(u"NAME_NUM"_s) + u':' + lines.FieldText(u"NAME"_s);
    return names;
}

// Gives an empty list also when the good_desc_tmp folder does not exist, so it serves the tests
// that expect no copy at all.
QStringList reserveCopies(const Holder& h) {
    return QDir(QString::fromStdString(h.dir().path()) + u"/good_desc_tmp"_s).entryList(QDir::Files);
}

}  // namespace

TEST(MyGlobalStorage, SaveThenLoadGivesTheLinesRenumberedInTheStoredRowFormat) {
    Holder h;
    // This row has the goods number that is saved below, so the save must remove it: the three
    // rows found afterwards are two new lines and one layout row.
    makeUserBack(h.file("USERBACK.DBF"), {{.goods = 3, .data = u"NAME_NUM;9\r\nNAME;старый\r\n"_s}});
    addLine(*h, {u"NAME_NUM=7"_s, u"NAME=Винт"_s, u"DETAL=M6"_s, u"PL_NUM=2"_s, u"PL_NAME=ящик"_s,
                 u"PL_NAME_K=CT"_s, u"PK_VOL=1.5"_s, u"NETTO=10.25"_s,
                 u"COST=12345678.91"_s, u"VAL_NAME=USD"_s, u"VAL_K=840"_s});
    // The numbers 7 and 3 are out of order on purpose of the check: they are stored as entered,
    // and only the load turns them into 1 and 2, keeping the stored order.
    addLine(*h, {u"NAME_NUM=3"_s, u"NAME=Гайка"_s});
    h->Layout().Append();
    h->Fields.SetText(h->Layout(), TMyFields::kLayout, u"NAME_W"_s, u"80"_s);

    // Document 12 is stored in FKOD_ARC as "000012", padded to six digits. The first flag says
    // that the lines have changed and must be rewritten.
    ASSERT_TRUE(h->SaveItems(12, 3, true, false));
    const QStringList rows = storedRows(h.file("USERBACK.DBF"));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0], u"3|31|3|---|DESC|T|000012|"_s + kLineText);
    EXPECT_TRUE(rows[1].startsWith(u"3|31|3|---|DESC|T|000012|NGR;31\r\nTYP_NGR;01\r\nNAME_NUM;3\r\nNAME;Гайка\r\n"_s));
    // The layout follows the lines as a row of its own, told apart by D_GR 2 and the status SIZE
    // where lines have 3 and DESC.
    EXPECT_TRUE(rows[2].startsWith(u"3|31|2|---|SIZE|T|000012|NAME_NUM_W;\r\nNAME_W;80\r\nDETAL_W;\r\n"_s));
    EXPECT_TRUE(rows[2].endsWith(u"COST_W;\r\n"_s));
    // Texts are stored as they are, without OEM translation: the memo holds the Windows bytes.
    QFile memo(QString::fromStdString(h.file("USERBACK.FPT")));
    ASSERT_TRUE(memo.open(QIODevice::ReadOnly));
    // Looks at the raw memo file, since reading through the engine would not show the encoding.
    // The word takes four bytes in code page 1251 but eight in UTF-8, so the two cannot be
    // confused.
    EXPECT_TRUE(memo.readAll().contains(QByteArray::fromStdString(win::fromUtf8("Винт", win::CodePage::Cp1251))));
    EXPECT_EQ(reserveCopies(h).size(), 1);

    h->LoadTables(12, 3);
    EXPECT_EQ(lineNames(*h), (QStringList{u"1:Винт"_s, u"2:Гайка"_s}));
    TMemTable& lines = h->Lines();
    lines.First();
    EXPECT_EQ(lines.FieldText(u"GTD_NUM"_s), u"12"_s);
    EXPECT_EQ(lines.FieldText(u"TOV_NUM"_s), u"3"_s);
    EXPECT_EQ(lines.FieldText(u"COST"_s), u"12345678.91"_s);
    EXPECT_EQ(lines.FieldText(u"PK_VOL"_s), u"1.5"_s);
    EXPECT_EQ(lines.FieldText(u"VAL_K"_s), u"840"_s);
    // The layout row is loaded into its own table and does not count as a line.
    ASSERT_EQ(h->Layout().RecordCount(), 1);
    h->Layout().First();
    EXPECT_EQ(h->Layout().FieldText(u"NAME_W"_s), u"80"_s);
    // LoadItems answers with the number of lines read: two for goods 3, and none for goods 4,
    // which has no rows.
    EXPECT_EQ(h->LoadItems(12, 3), 2);
    EXPECT_EQ(h->LoadItems(12, 4), 0);
}

TEST(MyGlobalStorage, LinesUnchangedKeepTheLineRowsAndStillRewriteTheLayout) {
    Holder h;
    makeUserBack(h.file("USERBACK.DBF"),
                 {{.goods = 3, .data = u"NAME;A\r\n"_s},
                  {.goods = 3, .subBox = u"2"_s, .status = u"SIZE"_s, .data = u"NAME_W;10\r\n"_s}});
    // The line in memory differs from the stored one, so the outcome shows which of them the save
    // has kept.
    addLine(*h, {u"NAME=B"_s});
    h->Layout().Append();
    h->Fields.SetText(h->Layout(), TMyFields::kLayout, u"NAME_W"_s, u"20"_s);
    // With the lines flagged as unchanged, the stored A survives although memory holds B, while
    // the layout width goes from 10 to 20.
    ASSERT_TRUE(h->SaveItems(12, 3, false, false));
    const QStringList rows = storedRows(h.file("USERBACK.DBF"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(rows[0].endsWith(u"|NAME;A\r\n"_s));
    EXPECT_TRUE(rows[1].contains(u"NAME_W;20\r\n"_s));
    // No reserve copy without a rewrite of the lines.
    EXPECT_TRUE(reserveCopies(h).isEmpty());
}

TEST(MyGlobalStorage, ChangedLinesReplaceTheItemsAndTheUnnumberedRowsOnly) {
    Holder h;
    // One row for each case: the saved goods number, an unnumbered row, another goods number, and
    // a box 44 row of the saved goods.
    makeUserBack(h.file("USERBACK.DBF"), {{.goods = 3, .data = u"NAME;A\r\n"_s},
                                          {.goods = 0, .data = u"NAME;Z\r\n"_s},
                                          {.goods = 4, .data = u"NAME;C\r\n"_s},
                                          {.goods = 3, .box = u"44"_s, .status = u""_s, .data = u"G4401;9"_s}});
    // Closing and reopening drops the appended line and leaves the table open without rows, so the
    // save has nothing to write in place of what it deletes.
    h->Lines().Append();
    h->Lines().Close();
    h->Lines().Open();
    ASSERT_TRUE(h->SaveItems(12, 3, true, false));
    const QStringList rows = storedRows(h.file("USERBACK.DBF"));
    // Of the four rows, the box 31 rows of goods 3 and goods 0 are gone. Goods 4 stays, and so
    // does the box 44 row, although it has goods number 3.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(rows[0].startsWith(u"4|31|3"_s));
    EXPECT_TRUE(rows[1].startsWith(u"3|44"_s));
    // An empty assortment gives no reserve copy: there is nothing to bring back.
    EXPECT_TRUE(reserveCopies(h).isEmpty());
}

TEST(MyGlobalStorage, SavesAndLoadsWhileTheDeclarationHoldsTheTableOpen) {
    Holder h;
    makeUserBack(h.file("USERBACK.DBF"), {{.goods = 3, .data = u"NAME;A\r\n"_s}});
    // The area selected before is noted so that the storage starts from it and not from the
    // declaration's table, which stays open during the save and the loads.
    const int before = sx_WorkArea({});
    const int declaration = sx_Use(h.file("USERBACK.DBF"), "DCLBACK", xbase::kOpenShared, xbase::kDriverCdx);
    // The engine refuses an exclusive open beside it: the storage works shared under a file lock there.
    EXPECT_ANY_THROW(sx_Use(h.file("USERBACK.DBF"), "PROBE", xbase::kOpenExclusive, xbase::kDriverCdx));
    sx_Select(before);
    addLine(*h, {u"NAME=B"_s});
    EXPECT_TRUE(h->SaveItems(12, 3, true, false));
    EXPECT_EQ(h->LoadItems(12, 3), 1);
    EXPECT_EQ(lineNames(*h), QStringList{u"1:B"_s});
    // Nothing is compared here: the call only has to get through without an exception while the
    // table is held open.
    h->LoadFromBackRows();
    // sx_Close acts on the selected area, so the declaration's area must be selected again first.
    sx_Select(declaration);
    sx_Close();
    sx_Select(before);
}

TEST(MyGlobalStorage, GoodsNumberBelowOneIsAskedFirst) {
    Holder h;
    makeUserBack(h.file("USERBACK.DBF"), {});
    addLine(*h, {u"NAME=A"_s});
    int asked = 0;
    // AskGoodsNumber returns a reference to a shared function. The old one must be put back before
    // the test ends, because the replacement refers to the local counter.
    const std::function<int()> dialog = TMyGlobal::AskGoodsNumber();
    // Answers 5 on the first call and 0, meaning no number, on the second.
    TMyGlobal::AskGoodsNumber() = [&] {
        ++asked;
        return asked == 1 ? 5 : 0;
    };
    // Goods number 0 is below one, so the dialog is asked and the row is stored under its answer,
    // 5.
    EXPECT_TRUE(h->SaveItems(12, 0, true, false));
    EXPECT_TRUE(storedRows(h.file("USERBACK.DBF"))[0].startsWith(u"5|31|3"_s));
    // No number given: nothing is written.
    EXPECT_FALSE(h->SaveItems(12, 0, true, false));
    EXPECT_EQ(storedRows(h.file("USERBACK.DBF")).size(), 1);
    TMyGlobal::AskGoodsNumber() = dialog;
    // One question for each save: the refused one does not ask again.
    EXPECT_EQ(asked, 2);
}

TEST(MyGlobalStorage, AFailedLineRewriteNamesTheReserveCopyAndAnswersFalse) {
    Holder h;
    // Without the FIELD_LAST column the rewrite fails after it has begun, when the reserve copy
    // has already been made.
    makeUserBack(h.file("USERBACK.DBF"), {}, false);
    addLine(*h, {u"NAME=A"_s});
    vcl::ScriptedDialogs user;
    // The answer is queued before the call, because the message box appears inside SaveItems.
    user.press(u"OK"_s);
    EXPECT_FALSE(h->SaveItems(12, 3, true, false));
    ASSERT_EQ(user.asked().size(), 1u);
    // value(0) gives an empty string when there is no copy, so the check below fails cleanly
    // instead of reading past the list.
    const QString copy = reserveCopies(h).value(0);
    ASSERT_FALSE(copy.isEmpty());
    const QString first = user.asked()[0].text.trimmed();
    EXPECT_TRUE(first.startsWith(u"В процессе сохранения ассортимена возникла ошибка ("_s)) << first.toStdString();
    EXPECT_TRUE(first.contains(u"). Ассортимент сохранён в файле : "_s));
    // LF CR: two line breaks in the box.
    EXPECT_TRUE(first.contains(copy + u"\n\nАссортимен можно загрузить с использованием кнопки ИЗ ФАЙЛА..."_s));
    // The row the error broke off is not left behind half written.
    EXPECT_TRUE(storedRows(h.file("USERBACK.DBF")).isEmpty());
    // Outside the line rewrite the error is the table's.
    h->Layout().Append();
    user.press(u"OK"_s);
    // With the lines flagged as unchanged the missing column is met while the layout is written,
    // which leads to the other message, without a reserve copy.
    EXPECT_FALSE(h->SaveItems(12, 3, false, false));
    ASSERT_EQ(user.asked().size(), 2u);
    EXPECT_TRUE(user.asked()[1].text.trimmed().startsWith(
        u"Возникла ошибка при доступе к таблице USERBACK.DBF. Исключение: В таблице"_s));
    // The progress window must be gone after a failure too, not only after a finished save.
    EXPECT_FALSE(LongProcess().IsVisible());
}

TEST(MyGlobalStorage, AFailingLoadKeepsTheTablesOfTheLastGoodLoad) {
    Holder h;
    // Goods 4 has a word in the numeric field PL_NUM, so its load fails even though the NAME
    // before it is good.
    makeUserBack(h.file("USERBACK.DBF"),
                 {{.goods = 3, .data = u"NAME;A\r\n"_s}, {.goods = 4, .data = u"NAME;B\r\nPL_NUM;много\r\n"_s}});
    h->LoadTables(12, 3);
    ASSERT_EQ(lineNames(*h), QStringList{u"1:A"_s});
    vcl::ScriptedDialogs user;
    user.press(u"OK"_s);
    h->LoadTables(12, 4);
    ASSERT_EQ(user.asked().size(), 1u);
    EXPECT_EQ(user.asked()[0].text.trimmed(), u"Возникли проблемы при открытии таблицы USERBACK"_s);
    // The line of goods 3 is still there: neither B nor an empty table has replaced it.
    EXPECT_EQ(lineNames(*h), QStringList{u"1:A"_s});
    // A negative document code reads nothing.
    h->LoadTables(-1, 3);
    // Unlike a failed load, a negative code does empty both tables, and it does so without a
    // message.
    EXPECT_TRUE(h->Lines().IsEmpty());
    EXPECT_TRUE(h->Layout().IsEmpty());
}

TEST(MyGlobalStorage, ValueOfTakesTheFirstLineOfTheField) {
    // NAME occurs twice, and NAME_NUM and NAMEX begin with the same letters, so the key has to
    // match as a whole and the first match has to win. An empty DETAL and an absent COST both
    // compare equal to an empty string.
    const QStringList lines = {u"NAME_NUM;4"_s, u"NAME;первый"_s, u"NAME;второй"_s, u"NAMEX;нет"_s, u"DETAL;"_s};
    EXPECT_EQ(TMyGlobal::ValueOf(u"NAME"_s, lines), u"первый"_s);
    EXPECT_EQ(TMyGlobal::ValueOf(u"DETAL"_s, lines), QString());
    EXPECT_EQ(TMyGlobal::ValueOf(u"COST"_s, lines), QString());
    Holder h;
    // A stored field the table lacks is passed over.
    makeUserBack(h.file("USERBACK.DBF"), {{.goods = 3, .data = u"NAME;A\r\nOLD_FIELD;x\r\nNAME;B\r\n"_s}});
    // The repeated NAME does not overwrite the first one: the line is loaded as A, not B.
    EXPECT_EQ(h->LoadItems(12, 3), 1);
    EXPECT_EQ(lineNames(*h), QStringList{u"1:A"_s});
}

TEST(MyGlobalStorage, PrintRowsJoinTheLineFieldsKeepingTheSeparators) {
    Holder h;
    // The values are given in a different order from the printed one, so the joined texts depend
    // on the field names alone.
    addLine(*h, {u"NAME_NUM=1"_s, u"NAME=Винт"_s, u"DETAL=M6"_s, u"DOP_INFO=оцинк."_s, u"PL_NUM=2"_s,
                 u"PL_NAME=ящик"_s, u"PK_NAME=пакет"_s, u"PK_NUM=10"_s, u"PK_VOL=0.5"_s, u"PK_ED_NAME=кг"_s,
                 u"PHYS_NUM=5"_s, u"PHYS_NAME=кг"_s, u"NETTO=5"_s, u"BRUTTO=5.2"_s, u"COST=100"_s,
                 u"VAL_NAME=USD"_s});
    addLine(*h, {u"NAME_NUM=2"_s, u"NAME=Гайка"_s, u"DOP_INFO=x"_s});
    addLine(*h, {u"NAME_NUM=3"_s});
    // Works on the lines in memory; this test has no USERBACK.DBF. The numbers end up in the rows,
    // as TOV_NUM shows.
    h->BuildPrintRows(12, 3);
    TMemTable& rows = h->PrintRows();
    ASSERT_EQ(rows.RecordCount(), 3);
    rows.First();
    // The name is joined as "NAME; DETAL (DOP_INFO)". The second line has no DETAL and comes out
    // as "Гайка (x)", so here a separator goes together with its empty part.
    EXPECT_EQ(rows.FieldText(u"NAME"_s), u"Винт; M6 (оцинк.)"_s);
    EXPECT_EQ(rows.FieldText(u"PLACE"_s), u"2 ящик"_s);
    EXPECT_EQ(rows.FieldText(u"PACK"_s), u"пакет 10 x 0.5 кг"_s);
    EXPECT_EQ(rows.FieldText(u"PHYS"_s), u"5 кг"_s);
    // The unit is added by the print row: the line itself holds just the number 5.
    EXPECT_EQ(rows.FieldText(u"NETTO"_s), u"5 кг"_s);
    EXPECT_EQ(rows.FieldText(u"BRUTTO"_s), u"5.2 кг"_s);
    EXPECT_EQ(rows.FieldText(u"COST"_s), u"100 USD"_s);
    EXPECT_EQ(rows.FieldText(u"TOV_NUM"_s), u"3"_s);
    // No layout has been set, so the widths take the default of 60.
    for (const char* w : {"NAME_NUM_W", "NAME_W", "PLACE_W", "PACK_W", "PHYS_W", "DOP_W", "NETTO_W", "BRUTTO_W",
                          "COST_W"})
        EXPECT_EQ(rows.FieldText(QString::fromLatin1(w)), u"60"_s) << w;
    rows.Next();
    EXPECT_EQ(rows.FieldText(u"NAME"_s), u"Гайка (x)"_s);
    rows.Next();
    EXPECT_EQ(rows.FieldText(u"NAME"_s), QString());
    EXPECT_EQ(rows.FieldText(u"PLACE"_s), u" "_s);
    // The other columns keep their separators around empty parts. PACK is name, space, number, " x
    // ", volume, space, unit, so with all parts empty two spaces remain on each side of the x.
    EXPECT_EQ(rows.FieldText(u"PACK"_s), u"  x  "_s);
    EXPECT_EQ(rows.FieldText(u"NETTO"_s), u" кг"_s);
}

TEST(MyGlobalBox44, ParseTakesTheCustomsDocumentRowsOnly) {
    // The two letters here are Cyrillic; a case below has the same text in Latin letters and is
    // refused.
    const QString ac = u"G441;АС\r\nG440;54\r\n"_s;
    // A text yields values only when G4401 is the number 9, G441 is the Cyrillic АС and G440 is
    // 54. The values are then G4480ET, G44S and G441A; the first two are empty when absent, and
    // the third becomes 1. G4401 is compared as a number, so " 09" counts as 9, and a key without
    // a semicolon spoils the whole text.
    const struct {
        QString text;
        bool yields;
        QStringList values;
    } cases[] = {
        {u"G4401;9\r\n"_s + ac + u"G4480ET;12.5\r\nG44S;осн\r\nG441A;4\r\n"_s, true, {u"12.5"_s, u"осн"_s, u"4"_s}},
        {u"G4401; 09\r\n"_s + ac, true, {QString(), QString(), u"1"_s}},
        {u"G4401;8\r\n"_s + ac, false, {}},
        {u"G4401;9\r\nG441;AC\r\nG440;54\r\n"_s, false, {}},  // Latin letters
        {u"G4401;9\r\nG441;АС\r\nG440;55\r\n"_s, false, {}},
        {u"G4401;9\r\n"_s + ac + u"G44S"_s, false, {}},  // a key without ";"
        {u"G441;АС\r\nG440;54\r\n"_s, false, {}},
    };
    for (const auto& c : cases) {
        QString a, b, d;
        EXPECT_EQ(TMyGlobal::ParseBox44Text(c.text, a, b, d), c.yields) << c.text.toStdString();
        // The outputs are compared only for texts that yield; for the others just the answer false
        // is checked.
        if (c.yields) {
            EXPECT_EQ((QStringList{a, b, d}), c.values) << c.text.toStdString();
        }
    }
    QString a, b, d;
    // A G4401 that is no number throws instead of answering false, so a caller has to be ready for
    // both.
    EXPECT_THROW(TMyGlobal::ParseBox44Text(u"G4401;девять\r\n"_s + ac, a, b, d), rtl::ConvertError);
}

TEST(MyGlobalBox44, GroupsComeFromTheBoxRowsOrderedByGoodsNumber) {
    Holder h;
    // The text ends in an open "G44S;", so the letter added to each row becomes its value and
    // shows in the groups which row it came from.
    const QString doc = u"G4401;9\r\nG441;АС\r\nG440;54\r\nG44S;"_s;
    // Only A, B and C qualify. D has goods number 0, E belongs to box 31, and F has another
    // FIELD_NAME.
    makeUserBack(h.file("USERBACK.DBF"), {{.goods = 3, .box = u"44"_s, .data = doc + u"A"_s},
                                          {.goods = 2, .box = u"44"_s, .data = doc + u"B"_s},
                                          {.goods = 3, .box = u"44"_s, .data = doc + u"C"_s},
                                          {.goods = 0, .box = u"44"_s, .data = doc + u"D"_s},
                                          {.goods = 2, .box = u"31"_s, .data = doc + u"E"_s},
                                          {.goods = 2, .box = u"44"_s, .name = u"G44"_s, .data = doc + u"F"_s}});
    // The folder given is not the one with the table, and the groups still come from the table in
    // the work folder.
    h->LoadFromBackRows(u"/elsewhere/"_s);
    // Each group is six strings in a flat list, starting with the goods number and with the G44S
    // value third. Goods 2 comes first although it was stored later, and the two rows of goods 3
    // keep their stored order, A before C.
    EXPECT_EQ(h->Box44Groups, (QStringList{u"2"_s, QString(), u"B"_s, u"0"_s, QString(), u"1"_s,  //
                                           u"3"_s, QString(), u"A"_s, u"0"_s, QString(), u"1"_s,  //
                                           u"3"_s, QString(), u"C"_s, u"0"_s, QString(), u"1"_s}));
    // Three groups of six strings make 18. MyGlobal() reaches the same object because the Holder
    // has installed it.
    EXPECT_EQ(MyGlobal().Box44Groups.size(), 18);
}

TEST(MyFieldsCatalogue, TablesAndColumnsAsTheEditorUsesThem) {
    const TMyFields fields;
    ASSERT_EQ(fields.Fields(TMyFields::kLines).size(), 27);
    ASSERT_EQ(fields.Fields(TMyFields::kLayout).size(), 14);
    ASSERT_EQ(fields.Fields(TMyFields::kPrintRows).size(), 20);
    // The kinds are written as plain numbers, so a renumbering of the constants shows up here as
    // well. The samples include the last field of the lines, 26 of 27 counted from 0, and of the
    // layout, 13 of 14.
    const struct {
        int kind;
        int index;
        const char* name;
        char type;
        int width;
        int decimals;
    } cases[] = {{1, 0, "ID", 'N', 8, 0},        {1, 3, "NAME_NUM", 'N', 4, 0}, {1, 4, "NAME", 'C', 150, 0},
                 {1, 13, "PK_VOL", 'N', 20, 3},  {1, 24, "COST", 'N', 20, 2},   {1, 26, "VAL_K", 'C', 3, 0},
                 {2, 3, "NAME_NUM_W", 'N', 3, 0}, {2, 13, "COST_W", 'N', 3, 0}, {3, 0, "ID", 'N', 6, 0},
                 {3, 4, "NAME", 'C', 450, 0},    {3, 9, "PACK_W", 'N', 3, 0},   {3, 18, "COST", 'C', 30, 0}};
    for (const auto& c : cases) {
        const TMyField& f = fields.Fields(c.kind)[c.index];
        EXPECT_EQ(f.Name, QString::fromLatin1(c.name));
        EXPECT_EQ(f.Type, c.type) << c.name;
        EXPECT_EQ(f.Width, c.width) << c.name;
        EXPECT_EQ(f.Decimals, c.decimals) << c.name;
    }
    // The whole list is compared, so the order of the fields must agree too, not only their names.
    QStringList names;
    for (const TMyField& f : fields.Fields(TMyFields::kLines))
        names << f.Name;
    // The reserve copies carry the same fields as the lines.
    EXPECT_EQ(names, AssortmentFieldNames());
    ASSERT_EQ(fields.Columns.size(), 18);
    EXPECT_EQ(fields.Columns[0].Caption, u"№"_s);
    EXPECT_EQ(fields.ColumnField(0), u"NAME_NUM"_s);
    EXPECT_EQ(fields.ColumnField(5), u"PL_NAME"_s);
    EXPECT_EQ(fields.ColumnField(17), u"VAL_NAME"_s);
    EXPECT_EQ(fields.Columns[16].Caption, u"Стоимость"_s);
    // These columns cannot be edited even in an editable catalogue. Column 2 is not among them,
    // which is why it is used below to show that TMyFields(true) locks a column that is otherwise
    // open.
    const QList<int> readOnly = {0, 5, 7, 9, 11, 13, 17};
    for (int c = 0; c < 18; ++c) {
        EXPECT_EQ(fields.ColumnReadOnly(c), readOnly.contains(c)) << c;
        EXPECT_EQ(fields.Columns[c].Width, 60);
        EXPECT_EQ(fields.Columns[c].Shown, 1);
    }
    EXPECT_TRUE(TMyFields(true).ColumnReadOnly(2));
    // Texts are cut to their width; numbers take their plain form.
    EXPECT_EQ(TMyFields::FieldText({u"VAL_NAME"_s, 'C', 3, 0}, u"USD (доллар)"_s), u"USD"_s);
    // Surrounding spaces and the closing zero go, and the value is not padded to its three
    // decimals.
    EXPECT_EQ(TMyFields::FieldText({u"NETTO"_s, 'N', 20, 3}, u" 1.50 "_s), u"1.5"_s);
    // A field without decimals refuses a fraction: 1.5 throws and is not rounded or cut.
    EXPECT_THROW(TMyFields::FieldText({u"PL_NUM"_s, 'N', 6, 0}, u"1.5"_s), rtl::ConvertError);
}
