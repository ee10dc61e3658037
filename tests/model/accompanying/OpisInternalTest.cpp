// The inventory of documents: its parts and default print lines, and the macros of its print lines.
#include "model/accompanying/OpisInternal.h"

#include "core/base/CommonErrors.h"
#include "model/accompanying/OpisDocTable.h"
#include "model/accompanying/OpisEntries.h"
#include "model/boxes/Back44Table.h"
#include "model/boxes/BackTable.h"
#include "model/boxes/BoxBTable.h"
#include "model/boxes/GraphB.h"
#include "model/declaration/AdditionList.h"
#include "model/declaration/DclMainInternal.h"
#include "model/declaration/FirmLabel.h"
#include "model/declaration/GtdRegistr.h"
#include "model/declaration/InfoLine.h"
#include "model/transit/RegisterArchiveSupport.h"
#include "model/tree/MemoValue.h"
#include "model/tree/NdValue.h"
#include "model/tree/SpravValue.h"
#include "model/tree/Value.h"
#include "platform/rtl/Questions.h"
#include "platform/xbase/WorkArea.h"
#include "support/ArchiveModuleTags.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Takes an inventory document from its default state through macro expansion, a save and load over
// archive tables, and the filling from a declaration. The filling collects entries from the
// declaration's boxes and from tables on disk, spreads them over three section tables and then
// resolves the macros. The tests share global state: the folder paths, the open work areas and the
// flag that the validity warning was given. Those that need files point the paths at a temporary
// folder, close the work areas at the end and put the old paths back.
TEST(OpisInternal, PartsAndDefaultLines) {
    TOpisInternal opis;
    EXPECT_EQ(opis.GetDocKind(), 112);
    EXPECT_EQ(opis.GetState(), 0);
    EXPECT_EQ(opis.Header->LineCount(), 4);
    EXPECT_EQ(opis.Footer->LineCount(), 10);
    EXPECT_TRUE(opis.Header->GetLineText(3).endsWith(u"документов, прилагаемых к ГТД № <№_ГТД>"_s))
        << opis.Header->GetLineText(3).toStdString();
    // The name counts from 1 while the array index and Section() count from 0, so element 2 is
    // called "tzDocTables[3]".
    EXPECT_EQ(opis.tzDocTables[2]->Name(), u"tzDocTables[3]"_s);
    EXPECT_EQ(opis.tzDocTables[1]->Section(), 1);
}

TEST(OpisInternal, MacrosWithoutASource) {
    TOpisInternal opis;
    // Without a source the date macro falls back to the current date, so the expected text has to
    // be computed at run time.
    const QString today = OpisMacroDate(rtl::currentDate());
    const struct {
        const char* number;
        const char* text;
        // A null pointer here stands for today's date, which no literal can hold.
        const char* expanded;
        bool changed;
    } cases[] = {
        {"", "ГТД № <№_ГТД>", "ГТД № <№_ГТД>", false},  // unavailable: stays
        {"10130010/050304/0001234", "ГТД № <№_ГТД>", "ГТД № 10130010/050304/0001234", true},
        {"", "опись <Арх_№>", "опись <Арх_№>", false},
        {"", "<Дата>", nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // One inventory serves all the cases, so the number is set each time; an empty text takes
        // away the number of the case before.
        opis.tzGR07->SetText(QString::fromUtf8(c.number));
        QString text = QString::fromUtf8(c.text);
        // The text is changed in place, and the result tells whether anything was replaced. A
        // macro without a value keeps its spelling and counts as no change.
        EXPECT_EQ(opis.ExpandMacros(text, nullptr), c.changed);
        EXPECT_EQ(text, c.expanded ? QString::fromUtf8(c.expanded) : today);
    }
    // The last case left the number empty, so it is set again before the header lines are
    // expanded.
    opis.tzGR07->SetText(u"10130010/050304/0001234"_s);
    EXPECT_TRUE(opis.ExpandLineMacros(opis.Header, nullptr));
    EXPECT_TRUE(opis.Header->GetLineText(3).endsWith(u"№ 10130010/050304/0001234"_s));
    // The first pass left no macro with a value behind, so a second one reports no change.
    EXPECT_FALSE(opis.ExpandLineMacros(opis.Header, nullptr));
}

TEST(OpisInternal, HeaderAndRowsRoundTripOverTheArchiveTables) {
    treetest::TempDir dir;
    const QString savedWork = WorkDir, savedDbf = DbfDir, savedShared = SharedFolderPath;
    // The three paths are joined with bare file names, so the folder needs its closing slash.
    WorkDir = DbfDir = SharedFolderPath = dir.folder() + u'/';
    {
        TArchivModule module;
        {
            // This inventory is never saved: it serves as the model from which the header table
            // gets the inventory's stored fields, beside the seven archive fields listed here.
            TOpisInternal shape;
            std::vector<xbase::FieldSpec> header{{"FKOD_ARC", 'C', 6, 0}, {"FNOM_P", 'N', 6, 0},
                                                 {"FDATEOP", 'C', 10, 0}, {"FTIMEOP", 'C', 8, 0},
                                                 {"FSTATUS", 'C', 16, 0}, {"FMESTO", 'N', 4, 0},
                                                 {"FSLKT", 'C', 2, 0}};
            registertest::storedFields(&shape, 1, header);
            // The header goes to slot 112, the same number as the document kind, and the rows to
            // slot 113.
            xbase::Table::create(dir.file(ArchiveSlotName(112).toStdString().c_str()), header,
                                 xbase::TableKind::Fox);
            xbase::Table::create(dir.file(ArchiveSlotName(113).toStdString().c_str()),
                                 {{"FNOM_P", 'N', 6, 0},
                                  {"FKOD_ARC", 'C', 6, 0},
                                  {"FVNPP", 'N', 3, 0},
                                  {"FVDOCCLASS", 'C', 1, 0},
                                  {"FV441", 'C', 4, 0},
                                  {"FVTYPE", 'C', 40, 0},
                                  {"FVNAME", 'C', 30, 0},
                                  {"FVDATA", 'D', 8, 0},
                                  {"FVSTATDOC", 'C', 1, 0},
                                  {"FVLIST", 'N', 3, 0},
                                  {"FVKOL", 'N', 3, 0}},
                                 xbase::TableKind::Fox);
        }
        testsupport::addModuleTags(dir.path(), 112);
        module.SetArchive(WorkDir, 112, anArchive);
        ASSERT_TRUE(module.OpenAll());
        // The index calls work on the selected area, so each table has to be selected before its
        // tag is made and set as the order.
        sx_Select(module.Table(1)->WorkArea());
        sx_IndexTag({}, "KODARC", "STRZERO(FNOM_P,6,0)", 0, false, {});
        sx_SetOrder(sx_TagArea("KODARC"));
        sx_Select(module.Table(2)->WorkArea());
        // The key puts rows in order of document, section and position. Both numbers have a fixed
        // width, document 5 giving "000005" and position 2 giving "  2", so that text order equals
        // number order.
        sx_IndexTag({}, "NOM_P", "STRZERO(FNOM_P,6,0)+FVDOCCLASS+STR(FVNPP,3)", 0, false, {});
        sx_SetOrder(sx_TagArea("NOM_P"));
        {
            TOpisInternal opis;
            opis.tzGR07->SetText(u"10130010/050304/0001234"_s);
            opis.NList->SetText(u"7"_s);
            // Column 5 is the document number, read back below as tzNumber. The middle table is
            // left blank on purpose, to see what a section without documents leaves in the
            // archive.
            opis.tzDocTables[0]->Row(1)->SetCellText(5, u"A-1"_s);
            opis.tzDocTables[2]->Row(1)->SetCellText(5, u"C-3"_s);
            ASSERT_EQ(opis.SaveDocument(module.GetWorkAreas(), 5), 1);
            // Saving expands the macros in the document itself, not just in the stored record.
            EXPECT_TRUE(opis.Header->GetLineText(3).endsWith(u"№ 10130010/050304/0001234"_s));
        }
        // A fresh object is loaded, so nothing below can come from the one that was saved. No
        // search is needed first, as the header table holds a single record.
        TOpisInternal back;
        ASSERT_EQ(back.LoadDocument(&module, 0, false), 1);
        EXPECT_EQ(back.NList->GetText().trimmed(), u"7"_s);
        EXPECT_TRUE(back.Header->GetLineText(3).endsWith(u"№ 10130010/050304/0001234"_s));
        ASSERT_EQ(back.tzDocTables[0]->RowCount(), 1);
        EXPECT_EQ(back.tzDocTables[0]->RowData(1)->tzNumber->GetText().trimmed(), u"A-1"_s);
        // A section with nothing filled in stores no rows and comes back with none.
        EXPECT_EQ(back.tzDocTables[1]->RowCount(), 0);
        ASSERT_EQ(back.tzDocTables[2]->RowCount(), 1);
        EXPECT_EQ(back.tzDocTables[2]->RowData(1)->tzNumber->GetText().trimmed(), u"C-3"_s);
        module.CloseAll();
    }
    // The work areas are closed while the temporary folder still exists and before the paths
    // change back.
    xbase::workAreas().closeAll();
    WorkDir = savedWork;
    DbfDir = savedDbf;
    SharedFolderPath = savedShared;
}

TEST(OpisInternal, FilledFromADeclarationAndTheStandardList) {
    treetest::TempDir dir;
    const QString savedShared = SharedFolderPath;
    SharedFolderPath = dir.folder() + u'/';
    // One document that runs out tomorrow and one that ran out yesterday, written as year, month
    // and day, the form in which a DBF file keeps dates.
    const QString soon = rtl::formatDateTime(u"yyyymmdd"_s, rtl::currentDate() + 1);
    const QString past = rtl::formatDateTime(u"yyyymmdd"_s, rtl::currentDate() - 1);
    treetest::makeTable(
        dir.file("UDOCLST.DBF"),
        {{"RAZDEL", 'N', 1, 0},
         {"INDX", 'N', 3, 0},
         {"CHECKED", 'L', 1, 0},
         {"KOD", 'C', 4, 0},
         {"NAME", 'C', 60, 0},
         {"NUMBER", 'C', 50, 0},
         {"COPY", 'L', 1, 0},
         {"DATEFROM", 'D', 8, 0},
         {"DATETO", 'D', 8, 0}},
        {{u"2"_s, u"1"_s, u"T"_s, u"1234"_s, u"Договор"_s, u"Д-5"_s, u"T"_s, u""_s, soon},
         {u"3"_s, u"1"_s, u"T"_s, u"0000"_s, u"Доверенность"_s, u"к <№_ГТД>"_s, u"F"_s, u""_s, past},
         {u"3"_s, u"2"_s, u"F"_s, u"0000"_s, u"Не отмечен"_s, u""_s, u"F"_s}});
    // Opening builds the tag that orders the list by section and position, so section 3, position
    // 1 has the key "3  1". The table is closed again so that the filling can open it itself.
    treetest::openTable(dir.file("UDOCLST.DBF"), "INDX", "STR(RAZDEL,1)+STR(INDX,3)");
    sx_Close();
    {
        TDclMainInternal decl;
        dynamic_cast<TValue*>(decl.FindHeaderValue(u"FV7"_s, 3))->SetText(u"10130010/050304/0001234"_s);
        decl.tzGR14->Name->SetText(u"ООО Ромашка"_s);
        // The same number as the contract in the list above, so that both sources offer one
        // document and their entries have to join.
        decl.tzGR54->Dogovor->Number->SetText(u"Д-5"_s);
        TGrBTable* b = decl.tzGRB->FTable();
        b->Row(1)->SetCellText(1, u"10"_s);
        // The payment text below goes into the object behind row 1, so that row has to exist
        // first.
        ASSERT_EQ(b->RowCount(), 1);
        b->RowItem(1)->PaymentOrd()->SetTextDirect(u"12, 34 от 05.03.2004 56 ОТ 06.03.2004"_s);
        TOpisInternal opis;
        // The flag outlives a single document. If an earlier run left it set, no question would be
        // asked and the count below would be 0.
        TOpisInternal::ValidityWarned() = false;
        rtl::ScriptedQuestioner user;
        user.answer(rtl::mrOk);
        TConvertRequest request;
        request.Source = &decl;
        opis.ConvertFromKind0(request);
        ASSERT_EQ(user.questions().size(), 1u);  // one warning per run
        EXPECT_TRUE(user.questions()[0].text.contains(u"истекает"_s))
            << user.questions()[0].text.toStdString();
        EXPECT_EQ(opis.tzGR07->GetText(), u"10130010/050304/0001234"_s);
        EXPECT_EQ(opis.Header->GetLineText(0), u"ООО Ромашка"_s);
        EXPECT_TRUE(opis.Footer->GetLineText(0).startsWith(u"\"___\" ______________ "_s));
        // Each row is written as name, number, code and highlight, joined by colons, so that one
        // comparison covers content and order.
        QStringList first;
        for (int i = 1; i <= opis.tzDocTables[0]->RowCount(); ++i) {
            TOpisDocData* d = opis.tzDocTables[0]->RowData(i);
            first << d->tzVidName->NameValue()->GetText().trimmed() + u':' +
                         d->tzNumber->GetText().trimmed() + u':' + d->tzVidName->Code()->GetText().trimmed() +
                         u':' +
                         QString::number(
                             static_cast<TOpisDocRow*>(opis.tzDocTables[0]->Row(i))->RowHighlight());
        }
        // The contract shows the joining: the declaration named it first, which keeps it in this
        // table with highlight 0 although the list puts it in section 2, while the code 1234 comes
        // from the list. Of the payment text, 34 and 56 are taken and 12 is not, having no date.
        // The inventory lists itself last, under the declaration's number.
        EXPECT_EQ(first, (QStringList{u"ГТД:10130010/050304/0001234:0000:0"_s, u"Договор:Д-5:1234:0"_s,
                                      u"Платежный документ:34:0000:0"_s, u"Платежный документ:56:0000:0"_s,
                                      u"Опись документов:10130010/050304/0001234:0000:0"_s}));
        // One row of section 3 is ticked and the other is not, so just one arrives. The macro
        // inside its number has been replaced as well.
        ASSERT_EQ(opis.tzDocTables[2]->RowCount(), 1);
        EXPECT_EQ(opis.tzDocTables[2]->RowData(1)->tzNumber->GetText().trimmed(),
                  u"к 10130010/050304/0001234"_s);
        EXPECT_EQ(static_cast<TOpisDocRow*>(opis.tzDocTables[2]->Row(1))->RowHighlight(), 1);
        EXPECT_EQ(opis.tzDocTables[1]->RowCount(), 0);
    }
    xbase::workAreas().closeAll();
    SharedFolderPath = savedShared;
}

TEST(OpisInternal, MacrosFromTheDeclarationAndAnErrorThatEndsTheFill) {
    TDclMainInternal decl;
    TOpisInternal opis;
    QString text = u"<Дата>|<Арх№_ГТД>|<№_ГТД>"_s;
    // The date macro takes the date of box 54 first; the second half of this check empties that
    // box and gets the date from DateValue() instead.
    decl.tzGR54->Date->SetText(u"05.03.2004"_s);
    EXPECT_TRUE(opis.ExpandMacros(text, &decl));
    // The number macro stays because neither document has been given a number here.
    EXPECT_EQ(text, u"5 марта 04 г.||<№_ГТД>"_s);  // the source's archive number even when empty
    decl.SetState(1);  // loading: a change does not stamp the operation date with today
    decl.tzGR54->Date->SetText(QString());
    decl.DateValue()->SetText(u"06.03.2004"_s);
    decl.SetState(0);
    text = u"<Дата>"_s;
    opis.ExpandMacros(text, &decl);
    EXPECT_EQ(text, u"6 марта 04 г."_s);

    // The list's warning finds nobody to answer it: the rows collected so far stand, the error goes on.
    treetest::TempDir dir;
    const QString savedShared = SharedFolderPath;
    SharedFolderPath = dir.folder() + u'/';
    treetest::makeTable(
        dir.file("UDOCLST.DBF"),
        {{"RAZDEL", 'N', 1, 0},
         {"INDX", 'N', 3, 0},
         {"CHECKED", 'L', 1, 0},
         {"NAME", 'C', 60, 0},
         {"DATETO", 'D', 8, 0}},
        {{u"1"_s, u"1"_s, u"T"_s, u"Лицензия"_s, rtl::formatDateTime(u"yyyymmdd"_s, rtl::currentDate())}});
    treetest::openTable(dir.file("UDOCLST.DBF"), "INDX", "STR(RAZDEL,1)+STR(INDX,3)");
    sx_Close();
    // With the flag still set from an earlier run the question would be skipped, and nothing would
    // be thrown.
    TOpisInternal::ValidityWarned() = false;
    {
        // No answer is scripted, so the first question throws out of the middle of the filling.
        rtl::ScriptedQuestioner nobody;
        TConvertRequest request;
        request.Source = &decl;
        EXPECT_THROW(opis.ConvertFromKind0(request), rtl::UnansweredQuestion);
    }
    EXPECT_GE(opis.tzDocTables[0]->RowCount(), 2);
    xbase::workAreas().closeAll();
    SharedFolderPath = savedShared;
    TConvertRequest wrong;
    TOpisInternal other;
    // An inventory is no source for another inventory: the conversion from kind 0 checks the type
    // of its source and refuses.
    wrong.Source = &other;
    EXPECT_THROW(opis.ConvertFromKind0(wrong), EInvalidConversion);
}

TEST(OpisInternal, FilledFromTheDeclarationsTablesAndValueDeclarations) {
    treetest::TempDir dir;
    const QString savedShared = SharedFolderPath, savedDbf = DbfDir, savedArchive = ArchiveFolderPath;
    SharedFolderPath = DbfDir = ArchiveFolderPath = dir.folder() + u'/';
    // A book of document names by code. NOTREPL decides whether a blank name in box 44 may be
    // filled from it.
    treetest::makeTable(dir.file("GOSKONTR.DBF"),
                        {{"KOD", 'C', 5, 0}, {"NAME", 'C', 40, 0}, {"NOTREPL", 'L', 1, 0}},
                        {{u"03011"_s, u"Контракт"_s, u"F"_s}, {u"09023"_s, u"Не заменять"_s, u"T"_s}});
    treetest::openTable(dir.file("GOSKONTR.DBF"), "KOD", "KOD");
    sx_Close();
    // A value declaration stored under number 42. The key is padded to six digits, "000042", and
    // FS32 holds the 3 that appears below as its sheet count.
    treetest::makeTable(dir.file(ArchiveSlotName(21).toStdString().c_str()),
                        {{"FNOM_P", 'C', 6, 0}, {"FS32", 'N', 3, 0}}, {{u"000042"_s, u"3"_s}});
    treetest::openTable(dir.file(ArchiveSlotName(21).toStdString().c_str()), "KODARC", "FNOM_P");
    sx_Close();
    {
        TDclMainInternal decl;
        dynamic_cast<TValue*>(decl.FindHeaderValue(u"FV7"_s, 3))->SetText(u"10130010/050304/0001234"_s);
        // This number links the declaration to the stored value declaration; the plain "42" has to
        // find the key "000042".
        decl.KeyValue()->SetText(u"42"_s);
        auto* item = static_cast<TAdditionList*>(decl.Item(1));
        ASSERT_NE(item, nullptr);
        const auto put44 = [&](int n, const char* code, const char* number, const char* name) {
            auto* row = static_cast<TBackDataItem*>(item->Back44()->Row(n));
            row->SetField(u"G44CODE"_s, QString::fromUtf8(code));
            row->SetField(u"G442"_s, QString::fromUtf8(number));
            row->SetField(u"G444"_s, QString::fromUtf8(name));
        };
        // The blank name is looked up by code and becomes "Контракт". That makes its key equal to
        // the next row's once case and outer blanks are ignored.
        put44(1, "03011", "K-1", "");
        put44(2, "03011", "k-1 ", "контракт");  // the same document: one row
        put44(3, "09023", "N-2", "");           // NOTREPL: no name from the book
        // A declaration may come without this table, so both the input and the expected rows
        // depend on it.
        if (decl.tzGR53BackSite) {
            auto* r1 = static_cast<TBackDataItem*>(decl.tzGR53BackSite->Row(1));
            // Of these two rows only the second becomes a document; the text of the first names
            // none.
            r1->SetField(u"G531"_s, u"без ДКД"_s);
            auto* r2 = static_cast<TBackDataItem*>(decl.tzGR53BackSite->Row(2));
            r2->SetField(u"G531"_s, u"TIR123"_s);
        }
        TOpisInternal opis;
        TConvertRequest request;
        request.Source = &decl;
        rtl::ScriptedQuestioner user;
        user.answer(rtl::mrOk);  // UDOCLST.DBF is missing: its step is skipped
        opis.ConvertFromKind0(request);
        QStringList first, second;
        for (int i = 1; i <= opis.tzDocTables[0]->RowCount(); ++i)
            first << opis.tzDocTables[0]->RowData(i)->tzVidName->NameValue()->GetText().trimmed() + u':' +
                         opis.tzDocTables[0]->RowData(i)->tzList->GetText().trimmed();
        for (int i = 1; i <= opis.tzDocTables[1]->RowCount(); ++i) {
            TOpisDocData* d = opis.tzDocTables[1]->RowData(i);
            second << d->tzVidName->Code()->GetText().trimmed() + u':' +
                          d->tzVidName->NameValue()->GetText().trimmed() + u':' +
                          d->tzNumber->GetText().trimmed();
        }
        // Name and sheet count: 1 for the declaration with its single goods item, 3 taken from the
        // stored FS32, 1 for the inventory itself.
        EXPECT_EQ(first, (QStringList{u"ГТД:1"_s, u"ДТС1:3"_s, u"Опись документов:1"_s}));
        QStringList expected;
        if (decl.tzGR53BackSite)
            expected << u"0000:Книжка МДП:TIR123"_s;
        // Rows of box 53 come before those of box 44. The second code keeps an empty name between
        // its colons, as its book entry forbids the replacement.
        expected << u"03011:Контракт:K-1"_s << u"09023::N-2"_s;
        EXPECT_EQ(second, expected);
    }
    xbase::workAreas().closeAll();
    SharedFolderPath = savedShared;
    DbfDir = savedDbf;
    ArchiveFolderPath = savedArchive;
}

}  // namespace
