// The reference-book window over fixture books: where a book is found and how it opens, the columns,
// the choice and its results, the look-up with its question, the filter slots and the user filter, the
// showing and closing, edit mode, and the one-record card base. The window runs modally through the
// scripted user.
#include "ui/books/Sprav.h"

#include "ui/books/BookServices.h"

#include "BookScript.h"
#include "BooksFixture.h"
#include "core/data/NsiTables.h"
#include "model/tree/Value.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Questions.h"
#include "platform/widgets/ApolloGrid.h"
#include "platform/xbase/Environment.h"
#include "support/FormScript.h"
#include "ui/books/FilterForm.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;
using form_script::FormScript;

namespace {

// The tables here take the value of a D field as text, year first without separators, so the dates
// worked out from today go through this.
QString dtos(rtl::DateTime d) {
    return rtl::formatDateTime(u"yyyymmdd"_s, d);
}

// Gives each test a fresh folder table, settings store and window. Execute and ExecuteEx return
// only once the window closes, so a test queues its steps with onShow, and its answers with
// script.press, before the call; OpenBook does not show the window, so such tests work on it
// directly.
class Book : public books_test::BooksFixture, protected books_test::BookScript {
  protected:
    // Record numbers in the tests follow the rows below: 1 Московская, 2 Тверская, 3 Закрытая, 4
    // Омская. The leading asterisk makes record 3 a deleted one, so the table counts four records
    // with deleted ones shown and three with them hidden. ADR gets no tag, which the look-up by
    // address relies on.
    Book() {
        makeTable("DBF/USERCUST.DBF", {{"CODE", 'C', 8}, {"NAME", 'C', 30}, {"ADR", 'C', 20}},
                  {{u"10001000"_s, u"Московская"_s, u"Москва"_s},
                   {u"10002000"_s, u"Тверская"_s, u"Тверь"_s},
                   {u"*10003000"_s, u"Закрытая"_s, u"-"_s},
                   {u"10004000"_s, u"Омская"_s, u"Омск"_s}},
                  {{"CODE", "CODE"}, {"NAME", "UPPER(NAME)"}});
        // The window writes its position and filter here, so a test can read them back or plant
        // them beforehand.
        book.SettingsStore = store.get();
        // This setting is shared by the whole process, so it is set anew for each test; otherwise
        // the counts would depend on the test run before.
        xbase::environment().hideDeleted = false;
    }

    // As a member of the derived class it is destroyed before the store held by the base, to which
    // it keeps a plain pointer.
    TfrmSprav book;
};

}  // namespace

// The two copies of ONLY.DBF differ in record count, one in SHARED and two in SAMPLES, so the
// count alone tells which of them was opened.
TEST_F(Book, FoundInTheFolderOrderByItsNameWithDbfAsItsExtension) {
    makeTable("SHARED/ONLY.DBF", {{"KOD", 'C', 3}}, {{u"1"_s}});
    makeTable("SAMPLES/ONLY.DBF", {{"KOD", 'C', 3}}, {{u"2"_s}, {u"3"_s}});
    makeTable("SAMPLES/LAST.DBF", {{"KOD", 'C', 3}}, {{u"9"_s}});
    // The DBF folder has no such table, so the search goes on, and the shared folder comes before
    // the samples.
    EXPECT_EQ(FindBookFile(DbfDir, u"ONLY.DBF"_s), SharedFolderPath + u"ONLY.DBF"_s);
    EXPECT_EQ(FindBookFile(SamplesDir, u"ONLY.DBF"_s), SamplesDir + u"ONLY.DBF"_s);  // the book's folder first
    // Neither DBF nor SHARED holds this one, so the search gets as far as the samples folder.
    EXPECT_EQ(FindBookFile(DbfDir, u"LAST.DBF"_s), SamplesDir + u"LAST.DBF"_s);
    // The file does not exist: a full path is returned without a search, so a result here is no
    // proof that there is a file.
    EXPECT_EQ(FindBookFile(DbfDir, u"C:\\X\\ANY.DBF"_s), u"C:\\X\\ANY.DBF"_s);  // a full path as it is

    // The extension given is replaced, not added to: ONLY.TXT opens ONLY.DBF, and the single
    // record shows that it is the shared copy.
    ASSERT_TRUE(book.OpenBook(u"Книга"_s, u"ONLY.TXT"_s, QString(), 0, false, true));
    EXPECT_EQ(book.szBase->recordCount(), 1u);
    EXPECT_EQ(book.windowTitle(), u"Книга"_s);
    book.CloseTable();
    try {
        // The name without an extension must show up in the message with .DBF added.
        book.OpenBook(u"Книга"_s, u"NOWHERE"_s, QString(), 0, false, true);
        FAIL();
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.message(), u"Не найден файл NOWHERE.DBF"_s);
    }
}

// A table with PK900 and with DATABEGIN and DATAEND gets two filter slots of its own on opening,
// without a SetFilter call.
TEST_F(Book, OpensInTheOrderAskedWithItsEditionAndValiditySlotsOnce) {
    const rtl::DateTime today = rtl::currentDate();
    // Each of the other two rows fails one slot: "old" ended yesterday, and "off" is within its
    // dates but has PK900 false. Only "now", running from yesterday to tomorrow, passes both.
    // Dates counted from today keep this true on whatever day the test runs.
    makeTable("DBF/PERIODS.DBF", {{"KOD", 'C', 3}, {"NAME", 'C', 10}, {"DATABEGIN", 'D', 8}, {"DATAEND", 'D', 8},
                                  {"PK900", 'L', 1}},
              {{u"1"_s, u"old"_s, dtos(today - 30), dtos(today - 1), u"T"_s},
               {u"2"_s, u"now"_s, dtos(today - 1), dtos(today + 1), u"T"_s},
               {u"3"_s, u"off"_s, dtos(today - 1), dtos(today + 1), u"F"_s}});
    // The leading minus asks for no index: the rest of the name goes to NoIndexField and the
    // active order stays 0.
    ASSERT_TRUE(book.OpenBook(u"Периоды"_s, u"PERIODS"_s, u"-NAME"_s, 0, false, true));
    EXPECT_EQ(book.NoIndexField, u"NAME"_s);
    EXPECT_EQ(book.szBase->activeOrder(), 0);
    ASSERT_EQ(book.Filters.size(), 2u);
    EXPECT_EQ(book.Filters[0].Condition, u"PK900"_s);
    EXPECT_EQ(book.szBase->visibleCount(), 1u);
    EXPECT_EQ(book.szBase->FieldAsTrimString(u"NAME"_s), u"now"_s);
    // The slots that are on are joined with .and., each in its own brackets, in the order they
    // were added.
    EXPECT_TRUE(book.ActiveCondition().startsWith(u"(PK900) .and. (DTOS(DATABEGIN)"_s));
    // Opened again: the same table, filters and caption.
    EXPECT_TRUE(book.OpenBook(u"Другая"_s, u"USERCUST"_s, u"CODE"_s, 0, false, true));
    // OpenBook on an open book returns true but changes nothing, so CloseTable has to come before
    // another table can be opened.
    EXPECT_EQ(book.windowTitle(), u"Периоды"_s);
    book.CloseTable();
    EXPECT_FALSE(book.Opened);
    EXPECT_TRUE(book.Filters.empty());

    // The condition breaks off after .and., and the book is closed at this point, so the fault
    // comes out as an exception from OpenBook.
    book.SetFilter(u"NAME = 'x' .and."_s);
    EXPECT_THROW(book.OpenBook(u"Таможни"_s, u"USERCUST"_s, u"CODE"_s, 0, false, true), rtl::Exception);
}

// Follows one choice from the opening to everything it leaves behind: the key, the name, the
// result values, the bound value and the remembered position. A cancelled run then has to leave
// the earlier results alone.
TEST_F(Book, DefaultColumnsAndTheChoiceOfAKeyWithItsResultsAndBindings) {
    // A caption is the part before the bar, so ADR is headed "Адрес". NONE is no field of the
    // table and adds no column.
    const QList<QPair<QString, QString>> descriptions{{u"ADR"_s, u"Адрес|длинное описание"_s}, {u"NONE"_s, u"|"_s}};
    TValue bound(u"ADR"_s, nullptr, QStringList{});
    // MISSING is no field either. The choice has to pass over it and still leave the address in
    // the bound value.
    const QList<QPair<QString, TValue*>> bindings{{u"ADR"_s, &bound}, {u"MISSING"_s, &bound}};
    book.KeyField = u"CODE"_s;
    book.FieldDescriptions = &descriptions;
    book.Bindings = &bindings;
    // A result may be an expression as well as a field: for record 2 the second one gives "Тверь"
    // with the padding trimmed and "!" added.
    book.ResultFields = {u"NAME"_s, u"TRIM(ADR)+'!'"_s};
    onShow([](TfrmSprav& b) { choose(b, 2); });
    QString name, result;
    book.ExecuteEx(u"Таможни"_s, u"USERCUST"_s, u"CODE"_s, {}, {}, {}, u"1000"_s, name, 10, result);
    // CODE and NAME have their captions without any description, ADR takes its caption from the
    // list, which makes three.
    ASSERT_EQ(book.grdBase->Columns().Count(), 3);
    EXPECT_EQ(book.grdBase->Columns().ColumnInfAt(0)->Caption, u"Код"_s);
    EXPECT_EQ(book.grdBase->Columns().ColumnInfAt(1)->Caption, u"Наименование"_s);
    EXPECT_EQ(book.grdBase->Columns().ColumnInfAt(2)->Caption, u"Адрес"_s);
    // Nobody set NameField; the window found the name column by itself, and the name returned
    // below comes from it.
    EXPECT_EQ(book.NameField, u"NAME"_s);
    EXPECT_EQ(book.result(), rtl::mrOk);
    EXPECT_EQ(result, u"10002000"_s);
    EXPECT_EQ(name, u"Тверская"_s);
    EXPECT_EQ(book.ResultValues[1].toString(), u"Тверь!"_s);
    EXPECT_EQ(bound.GetText().trimmed(), u"Тверь"_s);
    // The position is kept as a record number under the table's file name, here the record chosen.
    EXPECT_EQ(store->readInteger(u"WindowsCondition\\Pos"_s, u"USERCUST.DBF"_s, 0), 2);

    // Cancelled: the key passed in and the results stay.
    onShow([](TfrmSprav& b) { b.acExitExecute(); });
    // The variable still holds 10002000 from the choice, so finding 10004000 in it shows that the
    // key passed in was put there.
    book.Execute(u"10004000"_s, u"Таможни"_s, u"USERCUST"_s, u"CODE"_s, 10, result);
    EXPECT_EQ(result, u"10004000"_s);
    EXPECT_EQ(book.ResultValues[1].toString(), u"Тверь!"_s);
}

// The values are captured inside the onShow steps because hideDeleted is put back by the time
// Execute returns.
TEST_F(Book, ShowingHidesDeletedRecordsUntilItClosesAndStartsOnTheKeyOrTheRememberedRecord) {
    book.KeyField = u"CODE"_s;
    uint32_t startedOn = 0;
    bool hiddenWhileShown = false;
    onShow([&](TfrmSprav& b) {
        hiddenWhileShown = xbase::environment().hideDeleted;
        startedOn = b.szBase->recNo();
        b.acExitExecute();
    });
    QString result;
    // The start key may be just the beginning of a code: 10002 leads to 10002000, record 2.
    book.Execute(u"10002"_s, u"Таможни"_s, u"USERCUST"_s, u"CODE"_s, 10, result);
    EXPECT_TRUE(hiddenWhileShown);
    EXPECT_FALSE(xbase::environment().hideDeleted);
    EXPECT_EQ(startedOn, 2u);
    // The layout key is made of the class, the table file and then the column names, parted by
    // commas.
    EXPECT_TRUE(book.LayoutKey.startsWith(u"TfrmSprav USERCUST.DBF,CODE"_s));

    // A remembered record that is now deleted is not gone to; a visible one is.
    for (const auto& [remembered, expected] : {std::pair{3, 1u}, std::pair{4, 4u}}) {
        // Position 3 is the deleted record, so the book starts on record 1; position 4 is visible
        // and is used. It is written anew on each turn because a showing may store its own
        // position.
        store->writeInteger(u"WindowsCondition\\Pos"_s, u"USERCUST.DBF"_s, remembered);
        onShow([&](TfrmSprav& b) {
            startedOn = b.grdBase->GetCurrentRecNo();
            b.acExitExecute();
        });
        book.Execute(QString(), u"Таможни"_s, u"USERCUST"_s, u"CODE"_s, 10, result);
        EXPECT_EQ(startedOn, expected) << remembered;
    }
}

TEST_F(Book, TheLayoutNameStopsGrowingAfter120Characters) {
    // Twenty names of nine characters with their commas come to 200, so a key without a limit
    // would fail the check below.
    std::vector<xbase::FieldSpec> fields;
    for (int i = 0; i < 20; ++i)
        fields.push_back({"FIELD_" + std::to_string(100 + i), 'C', 2});
    makeTable("DBF/WIDE.DBF", fields, {});
    for (const auto& f : fields)
        book.Columns << QString::fromStdString(f.name) + u"=t"_s;
    onShow([](TfrmSprav& b) { b.acExitExecute(); });
    QString result;
    book.Execute({}, u"Широкая"_s, u"WIDE"_s, {}, 0, result);
    EXPECT_GT(book.LayoutKey.size(), 120);
    // The length is tested before a name is added, so the last name may run past 120 by its nine
    // characters and a comma, which gives 130.
    EXPECT_LE(book.LayoutKey.size(), 120 + 10);
}

// ExecuteEx takes the alternatives as lines of one text, parted by CR LF or by LF alone; both
// forms are used here.
TEST_F(Book, ExtraFilterAlternativesAreTriedInTurnAndTheScopeLimitsAnOrderedBook) {
    book.KeyField = u"CODE"_s;
    uint32_t visible = 0;
    onShow([&](TfrmSprav& b) {
        visible = b.szBase->visibleCount();
        b.acExitExecute();
    });
    QString name, result;
    // The first line matches no address, so the second one is tried and leaves record 4.
    book.ExecuteEx(u"Т"_s, u"USERCUST"_s, u"CODE"_s, {}, {}, u"ADR = 'Нигде'\r\nADR = 'Омск'"_s, {}, name, 0, result);
    EXPECT_EQ(visible, 1u);
    // The last alternative stays even when it leaves nothing; the reused book adds its slot again.
    onShow([&](TfrmSprav& b) {
        visible = b.szBase->visibleCount();
        b.acExitExecute();
    });
    book.ExecuteEx(u"Т"_s, u"USERCUST"_s, u"CODE"_s, {}, {}, u"ADR = 'Нигде'\nADR = 'Никуда'"_s, {}, name, 0, result);
    EXPECT_EQ(visible, 0u);
    EXPECT_EQ(book.Filters.size(), 2u);

    // A new window, because the reused one still carries the filter slots of the runs above.
    TfrmSprav scoped;
    scoped.SettingsStore = store.get();
    onShow([&](TfrmSprav& b) {
        visible = b.szBase->visibleCount();
        b.acExitExecute();
    });
    // The bounds are beginnings of codes and the upper one counts in: 10001000 lies below the
    // range, 10004000 belongs to it, and 10003000 is hidden as deleted. That leaves records 2 and
    // 4.
    scoped.ExecuteEx(u"Т"_s, u"USERCUST"_s, u"CODE"_s, u"10002"_s, u"10004"_s, {}, {}, name, 0, result);
    EXPECT_EQ(visible, 2u);
}

// The window acts on a release only if the last press was of the same key. Without this, letting
// go of an Enter pressed in another window could make a choice at once.
TEST_F(Book, EnterAndEscapeActWhenTheSameKeyIsLetGo) {
    book.KeyField = u"CODE"_s;
    onShow([](TfrmSprav& b) {
        b.grdBase->GotoRecord(1);
        QKeyEvent escDown(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(b.grdBase, &escDown);
        EXPECT_TRUE(b.isVisible());  // not on the press
        QKeyEvent enterUp(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(b.grdBase, &enterUp);  // another key let go: nothing
        EXPECT_TRUE(b.isVisible());
        QKeyEvent enterDown(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // Now the press and the release match, so the second sending of enterUp chooses record 1
        // and closes the window.
        QApplication::sendEvent(b.grdBase, &enterDown);
        QApplication::sendEvent(b.grdBase, &enterUp);
    });
    QString result;
    book.Execute({}, u"Таможни"_s, u"USERCUST"_s, u"CODE"_s, 0, result);
    EXPECT_EQ(book.result(), rtl::mrOk);
    EXPECT_EQ(result, u"10001000"_s);
}

// LookupOrChoose changes the key in place. It returns true when the key was found, cleared or
// chosen in the book, and false when it was left as typed.
TEST_F(Book, LookUpFindsByTheKeysBeginningOrAsksWhatToDo) {
    book.KeyField = u"CODE"_s;
    book.ResultFields = {u"NAME"_s};
    // Eleven characters against a field of eight: the search uses the part that fits, and the key
    // comes back as the record has it.
    QString key = u"10004000XYZ"_s;  // longer than the tag's key
    EXPECT_TRUE(book.LookupOrChoose(key, u"таможен"_s, u"USERCUST"_s, u"CODE"_s, true, true, 0));
    EXPECT_EQ(key, u"10004000"_s);
    EXPECT_EQ(book.ResultValues[0].toString().trimmed(), u"Омская"_s);

    key = u"999"_s;
    // The answer is queued before the call because the question is asked inside it.
    script.press(u"Оставить"_s);
    EXPECT_FALSE(book.LookupOrChoose(key, u"таможен"_s, u"USERCUST"_s, u"CODE"_s, true, true, 0));
    EXPECT_EQ(key, u"999"_s);
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_TRUE(script.asked()[0].text.contains(u"В справочнике таможен не найдено выражение 999"_s));
    EXPECT_EQ(script.asked()[0].buttons, (QStringList{u"Справочник"_s, u"Оставить"_s, u"Очистить"_s}));
    script.press(u"Очистить"_s);
    EXPECT_TRUE(book.LookupOrChoose(key, u"таможен"_s, u"USERCUST"_s, u"CODE"_s, true, true, 0));
    // Clearing counts as settled, so the call returns true although the key is now blank.
    EXPECT_EQ(key.trimmed(), QString());
    key = u"999"_s;
    script.press(u"Справочник"_s);
    // The button opens the book itself, so this run needs a queued answer for the question and
    // queued steps for the window.
    onShow([](TfrmSprav& b) { choose(b, 2); });
    EXPECT_TRUE(book.LookupOrChoose(key, u"таможен"_s, u"USERCUST"_s, u"CODE"_s, true, true, 0));
    EXPECT_EQ(key, u"10002000"_s);

    // Without a tag of the key field the key is located; a quote in it cannot end the literal.
    TfrmSprav byName;
    byName.KeyField = u"ADR"_s;
    QString adr = u"Омск"_s;
    EXPECT_TRUE(byName.LookupOrChoose(adr, {}, u"USERCUST"_s, u"ADR"_s, true, false, 0));
    // Put between quotes as it stands, this text would end the literal after Омск, and its .t.
    // would match any record. A false result shows that it is compared as one value.
    adr = u"Омск' .or. .t. .or. '"_s;
    EXPECT_FALSE(byName.LookupOrChoose(adr, {}, u"USERCUST"_s, u"ADR"_s, true, false, 0));
}

TEST_F(Book, StoreRecordEditsTheKeysRecordOrAppendsOne) {
    book.KeyField = u"CODE"_s;
    // The values go with the fields by position. NOFIELD is not in the table, so its "x" is
    // dropped, and ADR must still get the third value and not the second.
    book.ResultFields = {u"NAME"_s, u"NOFIELD"_s, u"ADR"_s};
    book.StoreValues = {u"Тверская новая"_s, u"x"_s, u"Тверь 2"_s};
    book.StoreRecord(u"10002000"_s, u"USERCUST"_s, u"CODE"_s);
    book.StoreValues = {u"Новая"_s, u"x"_s, u"Псков"_s};
    book.StoreRecord(u"10005000"_s, u"USERCUST"_s, u"CODE"_s);
    // A key that only begins another one is a key of its own.
    book.StoreValues = {u"Короткая"_s, u"x"_s, u"Орёл"_s};
    // 1000 begins the codes already there, so a search by beginning would overwrite one of them. A
    // whole match is needed, and a record is appended.
    book.StoreRecord(u"1000"_s, u"USERCUST"_s, u"CODE"_s);
    book.CloseTable();
    EXPECT_EQ(column("DBF/USERCUST.DBF", u"NAME"_s), (QStringList{u"Московская"_s, u"Тверская новая"_s, u"Закрытая"_s,
                                                                 u"Омская"_s, u"Новая"_s, u"Короткая"_s}));
    // CODE is not among the result fields; StoreRecord fills it from the key when it appends.
    EXPECT_EQ(column("DBF/USERCUST.DBF", u"CODE"_s).mid(4), (QStringList{u"10005000"_s, u"1000"_s}));
}

TEST_F(Book, SearchingOnAndItsQuestionWhenNothingFollows) {
    book.KeyField = u"CODE"_s;
    onShow([](TfrmSprav& b) {
        // Setting the text sends no key events, so the search starts with FindNext and not while
        // typing.
        b.edtFind->setText(u"ЧТО-ТО"_s);
        b.FindNext(false);
        b.acExitExecute();
    });
    script.press(u"Закрыть"_s);
    QString result;
    book.Execute({}, u"Таможни"_s, u"USERCUST"_s, u"CODE"_s, 0, result);
    // The shown book window accounts for the first entry, so the question is the second.
    ASSERT_EQ(script.asked().size(), 2u);
    EXPECT_TRUE(script.asked()[1].text.contains(u"Вниз от текущей позиции не найдено выражение \"ЧТО-ТО\""_s));
    EXPECT_EQ(script.asked()[1].buttons, (QStringList{u"Искать с начала"_s, u"Закрыть"_s}));
}

TEST_F(Book, TypingInTheFindBoxMovesToTheFirstRecordBeginningSoAndEnterSearchesOn) {
    book.KeyField = u"CODE"_s;
    // Sends both the press and the release of each character, as a keyboard does, so it does not
    // matter on which of them the window searches.
    const auto typeInto = [](QWidget* w, const QString& text) {
        for (const QChar c : text)
            for (const QEvent::Type kind : {QEvent::KeyPress, QEvent::KeyRelease}) {
                // Qt's codes for Latin letters are those of the capitals, hence toUpper. Other
                // letters have no such code here and are carried by the event's text.
                QKeyEvent key(kind, c.unicode() < 128 ? c.toUpper().unicode() : int(Qt::Key_unknown), Qt::NoModifier,
                              QString(c));
                QApplication::sendEvent(w, &key);
            }
    };
    onShow([&typeInto](TfrmSprav& b) {
        b.edtFind->setFocus();
        typeInto(b.edtFind, u"10004"_s);
        EXPECT_EQ(b.szBase->recNo(), 4u);
        // A text that no record begins with leaves the book where it was and the box as typed.
        typeInto(b.edtFind, u"9"_s);
        EXPECT_EQ(b.szBase->recNo(), 4u);
        EXPECT_EQ(b.edtFind->text(), u"100049"_s);
        // Enter searches on from the current record for the text anywhere, as "Искать далее" does.
        b.edtFind->setText(u"000"_s);
        // 000 occurs in each of the codes, so starting from record 1 and landing on 2 proves that
        // the search begins after the current record.
        b.grdBase->GotoRecord(1);
        for (const QEvent::Type kind : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent enter(kind, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(b.edtFind, &enter);
        }
        EXPECT_EQ(b.szBase->recNo(), 2u);
        // Enter in the find box searches and must not choose, unlike Enter in the grid.
        EXPECT_TRUE(b.isVisible());
        b.acChoiceExecute();
    });
    QString result;
    book.Execute({}, u"Таможни"_s, u"USERCUST"_s, u"CODE"_s, 0, result);
    EXPECT_EQ(result, u"10002000"_s);
    // One entry is the window itself: a search that finds something asks no question.
    EXPECT_EQ(script.asked().size(), 1u);
}

TEST_F(Book, FilterSlotsTheCheckBoxAndTheUserFilterRememberedAtClose) {
    book.KeyField = u"CODE"_s;
    ASSERT_TRUE(book.OpenBook(u"Т"_s, u"USERCUST"_s, u"CODE"_s, 0, false, true));
    book.szBase->go(4);
    book.SetFilterCaption(u"Только Омск"_s);
    book.SetFilter(u"ADR = 'Омск'"_s);
    // The tag is the slot's index plus one: the check box holds slot 0, and so its tag is 1.
    EXPECT_EQ(TfrmSprav::CheckTag(book.cbFilter), 1);
    EXPECT_EQ(book.szBase->recNo(), 4u);  // the current record stays when still visible
    book.SetFilterEx(u"ADR = 'Тверь'"_s, true);  // the check box's slot is reused
    EXPECT_EQ(book.Filters.size(), 1u);
    // Record 4 does not pass the new condition, so the book moves to the one record that does.
    EXPECT_EQ(book.szBase->recNo(), 2u);
    book.cbFilterClick();
    // With the check box off all four records count, the deleted one too, since hideDeleted is off
    // outside a showing.
    EXPECT_EQ(book.szBase->visibleCount(), 4u);
    EXPECT_EQ(book.AddFilterSlot(u"ADR = 'Тверь'"_s, false), 0);  // an equal condition keeps its slot

    // The filter dialog: set and remembered, then cleared.
    const QString description = WriteFilterDescription({{u"NAME"_s, 1, u"ская"_s, false, {}}});
    // Stands in for the modal dialog: it fills in the description and answers as if the user had
    // agreed.
    book.RunFilterDialog = [&](TfrmFilter& dialog) {
        dialog.Description = description;
        // With this box checked the filter is written to the store when the table closes, which
        // the check after CloseTable reads back.
        dialog.cbSaveFilter->setChecked(true);
        return int(rtl::mrYes);
    };
    book.acChangeFilterExecute();
    EXPECT_TRUE(book.FilterOn);
    EXPECT_EQ(book.UserFilterText, description);
    // Three of the names contain "ская"; "Закрытая" does not.
    EXPECT_EQ(book.szBase->visibleCount(), 3u);
    book.acFilterExecute();  // toggles it off
    EXPECT_FALSE(book.FilterOn);
    book.acFilterExecute();
    EXPECT_TRUE(book.FilterOn);
    book.CloseTable();
    EXPECT_EQ(FilterTextFromStore(store->readString(u"WindowsCondition\\Filter"_s, u"USERCUST.DBF"_s, {})), description);

    // Shown again, the remembered filter is on.
    uint32_t visible = 0;
    onShow([&](TfrmSprav& b) {
        visible = b.szBase->visibleCount();
        // The error is caught within the window and must not reach the test. It turns the filter
        // off for this showing, and the stored one remains, as the runs below show.
        b.RunFilterDialog = [](TfrmFilter&) -> int { throw rtl::Exception(u"сбой"_s); };
        b.acChangeFilterExecute();  // an error in the dialog switches the user filter off
        EXPECT_FALSE(b.FilterOn);
        b.acExitExecute();
    });
    QString result;
    book.Execute({}, u"Т"_s, u"USERCUST"_s, u"CODE"_s, 0, result);
    EXPECT_EQ(visible, 3u);
    // The reused book shown again: the remembered filter is on again, not toggled.
    for (int i = 0; i < 2; ++i) {
        // Two turns are needed: if showing toggled the filter, one of them would find it off.
        onShow([&](TfrmSprav& b) {
            visible = b.szBase->visibleCount();
            EXPECT_TRUE(b.FilterOn);
            b.acExitExecute();
        });
        book.Execute({}, u"Т"_s, u"USERCUST"_s, u"CODE"_s, 0, result);
        EXPECT_EQ(visible, 3u);
    }
}

// Edit mode is tried on a window shown without Execute, so the test itself switches the mode,
// hides the window and closes the table.
TEST_F(Book, EditModeShowsDeletedRecordsDeleteTogglesAndInsertAppends) {
    book.SetEditAllowed(true);
    ASSERT_TRUE(book.OpenBook(u"Т"_s, u"USERCUST"_s, u"CODE"_s, 0, false, false));
    book.show();
    book.SetEditMode(true);
    EXPECT_FALSE(xbase::environment().hideDeleted);
    EXPECT_TRUE(book.acInsert->isVisible());
    book.grdBase->GotoRecord(2);
    // Deleting twice marks record 2 and unmarks it again, so it must be found undeleted at the
    // end.
    book.acDelExecute();
    book.acDelExecute();
    book.acInsertExecute();
    EXPECT_EQ(book.szBase->recordCount(), 5u);
    {
        // Another user holding the table locked: nothing is added.
        TSouz other;
        other.SetNormalName(folder("DBF") + u"USERCUST.DBF"_s);
        ASSERT_EQ(other.OpenWithRetry(), 1);
        // sx_Flock locks the table of the current work area, so the other user's area is selected
        // for it and the earlier one put back before the book goes on.
        const int before = sx_Select(other.workArea());
        ASSERT_TRUE(sx_Flock());
        sx_Select(before);
        book.acInsertExecute();
        EXPECT_EQ(book.szBase->recordCount(), 5u);
        // Closing gives up the lock, without which the change to record 3 below could not be made.
        other.close();
    }
    book.grdBase->GotoRecord(3);
    book.acDelExecute();  // the deleted one comes back
    book.SetEditMode(false);
    EXPECT_FALSE(book.acInsert->isVisible());
    book.hide();
    book.CloseTable();
    // The mode change may leave the shared setting altered, so it is put back before the table is
    // read again.
    xbase::environment().hideDeleted = false;
    EXPECT_EQ(column("DBF/USERCUST.DBF", u"CODE"_s).size(), 5);
    TSouz check;
    check.SetNormalName(folder("DBF") + u"USERCUST.DBF"_s);
    ASSERT_EQ(check.OpenWithRetry(), 1);
    // The first byte of a record buffer is the deletion mark. Record 2 was toggled twice and
    // record 3, deleted from the start, once, so neither may carry an asterisk.
    for (uint32_t rec : {2u, 3u}) {
        check.go(rec);
        EXPECT_FALSE(check.recordBuffer().startsWith('*')) << rec;
    }
}

// A control belongs to the field named after its "edt" prefix. NAME has a grid column and ADR has
// none, yet both must load and store.
TEST_F(Book, TheCardBaseLoadsAndStoresEdtFieldsWithAndWithoutAColumn) {
    book.Columns = {u"CODE=Код"_s, u"NAME=Наименование"_s};
    ASSERT_TRUE(book.OpenBook(u"Т"_s, u"USERCUST"_s, u"CODE"_s, 0, false, false));
    TGetRecordForm card;
    auto* edtNAME = new QLineEdit(&card);
    edtNAME->setObjectName(u"edtNAME"_s);
    auto* edtADR = new QLineEdit(&card);
    edtADR->setObjectName(u"edtADR"_s);
    book.szBase->go(2);
    card.LoadFromRecord(book.grdBase);
    EXPECT_EQ(edtNAME->text().trimmed(), u"Тверская"_s);
    // The hint is the caption of the column, so just a field with a column can get it from there.
    EXPECT_EQ(edtNAME->toolTip(), u"Наименование"_s);
    EXPECT_EQ(edtADR->text().trimmed(), u"Тверь"_s);
    // The limit is the width of ADR in the table, so a longer text cannot be typed.
    EXPECT_EQ(edtADR->maxLength(), 20);
    edtNAME->setText(u"Тверская 2"_s);
    edtADR->setText(u"Тверь 2"_s);
    // SaveToRecord only fills in the fields: the record has to be put into editing before it and
    // posted after it.
    book.szBase->edit();
    card.SaveToRecord(book.grdBase);
    book.szBase->post();
    card.LoadBlank(book.grdBase);
    // The blank card comes from the position past the last record, so the book no longer stands on
    // record 2 after this.
    EXPECT_TRUE(book.szBase->eof());
    EXPECT_EQ(edtNAME->text().trimmed(), QString());
    book.CloseTable();
    EXPECT_EQ(column("DBF/USERCUST.DBF", u"ADR"_s)[1], u"Тверь 2"_s);
    EXPECT_EQ(column("DBF/USERCUST.DBF", u"NAME"_s)[1], u"Тверская 2"_s);
}

// RunSpravRequest uses a window of its own and not the fixture's, so the steps reach it through
// the dialog the script is given.
TEST_F(Book, TheProgramsBookAnswersAReferenceBoundValuesRequest) {
    TSpravRequest request;
    request.Caption = u"Таможни"_s;
    request.TablePath = DbfDir + u"USERCUST.DBF"_s;
    request.KeyField = u"CODE"_s;
    request.ResultField = u"NAME"_s;
    request.Tag = u"CODE"_s;
    request.PositionKey = u"10004"_s;
    // Leaves Москва and Омск; the address of the deleted record passes too, but that record is
    // hidden while the window is shown.
    request.ExtraFilter = u"ADR <> 'Тверь'"_s;
    request.FilterCaption = u"Без Твери"_s;
    // Adds a third column to the code and the name, and its value also comes back in the choice's
    // Fields.
    request.ExtraColumns = {{u"ADR"_s, u"Адрес"_s, 20}};
    store->writeString(u"WindowsCondition\\Filter"_s, u"USERCUST.DBF"_s, QString());
    script.act([](QDialog& d) {
        auto& b = static_cast<TfrmSprav&>(d);
        EXPECT_EQ(b.grdBase->Columns().Count(), 3);
        EXPECT_EQ(b.szBase->visibleCount(), 2u);  // the filter switched on, the deleted one hidden
        EXPECT_TRUE(b.cbFilter->isVisible());
        EXPECT_EQ(b.grdBase->GetCurrentRecNo(), 4u);
        b.szBase->go(4);
        b.acChoiceExecute();
    });
    const TSpravChoice choice = RunSpravRequest(request);
    EXPECT_EQ(choice.Key, u"10004000"_s);
    EXPECT_EQ(choice.Result, u"Омская"_s);
    EXPECT_EQ(choice.Fields.value(u"ADR"_s), u"Омск"_s);
}

TEST_F(Book, RenewIsOfferedForACatalogueBookWithASuppliedCopyAndEditingClosesTheSharedTable) {
    makeTable("DBF/DBNAMES.DBF", {{"DBNAME", 'C', 10}, {"DEFAULT", 'C', 20}},
              {{u"USERCUST"_s, u"USERCUST.DBF"_s}, {u"OTHER"_s, u""_s}}, {{"DBNAME", "DBNAME"}});
    makeTable("DBF/OTHER.DBF", {{"KOD", 'C', 3}}, {{u"1"_s}});
    for (const auto& [table, offered] : {std::pair{u"USERCUST"_s, true}, std::pair{u"OTHER"_s, false}}) {
        TfrmSprav b;
        b.SettingsStore = store.get();
        b.SetEditAllowed(true);
        bool shown = false;
        onShow([&](TfrmSprav& s) {
            // Read while the window is shown, since the offer is decided for the book being
            // opened.
            shown = s.acRenew->isVisible();
            s.acExitExecute();
        });
        QString result;
        b.Execute({}, u"Т"_s, table, {}, 0, result);
        EXPECT_EQ(shown, offered) << table.toStdString();
    }

    // The main window's shared table open on the same file gives way to edit mode.
    QObject owner;
    CreateNsiBases(&owner);
    makeTable("SHARED/USERCUST.DBF", {{"CODE", 'C', 8}, {"NAME", 'C', 30}}, {{u"1"_s, u"a"_s}}, {{"CODE", "CODE"}});
    TSouz* shared = OpenNsiTable(19, false);
    ASSERT_TRUE(shared && shared->active());
    book.SetEditAllowed(true);
    // The name is in small letters on purpose: the shared table must be recognised as the same
    // file whatever the case.
    ASSERT_TRUE(book.OpenBook(u"Т"_s, SharedFolderPath + u"usercust.dbf"_s, u"CODE"_s, 0, false, false));
    book.SetEditMode(true);
    EXPECT_FALSE(shared->active());
    book.SetEditMode(false);
    book.CloseTable();
    // The list is global, so it is emptied before the owner of this test goes out of scope.
    NsiBases = {};
    xbase::environment().hideDeleted = false;
}

TEST_F(Book, ABrowseOnlyBookEditsTheCellOnAChoiceUnlessTheGridRefuses) {
    book.SetChoiceAllowed(false);
    book.SetEditAllowed(true);
    onShow([](TfrmSprav& b) {
        // Refuses only the editing that a choice starts; other ways into a cell stay open.
        b.grdBase->OnCanEditField = [](TApolloGrid*, uint32_t, TColumnInf*, TEditField mode) {
            return mode != efClick;
        };
        b.grdBase->GotoRecord(1);
        b.acChoiceExecute();
        // A refused choice neither opens the cell nor closes the window.
        EXPECT_FALSE(b.GetEditMode());
        EXPECT_TRUE(b.isVisible());
        b.grdBase->OnCanEditField = nullptr;
        b.acChoiceExecute();
        EXPECT_TRUE(b.GetEditMode());
        EXPECT_TRUE(b.isVisible());  // nothing was chosen
        // The cell editor is put away first, then edit mode ends, and only then does the window
        // close.
        b.grdBase->ShowEditor(false);
        b.SetEditMode(false);
        b.acExitExecute();
    });
    QString result;
    book.Execute({}, u"Таможни"_s, u"USERCUST"_s, u"CODE"_s, 0, result);
    // A browse-only book ends with mrCancel, because the choice was spent on editing the cell.
    EXPECT_EQ(book.result(), rtl::mrCancel);
}
