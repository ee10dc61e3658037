/*
 * Drives a vcl::TableDataset over a real table on disk through its states and events, field
 * conversions, orders, scopes, filters, locks, encryption and code pages. SetUp creates the table
 * but leaves the dataset closed, so a test can set properties or build tags before it opens it.
 * Field values are written between append or edit and the post that stores them. The sx_ calls act
 * on the engine's selected area, which the tests select or check where two tables are open at
 * once.
 */
#include "platform/vcl/Dataset.h"

#include "platform/rtl/FormatSettings.h"

#include "platform/vcl/DataSource.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxExpr.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/dbf/Dates.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Goes through the Julian day to the day number that asDate returns and setAsDate takes.
int64_t day(int y, int m, int d) {
    return xbase::programDayFromJulian(xbase::julianFromYmd({y, m, d}));
}

// A goods table in a folder of its own: NAME C(20), QTY N(8,2), DAT D, OK L, NOTE M.
class DatasetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Expected texts such as 12.5 need a point here, whatever the machine's locale.
        rtl::formatSettings().decimalSeparator = u'.';  // the program's locale
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("GOODS.DBF");
        ASSERT_NE(sx_CreateNew(path.toStdString(), "", xbase::kDriverCdx, 5), 0);
        sx_CreateField("NAME", "C", 20, 0);
        sx_CreateField("QTY", "N", 8, 2);
        sx_CreateField("DAT", "D", 8, 0);
        sx_CreateField("OK", "L", 1, 0);
        sx_CreateField("NOTE", "M", 10, 0);
        ASSERT_TRUE(sx_CreateExec());
        ds.setDatabaseName(dir.path());
        ds.setTableName("GOODS.DBF");
    }

    void TearDown() override { ds.close(); }

    // Needs an open dataset. Each pair is appended and posted before the next one starts; DAT, OK
    // and NOTE are left unset.
    void addRows(std::initializer_list<std::pair<const char*, double>> rows) {
        for (const auto& [name, qty] : rows) {
            ds.append();
            ds.fieldByName("NAME").setAsString(QString::fromUtf8(name));
            ds.fieldByName("QTY").setAsFloat(qty);
            ds.post();
        }
    }

    // Lists the names in the active order, within the scope and filter in force, and leaves the
    // cursor at the end of the table.
    QStringList names() {
        QStringList out;
        for (ds.first(); !ds.eof(); ds.next())
            out << ds.fieldByName("NAME").asString();
        return out;
    }

    void recordEvents() {
        auto& e = ds.events();
        // The inner lambda copies the pointer because it outlives this call; the pointer stays
        // good since the arguments are string literals.
        const auto note = [this](const char* what) {
            return [this, what](vcl::TableDataset&) { log << what; };
        };
        e.beforeOpen = note("beforeOpen");
        e.afterOpen = note("afterOpen");
        e.beforeClose = note("beforeClose");
        e.afterClose = note("afterClose");
        e.beforeScroll = note("beforeScroll");
        e.afterScroll = note("afterScroll");
        e.beforeEdit = note("beforeEdit");
        e.afterEdit = note("afterEdit");
        e.beforeInsert = note("beforeInsert");
        e.onNewRecord = note("onNewRecord");
        e.afterInsert = note("afterInsert");
        e.beforePost = note("beforePost");
        e.afterPost = note("afterPost");
        e.beforeCancel = note("beforeCancel");
        e.afterCancel = note("afterCancel");
        e.beforeDelete = note("beforeDelete");
        e.afterDelete = note("afterDelete");
        e.beforeRefresh = note("beforeRefresh");
        e.afterRefresh = note("afterRefresh");
    }

    // Empties the log while returning it, so each comparison covers just the events since the
    // previous one.
    QStringList takeLog() {
        QStringList l = log;
        log.clear();
        return l;
    }

    rtl::FormatSettingsGuard locale;
    QTemporaryDir dir;
    QString path;
    vcl::TableDataset ds;
    QStringList log;
};

TEST_F(DatasetTest, AppendEditPostAndCancelFireTheirEventsInOrder) {
    recordEvents();
    ds.open();
    EXPECT_EQ(ds.state(), vcl::DatasetState::Browse);
    EXPECT_EQ(takeLog(), QStringList({"beforeOpen", "afterOpen"}));  // empty: no scroll notice

    ds.append();
    EXPECT_EQ(ds.state(), vcl::DatasetState::Insert);
    ds.fieldByName("NAME").setAsString("Болты");
    ds.post();
    // The scroll events are interleaved with the insert: beforeScroll comes ahead of onNewRecord,
    // and afterScroll follows afterInsert. Setting the field adds no entry.
    EXPECT_EQ(takeLog(), QStringList({"beforeInsert", "beforeScroll", "onNewRecord", "afterInsert",
                                      "afterScroll", "beforePost", "afterPost"}));

    ds.edit();
    ds.fieldByName("NAME").setAsString("Гайки");
    ds.cancel();
    EXPECT_EQ(ds.fieldByName("NAME").asString(), "Болты");
    ds.edit();
    ds.fieldByName("NAME").setAsString("Шайбы");
    ds.post();
    EXPECT_EQ(takeLog(), QStringList({"beforeEdit", "afterEdit", "beforeCancel", "afterCancel", "beforeEdit",
                                      "afterEdit", "beforePost", "afterPost"}));

    ds.refresh();
    ds.deleteRecord();
    EXPECT_EQ(takeLog(), QStringList({"beforeRefresh", "afterRefresh", "beforeDelete", "beforeScroll",
                                      "afterDelete", "afterScroll"}));
    ds.close();
    ds.open();
    // Deleting marked the record without removing it from the file, so after reopening the table
    // is not empty. That is why afterScroll follows afterOpen here, unlike at the first open, and
    // why the name can still be read.
    EXPECT_EQ(takeLog(),
              QStringList({"beforeClose", "afterClose", "beforeOpen", "afterOpen", "afterScroll"}));
    EXPECT_EQ(ds.fieldByName("NAME").asString(), "Шайбы");
}

TEST_F(DatasetTest, CancelledAppendLeavesNoRecordAndMovingPostsAChange) {
    ds.open();
    addRows({{"А", 1}});
    ds.append();
    ds.fieldByName("NAME").setAsString("Б");
    // Cancelling drops the new record even though a field was set, so the count stays at 1.
    ds.cancel();
    EXPECT_EQ(ds.recordCount(), 1u);

    ds.append();
    ds.fieldByName("NAME").setAsString("В");
    ds.first();  // leaving a changed record posts it
    EXPECT_EQ(ds.state(), vcl::DatasetState::Browse);
    EXPECT_EQ(ds.recordCount(), 2u);
    ds.append();
    ds.first();  // an untouched new record is dropped
    EXPECT_EQ(ds.recordCount(), 2u);
    EXPECT_EQ(names(), QStringList({"А", "В"}));
}

TEST_F(DatasetTest, DataSourceHearsOfChangesUnlessControlsAreDisabled) {
    vcl::DataSource source;
    QStringList heard;
    int states = 0;
    // A null field stands for the record as a whole and is noted as an asterisk; otherwise just
    // the named field changed.
    source.setOnDataChange(
        [&](vcl::DataSource&, vcl::Field* f) { heard << (f ? f->fieldName() : QString("*")); });
    source.setOnStateChange([&](vcl::DataSource&) { ++states; });
    source.setDataset(&ds);
    // Attaching the dataset may itself send notices, so both records start again from nothing.
    heard.clear();
    states = 0;

    ds.open();
    addRows({{"А", 1}, {"Б", 2}});
    EXPECT_EQ(heard.count("NAME"), 2);
    EXPECT_EQ(heard.count("QTY"), 2);
    EXPECT_GT(states, 0);

    heard.clear();
    ds.first();
    ds.edit();
    ds.fieldByName("QTY").setAsFloat(5);
    EXPECT_EQ(heard, QStringList({"*", "*", "QTY"}));  // scroll, edit, the field

    heard.clear();
    // The calls nest: after two disables the first enable still keeps the source silent, and the
    // second sends the notice.
    ds.disableControls();
    ds.disableControls();
    ds.post();
    ds.next();
    ds.enableControls();
    EXPECT_TRUE(heard.isEmpty());
    ds.enableControls();
    EXPECT_EQ(heard, QStringList({"*"}));  // one notice for all that happened meanwhile
}

TEST_F(DatasetTest, RecordHeldByAnotherProcessMakesEditFailWithTheEngineCode) {
    // Two pipes keep the processes in step: ready carries the child's report that it has tried the
    // lock, and done tells it to leave and so give the lock up.
    int ready[2], done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    {
        // The row is written and the dataset closed before the fork, so the child does not inherit
        // an open table.
        ds.open();
        addRows({{"А", 1}});
        ds.close();
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        char c = 0;
        bool locked = false;
        // The exception is swallowed so that a byte is sent on failure too. The parent keeps its
        // own copy of the write end open, so without that byte its read would wait on.
        try {
            sx_Use(path.toStdString(), "HOLDER", xbase::kOpenShared, xbase::kDriverCdx);
            sx_Go(1);
            locked = sx_Rlock(1);
        } catch (...) {
        }
        c = locked ? 'L' : 'E';
        if (write(ready[1], &c, 1) != 1)
            _exit(2);
        if (read(done[0], &c, 1) != 1)
            _exit(3);
        // Leaving through _exit skips the destructors copied from the parent; the temporary
        // folder's would delete the files the parent still uses.
        _exit(0);
    }
    char c = 0;
    // Blocks until the child has tried the lock, so the edit below cannot run ahead of it.
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'L');

    ds.open();
    try {
        ds.edit();
        ADD_FAILURE() << "edit took a record another process holds";
    } catch (const xbase::EngineError& e) {
        EXPECT_EQ(e.code(), xbase::kErrRecordLocked);
    }
    // A refused edit leaves the dataset in browse state, ready for another try.
    EXPECT_EQ(ds.state(), vcl::DatasetState::Browse);

    c = 'x';
    ASSERT_EQ(write(done[1], &c, 1), 1);
    int status = 0;
    // Waiting for the child's end, not just writing the byte, makes sure its lock is gone before
    // the next edit.
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ds.edit();  // the holder is gone
    EXPECT_EQ(ds.state(), vcl::DatasetState::Edit);
    ds.cancel();
    for (int fd : {ready[0], ready[1], done[0], done[1]})
        close(fd);
}

TEST_F(DatasetTest, OpenErrorsAreTypedAsTheTableClassTellsThemApart) {
    ds.setTableName("MISSING.DBF");
    // A missing file has its own exception type, while a busy one below comes as an EngineError
    // with a code.
    EXPECT_THROW(ds.open(), vcl::FileOpenError);
    EXPECT_FALSE(ds.active());

    // A table held exclusively by someone else is busy: the engine's code comes through.
    ds.setTableName("GOODS.DBF");
    const int area = sx_Use(path.toStdString(), "OWNER", xbase::kOpenExclusive, xbase::kDriverCdx);
    try {
        ds.open();
        ADD_FAILURE() << "opened a table held exclusively";
    } catch (const xbase::EngineError& e) {
        EXPECT_EQ(e.code(), xbase::kErrFileBusy);
    }
    // Selects the owner's area again first, because sx_Close closes whichever area is selected.
    sx_Select(area);
    sx_Close();

    ds.open();
    EXPECT_THROW(ds.fieldByName("PRICE"), vcl::DatabaseError);
    EXPECT_THROW(ds.fieldByName("NAME").setAsString("x"), vcl::DatabaseError);  // not in edit state
    EXPECT_THROW(ds.setTableName("OTHER.DBF"), vcl::DatabaseError);             // open
}

TEST_F(DatasetTest, FieldValuesByKindAndRefusedValues) {
    ds.open();
    ds.append();
    vcl::Field& name = ds.fieldByName("name");
    vcl::Field& qty = ds.fieldByName("QTY");
    vcl::Field& dat = ds.fieldByName("DAT");
    vcl::Field& ok = ds.fieldByName("OK");
    vcl::Field& note = ds.fieldByName("NOTE");
    EXPECT_TRUE(qty.isNull());
    EXPECT_EQ(qty.asString(), "");
    name.setAsString("Гвозди «строительные»");  // cut to the width
    // A decimal comma is accepted although the separator is a point, and the two-digit year on the
    // next line is read as 2024.
    qty.setAsString("12,5");
    dat.setAsString("31.01.24");
    ok.setAsString("true");
    note.setAsString("Первая строка\r\nвторая");
    // Values read back the same before and after the record reaches the table.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        // Six letters, a blank, the opening quote and twelve letters make 20 characters, so the
        // closing quote, the 21st, is cut off.
        EXPECT_EQ(name.asString(), "Гвозди «строительные");
        EXPECT_EQ(name.text().size(), 20);
        EXPECT_EQ(qty.asFloat(), 12.5);
        EXPECT_EQ(qty.asString(), "12.5");
        // The stored form fills the whole width of N(8,2): three blanks and the five characters of
        // 12.50. asString drops the padding and the last zero.
        EXPECT_EQ(qty.text(), "   12.50");
        // 12.5 becomes 13, where cutting off the fraction or rounding to even would give 12.
        EXPECT_EQ(qty.asInteger(), 13);
        EXPECT_EQ(dat.asDate(), day(2024, 1, 31));
        EXPECT_EQ(dat.asString(), "31.01.2024");
        EXPECT_EQ(dat.text(), "20240131");
        EXPECT_TRUE(ok.asBoolean());
        EXPECT_EQ(ok.asString(), "True");
        EXPECT_EQ(note.asString(), "Первая строка\r\nвторая");
        if (pass == 0)
            ds.post();
    }

    ds.edit();
    EXPECT_THROW(qty.setAsString("двенадцать"), vcl::DatabaseError);
    // 10000000.00 takes 11 characters and the field has 8.
    EXPECT_THROW(qty.setAsFloat(1e7), vcl::DatabaseError);  // does not fit N(8,2)
    EXPECT_THROW(dat.setAsString("31.02.2024"), vcl::DatabaseError);
    EXPECT_THROW(ok.setAsString("может быть"), vcl::DatabaseError);
    // The refused values left the earlier one in place.
    EXPECT_EQ(qty.asFloat(), 12.5);
    // A mask with nothing but dots and blanks is taken as no date and does not throw, unlike the
    // impossible 31 February above.
    dat.setAsString("  .  .    ");
    ok.setAsBoolean(false);
    dat.setAsDate(day(1960, 1, 1));
    ds.post();
    EXPECT_EQ(dat.asDate(), day(1960, 1, 1));
    EXPECT_FALSE(ok.asBoolean());
    EXPECT_EQ(ok.asString(), "False");
}

TEST_F(DatasetTest, FieldDescriptionsAndDisplayOrder) {
    ds.open();
    vcl::Field* qty = ds.findField("QTY");
    ASSERT_NE(qty, nullptr);
    EXPECT_EQ(qty->displayLabel(), "QTY");
    EXPECT_EQ(qty->displayWidth(), 8);
    EXPECT_EQ(qty->decimals(), 2);
    EXPECT_EQ(qty->dataType(), 'N');
    qty->setDisplayLabel("Количество");
    qty->setDisplayWidth(40);
    // Moves QTY to the front and pushes NAME to 1; field numbers follow the display order, not the
    // order in the file.
    qty->setIndex(0);
    EXPECT_EQ(ds.field(0), qty);
    EXPECT_EQ(ds.field(1)->fieldName(), "NAME");
    // The handler changes the text in place: it receives 3, without padding, and the display shows
    // <3>.
    qty->setOnGetText([](vcl::Field&, QString& text, bool) { text = "<" + text + ">"; });
    addRows({{"А", 3}});
    EXPECT_EQ(qty->displayText(), "<3>");
    // A date is stored in 8 characters but shown in 10, as in 31.01.2024.
    EXPECT_EQ(ds.findField("DAT")->displayWidth(), 10);
}

TEST_F(DatasetTest, OrderScopeFilterAndSearches) {
    ds.open();
    addRows({{"Винты", 4}, {"Болты", 10}, {"Анкеры", 7}, {"Болты", 2}});
    ds.close();
    sx_Use(path.toStdString(), "MAKE", xbase::kOpenExclusive, xbase::kDriverCdx);
    sx_IndexTag("", "NAME", "NAME", 0, false, "");
    // STR pads the number to a fixed width, so the text keys sort as numbers do: 4.00 with its
    // leading blanks comes before 10.00.
    sx_IndexTag("", "QTY", "STR(QTY,8,2)", 0, false, "");
    sx_Close();

    ds.open();
    EXPECT_EQ(ds.activeOrder(), 0);
    EXPECT_FALSE(ds.setScope("Б", "Б"));  // no order, no scope
    ds.setIndexName("NAME");
    EXPECT_EQ(ds.indexKey(), "NAME");
    EXPECT_EQ(ds.tagName(ds.activeOrder()), "NAME");
    // Tags are numbered from 1 in the order they were made; 0 means file order.
    EXPECT_EQ(ds.tagOrder("QTY"), 2);
    EXPECT_EQ(names(), QStringList({"Анкеры", "Болты", "Болты", "Винты"}));

    // The bounds match by their own length: a key that starts with the one letter lies inside,
    // although the whole name is longer than the bound.
    EXPECT_TRUE(ds.setScope("Б", "Б"));
    EXPECT_EQ(ds.scopeTop(), "Б");
    EXPECT_EQ(ds.scopeBottom(), "Б");
    EXPECT_EQ(names(), QStringList({"Болты", "Болты"}));
    ds.clearScope();

    ds.setFilter("QTY > 3");
    EXPECT_EQ(ds.filter(), "QTY > 3");
    // The filter works together with the order: records with 7, 10 and 4 remain, listed by name,
    // and the one with 2 drops out.
    EXPECT_EQ(names(), QStringList({"Анкеры", "Болты", "Винты"}));
    EXPECT_EQ(ds.visibleCount(), 3u);
    ds.setFilter("");

    ds.setActiveOrder(0);
    EXPECT_TRUE(ds.locate("NAME = 'Болты'"));
    EXPECT_EQ(ds.recNo(), 2u);
    // The third argument goes on from the current record, so the search passes record 2 and finds
    // 4.
    EXPECT_TRUE(ds.locate("NAME = 'Болты'", false, true));
    EXPECT_EQ(ds.recNo(), 4u);
    // The second argument searches from the end. Forwards, record 1 with QTY 4 would be the first
    // match; backwards it is record 4 with QTY 2.
    EXPECT_TRUE(ds.locate("QTY < 8", true));
    EXPECT_EQ(ds.recNo(), 4u);
    EXPECT_FALSE(ds.locate("NAME = 'Шурупы'"));
    EXPECT_EQ(ds.recNo(), 4u);  // stays where it was

    ds.setIndexName("NAME");
    // Part of the key is enough for a seek to land on the record.
    EXPECT_TRUE(ds.seek("Винт"));
    EXPECT_EQ(ds.fieldByName("QTY").asFloat(), 4);
    EXPECT_THROW(ds.setIndexName("PRICE"), vcl::DatabaseError);
    ds.closeIndexes();
    EXPECT_EQ(ds.activeOrder(), 0);
}

TEST_F(DatasetTest, ExpressionsOnTheCurrentRecord) {
    ds.open();
    addRows({{"Болты", 10}});
    EXPECT_TRUE(ds.evalLogical("QTY > 5"));
    EXPECT_EQ(ds.evalNumeric("QTY * 2"), 20);
    // NAME is padded to 20 characters; without TRIM the mark would come after the blanks.
    EXPECT_EQ(ds.evalString("TRIM(NAME) + '!'"), "Болты!");
    EXPECT_EQ(ds.evalType("DAT"), xbase::kEvalDate);
    EXPECT_EQ(ds.evalType("QTY"), xbase::kEvalNumber);
}

TEST_F(DatasetTest, RawRecordReadAndWritten) {
    ds.open();
    addRows({{"Болты", 10}, {"Винты", 4}});
    ds.first();
    const QByteArray first = ds.recordBuffer();
    // The first byte of a raw record is the deletion flag, and a blank means not deleted.
    EXPECT_EQ(first.at(0), ' ');
    ds.next();
    EXPECT_THROW(ds.putRecordBuffer(first), vcl::DatabaseError);  // browse state
    ds.edit();
    ds.putRecordBuffer(first);
    // A buffer of the wrong length is refused and the full copy put in before it stays, so the
    // post still stores the first record's data.
    EXPECT_THROW(ds.putRecordBuffer(first.left(5)), vcl::DatabaseError);
    ds.post();
    EXPECT_EQ(names(), QStringList({"Болты", "Болты"}));
}

TEST_F(DatasetTest, PackAndZapNeedTheTableExclusively) {
    ds.open();
    addRows({{"А", 1}, {"Б", 2}, {"В", 3}});
    ds.go(2);
    ds.deleteRecord();
    // Packing rewrites the file and fails on a shared open. The exclusive setting is applied by
    // closing, setting and opening again.
    EXPECT_THROW(ds.pack(), xbase::EngineError);
    ds.close();
    ds.setExclusive(true);
    ds.open();
    ds.pack();
    // Deleting had just marked record 2; pack takes it out of the file, and the count falls from 3
    // to 2.
    EXPECT_EQ(ds.recordCount(), 2u);
    EXPECT_EQ(names(), QStringList({"А", "В"}));
    ds.zap();
    EXPECT_EQ(ds.recordCount(), 0u);
    EXPECT_TRUE(ds.isEmpty());
}

TEST_F(DatasetTest, CallsSelectTheAreaBeforeAgain) {
    const QString other = dir.filePath("OTHER.DBF");
    QFile::copy(path, other);
    // The table has a memo field, so its memo file must be copied along with it.
    QFile::copy(dir.filePath("GOODS.FPT"), dir.filePath("OTHER.FPT"));
    const int area = sx_Use(other.toStdString(), "OTHER", xbase::kOpenShared, xbase::kDriverCdx);
    ds.open();
    // The dataset selects its own area for a call and puts the caller's back afterwards, so engine
    // code around it keeps its table.
    EXPECT_EQ(sx_WorkArea(""), area);
    addRows({{"А", 1}});
    ds.first();
    EXPECT_EQ(ds.fieldByName("NAME").asString(), "А");
    EXPECT_EQ(sx_WorkArea(""), area);
    EXPECT_EQ(sx_RecCount(), 0u);  // the other table got nothing
    ds.close();
    EXPECT_EQ(sx_WorkArea(""), area);
    sx_Close();
}

TEST_F(DatasetTest, EncryptedTableReadsOnceThePasswordIsGiven) {
    ds.open();
    addRows({{"Секрет", 1}});
    ds.close();
    sx_Use(path.toStdString(), "CRYPT", xbase::kOpenExclusive, xbase::kDriverCdx);
    sx_SetPassword("key2024");
    ASSERT_TRUE(sx_DbfEncrypt());
    sx_Close();

    ds.open();
    // An encrypted table opens without the password; its text just cannot be read yet.
    EXPECT_TRUE(ds.isEncrypted());
    EXPECT_NE(ds.fieldByName("NAME").asString(), "Секрет");
    ds.setPassword("key2024");
    ds.applyPassword();
    // The current record was read before the password was applied, so it has to be read again.
    ds.refresh();
    EXPECT_EQ(ds.fieldByName("NAME").asString(), "Секрет");
}

TEST_F(DatasetTest, OemTranslationKeepsTextInTheDosCodePage) {
    ds.setTranslate(true);
    ds.open();
    addRows({{"Я", 1}});
    ds.first();
    EXPECT_EQ(ds.fieldByName("NAME").asString(), "Я");
    // Byte 0 is the deletion flag, so the first letter of NAME is byte 1.
    EXPECT_EQ(uint8_t(ds.recordBuffer().at(1)), 0x9F);  // "Я" in CP866
    ds.setTranslate(false);
    // The stored byte is the same, but without translation it reads as another character.
    EXPECT_NE(ds.fieldByName("NAME").asString(), "Я");
}

TEST_F(DatasetTest, TwoDatasetsOverOneTableSeeEachOthersPosts) {
    vcl::TableDataset second;
    second.setDatabaseName(dir.path());
    second.setTableName("GOODS.DBF");
    ds.open();
    second.open();
    addRows({{"А", 1}});
    // The second dataset refreshes before its count is compared, as the row was posted through the
    // first one.
    second.refresh();
    EXPECT_EQ(second.recordCount(), 1u);
    second.first();
    EXPECT_EQ(second.fieldByName("NAME").asString(), "А");
    ds.first();
    ds.edit();
    EXPECT_THROW(second.edit(), xbase::EngineError);  // the first holds the record
    // Cancelling gives up the record lock, so the second dataset can now edit the same record.
    ds.cancel();
    second.edit();
    second.cancel();
}

}  // namespace
