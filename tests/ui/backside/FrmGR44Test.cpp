/*
 * Drives the dialog that edits one line of box 44 against small tables made in a temporary folder,
 * so the stored record can be read back afterwards. The FILL text of a document kind is parsed
 * into entries, the entries decide which fields the form builds, and OK writes the values into a
 * record of the lines table. Form and fixture share that table, and the global DbfDir points at
 * the temporary folder while a fixture test runs. A modal dialog blocks the call that opens it, so
 * its scripted answer is queued before that call.
 */
#include "ui/backside/FrmGR44.h"

#include "BackEditorTestSupport.h"
#include "core/base/ProgramPaths.h"
#include "core/data/OpenRetry.h"
#include "core/data/Souz.h"
#include "platform/vcl/MaskedEdit.h"
#include "platform/win/StoredPath.h"
#include "support/FormScript.h"
#include "support/TreeTestSupport.h"
#include "ui/books/Sprav.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Entries are separated by "|". In G442="12",M(G44S) the quoted part is the default, the letter
// after the comma is the type of button and the name in parentheses its argument. Parts left out
// come back as an empty string or a null QChar.
TEST(Box44FillTest, EntriesParsedAsTheBookWritesThem) {
    using E = TBox44FillEntry;
    struct Case {
        QString fill;
        QList<E> entries;
    };
    const QList<Case> cases = {
        {u"G443,D|G442|"_s, {E{u"G443"_s, {}, u'D', {}}, E{u"G442"_s, {}, QChar(), {}}}},
        {u"G442=\"12\",M(G44S)|"_s, {E{u"G442"_s, u"12"_s, u'M', u"G44S"_s}}},
        // A leading "|", blanks around the parts and a lower-case letter.
        {u"| G443 , d |  |"_s, {E{u"G443"_s, {}, u'D', {}}}},
        // G444 takes the kind's name whatever the entry says; another letter is kept (a dead button).
        {u"G444=\"что-то\",Q|"_s, {E{u"G444"_s, u"CMR-НАКЛАДНАЯ"_s, u'Q', {}}}},
        // A comma inside the default; the text after the last "|" is one more entry.
        {u"G445=\"a,b\",V(G44NV)|G446"_s, {E{u"G445"_s, u"a,b"_s, u'V', u"G44NV"_s}, E{u"G446"_s, {}, QChar(), {}}}},
        {QString(), {}},
    };
    // The kind's name goes in lower case on purpose: the G444 case expects it back in capitals, in
    // place of the default written in the entry.
    for (const Case& c : cases)
        EXPECT_EQ(ParseBox44Fill(c.fill, u"cmr-накладная"_s), c.entries) << c.fill.toStdString();
}

// The type depends on the document code as well as on the field: G441A is text for 0201001 but a
// number for 0900101, and G443 loses its date type there. A null type gives an empty picture.
TEST(Box44FillTest, FieldTypesPicturesAndNotePositions) {
    struct Case {
        const char16_t* field;
        const char16_t* code;
        QChar type;
        QString picture;
    };
    const Case cases[] = {
        {u"G44S", u"0201001", u'N', u"#############.##"_s}, {u"G44S", u"0900101", u'N', u"#####.##"_s},
        {u"G441A", u"0201001", u'C', u"XX"_s},               {u"G441A", u"0900101", u'N', u"##"_s},
        {u"G443", u"0201001", u'D', u"dd/mm/yyyy"_s},        {u"G443", u"0900101", QChar(), QString()},
        {u"G4403", u"0201001", QChar(), QString()},
    };
    for (const Case& c : cases) {
        // The picture is made from the type found here and not from the code, so a wrong type
        // fails both checks below.
        const TBox44FieldType t = Box44FieldType(QString::fromUtf16(c.field), QString::fromUtf16(c.code));
        EXPECT_EQ(t.Type, c.type) << QString::fromUtf16(c.field).toStdString();
        EXPECT_EQ(Box44Picture(t), c.picture) << QString::fromUtf16(c.field).toStdString();
    }
    // The position matches the number in the name of a field's note column: G441 gives 2 and goes
    // with FV__002, G442 gives 4 and goes with FV__004. A field without a position gives -1.
    EXPECT_EQ(Box44FieldPosition(u"G4401"_s), 0);
    EXPECT_EQ(Box44FieldPosition(u"G441"_s), 2);
    EXPECT_EQ(Box44FieldPosition(u"G442"_s), 4);
    EXPECT_EQ(Box44FieldPosition(u"G442A"_s), 18);
    EXPECT_EQ(Box44FieldPosition(u"G4403"_s), -1);
}

// The chooser's line i taken with OK.
std::function<void(QDialog&)> chooseLine(int i) {
    // The index is captured by value because the step runs long after chooseLine has returned. The
    // cast is unchecked, so the step must be queued exactly where the document chooser is the next
    // dialog.
    return [i](QDialog& dialog) {
        auto& select = static_cast<TfrmGR44Select&>(dialog);
        // The row has to be current before OK, which takes the document from the current row.
        select.ListDocs->setCurrentRow(i);
        select.btnOKClick();
    };
}

// Qt reports a focus widget only for the active window, and activation arrives through the event
// loop. The loop therefore pumps events until the window is active, but at most 200 times, so a
// platform that refuses activation cannot hang the test.
void activateGr44(QWidget& w) {
    w.show();
    w.activateWindow();
    w.raise();
    for (int i = 0; i < 200 && !w.isActiveWindow(); ++i)
        QApplication::processEvents();
}

// The books in a private reference folder and a temporary table of box 44 lines.
class Gr44Test : public ::testing::Test {
  protected:
    void SetUp() override {
        // DbfDir is global to the program; the old value is kept so that TearDown can put it back,
        // even after a test has changed it again.
        savedDbf_ = DbfDir;
        DbfDir = StoredFolder(dir.folder());
        // Two kinds stand in group 2 (sublines 0 and 1), one in group 9 and one in group 1. The
        // chooser's counts and the row numbers given to chooseLine rest on this.
        treetest::makeTable(dir.file("DOCS_44.DBF"),
                            {{"N_STR", 'N', 2, 0}, {"N_SUBSTR", 'N', 2, 0}, {"CODE", 'C', 7, 0}, {"DESC", 'C', 30, 0},
                             {"DESC_FULL", 'C', 80, 0}, {"FILL", 'C', 120, 0}},
                            {{u"2"_s, u"0"_s, u"0201001"_s, u"CMR"_s, u"Международная накладная"_s,
                              u"G442=\"12\",M(G44S)|G443,D|G444|"_s},
                             {u"2"_s, u"1"_s, u"0202001"_s, u"Инвойс"_s, u"Счёт"_s, u"G443,D|G442|G444|"_s},
                             {u"9"_s, u"0"_s, u"0900101"_s, u"Маршрут"_s, u"Маршрут сопровождения"_s,
                              u"G441A|G44S|"_s},
                             {u"1"_s, u"0"_s, u"0101001"_s, u"Лицензия"_s, u"Лицензия"_s, u"G442|"_s}});
        // Captions are looked up by code first and then by line and subline. The second row has no
        // code, so 0202001 finds its captions through 2 and 1. Kind 0101001 matches neither way,
        // and there is no G444 column, so that caption stays empty.
        treetest::makeTable(dir.file("DOCS_44_DC.DBF"),
                            {{"N_STR", 'N', 2, 0}, {"N_SUBSTR", 'N', 2, 0}, {"CODE", 'C', 7, 0}, {"G442", 'C', 40, 0},
                             {"G443", 'C', 40, 0}, {"G441A", 'C', 40, 0}},
                            {{u"2"_s, u"0"_s, u"0201001"_s, u"Номер CMR"_s, u"Дата CMR"_s, QString()},
                             {u"2"_s, u"1"_s, QString(), u"Номер"_s, u"Дата"_s, QString()},
                             {u"9"_s, u"0"_s, u"0900101"_s, QString(), QString(), u"Вид"_s}});
    }
    // The lines table is closed while its folder still exists. Two tests never open it, so close()
    // also runs on a table that is not open.
    void TearDown() override {
        lines.close();
        DbfDir = savedDbf_;
    }
    // The lines table with the prefix's columns, holding the rows given as "COLUMN=value" lists.
    TSouz& openLines(QChar prefix, const std::vector<QStringList>& rows = {}) {
        // Puts the document's prefix before a column name: K and "442" give K442. The FV__ columns
        // and SKIP_PRT have the same name under both prefixes.
        const auto n = [prefix](const char* rest) { return QString(prefix).toStdString() + rest; };
        const std::vector<xbase::FieldSpec> fields = {
            {n("4401"), 'N', 2, 0},  {n("4402"), 'N', 2, 0},    {n("441"), 'C', 4, 0},  {"FV__002", 'C', 255, 0},
            {n("444"), 'C', 128, 0}, {n("442"), 'C', 50, 0},    {"FV__004", 'C', 255, 0}, {n("443"), 'D', 8, 0},
            {n("441A"), 'C', 2, 0},  {n("44S"), 'N', 16, 2},     {n("44CODE"), 'C', 10, 0}, {"SKIP_PRT", 'L', 1, 0}};
        std::vector<QStringList> cells;
        for (const QStringList& row : rows) {
            // One cell for each column, blank until a pair names it, so a row lists just the
            // columns that matter to its test. A name that matches no column is dropped without an
            // error, so a misspelt one shows up as a blank cell.
            QStringList values(int(fields.size()));
            for (const QString& pair : row) {
                // The text is split at the first "=", so a value may itself contain that sign.
                const QString name = pair.section(u'=', 0, 0);
                for (size_t i = 0; i < fields.size(); ++i)
                    if (QString::fromStdString(fields[i].name) == name)
                        values[int(i)] = pair.section(u'=', 1);
            }
            cells.push_back(values);
        }
        const std::string path = dir.file("LINES.DBF");
        treetest::makeTable(path, fields, cells);
        lines.SetNormalName(QString::fromStdString(path));
        lines.NeedTranslate = false;
        // The mode has to be set before TryOpen, which opens the table with it.
        lines.setExclusive(true);
        QString message;
        // EXPECT is used because ASSERT returns without a value and so does not compile in a
        // function that returns a reference.
        EXPECT_EQ(lines.TryOpen(message), orDone) << message.toStdString();
        // Editing tests work on the current record, so the first row is the one edited unless the
        // test moves with go().
        lines.first();
        return lines;
    }
    // Must run before FormShow, Execute or BuildForm, which use these values. The form gets the
    // fixture's own table, so column() sees what the form writes. With goods item 2 of 3 current,
    // items 1 and 3 remain as targets for a copy.
    void prepare(TfrmGR44& form, bool edit, int docKind = 0) {
        form.LinesTable = &lines;
        form.EditExisting = edit;
        form.DocKind = docKind;
        form.CurrentGoods = 2;
        form.GoodsCount = 3;
    }
    // Entries are addressed by their G names even when the table has K columns.
    QString text(TfrmGR44& form, const char* field) { return form.Entry(QString::fromLatin1(field))->value().trimmed(); }
    static QStringList texts(const form_script::FormScript& script) {
        QStringList out;
        for (const QString& t : script.texts())
            out << t.trimmed();
        return out;
    }
    // Reads the current record, so after an OK it relies on the form leaving the written record
    // current.
    QString column(const char* name) { return lines.fieldByName(QString::fromLatin1(name)).asString(); }

    // Members are destroyed in reverse order, so the folder declared first outlives the table
    // opened inside it.
    treetest::TempDir dir;
    TSouz lines;
    QString savedDbf_;
};

// Follows the chooser through its three outcomes: OK gives 1, cancel 2 and a double click 3. The
// list is filled by group, so changing the group replaces the rows.
TEST_F(Gr44Test, DocumentChoiceByGroupDigitAndDoubleClick) {
    TfrmGR44Select select;
    select.StartGroup = 2;
    ASSERT_TRUE(select.FormShow());
    EXPECT_EQ(select.Groups.size(), 9);
    EXPECT_EQ(select.Groups[2]->text().contains(u"3. Сведения о безвозмездном договоре"_s), true);
    EXPECT_EQ(select.lblGroup->text(), u"2. Номера транспортных документов"_s);
    ASSERT_EQ(select.ListDocs->count(), 2);
    // The line is put together from the subline number, DESC and DESC_FULL in parentheses.
    EXPECT_EQ(select.ListDocs->item(0)->text(), u"0     CMR   ( Международная накладная )"_s);
    select.ListDocs->setCurrentRow(1);
    EXPECT_EQ(select.lblFullName->text(), u"Счёт"_s);
    QKeyEvent nine(QEvent::KeyPress, Qt::Key_9, Qt::NoModifier, u"9"_s);
    // The digit is sent to the list, as if the user typed while choosing. It switches the group
    // from 2 to 9, which holds a single document.
    QCoreApplication::sendEvent(select.ListDocs, &nine);
    ASSERT_EQ(select.ListDocs->count(), 1);
    // No row is selected here first; the code checked below shows that the one row of the new
    // group is taken.
    select.ListDocsDblClick();
    EXPECT_EQ(select.ChoiceResult, 3);
    EXPECT_EQ(select.DocumentCode, u"0900101"_s);
    EXPECT_EQ(select.LineNumber, 9);
    EXPECT_EQ(select.SubLineNumber, 0);
    select.btnOKClick();
    EXPECT_EQ(select.ChoiceResult, 1);
    select.btnCancelClick();
    EXPECT_EQ(select.ChoiceResult, 2);
    // Cancel also clears the number that the double click had set, so a caller cannot pick up a
    // stale choice.
    EXPECT_EQ(select.LineNumber, 0);

    // A folder without the book: Execute tells the error and returns 0, which differs from the
    // three results of a real choice.
    DbfDir = StoredFolder(dir.folder() + u"/none"_s);
    form_script::FormScript script;
    script.press(u"OK"_s);
    TfrmGR44Select missing;
    EXPECT_EQ(missing.Execute(), 0);
    EXPECT_EQ(texts(script), QStringList{u"Не могу открыть таблицу DOCS_44.DBF"_s});
}

TEST_F(Gr44Test, NewLineIsBuiltFromTheBookAndWritten) {
    openLines(u'G');
    TfrmGR44 form;
    prepare(form, false);
    form.StartGroup = 2;
    form_script::FormScript script;
    // FormShow of a new line opens the chooser itself, so the choice must already be waiting in
    // the script.
    script.act(chooseLine(0));
    form.FormShow();
    // Stops the test here if the form gave up, since the fields used below would not have been
    // built.
    ASSERT_FALSE(form.ClosingScheduled());
    EXPECT_FALSE(form.butCopy->isEnabled());
    EXPECT_TRUE(form.DocumentFound);
    // The fields stand in the order of the FILL text, not in that of the table's columns.
    EXPECT_EQ(form.Fields(), (QStringList{u"G442"_s, u"G443"_s, u"G444"_s}));
    EXPECT_EQ(form.Caption(u"G442"_s)->text(), u"Номер CMR"_s);
    EXPECT_EQ(form.Caption(u"G444"_s)->text(), QString());
    EXPECT_EQ(form.lblFullName->text(), u"Международная накладная"_s);
    // Caption and entry of field i, 32 pixels a field; the form ends 120 below the last entry.
    const int left = form.pnlFields->x(), top = form.pnlFields->y();
    // G443 is the second field, index 1, so it lies 1 * 32 pixels below the first. Within its row
    // the caption starts 12 pixels down and the entry 8.
    EXPECT_EQ(form.Caption(u"G443"_s)->pos(), QPoint(left + 8, top + 32 + 12));
    EXPECT_EQ(form.Entry(u"G443"_s)->pos(), QPoint(left + 304, top + 32 + 8));
    EXPECT_EQ(form.height(), form.Entry(u"G444"_s)->y() + 120);
    EXPECT_EQ(form.Entry(u"G442"_s)->width(), 310);
    // The date entry is narrower than the text entry, 120 against 310, and a button stands 8
    // pixels right of its entry.
    EXPECT_EQ(form.Entry(u"G443"_s)->width(), 120);
    EXPECT_EQ(form.Button(u"G442"_s)->x(), form.Entry(u"G442"_s)->x() + 310 + 8);
    EXPECT_FALSE(form.Button(u"G443"_s)->isHidden());
    // Defaults: the entry's text and the kind's name.
    EXPECT_EQ(text(form, "G442"), u"12"_s);
    EXPECT_EQ(text(form, "G444"), u"CMR"_s);
    // Line, subline and code are entries too, although FILL does not name them; the choice fills
    // them.
    EXPECT_EQ(text(form, "G4401"), u"2"_s);
    EXPECT_EQ(text(form, "G44CODE"), u"0201001"_s);
    form.Entry(u"G443"_s)->setValue(u"05.03.2011"_s);
    form.butOKClick();
    ASSERT_EQ(lines.recordCount(), 1u);
    EXPECT_EQ(column("G4401"), u"2"_s);
    EXPECT_EQ(column("G4402"), u"0"_s);
    EXPECT_EQ(column("G44CODE"), u"0201001"_s);
    EXPECT_EQ(column("G442"), u"12"_s);
    EXPECT_EQ(column("G443"), u"05.03.2011"_s);
    EXPECT_EQ(column("G444"), u"CMR"_s);
    EXPECT_TRUE(lines.fieldByName(u"SKIP_PRT"_s).asBoolean());
    // The second line is printed on the back side.
    TfrmGR44 second;
    // The second form works on the same table, so its OK adds record 2 and leaves record 1 alone.
    prepare(second, false);
    second.StartGroup = 2;
    script.act(chooseLine(1));
    second.FormShow();
    EXPECT_EQ(second.Caption(u"G442"_s)->text(), u"Номер"_s);
    // The date was left blank; OK accepts that and still writes the line.
    second.butOKClick();
    ASSERT_EQ(lines.recordCount(), 2u);
    EXPECT_EQ(column("G4402"), u"1"_s);
    EXPECT_FALSE(lines.fieldByName(u"SKIP_PRT"_s).asBoolean());
}

// Four ways to end without a usable form, told apart by DocumentFound and by the message. The
// script is shared, so its texts add up over the blocks.
TEST_F(Gr44Test, FormsThatCannotBeFilledCloseThemselves) {
    openLines(u'G', {{u"G4401=1"_s, u"G44CODE=123"_s}, {u"G4401=1"_s, u"G44CODE=0101001"_s}});
    form_script::FormScript script;
    // A new line whose choice is cancelled.
    {
        TfrmGR44 form;
        prepare(form, false);
        // Two steps: the chooser is cancelled, then the form is allowed to close by itself.
        script.press(u"Отмена"_s).letAutoClose();
        EXPECT_EQ(form.Execute(), int(QDialog::Rejected));
        // After Execute has returned the flag is down again; the blocks below call FormShow
        // directly and find it still up.
        EXPECT_FALSE(form.ClosingScheduled());
    }
    // A code of three digits: asked for the document, the choice cancelled.
    {
        TfrmGR44 form;
        prepare(form, true);
        script.press(u"OK"_s).press(u"Отмена"_s);
        form.FormShow();
        EXPECT_TRUE(form.ClosingScheduled());
        // Index 2 counts from the first block, whose dialogs are in the list as well. Another
        // dialog added above would shift it.
        EXPECT_EQ(texts(script)[2], u"Код документа не найден. Произведите выбор необходимого документа из "
                                     u"существующей базы данных."_s);
    }
    // A kind with no captions of its own nor of its line and subline.
    lines.go(2);
    {
        TfrmGR44 form;
        prepare(form, true);
        script.press(u"OK"_s);
        form.FormShow();
        EXPECT_TRUE(form.ClosingScheduled());
        // The document itself was found and just its captions are absent, which separates this
        // case from the next one.
        EXPECT_TRUE(form.DocumentFound);
        EXPECT_TRUE(texts(script).last().startsWith(u"ОШИБКА !!!  Для текущего номера строки и подстроки"_s));
    }
    // A code the book does not hold, with a quote that stays inside the literal.
    TfrmGR44 form;
    prepare(form, true);
    script.press(u"OK"_s);
    // A quote inside the code must lead to an ordinary "not found" answer and not break the search
    // for it.
    EXPECT_FALSE(form.BuildForm(u"02\"01001"_s, false));
    EXPECT_FALSE(form.DocumentFound);
    EXPECT_EQ(texts(script).last(), u"Выбранного документа не найдено !!!"_s);
    // None of the four failures added or removed a record.
    EXPECT_EQ(lines.recordCount(), 2u);
}

TEST_F(Gr44Test, RouteNoteRoundTripsAndAnEditClearsTheOtherColumns) {
    treetest::makeTable(dir.file("MARSHRUT.DBF"), {{"KPATH", 'C', 10, 0}, {"NTO", 'C', 40, 0}, {"KOLKM", 'N', 6, 0}},
                        {{u"M-7"_s, u"Москва - Брест"_s, u"1050"_s}});
    // The KPATH tag is built with the table open exclusively, and the table is closed again so
    // that the picker can open it afterwards.
    sx_Use(dir.file("MARSHRUT.DBF"), "MAKEROUTES", xbase::kOpenExclusive, xbase::kDriverCdx);
    sx_IndexTag({}, "KPATH", "KPATH", 0, false, {});
    sx_Close();
    // K441 is filled though kind 0201001 has no such field on its form, while K444 belongs to a
    // field that is shown. The edit should therefore clear the first and keep the second.
    openLines(u'K', {{u"K4401=2"_s, u"K4402=0"_s, u"K44CODE=0201001"_s, u"K442=N1"_s, u"K441=ZZ"_s, u"K444=DOC"_s,
                      u"SKIP_PRT=T"_s}});
    TfrmGR44 form;
    prepare(form, true, 14);
    // The stored code is in the book, so no chooser opens and no script is needed yet.
    form.FormShow();
    ASSERT_FALSE(form.ClosingScheduled());
    EXPECT_EQ(form.Prefix(), u"K"_s);
    EXPECT_EQ(form.Line(), 2);
    EXPECT_EQ(text(form, "G442"), u"N1"_s);
    EXPECT_TRUE(form.butCopy->isEnabled());
    form_script::FormScript script;
    // The picker opens the route book modally; the step stands on its first record and takes it.
    // KPATH then goes to the entry and NTO to the note beside it.
    script.act([](QDialog& dialog) {
        auto& book = static_cast<TfrmSprav&>(dialog);
        book.szBase->go(1);
        book.acChoiceExecute();
    });
    form.PickerClick(u"G442"_s);
    EXPECT_EQ(text(form, "G442"), u"M-7"_s);
    ASSERT_TRUE(form.Note(u"G442"_s));
    EXPECT_EQ(form.Note(u"G442"_s)->text(), u"Москва - Брест"_s);
    form.butOKClick();
    EXPECT_EQ(column("K442"), u"M-7"_s);
    // The note is stored under position 4, the one belonging to G442.
    EXPECT_EQ(column("FV__004"), u"Москва - Брест"_s);
    EXPECT_EQ(column("K441"), QString());
    EXPECT_EQ(column("K444"), u"DOC"_s);
    // An edit leaves the print flag as it was stored.
    EXPECT_TRUE(lines.fieldByName(u"SKIP_PRT"_s).asBoolean());
    EXPECT_EQ(lines.recordCount(), 1u);
    // Opened again, the note shows beside its field.
    TfrmGR44 again;
    prepare(again, true, 14);
    again.FormShow();
    ASSERT_TRUE(again.Note(u"G442"_s));
    EXPECT_EQ(again.Note(u"G442"_s)->text(), u"Москва - Брест"_s);
    EXPECT_FALSE(again.Note(u"G442"_s)->isHidden());
    // The note starts 40 pixels after the entry, which leaves room for the button that stands at
    // 8.
    EXPECT_EQ(again.Note(u"G442"_s)->x(), again.Entry(u"G442"_s)->x() + again.Entry(u"G442"_s)->width() + 40);
}

TEST_F(Gr44Test, ChangeOfDocumentKeepsSharedValuesAndCopies) {
    openLines(u'G', {{u"G4401=2"_s, u"G4402=0"_s, u"G44CODE=0201001"_s, u"G442=N1"_s, u"G443=20110305"_s}});
    TfrmGR44 form;
    prepare(form, true);
    form.FormShow();
    // Typed but not yet applied, so the rebuilt form can get this text just from the old entry and
    // not from the table.
    form.Entry(u"G442"_s)->setValue(u"TYPED"_s);
    form_script::FormScript script;
    script.act(chooseLine(1));
    form.btnG4401Click();
    EXPECT_EQ(form.Code(), u"0202001"_s);
    // The order now follows the new kind's FILL, where G443 comes before G442. Both fields exist
    // in the old and the new form, so their values are carried over; G444 takes the new kind's
    // name instead.
    EXPECT_EQ(form.Fields(), (QStringList{u"G443"_s, u"G442"_s, u"G444"_s}));
    EXPECT_EQ(text(form, "G442"), u"TYPED"_s);
    EXPECT_EQ(text(form, "G443"), u"05.03.2011"_s);
    EXPECT_EQ(text(form, "G444"), u"ИНВОЙС"_s);
    EXPECT_EQ(text(form, "G4402"), u"1"_s);
    // The copy: the line applied, then a second record like it becomes the current one.
    script.press(u"Да"_s);
    // Yes applies the edited line first and copies it after that, so both records must show the
    // new code. That is why record 1 is read again further down.
    form.butCopyClick();
    ASSERT_EQ(lines.recordCount(), 2u);
    EXPECT_EQ(lines.recNo(), 2u);
    EXPECT_EQ(column("G44CODE"), u"0202001"_s);
    EXPECT_EQ(column("G442"), u"TYPED"_s);
    lines.go(1);
    EXPECT_EQ(column("G44CODE"), u"0202001"_s);
    // The goods the line should go to as well: every other item, handed back.
    script.act([](QDialog& dialog) {
        auto& goods = static_cast<TfrmCopyTo&>(dialog);
        goods.btnSelectAllClick();
        goods.btnOKClick();
    });
    form.chkForCopyTo->click();
    // The chooser lists the numbers padded to three characters, while CopyTargets receives them
    // without blanks.
    EXPECT_EQ(script.asked().back().items, (QStringList{u"  1"_s, u"  3"_s}));
    EXPECT_EQ(form.CopyTargets, (QStringList{u"1"_s, u"3"_s}));
    EXPECT_EQ(form.editForCopyTo->text(), u"1,3"_s);
    EXPECT_TRUE(form.butForCopyTo->isEnabled());
    // Clearing the box asks nothing, so no step is queued; it empties the targets and disables the
    // button.
    form.chkForCopyTo->click();
    EXPECT_TRUE(form.CopyTargets.isEmpty());
    EXPECT_FALSE(form.butForCopyTo->isEnabled());
}

TEST_F(Gr44Test, KeysMoveOverEntryFields) {
    openLines(u'G', {{u"G4401=9"_s, u"G44CODE=0900101"_s, u"G441A=5"_s}});
    TfrmGR44 form;
    prepare(form, true);
    form.FormShow();
    activateGr44(form);
    // The entries exist only after FormShow has built them. Kind 0900101 has two, G441A and then
    // G44S, which makes the wrap-around below easy to see.
    vcl::PictureEdit* kind = form.Entry(u"G441A"_s);
    vcl::PictureEdit* sum = form.Entry(u"G44S"_s);
    // Sends both halves of a keystroke, so it does not matter whether a handler acts on the press
    // or on the release.
    const auto press = [](QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QKeyEvent down(QEvent::KeyPress, key, mods);
        QCoreApplication::sendEvent(w, &down);
        QKeyEvent up(QEvent::KeyRelease, key, mods);
        QCoreApplication::sendEvent(w, &up);
    };
    kind->setFocus();
    press(kind, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), sum);
    // Enter on the last entry wraps to the first, whereas Up on the first entry stays where it is.
    press(sum, Qt::Key_Enter);
    EXPECT_EQ(QApplication::focusWidget(), kind);
    press(kind, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), kind);
    press(kind, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), sum);
    // The kind of route document of 0900101 is never empty nor 0.
    kind->setValue(QString());
    // Setting the value alone does not correct it; the keystroke does, turning the empty kind into
    // 1.
    press(kind, Qt::Key_Backspace);
    EXPECT_EQ(kind->value().trimmed(), u"1"_s);
    // Ctrl+Enter applies and closes.
    press(sum, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_FALSE(form.isVisible());
    // The corrected 1 replaces the stored 5, so the shortcut really wrote the record before
    // closing.
    EXPECT_EQ(column("G441A"), u"1"_s);
    EXPECT_EQ(form.result(), int(QDialog::Accepted));
}

TEST_F(Gr44Test, PickerDateCopyAndEscapeKeys) {
    openLines(u'G', {{u"G4401=2"_s, u"G4402=0"_s, u"G44CODE=0201001"_s, u"G442=N1"_s}});
    TfrmGR44 form;
    prepare(form, true);
    form.FormShow();
    activateGr44(form);
    vcl::PictureEdit* date = form.Entry(u"G443"_s);
    const auto key = [](QWidget* w, int k) {
        QKeyEvent down(QEvent::KeyPress, k, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &down);
    };
    form_script::FormScript script;
    script.act([](QDialog& dialog) {
        // The date is selected before OK is clicked, because OK closes the calendar with whatever
        // date is selected then.
        dialog.findChild<QCalendarWidget*>()->setSelectedDate(QDate(2011, 3, 5));
        for (QPushButton* b : dialog.findChildren<QPushButton*>())
            if (b->text() == u"OK"_s)
                b->click();
    });
    // sendEvent returns after the modal calendar has closed, so the entry can be read straight
    // away.
    key(date, Qt::Key_F4);
    EXPECT_EQ(script.asked().back().title, u"Дата..."_s);
    EXPECT_EQ(date->value().trimmed(), u"05.03.2011"_s);
    // F5: the copy, asked first.
    script.press(u"Нет"_s);
    key(date, Qt::Key_F5);
    EXPECT_TRUE(texts(script).back().contains(u"Создать копию текущего документа?"_s));
    EXPECT_EQ(lines.recordCount(), 1u);
    key(date, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), int(QDialog::Rejected));
    // The picked date was in the entry but Escape discards it, so the stored column stays empty.
    EXPECT_EQ(column("G443"), QString());
}

// Runs the same dialog through the back side editor, which keeps its rows in a table of its own,
// reached by Temp().
TEST_F(Gr44Test, EditorRowsGoThroughTheDialog) {
    backrows::makeBackTable(dir.file("BACK.DBF"), {});
    TLTable back;
    backrows::pointAt(back, dir.file("BACK.DBF"));
    backtest::TestDoc doc;
    // The regime's number is the group the choice starts with.
    doc.mode = 2;
    TFrmBackGtd editor;
    ASSERT_TRUE(editor.PrepareEditor(&doc, back, 1, nullptr, 7));
    form_script::FormScript script;
    // Two steps for nested dialogs: the first answers the chooser that the form opens while
    // showing, the second presses OK on the form itself.
    script.act(chooseLine(0)).act([](QDialog& dialog) { static_cast<TfrmGR44&>(dialog).butOKClick(); });
    editor.New();
    ASSERT_EQ(editor.Temp()->recordCount(), 1u);
    EXPECT_EQ(editor.Temp()->fieldByName(u"G442"_s).asString(), u"12"_s);
    EXPECT_TRUE(editor.Temp()->fieldByName(u"SKIP_PRT"_s).asBoolean());
    EXPECT_EQ(editor.Mode(), 0);
    // Cancelled on the stored row: the row stays.
    script.press(u"Отмена"_s);
    editor.Edit();
    EXPECT_EQ(editor.Temp()->recordCount(), 1u);
    // Besides keeping the row, a cancelled edit must leave the dataset in Browse and not in an
    // open edit.
    EXPECT_EQ(editor.Temp()->state(), vcl::DatasetState::Browse);
    // Let go of the table before the locals and the temporary folder are destroyed.
    editor.ReleaseBackTable();
}

}  // namespace
