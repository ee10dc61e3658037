/*
 * Tests how a checker's error becomes a correction. CopyTableIndex picks the copy table,
 * FindCopyField moves it to the record and gives the field, WriteCopyValue stores the text by the
 * field's type, and the report joins these with the dialog and the document. CopyCorrection builds
 * a small copy folder for this, and ReportCorrection puts an error list and a document on top. The
 * report tests read the copy back through a fresh set of tables and take the KB field as the sign
 * that an error is corrected.
 */
#include "ReportFixture.h"

#include "core/data/Souz.h"
#include "exchange/checkerrors/CheckReport.h"
#include "exchange/checkerrors/CopyCorrection.h"
#include "exchange/checkerrors/RCReportGrid.h"
#include "exchange/checkerrors/frmEditDCL.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Field.h"
#include "refdata/tariff/PaymentKindGroups.h"
#include "support/FormScript.h"

#include <QCheckBox>
#include <QLineEdit>

using namespace checkerrors_test;

namespace {

// A known alias decides alone: ?G47 gives table 2 although box 33 would give 1. An unknown alias
// falls back to the box, and without a box gives -1. With neither alias nor box the goods number
// decides, 0 for the main table and 1 for the goods table.
TEST(CopyTableIndex, ByAliasThenByBox) {
    struct Case {
        const char* alias;
        const char* grafa;
        int goods;
        int index;
    };
    // The letter boxes come in pairs that look alike, one Latin and one Cyrillic, and both
    // spellings must lead to the same table. The numbers are mostly the edges of ranges: 28 still
    // belongs to table 0 and 29 to none, 39 to table 1 and 40 to none.
    const Case cases[] = {
        {"DECL", "", 0, 0},    {"DOBLIST", "", 0, 1},   {"?G47", "33", 0, 2}, {"GTDGB", "", 0, 3},
        {"CARDTS", "", 0, 9},  {"GTDDDTEC", "", 0, 14}, {"", "", 3, 1},       {"", "", 0, 0},
        {"NOSUCH", "", 0, -1}, {"NOSUCH", "33", 0, 1},  {"", "A", 0, 0},      {"", "А", 0, 0},
        {"", "B", 0, 3},       {"", "В", 0, 3},         {"", "C", 0, 12},     {"", "С", 0, 12},
        {"", "D", 0, 0},       {"", "Д", 0, 0},         {"", "E", 0, -1},     {"", "0", 0, -1},
        {"", "1", 0, -1},      {"", "2", 0, 0},         {"", "28", 0, 0},     {"", "29", 0, -1},
        {"", "30", 0, 1},      {"", "39", 0, 1},        {"", "40", 0, -1},    {"", "41", 0, 1},
        {"", "46", 0, 1},      {"", "47", 0, 2},        {"", "48", 0, 2},     {"", "49", 0, 0},
        {"", "50", 0, 0},      {"", "51", 0, -1},       {"", "52", 0, 0},     {"", "54", 0, 0},
        {"", "55", 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CopyTableIndex(c.alias, c.grafa, c.goods), c.index) << c.alias << "/" << c.grafa;
}

// Puts the three parts of the declaration number in front, since records are found by them; every
// row given with these fields must start with those three values.
std::vector<testsupport::DbfField> numbered(std::vector<testsupport::DbfField> more) {
    std::vector<testsupport::DbfField> fields{{"G071", 'C', 8}, {"G072", 'D', 8}, {"G073", 'C', 7}};
    fields.insert(fields.end(), more.begin(), more.end());
    return fields;
}

class CopyCorrection : public Folders {
  protected:
    void SetUp() override {
        makeMessageTables({});
        makeExternList(dbf(""));
        testsupport::makeDbfTable(dbf("KOD_PLAT.DBF"), {{"KOD", 'C', 2}, {"STROKA", 'N', 2}},
                                  {{"10", "1"}, {"20", "2"}, {"32", "3"}});
        // Called after KOD_PLAT.DBF is written and again in TearDown, so that payment groups do
        // not pass from one test's folder to the next.
        ResetPaymentKindGroups();
        const std::string n1 = "10130010", n3 = "0000001";
        testsupport::makeDbfTable(
            copy("DECL.DBF"),
            numbered({{"G32", 'N', 3}, {"G11", 'C', 10}, {"G12", 'N', 10, 2}, {"G15", 'D', 8}}),
            {{n1, "20030814", n3, "7", "старое", "1.50", ""}});
        // Two goods of one declaration, told apart by G32 alone.
        testsupport::makeDbfTable(
            copy("GOODS.DBF"),
            numbered({{"G32", 'N', 3}, {"G33", 'C', 10}, {"G42", 'N', 5}, {"G43", 'D', 8}}),
            {{n1, "20030814", n3, "1", "0101", "1", ""}, {n1, "20030814", n3, "2", "0202", "2", ""}});
        // The rows all belong to goods 1 and differ in G471. Code 99 is not in KOD_PLAT.DBF.
        testsupport::makeDbfTable(copy("T2.DBF"),
                                  numbered({{"G32", 'N', 3}, {"G471", 'C', 2}, {"G472", 'C', 10}}),
                                  {{n1, "20030814", n3, "1", "10", "пошлина"},
                                   {n1, "20030814", n3, "1", "20", "акциз"},
                                   {n1, "20030814", n3, "1", "32", "ндс"},
                                   {n1, "20030814", n3, "1", "99", "после ндс"}});
        testsupport::makeDbfTable(
            copy("T3.DBF"), numbered({{"GB1", 'C', 2}, {"GB2", 'C', 10}, {"GB3", 'C', 10}}),
            {{n1, "20030814", n3, "10", "b-10", "c-10"}, {n1, "20030814", n3, "20", "b-20", "c-20"}});
        tables.SetFolder(copyFolder());
        QStringList names;
        // The names go in by their place in ExternList, so that the index from CopyTableIndex is
        // also the index for Table(): 0 opens DECL.DBF and 1 opens GOODS.DBF.
        for (int i = 0; i < 33; ++i)
            names << ExternList->GetItem(i).File;
        tables.SetNames(names);
    }
    void TearDown() override {
        closeReports();
        ResetPaymentKindGroups();
    }
    // The declaration number equals that of the records made in SetUp, with the date as DTOS
    // writes it, so a test varies only the place inside the declaration.
    TErrorPlace place(const char* alias, const char* grafa, const char* field, int goods = 1,
                      int noborot = 0) {
        TErrorPlace p;
        p.Alias = alias;
        p.Grafa = grafa;
        p.Field = field;
        p.Goods = goods;
        p.Noborot = noborot;
        p.G071 = "10130010";
        p.G072 = "20030814";
        p.G073 = "0000001";
        return p;
    }
    // Gives the field's name along with its value, because the field found can differ from the one
    // asked for: GB21 ends at GB1.
    QString found(const TErrorPlace& p) {
        vcl::Field* f = FindCopyField(tables, p);
        return f ? f->fieldName() + "=" + f->asString().trimmed() : QString("none");
    }
    TCopyTables tables;
};

TEST_F(CopyCorrection, TheFieldOnTheRecordTheErrorPointsTo) {
    struct Case {
        TErrorPlace p;
        const char* expected;
    };
    // In box 47 the letter after G472 picks the payment row: none gives code 10, A gives 20, B
    // gives 32, and Z finds nothing. In box B the first digit is the row and the second the
    // column, so GB21 is row 2, GB1. Column 4 leads to GB3 while column 3 leads nowhere, and GB31
    // asks for a third row that T3.DBF does not have.
    const Case cases[] = {
        {place("", "33", "G33", 2), "G33=0202"},
        {place("", "11", "G11", 1), "G11=старое"},  // box 11: the main sheet, whatever G32 says
        {place("", "33", "G33", 3), "none"},
        {place("", "47", "G472A"), "G472=акциз"},
        {place("", "47", "G472 "), "G472=пошлина"},
        {place("", "47", "G472B"), "G472=ндс"},
        {place("", "47", "G472P"), "G472=после ндс"},  // the second row of the payment
        {place("", "47", "G472Z"), "none"},
        {place("", "47", "G472A", 1, 2), "G472=акциз"},  // a page counts rows from the first
        {place("", "B", "GB21"), "GB1=20"},
        {place("", "B", "GB12"), "GB2=b-10"},
        {place("", "B", "GB14"), "GB3=c-10"},
        {place("", "B", "GB13"), "none"},
        {place("", "B", "GB31"), "none"},
        {place("", "99", "G99"), "none"},
        {place("", "33", "NOFIELD", 1), "none"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(found(c.p), c.expected) << c.p.Grafa.toStdString() << " " << c.p.Field.toStdString();
    // Same goods, office and number as a case that was found above; only the date differs, so all
    // parts of the number have to match.
    TErrorPlace other = place("", "33", "G33", 2);
    other.G072 = "20030815";
    EXPECT_EQ(found(other), "none") << "another declaration's date";
    EXPECT_EQ(tables.Table(1), tables.Table(1)) << "kept in the cache";
    // Opened shared, so that another set of tables can read the same file meanwhile.
    EXPECT_FALSE(tables.Table(1)->exclusive());
    EXPECT_EQ(tables.Table(20), nullptr) << "a table the folder lacks is not made";
}

// FindCopyField leaves the table on the record, and WriteCopyValue then edits that record. It
// returns false for text that the field's type cannot hold.
TEST_F(CopyCorrection, WritingByTheFieldsType) {
    TSouz& goods = *tables.Table(1);
    vcl::Field* g42 = FindCopyField(tables, place("", "42", "G42", 1));
    ASSERT_TRUE(g42);
    EXPECT_TRUE(WriteCopyValue(*g42, "15"));
    EXPECT_EQ(goods.FieldAsTrimString("G42").trimmed(), "15");
    // A failed write must not leave the table in edit state, or the next write would start inside
    // the old edit.
    EXPECT_FALSE(WriteCopyValue(*g42, "пятнадцать"));
    EXPECT_EQ(goods.state(), vcl::DatasetState::Browse) << "the edit is cancelled";
    vcl::Field* g43 = FindCopyField(tables, place("", "43", "G43", 1));
    EXPECT_TRUE(WriteCopyValue(*g43, "14.08.2003"));
    EXPECT_EQ(goods.evalString("DTOS(G43)"), "20030814");
    // 31 February is no date: the call fails and the date written just before stays.
    EXPECT_FALSE(WriteCopyValue(*g43, "31.02.2003"));
    EXPECT_EQ(goods.evalString("DTOS(G43)"), "20030814");
    vcl::Field* g12 = FindCopyField(tables, place("", "12", "G12", 1));
    // A decimal comma is accepted and is stored as a point, 2.75.
    EXPECT_TRUE(WriteCopyValue(*g12, "2,75"));
    EXPECT_EQ(tables.Table(0)->FieldAsTrimString("G12").trimmed(), "2.75");
    vcl::Field* g11 = FindCopyField(tables, place("", "11", "G11", 1));
    EXPECT_TRUE(WriteCopyValue(*g11, "новое"));
    EXPECT_EQ(tables.Table(0)->FieldAsTrimString("G11"), "новое");
}

// The report over the copy folder with errors of mode 2, as ShowCheckReport shows it.
class ReportCorrection : public CopyCorrection {
  protected:
    // Each tuple gets a comma after it, the last one too, which Python allows in a list.
    // ERRORS.DBF is written before the report opens, because the report loads it then.
    TfrmRCReport* report(const std::vector<std::string>& rows, bool direct = false) {
        std::string list = "[";
        for (const std::string& r : rows)
            list += r + ",";
        writeDbf(copy("ERRORS.DBF"), kMode2Fields, list + "]");
        ShowCheckReport(nullptr, nullptr, copyFolder(), {}, false, &document, direct);
        return shownReport();
    }
    // A mode 2 error of box and field with the correct value.
    static std::string error(const char* code, const char* grafa, const char* field, const char* verno,
                             int goods = 1) {
        // The values follow the order of kMode2Fields. ALIAS stays empty, so the box alone leads
        // to the table, and the number is that of the copy records.
        return "('" + std::string(code) + "', '1', 'Графа', '" + verno + "', '', '', '" + grafa + "', '" +
               field + "', " + std::to_string(goods) +
               ", 0, '', 'ИМ', '40', '10130010', dbf.Date(2003, 8, 14), '0000001')";
    }
    // The copy's value as it is on disk now.
    QString copyValue(const char* grafa, const char* field, int goods) {
        // A new TCopyTables opens the files again, so the value cannot come from the tables that
        // the report holds.
        TCopyTables fresh;
        fresh.SetFolder(copyFolder());
        QStringList names;
        for (int i = 0; i < 33; ++i)
            names << ExternList->GetItem(i).File;
        fresh.SetNames(names);
        vcl::Field* f = FindCopyField(fresh, place("", grafa, field, goods));
        return f ? f->asString() : QString("none");
    }
    // Reads the current record of the report's table, so it speaks of the error the report stands
    // on.
    bool marked(TfrmRCReport* r) { return MarkSaysCorrected('N', r->ErrorTable()->FieldAsString("KB")); }
    // The dialog's answer: the value to write, then the two choices, then OK.
    static std::function<void(QDialog&)> answer(const QString& value, bool inCopy, bool inArchive) {
        // Captures by copy, because the function is called later, when the dialog opens, and the
        // arguments may be gone by then.
        return [=](QDialog& d) {
            d.findChild<QLineEdit*>("edVerno")->setText(value);
            d.findChild<QCheckBox*>("cbInCopy")->setChecked(inCopy);
            d.findChild<QCheckBox*>("cbInArchive")->setChecked(inArchive);
            d.findChild<QPushButton*>("btnOK")->click();
        };
    }
    // The report gets this object's address; TearDown closes the reports before the fixture's
    // members are destroyed.
    TNumberKeeper document;
};

// The dialog shows the checker's text whole, and what is stored ends before the asterisk. The
// second correction turns the archive off, so the copy changes to 13 while the document keeps its
// single entry.
TEST_F(ReportCorrection, TheDialogOffersTheValueAndWritesWhereChosen) {
    TfrmRCReport* r = report({error("E1", "11", "G11", "12 *СМ. ПРИМЕЧАНИЕ", 0)});
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->CorrectInCopy);
    EXPECT_TRUE(r->CorrectInArchive);
    form_script::FormScript user;
    QString shownValue, fromCopy;
    bool choicesShown = false;
    int height = 0;
    // Notes what the user would see before answering, since clicking OK ends the dialog.
    user.act([&](QDialog& d) {
        shownValue = d.findChild<QLineEdit*>("edVerno")->text();
        fromCopy = d.findChild<QLineEdit*>("edDecl")->text();
        choicesShown = d.findChild<QCheckBox*>("cbInCopy")->isVisibleTo(&d);
        height = d.height();
        answer(shownValue, true, true)(d);
    });
    // As the user reaches it: the error list's popup item.
    r->ErrorTable()->first();
    r->RecordChanged();
    ASSERT_TRUE(r->miCorrect->isEnabled());
    r->miCorrect->trigger();
    EXPECT_EQ(shownValue, "12 *СМ. ПРИМЕЧАНИЕ");
    EXPECT_EQ(fromCopy, "старое");
    EXPECT_TRUE(choicesShown);
    EXPECT_EQ(height, 182);
    EXPECT_EQ(copyValue("11", "G11", 0), "12") << "the reference cut off";
    EXPECT_EQ(document.Corrections, QStringList{"0|G11|11|0|12 "}) << "the blank before it kept";
    EXPECT_TRUE(marked(r));
    // The choices the user made stay for the report's life.
    user.act(answer("13", true, false));
    r->CorrectCurrentError();
    EXPECT_TRUE(r->CorrectInCopy);
    EXPECT_FALSE(r->CorrectInArchive);
    EXPECT_EQ(document.Corrections.size(), 1);
    EXPECT_EQ(copyValue("11", "G11", 0), "13");
}

// Text from the first angle bracket on is a remark. "<нет данных>" leaves nothing, so nothing is
// written or marked even with both choices on, while "15<см. графу 31>" leaves 15.
TEST_F(ReportCorrection, ValuesThatAreNoValuesAreNeverWritten) {
    TfrmRCReport* r = report({error("E1", "11", "G11", "<нет данных>", 0)});
    ASSERT_TRUE(r);
    form_script::FormScript user;
    user.act(answer("<нет данных>", true, true));
    r->CorrectCurrentError();
    EXPECT_EQ(copyValue("11", "G11", 0).trimmed(), "старое");
    EXPECT_TRUE(document.Corrections.isEmpty());
    EXPECT_FALSE(marked(r));
    // The value is usable here and only the choices are off, so it is they that keep the mark
    // away. The next answer turns them on again and the same text goes through.
    user.act(answer("15<см. графу 31>", false, false));
    r->CorrectCurrentError();
    EXPECT_FALSE(marked(r)) << "both choices off";
    EXPECT_EQ(copyValue("11", "G11", 0).trimmed(), "старое");
    user.act(answer("15<см. графу 31>", true, true));
    r->CorrectCurrentError();
    EXPECT_EQ(copyValue("11", "G11", 0).trimmed(), "15");
    EXPECT_EQ(document.Corrections, QStringList{"0|G11|11|0|15"});
    EXPECT_TRUE(marked(r));
}

// Box 99 leads to no copy field. The user gets a message in place of the dialog, and the error
// stays unmarked.
TEST_F(ReportCorrection, AnErrorWithoutACopyFieldIsToldOutsideDirectMode) {
    TfrmRCReport* r = report({error("E1", "99", "G99", "5")});
    ASSERT_TRUE(r);
    rtl::ScriptedQuestioner answers;
    answers.answer(rtl::mrOk);
    r->CorrectCurrentError();
    ASSERT_EQ(answers.questions().size(), 1u);
    EXPECT_EQ(answers.questions()[0].text, "Извините, но корректировка этого поля не реализована...");
    EXPECT_FALSE(marked(r));
}

// The same box in direct mode goes on without asking. No answer is scripted here, and a dialog
// without one fails the test.
TEST_F(ReportCorrection, DirectModeWithoutACopyFieldCorrectsTheArchiveOnly) {
    TfrmRCReport* r = report({error("E1", "99", "G99", "5", 0)}, true);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->DirectCorrection);
    r->CorrectCurrentError();
    EXPECT_EQ(document.Corrections, QStringList{"0|G99|99|0|5"});
    EXPECT_TRUE(marked(r));
}

// G15 is a date field, so the copy refuses 31.02.2003 each time. With the copy alone chosen there
// is no mark. When the document refuses too, the user is told once. When the document takes the
// value, the error is marked although the copy was not changed.
TEST_F(ReportCorrection, ADateThatDoesNotReadIsMarkedOnlyWhenTheArchiveTookIt) {
    TfrmRCReport* r = report({error("E1", "15", "G15", "31.02.2003", 0)});
    ASSERT_TRUE(r);
    form_script::FormScript user;
    user.act(answer("31.02.2003", true, false));
    r->CorrectCurrentError();
    EXPECT_FALSE(marked(r));
    document.Refuse = true;
    rtl::ScriptedQuestioner answers;
    answers.answer(rtl::mrOk);
    user.act(answer("31.02.2003", true, true));
    r->CorrectCurrentError();
    EXPECT_FALSE(marked(r));
    ASSERT_EQ(answers.questions().size(), 1u);
    EXPECT_EQ(answers.questions()[0].text,
              "Корректировка данных не получилась.\rПридется исправить вручную...");
    document.Refuse = false;
    user.act(answer("31.02.2003", true, true));
    r->CorrectCurrentError();
    EXPECT_TRUE(marked(r));
}

// The last argument of Execute hides the two choices and makes the window 40 lower, 142 against
// 182. The value comes back through the reference, and the hidden choices keep what they held
// before.
TEST(EditDCL, WithoutChoicesTheWindowIsShorterAndGivesBackTheValue) {
    TfrmEditDCL dialog;
    form_script::FormScript user;
    int height = 0;
    bool shown = true;
    user.act([&](QDialog& d) {
        height = d.height();
        shown = d.findChild<QCheckBox*>("cbInCopy")->isVisibleTo(&d);
        d.findChild<QLineEdit*>("edVerno")->setText("новое");
        d.findChild<QPushButton*>("btnOK")->click();
    });
    QString value = "старое";
    bool inCopy = true, inArchive = true;
    ASSERT_TRUE(dialog.Execute("Недоступно", value, inCopy, inArchive, false));
    EXPECT_EQ(height, 142);
    EXPECT_FALSE(shown);
    EXPECT_EQ(value, "новое");
    EXPECT_TRUE(inCopy && inArchive);
}

}  // namespace
