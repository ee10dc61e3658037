/*
 * Drives the save and print paths of a document window against real DBF files and an SQLite
 * full-text index: the question, the user's rights, the archive number, the write, the messages
 * and the marks of printed sheets. The fixture starts with empty archive and working tables and a
 * counter at 41, so the first new document becomes 42. Dialog answers are scripted before the call
 * that asks; afterwards the tables are read back through column() and the windows through
 * messages(). Document models, print hooks, lock hooks and settings are global, so a test that
 * sets them clears them before it ends.
 */
#include "DocWindowTestSupport.h"
#include "core/data/MyGlobalValues.h"
#include "core/data/UsersTableSupport.h"

#include "core/base/DocKinds.h"
#include "core/base/LongProcess.h"
#include "core/data/LTable.h"
#include "core/settings/Settings.h"
#include "model/documents/ArchiveWrite.h"
#include "platform/rtl/DateTime.h"
#include "core/text/ResourceText.h"
#include "ui/docwindow/DocPrint.h"
#include "core/ui/frmErrorMessage.h"
#include "platform/rtl/Questions.h"
#include "platform/xbase/Environment.h"
#include "platform/xbase/WorkArea.h"
#include "platform/xbase/dbf/Table.h"
#include "support/FormScript.h"
#include "support/NoBusyFileWait.h"
#include "ui/shell/MainFormTalvir.h"
#include "ui/shell/ShellHooks.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <optional>

using namespace Qt::Literals::StringLiterals;
using namespace docwindow_test;

namespace {

// The seven archive and working tables of kind 7 with an index on the key, and the archive counter.
class DocSaveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folders.describe(7);
        for (int nameKind : {0, 2})
            for (int t = 1; t <= 7; ++t) {
                TArchSlot slot;
                // The tables of a kind lie in consecutive slots beginning at the kind's own
                // number, so kind 7 takes slots 7 to 13.
                ArchiveSlots().GetSlot(7 + t - 1, slot);
                const QString name = nameKind == 0 ? slot.ArchiveTable : slot.WorkTable;
                // A slot may name no table for this position; then there is nothing to create.
                if (name.isEmpty())
                    continue;
                const std::string path = folders.dir.path() + "/" + name.toStdString();
                if (t == 1) {
                    treetest::makeTable(path, {{"FNOM_P", 'C', 6, 0}, {"FKOD_ARC", 'C', 6, 0}, {"FMESTO", 'N', 4, 0},
                                               {"FSTATUS", 'C', 16, 0}, {"FSLKT", 'N', 2, 0}, {"FDATEOP", 'D', 8, 0},
                                               {"FTIMEOP", 'C', 8, 0}, {"FV2", 'C', 20, 0}},
                                        {});
                    tagTable(path, {{"KODARC", "FNOM_P"}, {"NOM_P", "FNOM_P"}});
                } else if (t == 2) {
                    treetest::makeTable(path, {{"FNOM_P", 'C', 6, 0}, {"FV32", 'N', 3, 0}, {"FMESTO", 'N', 4, 0},
                                               {"FSTATUS", 'C', 16, 0}, {"FV31", 'C', 20, 0}},
                                        {});
                    // The goods key is the document number followed by the item number padded with
                    // blanks to three places: item 1 of document 42 is "000042  1".
                    tagTable(path, {{"NOM_P", "FNOM_P+STR(FV32,3)"}});
                } else {
                    treetest::makeTable(path, {{"FNOM_P", 'C', 6, 0}}, {});
                    tagTable(path, {{"NOM_P", "FNOM_P"}});
                }
            }
        // The counter holds the last number given out, not the next one. A test that expects no
        // number to be used checks that it still reads 41.
        treetest::makeTable(folders.dir.path() + "/LOCKS.DBF", {{"NAME", 'C', 10, 0}, {"COUNTER", 'C', 10, 0}},
                            {{u"ARCHIV"_s, u"41"_s}});
        doc = new TestDoc(7);
        doc->TypeValue()->SetText(u"1"_s);
        doc->sender->SetText(u"ОТПРАВИТЕЛЬ"_s);
        doc->SetModified(true);
        form.FDocKind = 7;
        form.BindDocument(doc);
    }
    // Message windows are top-level and stay after the save that showed them. Left alive, they
    // would be counted by messages() in the next test.
    void TearDown() override { closeMessages(); }
    // Gives one field of every record the walk reaches, in record order since no index is
    // selected. The table is opened for this call alone, so the texts come from what the save has
    // written. A table that does not open gives "<not open>", so an expected empty list cannot
    // pass by accident.
    QStringList column(const char* table, const char* field) {
        TLTable t;
        t.OpenMode = 1;
        t.SetNormalName(WorkDir + QString::fromLatin1(table));
        QStringList texts;
        if (t.OpenWithRetry() != 1)
            return {u"<not open>"_s};
        for (t.GoTop(); !t.Eof(); t.Skip())
            texts << t.GetTrimText(QString::fromLatin1(field));
        return texts;
    }
    // A result message as the user sees it; closeAfter is its timer's interval, 0 without one.
    struct Shown {
        QString title;
        QStringList lines, buttons;
        int closeAfter = 0;
    };
    // The pointers are guarded because a message deletes itself once closed; a caller may hold one
    // across event processing and see it turn null.
    static QList<QPointer<TfrmErrorMessage>> messages() {
        QList<QPointer<TfrmErrorMessage>> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<TfrmErrorMessage*>(w); m && m->isVisible())
                out << m;
        return out;
    }
    static Shown shown(TfrmErrorMessage* m) {
        Shown s;
        s.title = m->lblMessage->text();
        s.lines = m->edLines->toPlainText().split(u'\n');
        for (const QPushButton* b : m->Buttons())
            s.buttons << vcl::plainCaption(b->text());
        // An interval counts only while the timer runs, so a message with a stopped timer reports
        // 0, the same as one that has no timer.
        if (const auto* timer = m->findChild<QTimer*>(u"CloseTimer"_s); timer && timer->isActive())
            s.closeAfter = timer->interval();
        return s;
    }
    // The message's timer runs out at once.
    static void runOutTimer(QPointer<TfrmErrorMessage> m) {
        ASSERT_TRUE(m && m->findChild<QTimer*>(u"CloseTimer"_s));
        // Restarting the message's own timer with 0 goes through its real timeout handling without
        // waiting the 5 or 10 seconds.
        m->findChild<QTimer*>(u"CloseTimer"_s)->start(0);
        for (int n = 0; n < 100 && m; ++n) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            // A window that removes itself with deleteLater goes only when its DeferredDelete
            // event is delivered, which processEvents does not do when called outside a running
            // event loop. Without this line the pointer could stay set through all 100 rounds.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        EXPECT_TRUE(m.isNull());
    }
    static void closeMessages() {
        // topLevelWidgets() returns a list of its own, so deleting a window inside the loop does
        // not disturb the walk.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmErrorMessage*>(w))
                delete w;
    }
    // "record key" of every row of a full-text index beside the tables (the record's text begins with
    // its key).
    QStringList ftsRows(const char* name) {
        sqlite3* db = nullptr;
        QStringList out;
        const std::string path = folders.dir.path() + "/" + name;
        // The file is looked for first because sqlite3_open would create a missing database, and
        // an index that was not written would then appear as an empty file beside the tables.
        if (QFile::exists(QString::fromStdString(path)) && sqlite3_open(path.c_str(), &db) == SQLITE_OK) {
            sqlite3_stmt* s = nullptr;
            sqlite3_prepare_v2(db, "SELECT rowid, * FROM ia ORDER BY rowid", -1, &s, nullptr);
            // If the statement could not be prepared, for example because the table ia does not
            // exist, s stays null and the result is an empty list. Column 0 is the rowid asked for
            // by name, column 1 the first column of the asterisk, whose first six characters are
            // the key.
            while (s && sqlite3_step(s) == SQLITE_ROW)
                out << QString::number(sqlite3_column_int(s, 0)) + u' ' +
                           QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 1))).left(6);
            sqlite3_finalize(s);
        }
        // Called whether or not the database was opened: closing a null handle does nothing, and a
        // failed open may still have given a handle that must be released.
        sqlite3_close(db);
        return out;
    }
    // A document of kind 7 under the archive number given (0: none) in a window of its own.
    struct OwnWindow {
        explicit OwnWindow(int number = 0, TestDoc* document = new TestDoc(7)) : doc(document) {
            doc->TypeValue()->SetText(u"1"_s);
            // The number goes in before the document is bound, so the window meets it as a
            // document that was archived earlier, not as one it has written itself. Several tests
            // depend on that difference: the first kind is asked about, the second is written
            // again without a question.
            if (number != 0)
                doc->KeyValue()->SetText(ArchKey(number));
            window.FDocKind = 7;
            window.BindDocument(doc);
        }
        // Saves in mode 1. The pending flag is a member so that a test can read after the call
        // whether the document still waits to be saved; the closing flag is dropped.
        int save(bool ask, bool force = false) {
            bool closing = false;
            return window.SaveDocuments(doc, 1, ask, force, closing, pending);
        }
        TestForm window{1};
        TestDoc* doc;
        bool pending = true;
    };
    int save(bool ask = true, int mode = 1) {
        bool closing = false;
        bool pending = true;
        return form.SaveDocuments(doc, mode, ask, false, closing, pending);
    }
    Folders folders;
    TestForm form{1};
    TestDoc* doc = nullptr;
};

// Two writes in a row must leave one header row, so the second write replaces the first copy
// instead of adding to it. The busy and navigation flags and the document's AutoSaveMode must be
// back at rest afterwards, or later commands of the window would find it occupied.
TEST_F(DocSaveTest, WorkingTablesHoldTheDocumentAfterTheirWrite) {
    ASSERT_TRUE(form.SaveToWorkTables());
    EXPECT_EQ(column("USERDKD.DBF", "FV2"), QStringList{u"ОТПРАВИТЕЛЬ"_s});
    ASSERT_TRUE(form.SaveToWorkTables());
    EXPECT_EQ(column("USERDKD.DBF", "FV2"), QStringList{u"ОТПРАВИТЕЛЬ"_s});
    EXPECT_FALSE(form.FBusy);
    EXPECT_FALSE(form.FNavigating);
    EXPECT_EQ(doc->AutoSaveMode, 0);
}

// A document whose working-copy write fails after the document went into the tables: by its result or
// by an exception.
class HalfWrittenDoc : public TestDoc {
  public:
    explicit HalfWrittenDoc(bool throws) : TestDoc(7), throws_(throws) {}
    int SaveDocument(const TWorkAreaSet& areas, int archNumber) override {
        // The base write runs first, so the new rows are already in the tables when the failure is
        // reported. A failure before it would leave nothing to take back and prove nothing.
        TestDoc::SaveDocument(areas, archNumber);
        if (throws_)
            throw rtl::Exception(u"диск полон"_s);
        return -1;
    }

  private:
    bool throws_;
};

// The first copy says ОТПРАВИТЕЛЬ, the failing one ДРУГОЙ. Whether the failure comes as a negative
// result or as an exception, the tables must show the first text again and the window must not
// stay busy. The exception itself still reaches the caller.
TEST_F(DocSaveTest, AWorkingTablesWriteThatFailsLeavesTheCopyBefore) {
    ASSERT_TRUE(form.SaveToWorkTables());
    for (const bool throws : {false, true}) {
        SCOPED_TRACE(throws ? "exception" : "result");
        TestForm window(1);
        window.FDocKind = 7;
        auto* failing = new HalfWrittenDoc(throws);
        failing->TypeValue()->SetText(u"1"_s);
        failing->sender->SetText(u"ДРУГОЙ"_s);
        window.BindDocument(failing);
        if (throws)
            EXPECT_THROW(window.SaveToWorkTables(), rtl::Exception);
        else
            EXPECT_FALSE(window.SaveToWorkTables());
        EXPECT_EQ(column("USERDKD.DBF", "FV2"), QStringList{u"ОТПРАВИТЕЛЬ"_s});
        EXPECT_FALSE(window.FBusy);
    }
    ASSERT_TRUE(form.SaveToWorkTables());  // no journal is left standing
}

TEST_F(DocSaveTest, AWorkingTablesWriteWaitsWhileAnotherWriteIsUnderWay) {
    ASSERT_TRUE(form.SaveToWorkTables());
    doc->sender->SetText(u"ДРУГОЙ"_s);
    {
        // While this object lives an archive write counts as under way. The working write then
        // returns false without touching the rows, and the same call succeeds once the scope has
        // ended.
        TArchiveWrite archiveWrite;
        EXPECT_FALSE(form.SaveToWorkTables());
        EXPECT_FALSE(form.FBusy);
    }
    EXPECT_EQ(column("USERDKD.DBF", "FV2"), QStringList{u"ОТПРАВИТЕЛЬ"_s});
    ASSERT_TRUE(form.SaveToWorkTables());
    EXPECT_EQ(column("USERDKD.DBF", "FV2"), QStringList{u"ДРУГОЙ"_s});
}

// A row needs a key even when its document has no archive number, so the place in the set serves:
// documents 1 and 3 are stored as 000001 and 000003, while document 2 keeps its 000042. The
// stand-by key lives only in the tables; the document's own key value must still read 0.
TEST_F(DocSaveTest, WorkingTablesHoldEveryDocumentOfASetByItsPlaceWhenItHasNoNumber) {
    // The set makes its documents through the registered model as SelectDocument reaches them. The
    // empty function at the end takes the registration away again.
    RegisterDocumentModel(7, [](int kind) { return new TestDoc(uint8_t(kind)); });
    auto* set = new TArcDocSet(7);
    for (int n = 1; n <= 3; ++n) {
        set->SelectDocument(n);
        set->CurrentDocument()->TypeValue()->SetText(u"1"_s);
    }
    set->Document(2)->KeyValue()->SetText(ArchKey(42));
    TestForm window(1);
    window.FDocKind = 7;
    window.BindDocument(set);
    ASSERT_TRUE(window.SaveToWorkTables());
    EXPECT_EQ(column("USERDKD.DBF", "FNOM_P"), (QStringList{u"000001"_s, u"000042"_s, u"000003"_s}));
    // The documents keep their own numbers.
    EXPECT_EQ(set->Document(1)->KeyValue()->GetAsInteger(), 0);
    EXPECT_EQ(set->Document(2)->KeyValue()->GetAsInteger(), 42);
    EXPECT_EQ(set->Document(1)->AutoSaveMode, 0);
    RegisterDocumentModel(7, {});
}

// The counter goes from 41 to 42 and the archive row gets the same number. The second save must
// neither move the number on nor add a row, which the single 000042 in the column shows.
TEST_F(DocSaveTest, NewDocumentTakesTheNextNumberOnYes) {
    form_script::FormScript answers;
    answers.press(u"Да"_s);
    EXPECT_EQ(save(), 42);
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_TRUE((answers.asked()[0].title + answers.asked()[0].text).contains(u"Записать документ в архив?"_s));
    EXPECT_EQ(answers.asked()[0].buttons, (QStringList{u"Да"_s, u"Нет"_s}));
    EXPECT_EQ(column("ARCH_DKD.DBF", "FNOM_P"), QStringList{u"000042"_s});
    EXPECT_EQ(column("LOCKS.DBF", "COUNTER"), QStringList{u"42"_s});
    // A second save from the same window writes under the number without a question.
    form_script::FormScript none;
    EXPECT_EQ(save(), 42);
    EXPECT_TRUE(none.asked().empty());
    EXPECT_EQ(column("ARCH_DKD.DBF", "FNOM_P"), QStringList{u"000042"_s});
}

TEST_F(DocSaveTest, TheFullTextIndexTakesTheMainRecordAndTheDocumentsOwnGoods) {
    ASSERT_TRUE(DocKindHasGoods(7));
    doc->addItem();
    doc->addItem();
    ASSERT_EQ(save(false), 42);
    EXPECT_EQ(ftsRows("ARCH_DKD.ia"), QStringList{u"1 000042"_s});
    EXPECT_EQ(ftsRows("ARCH_DKT.ia"), (QStringList{u"1 000042"_s, u"2 000042"_s}));
    // Another document's save indexes its own goods alone.
    QFile::remove(QString::fromStdString(folders.dir.path() + "/ARCH_DKT.ia"));
    auto* goods = new TestDoc(7);
    goods->addItem();
    OwnWindow other(0, goods);
    ASSERT_EQ(other.save(false), 43);
    EXPECT_EQ(ftsRows("ARCH_DKD.ia"), (QStringList{u"1 000042"_s, u"2 000043"_s}));
    EXPECT_EQ(ftsRows("ARCH_DKT.ia"), QStringList{u"3 000043"_s});
}

TEST_F(DocSaveTest, TheModelComparesWithItsArchivedCopyBeforeTheSaveHoldsTheTables) {
    // As the declaration does: its archived copy is read through tables of its own.
    class Comparing : public TestDoc {
      public:
        explicit Comparing(bool differs) : TestDoc(7), differs_(differs) {}
        bool DiffersFromArchive() override {
            TLTable own;
            own.OpenMode = 1;
            own.SetNormalName(ArchiveFolderPath + u"ARCH_DKD.DBF"_s);
            QString message;
            // This opening succeeds only if the save does not yet hold the archive table, so the
            // flag records that the comparison came first.
            opened = own.TryOpen(message) == 1;
            return differs_;
        }
        // An earlier stamp, put without a change of the document.
        void stampEarlier() {
            state_ = dsCreating;
            TimeValue()->SetText(u"00:00:01"_s);
            state_ = dsIdle;
        }
        bool opened = false;

      private:
        bool differs_;
    };
    // A document that differs from its archived copy is stamped with the time of the save.
    for (const bool differs : {false, true}) {
        auto* comparing = new Comparing(differs);
        OwnWindow own(0, comparing);
        comparing->stampEarlier();
        EXPECT_GT(own.save(false, true), 0);
        EXPECT_TRUE(comparing->opened);
        EXPECT_EQ(column("ARCH_DKD.DBF", "FTIMEOP").value(differs ? 1 : 0) == u"00:00:01"_s, !differs) << differs;
    }
}

TEST_F(DocSaveTest, ASetIsSavedByItsForAllAnswersAndListsWhatWasWritten) {
    RegisterDocumentModel(7, [](int kind) { return new TestDoc(uint8_t(kind)); });
    // The cases run in order on the same archive. The first writes nothing, the second adds 42, 43
    // and 44, and the third replaces 43 and 42 and adds one document as 45, which makes four
    // records and not six.
    struct Case {
        QString button;
        QList<int> numbers;  // the documents' archive numbers before the save
        int records;         // in the archive afterwards
        QStringList summary;
    };
    for (const Case& c : {Case{u"Нет для всех"_s, {0, 0, 0}, 0, {u"Документ(ы) не сохранялись"_s}},
                          Case{u"Да для всех"_s, {0, 0, 0}, 3,
                               {u"1. Документ добавлен; присвоен номер 000042"_s,
                                u"2. Документ добавлен; присвоен номер 000043"_s,
                                u"3. Документ добавлен; присвоен номер 000044"_s}},
                          // Two documents archived before the window opened, one new.
                          Case{u"Да для всех"_s, {43, 0, 42}, 4,
                               {u"1. Документ 000043 заменен в архиве"_s,
                                u"2. Документ добавлен; присвоен номер 000045"_s,
                                u"3. Документ 000042 заменен в архиве"_s}}}) {
        SCOPED_TRACE(c.summary.first().toStdString());
        auto* set = new TArcDocSet(7);
        for (int n = 1; n <= 3; ++n) {
            set->SelectDocument(n);
            set->CurrentDocument()->TypeValue()->SetText(u"1"_s);
            if (c.numbers[n - 1] != 0)
                set->CurrentDocument()->KeyValue()->SetText(ArchKey(c.numbers[n - 1]));
            set->CurrentDocument()->SetModified(true);
        }
        TestForm window(1);
        window.FDocKind = 7;
        window.BindDocument(set);
        form_script::FormScript answers;
        answers.press(c.button);
        bool closing = false;
        bool pending = true;
        const int result = window.SaveDocuments(set, 1, true, false, closing, pending);
        EXPECT_EQ(answers.asked().size(), 1u);
        EXPECT_EQ(column("ARCH_DKD.DBF", "FNOM_P").size(), c.records);
        // "Да для всех" gives a positive result and clears both the modified marks and the pending
        // flag. After "Нет для всех" the result is negative, and the documents stay modified and
        // pending.
        EXPECT_EQ(result > 0, c.button == u"Да для всех"_s);
        EXPECT_EQ(set->AnyModified(), result < 0);
        EXPECT_EQ(pending, result < 0);
        // The summary alone, closing itself after 10 seconds; no number message for a set.
        const auto shownNow = messages();
        ASSERT_EQ(shownNow.size(), 1);
        const Shown summary = shown(shownNow[0]);
        EXPECT_EQ(summary.title, u"Сохранение документов:"_s);
        EXPECT_EQ(summary.lines, c.summary);
        EXPECT_EQ(summary.buttons, QStringList{u"OK"_s});
        EXPECT_EQ(summary.closeAfter, 10000);
        // The message must be gone before the next case, which again expects exactly one on the
        // screen.
        runOutTimer(shownNow[0]);
    }
    RegisterDocumentModel(7, {});
}

// The title and the text are the same for a new number and for an old one; the difference is the
// timer. The message for a number just given has none and waits for the user, while the one for a
// document archived earlier closes itself after 5 seconds.
TEST_F(DocSaveTest, TheNumberMessageStaysForANewNumberAndClosesItselfForTheOldOne) {
    const Shown wanted{u"Документу присвоен № 42"_s,
                       {u"Архивный номер документа уникально идентифицирует данный документ в архиве."_s,
                        u"Запомнив указанный номер Вы всегда сможете найти именно этот документ и исправить его "
                        u"при необходимости."_s},
                       {u"Закрыть"_s}};
    form_script::FormScript answers;
    answers.press(u"Да"_s).press(u"Да"_s);
    ASSERT_EQ(save(), 42);
    ASSERT_EQ(messages().size(), 1);
    const QPointer<TfrmErrorMessage> first = messages()[0];
    // A document archived before its window opened, written again under its number.
    OwnWindow archived(42);
    ASSERT_EQ(archived.save(true), 42);
    ASSERT_EQ(messages().size(), 2);
    // topLevelWidgets() promises no order, so the newer message is found as the one that is not
    // the first.
    const QPointer<TfrmErrorMessage> second = messages()[0] == first ? messages()[1] : messages()[0];
    for (const auto& [message, closeAfter] : {std::pair{first, 0}, std::pair{second, 5000}}) {
        const Shown s = shown(message);
        EXPECT_EQ(s.title, wanted.title);
        EXPECT_EQ(s.lines, wanted.lines);
        EXPECT_EQ(s.buttons, wanted.buttons);
        EXPECT_EQ(s.closeAfter, closeAfter);
    }
    runOutTimer(second);
    EXPECT_FALSE(first.isNull());
    // The window's second save writes unasked and tells nothing.
    EXPECT_EQ(save(), 42);
    EXPECT_EQ(answers.asked().size(), 2u);
    EXPECT_EQ(messages().size(), 1);
}

// The caller tells the answers apart by their codes: "Нет" is -999, "Отмена" is -1000, and both
// leave the document pending with nothing in the archive.
TEST_F(DocSaveTest, AnswersGiveTheirWriteCodes) {
    struct Case {
        QString button;
        int result;
    };
    for (const Case& c : {Case{u"Нет"_s, -999}, Case{u"Отмена"_s, -1000}}) {
        form_script::FormScript answers;
        answers.press(c.button);
        bool closing = true;
        bool pending = true;
        EXPECT_EQ(form.SaveDocuments(doc, 6, true, false, closing, pending), c.result) << c.button.toStdString();
        EXPECT_TRUE(pending);
    }
    EXPECT_TRUE(column("ARCH_DKD.DBF", "FNOM_P").isEmpty());
    // Mode 5 comes back with the same code as "Нет". No answer is scripted here, since no dialog
    // is expected.
    EXPECT_EQ(save(true, 5), -999);
    // "Добавить" writes an archived document under a new number, and "Да" again under that one.
    ASSERT_EQ(save(false), 42);
    OwnWindow copy(42);
    form_script::FormScript answers;
    answers.press(u"Добавить"_s);
    // "Добавить" leaves the old record alone: the window opened on 42, the copy is written as 43,
    // and the archive then holds both numbers.
    EXPECT_EQ(copy.save(true), 43);
    EXPECT_EQ(column("ARCH_DKD.DBF", "FNOM_P"), (QStringList{u"000042"_s, u"000043"_s}));
}

TEST_F(DocSaveTest, ARefusedSaveWritesNothing) {
    class Refusing : public TestForm {
      public:
        Refusing() : TestForm(1) {}
        // The refusal comes from the window itself and ends the save with the cancel code even
        // though asking was switched off.
        bool CanSaveToArchive(int) override { return false; }
    } refusing;
    auto* other = new TestDoc(7);
    other->SetModified(true);
    refusing.BindDocument(other);
    bool closing = false;
    bool pending = true;
    EXPECT_EQ(refusing.SaveDocuments(other, 1, false, false, closing, pending), -1000);
    EXPECT_TRUE(column("ARCH_DKD.DBF", "FNOM_P").isEmpty());
    // Archive tables that do not open cancel the save, after the table layer has told why.
    QFile::remove(QString::fromStdString(folders.dir.path() + "/ARCH_DKD.DBF"));
    rtl::ScriptedQuestioner told;
    told.answer(rtl::mrOk);
    EXPECT_EQ(save(false), -1000);
    EXPECT_EQ(told.questions().size(), 1u);
    // The counter still reads 41: a save that cannot open its tables must not use up a number.
    EXPECT_EQ(column("LOCKS.DBF", "COUNTER"), QStringList{u"41"_s});
}

TEST_F(DocSaveTest, ASilentSaveWritesOnlyWhatTheUserMayWrite) {
    // Record 42 written from the fixture's window by the administrator.
    ASSERT_EQ(save(false), 42);
    struct Case {
        // Places are counted from zero: in "-+-+" place 2 is refused and place 3 granted, so the
        // user may replace a record but not create one.
        const char* rights;  // "-" refuses the right of its place: 2 create, 3 replace
        int number;          // 0 new, 42 archived, 77 missing from the archive
        int result;
        QStringList archive;  // FNOM_P, FV2 of the archive afterwards
    };
    const QString old = u"000042 ОТПРАВИТЕЛЬ"_s;
    // The order of the cases matters, since each sees what those before it wrote. The first four
    // are refused and leave the sender as it was. Then 42 is replaced, a new document becomes 43,
    // and the document numbered 77, which the archive lacks, counts as new: it needs the right to
    // create and is written as 44, not 77.
    for (const Case& c : {Case{"-+-+", 0, -999, {old}}, Case{"-++-", 42, -999, {old}},
                          Case{"-+-+", 77, -999, {old}}, Case{"-+--", 42, -999, {old}},
                          Case{"-+-+", 42, 42, {u"000042 ДРУГОЙ"_s}},
                          Case{"-++-", 0, 43, {u"000042 ДРУГОЙ"_s, u"000043 ДРУГОЙ"_s}},
                          Case{"-++-", 77, 44, {u"000042 ДРУГОЙ"_s, u"000043 ДРУГОЙ"_s, u"000044 ДРУГОЙ"_s}}}) {
        SCOPED_TRACE(testing::Message() << c.rights << " " << c.number);
        OwnWindow other(c.number);
        other.doc->sender->SetText(u"ДРУГОЙ"_s);
        // The rights are narrowed after the window has been made and are restored at the end of
        // the round, so only the save and the reading back run under them.
        const admintest::ScopedUserRights user(c.rights);
        EXPECT_EQ(other.save(false), c.result);
        EXPECT_EQ(other.pending, c.result < 0);
        QStringList archive;
        const QStringList numbers = column("ARCH_DKD.DBF", "FNOM_P");
        const QStringList senders = column("ARCH_DKD.DBF", "FV2");
        for (int n = 0; n < numbers.size(); ++n)
            archive << numbers[n] + u' ' + senders.value(n);
        EXPECT_EQ(archive, c.archive);
    }
    // What this window wrote it writes again without rights, silently or by the shortcut.
    const admintest::ScopedUserRights user("-+--");
    form_script::FormScript none;
    EXPECT_EQ(save(false), 42);
    EXPECT_EQ(save(true), 42);
    EXPECT_TRUE(none.asked().empty());
    EXPECT_EQ(column("ARCH_DKD.DBF", "FV2").value(0), u"ОТПРАВИТЕЛЬ"_s);
}

TEST_F(DocSaveTest, AnArchiveTableHeldByAnotherUserCancelsTheSaveWhenTheUserStopsWaiting) {
    TArchSlot slot;
    // Slot 9 is the third table of kind 7, not the header table. One held table is enough to stop
    // the whole save before any row is written or a number taken.
    ArchiveSlots().GetSlot(7 + 2, slot);
    TLTable holder;
    holder.OpenMode = 1;
    holder.SetNormalName(WorkDir + slot.ArchiveTable);
    ASSERT_EQ(holder.OpenWithRetry(), 1);
    // Takes away the wait for a busy file, so the question to the user comes at once and the test
    // does not sit through the retries.
    const testsupport::NoBusyFileWait atOnce;
    rtl::ScriptedQuestioner told;
    told.answer(rtl::mrCancel);
    form_script::FormScript none;
    EXPECT_EQ(save(false), -1000);
    ASSERT_EQ(told.questions().size(), 1u);
    EXPECT_TRUE(told.questions()[0].text.contains(u"занят другим пользователем"_s));
    EXPECT_TRUE(none.asked().empty());
    holder.Close();
    EXPECT_TRUE(column("ARCH_DKD.DBF", "FNOM_P").isEmpty());
    EXPECT_EQ(column("LOCKS.DBF", "COUNTER"), QStringList{u"41"_s});
}

TEST_F(DocSaveTest, TheQuestionOffersWhatTheSaveAndTheUserAllow) {
    // The buttons follow from the fields. Closing adds "Отмена", a document that is not the last
    // adds the two for-all answers, and an archived number adds "Добавить" if the user may create.
    // "Да" needs the right to create for a new document and the right to replace for an archived
    // one. With no way left to write, closing offers "Закрыть" and "Продолжить", otherwise there
    // is only "OK".
    struct Case {
        const char* rights;  // empty: the administrator
        int number;
        bool closing, notLast, conditional;
        QStringList buttons;
        QString title, firstLine;
    };
    const QString ask = u"Записать документ в архив?"_s;
    const QString impossible = u"Сохранение документа невозможно"_s;
    const QString close = u"Закрыть документ"_s;
    const QString noRights = u"У Вас нет прав ни на корректировку документа, ни на создание нового"_s;
    const QString yesNew = u"\"Да\" - сохранение документа в архиве с присвоением архивного номера"_s;
    const QString yesCurrent = u"\"Да\" - сохранение документа в архиве с текущим архивным номером"_s;
    const QString closeLine = u"\"Закрыть\" - прекратить работу с документом"_s;
    for (const Case& c :
         {Case{"", 0, false, false, false, {u"Да"_s, u"Нет"_s}, ask, yesNew},
          Case{"", 5, true, true, false, {u"Да"_s, u"Нет"_s, u"Да для всех"_s, u"Нет для всех"_s, u"Добавить"_s, u"Отмена"_s},
               ask, yesCurrent},
          Case{"", 5, true, true, true, {u"Закрыть"_s, u"Продолжить"_s}, close, closeLine},
          Case{"", 5, false, false, true, {u"OK"_s}, impossible, noRights},
          // Right 2 alone: a new number, or another one for an archived document.
          Case{"-++-", 0, true, true, false, {u"Да"_s, u"Нет"_s, u"Да для всех"_s, u"Нет для всех"_s, u"Отмена"_s},
               ask, yesNew},
          Case{"-++-", 5, false, false, false, {u"Нет"_s, u"Добавить"_s}, ask,
               u"\"Нет\" - отмена записи документа в архив"_s},
          // Right 3 alone: the current number only.
          Case{"-+-+", 5, true, false, false, {u"Да"_s, u"Нет"_s, u"Отмена"_s}, ask, yesCurrent},
          Case{"-+-+", 0, false, true, false, {u"OK"_s}, impossible, noRights},
          // Neither.
          Case{"-+--", 5, false, true, false, {u"OK"_s}, impossible, noRights},
          Case{"-+--", 0, true, true, false, {u"Закрыть"_s, u"Продолжить"_s}, close, closeLine}}) {
        SCOPED_TRACE(testing::Message() << c.rights << " " << c.number << " closing " << c.closing);
        std::optional<admintest::ScopedUserRights> user;
        // An empty text leaves the optional unset, so no rights are replaced and the question is
        // asked as for the administrator.
        if (*c.rights)
            user.emplace(c.rights);
        form_script::FormScript answers;
        // Some button has to be pressed for the call to return; what the question answers is not
        // checked here.
        answers.press(c.buttons.first());
        form.AskSaveQuestion(c.number, c.closing, c.notLast, c.conditional);
        ASSERT_EQ(answers.asked().size(), 1u);
        QStringList shownButtons = answers.asked()[0].buttons;
        // Both lists are sorted because these cases compare which buttons exist, not how they are
        // laid out.
        shownButtons.sort();
        QStringList wanted = c.buttons;
        wanted.sort();
        EXPECT_EQ(shownButtons, wanted);
        const QStringList text = answers.asked()[0].text.split(u'\n');
        EXPECT_EQ(text.value(0), c.title);
        EXPECT_EQ(text.value(1), c.firstLine);
        if (c.firstLine == noRights) {
            EXPECT_EQ(text.size(), 2);
        }
    }
    // Every help line, in the buttons' order.
    struct Lines {
        bool conditional;
        QStringList lines;
    };
    for (const Lines& c : {Lines{false,
                                 {yesCurrent, u"\"Нет\" - отмена записи документа в архив"_s,
                                  u"\"Добавить\" - добавление документа в архив с новым архивным номером"_s,
                                  u"\"Отмена\" - отменяет закрытие документа"_s}},
                           Lines{true, {closeLine, u"\"Продолжить\" - продолжить работу с документом"_s}}}) {
        form_script::FormScript answers;
        answers.press(c.conditional ? u"Продолжить"_s : u"Отмена"_s);
        form.AskSaveQuestion(5, true, false, c.conditional);
        ASSERT_EQ(answers.asked().size(), 1u);
        EXPECT_EQ(answers.asked()[0].text.split(u'\n').mid(1), c.lines);
    }
}

// The number counts as unchanged while box dbeFV7 equals the stored DeclNumber. Then a silent save
// is cancelled, an asked one offers only "OK", and closing gives -1000 for "Продолжить" and -999
// for "Закрыть". Once the box reads Усл/0002 the save goes through and takes 42, so the refused
// attempts used no number.
TEST_F(DocSaveTest, AnUnchangedConditionalNumberIsNeitherWrittenNorOffered) {
    TMainFormTalvir main;
    main.ConditionalDeclarationOpen = true;
    // The box gets its object name and hangs beside the form's own box, because the window has no
    // member through which a test could hand it over.
    auto* box7 = new TExtLabelVar(form.box->parentWidget());
    box7->setObjectName(u"dbeFV7"_s);
    box7->SetTextValue(u"Усл/0001"_s);
    // As the declaration window stores its number when it shows.
    MyGlobal().DeclNumber = box7->TextValue();
    EXPECT_EQ(save(false), -1000);
    form_script::FormScript answers;
    answers.press(u"OK"_s).press(u"Продолжить"_s).press(u"Закрыть"_s);
    EXPECT_EQ(save(true), -1000);
    struct Case {
        QString button;
        int result;
    };
    for (const Case& c : {Case{u"Продолжить"_s, -1000}, Case{u"Закрыть"_s, -999}}) {
        bool closing = true;
        bool pending = true;
        EXPECT_EQ(form.SaveDocuments(doc, 6, true, false, closing, pending), c.result) << c.button.toStdString();
    }
    ASSERT_EQ(answers.asked().size(), 3u);
    EXPECT_EQ(answers.asked()[0].buttons, QStringList{u"OK"_s});
    EXPECT_TRUE(answers.asked()[0].text.startsWith(u"Сохранение документа невозможно"_s));
    EXPECT_EQ(answers.asked()[1].buttons, (QStringList{u"Закрыть"_s, u"Продолжить"_s}));
    EXPECT_TRUE(answers.asked()[1].text.startsWith(u"Закрыть документ"_s));
    EXPECT_TRUE(column("ARCH_DKD.DBF", "FNOM_P").isEmpty());
    // Changed since the window showed, the number is written as it stands.
    box7->SetTextValue(u"Усл/0002"_s);
    EXPECT_EQ(save(false), 42);
    // The number is global state; left set, it would be compared with the boxes of later tests.
    MyGlobal().DeclNumber.clear();
}

// The network lock window as the save sees it: busy until the user gives up, or free at once.
class SaveLock : public TArchiveLockWindow {
  public:
    SaveLock(QStringList& log, bool givesUp) : log_(log), givesUp_(givesUp) {}
    // CanWrite and Cancelled are opposites, so a loop that waits for either one ends at its first
    // look. The log shows which way it went: "wait" for a user who gives up, "begin" and "end" for
    // a write.
    bool CanWrite() override { return !givesUp_; }
    bool Cancelled() override { return givesUp_; }
    void ShowWaiting() override { log_ << u"wait"_s; }
    void HideWaiting() override {}
    void BeginWrite() override { log_ << u"begin"_s; }
    void EndWrite() override { log_ << u"end"_s; }

  private:
    QStringList& log_;
    bool givesUp_;
};

// A document whose write into the archive fails; its working copy is written.
class UnarchivableDoc : public TestDoc {
  public:
    UnarchivableDoc() : TestDoc(7) {}
    int SaveDocument(const TWorkAreaSet& areas, int archNumber) override {
        // AutoSaveMode is 1 while the working copy is being written, and only then does the base
        // class store anything. The archive write gets -1, an ordinary failure that the window has
        // to report.
        return AutoSaveMode == 1 ? TestDoc::SaveDocument(areas, archNumber) : -1;
    }
};

// A document whose store asks the user, who gives it up.
class CancellingDoc : public TestDoc {
  public:
    CancellingDoc() : TestDoc(7) {}
    int SaveDocument(const TWorkAreaSet& areas, int archNumber) override {
        // Differs from a failed write only in its code: -1000 means that the user cancelled, so
        // the window shows no error.
        return AutoSaveMode == 1 ? TestDoc::SaveDocument(areas, archNumber) : -1000;
    }
};

// The user answers "Да", then gives up inside the model. The single question and the empty message
// list show that no error or number is announced, and the document must stay modified with an
// empty key, so that it can be saved later as new.
TEST_F(DocSaveTest, AStoreTheUserGivesUpInTheModelWritesNothingAndSaysNothing) {
    OwnWindow own(0, new CancellingDoc);
    own.doc->sender->SetText(u"ОТПРАВИТЕЛЬ"_s);
    form_script::FormScript answers;
    answers.press(u"Да"_s);
    EXPECT_EQ(own.save(true), -1000);
    EXPECT_EQ(answers.asked().size(), 1u);
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_TRUE(column("ARCH_DKD.DBF", "FNOM_P").isEmpty());
    EXPECT_TRUE(own.doc->Modified());
    EXPECT_EQ(own.doc->KeyValue()->GetText(), QString());
}

// A window whose working tables are written, or not.
class WorkingCopyWindow : public TestForm {
  public:
    explicit WorkingCopyWindow(bool written) : TestForm(1), written_(written) {
        FDocKind = 7;
        failing = new UnarchivableDoc;
        failing->TypeValue()->SetText(u"1"_s);
        failing->sender->SetText(u"НЕ В АРХИВЕ"_s);
        failing->SetModified(true);
        BindDocument(failing);
    }
    // With written_ false the base method is not called at all, so the working tables stay
    // untouched and the caller sees only the failure.
    bool SaveToWorkTables() override { return written_ && TestForm::SaveToWorkTables(); }
    UnarchivableDoc* failing;

  private:
    bool written_;
};

TEST_F(DocSaveTest, TheNetworkLockIsWaitedForAndGivenBackOnEveryPath) {
    // Made before the main window, whose reference tables would have the documents look their currencies up.
    WorkingCopyWindow written(true), unwritten(false);
    RegisterDocumentModel(7, [](int kind) { return new TestDoc(uint8_t(kind)); });
    auto* set = new TArcDocSet(7);
    for (int n = 1; n <= 2; ++n) {
        set->SelectDocument(n);
        set->CurrentDocument()->TypeValue()->SetText(u"1"_s);
        set->CurrentDocument()->SetModified(true);
    }
    TestForm setWindow(1);
    setWindow.FDocKind = 7;
    setWindow.BindDocument(set);
    // Both documents of the set exist by now, so the model is no longer needed and can be
    // withdrawn before the main window is made.
    RegisterDocumentModel(7, {});
    TMainFormTalvir main;
    CreateSettings();
    // The lock window is asked for only in network work, so the setting has to be on for the hook
    // below to be reached.
    Settings()->SetGlobal->UseNetWork->Value = true;
    QStringList log;
    bool givesUp = true;
    // The lambda holds log and givesUp by reference: changing givesUp later changes the next lock
    // that is made. It must be cleared before these locals go out of scope.
    ShellHooks().MakeArchiveLock = [&](QWidget*) { return std::make_unique<SaveLock>(log, givesUp); };
    {
        rtl::ScriptedQuestioner answers;
        answers.answer(rtl::mrOk);
        EXPECT_EQ(save(false), -1000);
        ASSERT_EQ(answers.questions().size(), 1u);
        EXPECT_EQ(answers.questions()[0].text, u"Попробуйте сохранить документ в архиве позже!"_s);
        // Only "wait" is logged: a write that was not begun must not be ended either.
        EXPECT_EQ(log, QStringList{u"wait"_s});
        EXPECT_TRUE(column("ARCH_DKD.DBF", "FNOM_P").isEmpty());
    }
    {
        // A set stops at the refused lock as at a cancel and lists nothing as written.
        rtl::ScriptedQuestioner answers;
        answers.answer(rtl::mrOk);
        form_script::FormScript asked;
        asked.press(u"Да для всех"_s);
        bool closing = false;
        bool pending = true;
        EXPECT_EQ(setWindow.SaveDocuments(set, 1, true, false, closing, pending), -1000);
        EXPECT_EQ(answers.questions().size(), 1u);
        EXPECT_TRUE(set->Document(1)->Modified() && set->Document(2)->Modified());
        EXPECT_TRUE(pending);
        ASSERT_EQ(messages().size(), 1);
        EXPECT_EQ(shown(messages()[0]).lines, QStringList{u"Документ(ы) не сохранялись"_s});
        closeMessages();
    }
    // A failed write warns, keeps the document in the working tables (else cancels) and releases all it
    // took.
    givesUp = false;
    log.clear();
    // Remembers whether deleted records are hidden. The save may switch this global setting for
    // its own work, and a failed write has to put it back.
    const bool deletedHidden = sx_SysProp(xbase::kPropDeleted) != 0;
    for (WorkingCopyWindow* window : {&written, &unwritten}) {
        const bool kept = window == &written;
        SCOPED_TRACE(kept ? "working tables written" : "working tables not written");
        form_script::FormScript answers;
        answers.press(u"Закрыть"_s);
        bool closing = true;
        bool pending = true;
        // Asking is off, yet one dialog still appears, the warning about the failed write. When
        // the working copy was kept, "Закрыть" lets the window close with -999; when it was not,
        // closing would lose the text, so the result is -1000.
        EXPECT_EQ(window->SaveDocuments(window->failing, 6, false, false, closing, pending), kept ? -999 : -1000);
        ASSERT_EQ(answers.asked().size(), 1u);
        const QString text = answers.asked()[0].text;
        EXPECT_TRUE(text.startsWith(u"Ошибка записи документа в архив."_s)) << text.toStdString();
        for (const QString& part : {u"Документ не записан в архив"_s,
                                    u"Документ не был записан в архив и ему не был присвоен архивный номер."_s,
                                    u"Отредактированный документ сохранился в пользовательских файлах"_s})
            EXPECT_TRUE(text.contains(part)) << part.toStdString();
        // The end must follow the begin although the write in between failed; otherwise the other
        // users would stay locked out.
        EXPECT_EQ(log, (QStringList{u"begin"_s, u"end"_s}));
        log.clear();
        EXPECT_FALSE(LongProcess().IsVisible());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(sx_SysProp(xbase::kPropDeleted) != 0, deletedHidden);
        EXPECT_TRUE(column("ARCH_DKD.DBF", "FNOM_P").isEmpty());
        if (kept) {
            EXPECT_EQ(column("USERDKD.DBF", "FV2"), QStringList{u"НЕ В АРХИВЕ"_s});
        }
    }
    // With the lock free the document is written under it, with the number the failed writes gave back.
    EXPECT_EQ(save(false), 42);
    EXPECT_EQ(log, (QStringList{u"begin"_s, u"end"_s}));
    ShellHooks().MakeArchiveLock = {};
    DestroySettings();
}

// A document with box 7 in three parts; the value declarations (kinds 21 and 28) keep the number in
// FSREG_NOM and its date in a field of their own.
class Box7Doc : public TestDoc {
  public:
    explicit Box7Doc(uint8_t kind) : TestDoc(kind) {
        // The values are made in the creating state, so that filling the document is not taken for
        // an edit; the idle state is restored when all of them exist.
        state_ = dsCreating;
        const bool valueDeclaration = kind == 21 || kind == 28;
        number = new TValue(u"tzFV7"_s, this, {valueDeclaration ? u"FSREG_NOM"_s : u"FV7"_s});
        office = new TValue(u"tzFV7_1"_s, this, {u"FV7_1"_s});
        date = new TValue(u"tzFV7_2"_s, this, {u"FV7_2"_s});
        sequence = new TValue(u"tzFV7_3"_s, this, {u"FV7_3"_s});
        // Kinds 21 and 28 get a date value of their own, each with its field name. Other kinds
        // share the base document's rate date, so setting registered there changes that date.
        registered = valueDeclaration ? new TValue(u"tzRegDate"_s, this, {kind == 21 ? u"FS10BC"_s : u"FS10AA"_s})
                                      : RateDateValue();
        state_ = dsIdle;
    }
    // The kinds search their own boxes beside the base header values.
    TGraphMain* FindHeaderValue(const QString& key, int keyKind) override {
        // The document's own boxes are tried first and the base header only when none of them
        // matches, so a box added here wins over a base value with the same key.
        for (TValue* v : {number, office, date, sequence, registered})
            if (TGraphMain* found = v->FindValue(key, keyKind))
                return found;
        return TestDoc::FindHeaderValue(key, keyKind);
    }
    TValue *number, *office, *date, *sequence, *registered;
};

// The office is the first three characters of the mask, not the old number's: 1/2/3 becomes
// 100/050324/000003. The last part is brought to six characters, so 0001234 gives 000123 and 77
// gives 000077. The date part is the registered 05.03.2024, written 050324, except for kind 14,
// which keeps 010110. Under the 2009 rules the office box holds the whole 10005020, and a
// conditional number stays as it is, with the other boxes empty.
TEST_F(DocSaveTest, BoxSevenIsComposedByTheRulesDate) {
    CreateSettings();
    Settings()->SetConv->NDMask->Value = u"10005020"_s;
    struct Case {
        int kind;
        QString rules, old, number, office, date;
    };
    for (const Case& c :
         {Case{7, u"1 от 23.06.2010"_s, u"10005020/010110/0001234"_s, u"100/050324/000123"_s, u"100"_s, u"05.03.2024"_s},
          Case{7, u"1 от 01.01.2009"_s, u"100/010110/77"_s, u"100/050324/000077"_s, u"10005020"_s, u"05.03.2024"_s},
          Case{7, u"1 от 23.06.2010"_s, u"Усл 1/2/3"_s, u"Усл 1/2/3"_s, QString(), QString()},
          // Kind 14 keeps the date its number was given on.
          Case{14, u"1 от 23.06.2010"_s, u"10005020/010110/0001234"_s, u"100/010110/000123"_s, u"100"_s, u"01.01.2010"_s},
          Case{21, u"1 от 23.06.2010"_s, u"1/2/3"_s, u"100/050324/000003"_s, u"100"_s, u"05.03.2024"_s},
          Case{28, u"1 от 23.06.2010"_s, u"1/2/3"_s, u"100/050324/000003"_s, u"100"_s, u"05.03.2024"_s}}) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.rules.toStdString() << " " << c.old.toStdString());
        Settings()->SetGlobal->VerDizOv->Value = c.rules;
        Box7Doc box7(uint8_t(c.kind));
        box7.number->SetText(c.old);
        box7.registered->SetAsDate(rtl::encodeDate(2024, 3, 5));
        TArchivModule module;
        // The archive of kind 7 serves for each case, whatever kind the document has, because only
        // those tables exist in the fixture. StoreDocument is called directly, without question,
        // rights check or lock.
        module.SetArchive(ArchiveFolderPath, 7, anArchive);
        ASSERT_TRUE(module.OpenAll());
        form.StoreDocument(&box7, module, 0);
        module.CloseAll();
        EXPECT_EQ(box7.number->GetText(), c.number);
        EXPECT_EQ(box7.office->GetText(), c.office);
        EXPECT_EQ(box7.date->GetText(), c.date);
        if (!c.office.isEmpty()) {
            // Composing the number reads this date and must not change it, also for kind 14, whose
            // number carries a different one.
            EXPECT_EQ(box7.registered->GetText(), u"05.03.2024"_s);
        }
    }
    DestroySettings();
}

TEST_F(DocSaveTest, PrintMarksThePrintedSheets) {
    for (int n = 0; n < 6; ++n)
        doc->addItem();
    doc->KeyValue()->SetText(u"000000"_s);
    int printed = 0;
    // Replaces the printing program and checks what reaches it. FPrinting must be set during the
    // call and cleared after it. The lambda refers to locals of this test, so the bridge is
    // emptied at the end.
    PrintBridge().PrintDocument = [&](int extCode, int record, int mode, int fillMode) {
        ++printed;
        EXPECT_EQ(extCode, 10);
        EXPECT_EQ(record, 0);
        EXPECT_EQ(mode, 4);
        EXPECT_EQ(fillMode, form.FFillMode);
        EXPECT_TRUE(form.FPrinting);
        return 1;
    };
    // The sheets that were printed, by number: the main sheet and sheet 3.
    PrintBridge().PrintData = [] { return QByteArray("\x01\x03", 2); };
    EXPECT_EQ(form.PrintDocument(4), 1);
    EXPECT_EQ(printed, 1);
    EXPECT_FALSE(form.FPrinting);
    EXPECT_TRUE(doc->GetStatus() & asPrinted);
    QList<int> marked;
    for (int n = 1; n <= doc->ItemCount(); ++n)
        if (doc->Item(n)->GetStatus() & asPrinted)
            marked << n;
    // The main sheet shows item 1 and each further sheet three more: sheet 2 has items 2 to 4,
    // sheet 3 items 5 to 7. With sheets 1 and 3 printed and six items in the document, 1, 5 and 6
    // are marked.
    EXPECT_EQ(marked, (QList<int>{1, 5, 6}));
    // The mark has to reach the working table as well as the document in memory, or it would be
    // lost when the copy is read again.
    EXPECT_TRUE(StrToArchStatus(column("USERDKD.DBF", "FSTATUS").value(0)) & asPrinted);
    // Nothing during an autosave, and nothing when the working tables were not written.
    form.FAutoSaving = true;
    EXPECT_EQ(form.PrintDocument(4), 0);
    form.FAutoSaving = false;
    class Unwritten : public TestForm {
      public:
        Unwritten() : TestForm(1) {}
        bool SaveToWorkTables() override { return false; }
    } unwritten;
    unwritten.BindDocument(new TestDoc(7));
    EXPECT_EQ(unwritten.PrintDocument(4), 0);
    // The counter of calls still stands at 1, so neither refused attempt got as far as the bridge.
    EXPECT_EQ(printed, 1);
    PrintBridge() = {};
}

// Goods items that write their number into FV32, as the kinds' items do.
class PrintedItem : public TestItem {
  public:
    PrintedItem(TArcDocument* doc, int number) : TestItem(doc) {
        SetNumberValue(new TValue(u"tzFV32"_s, this, {u"FV32"_s}));
        SetNumber(number);
    }
};
class PrintedDoc : public TestDoc {
  public:
    PrintedDoc() : TestDoc(7) {}
    // The count is taken before the new item joins the list, so the first item gets 1 and the
    // third gets 3.
    TArcAddition* CreateItem() override { return new PrintedItem(this, ItemCount() + 1); }
};

TEST_F(DocSaveTest, ThePrintCommandMarksTheArchiveAndWorkingRowsThroughBasesItClosesAfter) {
    // Goods rows are keyed by the number and the item number in three digits.
    for (const char* name : {"ARCH_DKT.DBF", "USERDKT.DBF"})
        tagTable(folders.dir.path() + "/" + name, {{"NOM_P", "FNOM_P+STRZERO(FV32,3)"}});
    auto* numbered = new PrintedDoc;
    for (int n = 0; n < 3; ++n)
        numbered->addItem();
    OwnWindow own(0, numbered);
    ASSERT_EQ(own.save(false), 42);
    numbered->SetModified(false);
    PrintBridge().PrintDocument = [](int, int, int, int) { return 1; };
    PrintBridge().PrintData = [] { return QByteArray("\x01\x02", 2); };  // the main sheet and sheet 2
    // Goes through the window's command instead of PrintDocument, because it is the command that
    // must mark the archive rows too and close the tables it opened for that.
    own.window.CommandClick(3);
    PrintBridge() = {};
    for (const char* table : {"ARCH_DKD.DBF", "USERDKD.DBF", "ARCH_DKT.DBF", "USERDKT.DBF"}) {
        const QStringList status = column(table, "FSTATUS");
        // The goods tables have one row for each of the three items, the main tables a single row.
        // Checking the size first keeps the loop below from passing on an empty table.
        EXPECT_EQ(status.size(), QString::fromLatin1(table).contains(u"DKT"_s) ? 3 : 1) << table;
        for (const QString& text : status)
            EXPECT_TRUE(ArchStatusHasFlag(text, 0)) << table << " " << text.toStdString();
    }
    // No base stays open past the command.
    for (const xbase::WorkArea* area : xbase::workAreas().all()) {
        // The path is compared in upper case and by its end, so neither the folder nor the case in
        // which the file was opened matters.
        const QString file = QString::fromStdString(area->table().path()).toUpper();
        EXPECT_FALSE(file.endsWith(u"/ARCH_DKD.DBF"_s) || file.endsWith(u"/ARCH_DKT.DBF"_s) ||
                     file.endsWith(u"/USERDKD.DBF"_s) || file.endsWith(u"/USERDKT.DBF"_s))
            << file.toStdString();
    }
}

}  // namespace
