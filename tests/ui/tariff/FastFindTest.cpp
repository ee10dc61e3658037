// The classifier search window over a fixture NEW.DBF (OEM text) in a temporary reference folder, driven
// as a user would: the word search with the index built on first use, whole words and any occurrence,
// groups marked and filtered, the short-text question, the messages of a missing key, of no match, of a
// foreign or unbuildable index, the stop by Esc, the code search typed into the grid, the choice and the
// code-only mode, and the table's after-open event taken over and given back.
#include "ui/tariff/FastFind.h"

#include "core/ui/Win95Gauge.h"
#include "core/ui/frmErrorMessage.h"
#include "platform/vcl/ModalDialog.h"
#include "platform/vcl/ScriptedDialogs.h"
#include "platform/widgets/ApolloGrid.h"
#include "refdata/tariff/TariffTestSupport.h"
#include "support/FormScript.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Drives the search window against a nine-row book and checks what a user would see: the result
// text, the marked rows, the current record, the messages and the chosen code. A test queues its
// answers in ScriptedDialogs before it triggers the window, because a question is answered while
// the call that raised it is still running. Searches start through findWords or key events, and
// hitRecords and shownRecords read the outcome back. The window works on the shared table
// NsiBases[NsiClassifier], so filter, order, record and open state carry over from step to step.
class FastFindTest : public tarifftest::TariffTest {
  protected:
    // A virtual SetUp runs only in its most derived form, so the base one has to be called by
    // hand.
    void SetUp() override {
        TariffTest::SetUp();
        makeBook("NEW");
    }

    QString indexFile() const { return dir.qfile("NEW.IA"); }

    // The records the table walks through (the filter applied), in its order.
    static std::vector<uint32_t> shownRecords(TSouz& table) {
        std::vector<uint32_t> records;
        // The walk ends past the last row, so the position is taken first and restored afterwards.
        // Checks of the current record that follow a call would otherwise see the end of the
        // table.
        const uint32_t at = table.recNo();
        for (table.first(); !table.eof(); table.next())
            records.push_back(table.recNo());
        table.go(at);
        return records;
    }
    // Asks about records 1 to 9, the size of the fixture book. A row appended by a test lies
    // outside this range and needs IsHit directly, as record 10 does after the rebuild.
    static std::vector<uint32_t> hitRecords(const TfrmFastFind& w) {
        std::vector<uint32_t> records;
        for (uint32_t rec = 1; rec <= 9; ++rec)
            if (w.IsHit(rec))
                records.push_back(rec);
        return records;
    }
    // A word search of the text as the user starts it.
    static void findWords(TfrmFastFind& w, const QString& text, int kind = 0) {
        // Kind 0 accepts any occurrence, kind 1 whole words. Kind and text must both be in place
        // before the click, which runs the search to its end before it returns.
        w.SetKindIndex(kind);
        w.SearchCB->setEditText(text);
        w.FindClick();
    }
    // sendEvent delivers the press before it returns, so the effect can be checked on the next
    // line.
    static void key(QWidget* target, int code, const QString& text = {}) {
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
        QCoreApplication::sendEvent(target, &press);
    }
    // Takes digits alone: the distance from zero is added to Key_0, so 7 gives Key_7.
    static void typeDigits(QWidget* target, const QString& digits) {
        for (QChar c : digits)
            key(target, Qt::Key_0 + (c.unicode() - u'0'), QString(c));
    }
    static QString asked(const vcl::DialogRecord& r) { return r.title + u'|' + r.text; }
};

TEST_F(FastFindTest, WordSearchBuildsTheIndexMarksGroupsAndFilters) {
    vcl::ScriptedDialogs user;
    TfrmFastFind w;
    QStringList titles;
    // The building state lasts only inside FindClick, so the title has to be caught from the
    // gauge's change event. After the click the ordinary title is back.
    w.gauCreate->OnChange = [&](TWin95Gauge*) {
        if (w.State() == TfrmFastFind::fsBuilding)
            titles << w.windowTitle();
    };
    ASSERT_FALSE(QFile::exists(indexFile()));
    findWords(w, u"лошад"_s);
    EXPECT_TRUE(QFile::exists(indexFile()));
    ASSERT_FALSE(titles.isEmpty());
    EXPECT_EQ(titles.first(), u"Создание файла поиска"_s);
    EXPECT_EQ(w.windowTitle(), u"Поиск"_s);
    // The panel counts matching rows, while the hits take in the rest of a matching row's group.
    // Rows 1, 2, 3 and 9 match here, and row 8 is marked because it belongs with row 9.
    EXPECT_EQ(w.pnlFound->text(), u"Cовпадений : 4"_s);
    EXPECT_EQ(w.pnlFound->text().at(0), QChar(u'C'));  // a Latin C
    EXPECT_EQ(hitRecords(w), (std::vector<uint32_t>{1, 2, 3, 8, 9}));
    EXPECT_TRUE(w.chkFilter->isChecked());
    EXPECT_EQ(shownRecords(*w.Table()), (std::vector<uint32_t>{1, 2, 3, 8, 9}));
    EXPECT_EQ(w.Table()->recNo(), 1u);
    EXPECT_EQ(w.SearchCB->itemText(0), u"лошад"_s);
    EXPECT_EQ(w.State(), TfrmFastFind::fsIdle);
    EXPECT_EQ(user.asked().size(), 0u);

    // Clearing the filter shows every row again on the same record.
    w.Table()->go(8);
    w.chkFilter->click();
    EXPECT_FALSE(w.chkFilter->isChecked());
    EXPECT_EQ(shownRecords(*w.Table()).size(), 9u);
    EXPECT_EQ(w.Table()->recNo(), 8u);

    // An earlier text moves to the top of the list.
    findWords(w, u"ЛИСТ"_s);
    // Repeating a word must move its entry, not add a second one: two different texts were
    // searched, so the count stays 2.
    findWords(w, u"лошад"_s);
    EXPECT_EQ(w.SearchCB->itemText(0), u"лошад"_s);
    EXPECT_EQ(w.SearchCB->itemText(1), u"ЛИСТ"_s);
    EXPECT_EQ(w.SearchCB->count(), 2);
}

TEST_F(FastFindTest, WholeWordsTestOnlyTheFirstOccurrence) {
    vcl::ScriptedDialogs user;
    TfrmFastFind w;
    // Hits come in whole groups: ПРОЧИЕ ЛОШАДИ matches one row but marks 1, 2 and 3. With whole
    // words ЛИСТ falls from two matches to one, and the group of 4 and 5 goes with it.
    const struct {
        QString text;
        int kind;
        int matches;
        std::vector<uint32_t> hits;
    } cases[] = {
        {u"ЛИСТ"_s, 0, 2, {4, 5, 6, 7}},
        {u"ЛИСТ"_s, 1, 1, {6, 7}},       // ЛИСТЫ, ЛИСТ: the first occurrence runs on into a letter
        {u"ЛОШАДИ"_s, 1, 3, {1, 2, 3}},  // ЛОШАДИНЫХ is no whole word
        {u"100 ЛОШАДИН"_s, 1, 0, {}},
        {u"ПРОЧИЕ ЛОШАДИ"_s, 1, 1, {1, 2, 3}},
    };
    for (const auto& c : cases) {
        // Only a search without a match raises a message, so only that case gets an answer. The
        // single question counted after the loop shows that the other four were silent.
        if (c.matches == 0)
            user.press(u"OK"_s);
        findWords(w, c.text, c.kind);
        EXPECT_EQ(w.pnlFound->text(), u"Cовпадений : "_s + QString::number(c.matches))
            << c.text.toStdString();
        EXPECT_EQ(hitRecords(w), c.hits) << c.text.toStdString();
        // The case before may have left the filter on, so a fruitless search has to clear it.
        EXPECT_EQ(w.chkFilter->isChecked(), c.matches > 0);
    }
    ASSERT_EQ(user.asked().size(), 1u);
    EXPECT_TRUE(asked(user.asked()[0]).contains(u"Вхождение не найдено"_s));
}

TEST_F(FastFindTest, ShortTextAsksFirstAndIsFoundByTheScan) {
    vcl::ScriptedDialogs user;
    TfrmFastFind w;
    // Declining leaves no trace: no index file, no count and no entry in the list of texts.
    user.press(ButtonKindCaption(bkNo));
    findWords(w, u"ЛО"_s);
    ASSERT_EQ(user.asked().size(), 1u);
    EXPECT_TRUE(asked(user.asked()[0]).contains(u"Поиск короткой строки"_s));
    EXPECT_FALSE(QFile::exists(indexFile()));
    EXPECT_TRUE(w.pnlFound->text().isEmpty());
    EXPECT_EQ(w.SearchCB->count(), 0);

    user.press(ButtonKindCaption(bkYes));
    findWords(w, u"ЛО"_s);
    EXPECT_EQ(w.pnlFound->text(), u"Cовпадений : 6"_s);  // rows 1, 2, 3, 6 (ПЛОСКИЙ), 7 (РУЛОНАХ) and 9
    EXPECT_EQ(hitRecords(w), (std::vector<uint32_t>{1, 2, 3, 6, 7, 8, 9}));

    // Four characters ask nothing.
    findWords(w, u"ЛИСТ"_s);
    EXPECT_EQ(user.asked().size(), 2u);
}

TEST_F(FastFindTest, MessagesOfTheIndexAndOfMissingKeys) {
    vcl::ScriptedDialogs user;
    TfrmFastFind w;

    // The quotes, OR and the asterisk belong to the text sought, and the message repeats them
    // unchanged. A word missing from the index has its own message, different from that of a
    // whole-word search that finds nothing.
    user.press(u"OK"_s);
    findWords(w, u"ЖИРАФ \"OR\" *"_s);
    ASSERT_EQ(user.asked().size(), 1u);
    EXPECT_TRUE(
        asked(user.asked()[0]).contains(u"Не найдено ключа ЖИРАФ \"OR\" * в "_s + TfrmFastFind::IndexPath()));
    EXPECT_FALSE(w.chkFilter->isChecked());
    EXPECT_EQ(w.pnlFound->text(), u"Cовпадений : 0"_s);

    // Not an index of ours.
    QFile foreign(indexFile());
    // Truncating leaves five bytes in place of the index just built. The file still exists, so the
    // window tries to open it instead of building a new one.
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly | QIODevice::Truncate));
    foreign.write("FTS32");
    foreign.close();
    user.press(u"OK"_s);
    findWords(w, u"ЛИСТ"_s);
    ASSERT_EQ(user.asked().size(), 2u);
    EXPECT_TRUE(asked(user.asked()[1]).contains(u"Невозможно открыть индекс"_s));

    // The index cannot be built: both messages, and no index is left behind.
    QFile::remove(indexFile());
    // A directory under the working name of the unfinished index blocks the build. The old file
    // has to be gone first, or the search would not start a build at all.
    ASSERT_TRUE(QDir().mkpath(indexFile() + u"-new"_s));
    // One failed search raises two messages in a row, hence two answers.
    user.press(u"OK"_s).press(u"OK"_s);
    findWords(w, u"ЛИСТ"_s);
    ASSERT_EQ(user.asked().size(), 4u);
    EXPECT_TRUE(asked(user.asked()[2]).contains(u"Ошибка при создании индекса"_s));
    EXPECT_TRUE(asked(user.asked()[3]).contains(u"Ошибка создания индекса"_s));
    EXPECT_FALSE(QFile::exists(indexFile()));
    EXPECT_EQ(w.State(), TfrmFastFind::fsIdle);
    EXPECT_TRUE(w.btnFind->isEnabled());
    EXPECT_EQ(w.windowTitle(), u"Поиск"_s);
}

TEST_F(FastFindTest, RebuildReplacesTheIndexAndClearsTheResult) {
    vcl::ScriptedDialogs user;
    TfrmFastFind w;
    findWords(w, u"ЛИСТ"_s);
    EXPECT_TRUE(w.chkFilter->isChecked());
    // The table is shared with the window, so it is closed here before it is opened again for
    // writing.
    w.Table()->close();

    // A row added to the classifier is found only once the index is built again.
    TSouz* table = NsiBases[size_t(NsiClassifier)];
    table->setReadOnly(false);
    table->open();
    table->append();
    table->fieldByName(u"KOD"_s).setAsString(u"9999"_s);
    table->fieldByName(u"NAME"_s).setAsString(u"ЖИРАФЫ"_s);
    table->fieldByName(u"INDEX1"_s).setAsString(u"9999"_s);
    table->post();
    // The index on disk is older than the new row, so a search by it misses the row and reports a
    // missing key.
    user.press(u"OK"_s);
    findWords(w, u"ЖИРАФ"_s);
    EXPECT_TRUE(asked(user.asked().back()).contains(u"Не найдено ключа"_s));

    // The marks belong to the earlier result, so a rebuild drops them together with the filter.
    w.RebuildClick();
    EXPECT_FALSE(w.chkFilter->isChecked());
    EXPECT_EQ(hitRecords(w), std::vector<uint32_t>{});
    findWords(w, u"ЖИРАФ"_s);
    EXPECT_EQ(w.pnlFound->text(), u"Cовпадений : 1"_s);
    EXPECT_TRUE(w.IsHit(10));
    EXPECT_FALSE(QFile::exists(indexFile() + u"-new"_s));
}

TEST_F(FastFindTest, EscStopsTheSearchKeepingMatchesAndTheWindowStaysOpenMeanwhile) {
    vcl::ScriptedDialogs user;
    TfrmFastFind w;
    w.show();
    findWords(w, u"ЛИСТ"_s);  // the index is built
    bool visibleWhileSearching = false;
    // Starts true and falls to false for good once one of the five buttons is found disabled.
    bool buttonsEnabledWhileSearching = true;
    // The gauge changes while the search runs, which gives the test a point inside Search. A close
    // asked for here must leave the window visible.
    w.gauCreate->OnChange = [&](TWin95Gauge*) {
        if (w.State() == TfrmFastFind::fsIdle)
            return;
        w.close();
        visibleWhileSearching = w.isVisible();
        for (QPushButton* b : {w.btnFind, w.btnGoTo, w.BitBtn1, w.btnClose, w.btnRebuild})
            buttonsEnabledWhileSearching = buttonsEnabledWhileSearching && b->isEnabled();
    };
    w.Table()->go(5);
    w.chkFilter->setChecked(false);
    // The key is posted, not sent: it waits in the queue until the search handles events. Sent
    // directly, it would arrive before the search began.
    QCoreApplication::postEvent(&w, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    // Run to its end, this word gives four matches. Esc stops it after the first, which still
    // marks the group 1, 2, 3.
    EXPECT_EQ(w.Search(u"ЛОШАД"_s), 1);
    EXPECT_TRUE(visibleWhileSearching);
    EXPECT_FALSE(buttonsEnabledWhileSearching);
    EXPECT_EQ(hitRecords(w), (std::vector<uint32_t>{1, 2, 3}));
    EXPECT_EQ(w.State(), TfrmFastFind::fsIdle);
    for (QPushButton* b : {w.btnFind, w.btnGoTo, w.BitBtn1, w.btnClose, w.btnRebuild})
        EXPECT_TRUE(b->isEnabled());
    EXPECT_EQ(w.Table()->activeOrder(), 0);
    EXPECT_TRUE(w.isVisible());
    // The handler refers to locals declared after the window and so destroyed before it. It is
    // removed while they still exist.
    w.gauCreate->OnChange = nullptr;
}

TEST_F(FastFindTest, ShowPositionsOnTheCallersCodeThenWaitsForWords) {
    vcl::ScriptedDialogs user;
    TfrmFastFind w;
    // Text and tick must be set before show, which uses them to find the record. Afterwards the
    // tick is gone and the search box is empty.
    w.InitialText = u"010121000"_s;
    w.chkCode->setChecked(true);
    w.show();
    EXPECT_EQ(w.Table()->recNo(), 2u);
    EXPECT_EQ(w.pnlCode->text(), u"   Код ТНВЭД : 010121000"_s);
    EXPECT_FALSE(w.chkCode->isChecked());
    EXPECT_TRUE(w.SearchCB->currentText().isEmpty());
    EXPECT_TRUE(w.rbtnKind->isEnabled());
    EXPECT_FALSE(w.chkFilter->isHidden());
    EXPECT_EQ(user.asked().size(), 0u);
}

TEST_F(FastFindTest, CodeTypedIntoTheGridKeepsTheLongestExistingPrefix) {
    vcl::ScriptedDialogs user;
    TfrmFastFind w;
    w.show();
    QWidget* grid = w.grdFinder;
    // The steps build on one another. After 4410 a 9 is dropped because no code begins with 44109,
    // while 11 leads on to 441011 and record 5. A tenth digit is dropped too, and seven Backspaces
    // then cut 44101100 down to 4, back on record 4.
    const struct {
        QString typed;  // digits, or "<" for Backspace
        QString box;
        uint32_t rec;
    } steps[] = {
        {u"44"_s, u"44"_s, 4},       {u"10"_s, u"4410"_s, 4},    {u"9"_s, u"4410"_s, 4},
        {u"11"_s, u"441011"_s, 5},   {u"<"_s, u"44101"_s, 5},    {u"1000"_s, u"441011000"_s, 5},
        {u"0"_s, u"441011000"_s, 5}, {u"<"_s, u"44101100"_s, 5}, {u"<<<<<<<"_s, u"4"_s, 4},
    };
    for (const auto& s : steps) {
        for (QChar c : s.typed) {
            if (c == u'<')
                key(grid, Qt::Key_Backspace);
            else
                typeDigits(grid, QString(c));
        }
        EXPECT_EQ(w.SearchCB->currentText(), s.box) << s.typed.toStdString();
        EXPECT_EQ(w.Table()->recNo(), s.rec) << s.typed.toStdString();
        EXPECT_TRUE(w.chkCode->isChecked());
    }
    EXPECT_EQ(w.pnlCode->text(), u"   Код ТНВЭД : 4410"_s);
    // Removing the last digit also ends the code search.
    key(grid, Qt::Key_Backspace);
    EXPECT_FALSE(w.chkCode->isChecked());
    EXPECT_TRUE(w.SearchCB->currentText().isEmpty());

    // More than nine digits are cut; another character leaves the code search.
    typeDigits(grid, u"44101100012"_s);
    EXPECT_EQ(w.SearchCB->currentText(), u"441011000"_s);
    EXPECT_EQ(w.pnlCode->text(), u"   Код ТНВЭД : 441011000  Признак товара: 001"_s);
    key(grid, Qt::Key_A, u"Ж"_s);
    EXPECT_FALSE(w.chkCode->isChecked());
    EXPECT_TRUE(w.SearchCB->currentText().isEmpty());
    EXPECT_EQ(user.asked().size(), 0u);
}

TEST_F(FastFindTest, ChoiceNeedsAFullCodeAndFirstLeavesTheFilter) {
    vcl::ScriptedDialogs user;
    TfrmFastFind w;
    w.show();
    // Whole words leave rows 6 and 7 with the table on 6. That row has no full code, which the
    // refusal further down depends on.
    findWords(w, u"ЛИСТ"_s, 1);
    ASSERT_TRUE(w.chkFilter->isChecked());
    ASSERT_EQ(w.Table()->recNo(), 6u);

    w.GoToClick();
    EXPECT_FALSE(w.chkFilter->isChecked());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.Table()->recNo(), 6u);
    EXPECT_EQ(shownRecords(*w.Table()).size(), 9u);

    user.press(u"OK"_s);
    w.GoToClick();
    ASSERT_EQ(user.asked().size(), 1u);
    EXPECT_TRUE(asked(user.asked()[0]).contains(u"Должен быть выбран полный код товара"_s));
    EXPECT_TRUE(w.isVisible());

    // Enter in the search box chooses while the code box is ticked.
    w.chkCode->setChecked(true);
    // Seven digits are enough: they lead to record 5, and the chosen code is the full one of that
    // row, not the typed text.
    w.SearchCB->setEditText(u"4410110"_s);
    key(w.SearchCB->lineEdit(), Qt::Key_Return);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(w.ChosenCode, u"441011000"_s);
    EXPECT_EQ(w.ChosenAddCode, u"001"_s);
    EXPECT_EQ(w.ChosenName, u"- ЛИСТЫ, ЛИСТ"_s);
    // An accepted choice also lets go of the table and closes it, so the chosen values are read
    // from the window's own members.
    EXPECT_EQ(w.Table(), nullptr);
    EXPECT_FALSE(NsiBases[size_t(NsiClassifier)]->active());
}

TEST_F(FastFindTest, EnterInTheSearchBoxRunsTheWordSearch) {
    vcl::ScriptedDialogs user;
    TfrmFastFind w;
    w.show();
    w.SearchCB->setEditText(u"ЛИСТ"_s);
    key(w.SearchCB->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(w.pnlFound->text(), u"Cовпадений : 2"_s);
    EXPECT_TRUE(w.isVisible());
}

TEST_F(FastFindTest, CodeOnlyModeOffersTheCodeAndChoosesOnClose) {
    vcl::ScriptedDialogs user;
    {
        TfrmFastFind w;
        w.InitialText = u"870323190"_s;
        w.chkCode->setChecked(true);
        // The mode is set before show. Unlike an ordinary opening, this one keeps the code in the
        // box and the tick on.
        w.SetCodeOnlyMode();
        w.show();
        EXPECT_TRUE(w.chkCode->isChecked());
        EXPECT_EQ(w.SearchCB->currentText(), u"870323190"_s);
        EXPECT_EQ(w.Table()->recNo(), 9u);
        // The controls are of different classes, so the casts give the list the one element type
        // it needs.
        for (QWidget* c : {static_cast<QWidget*>(w.chkCode), static_cast<QWidget*>(w.rbtnKind),
                           static_cast<QWidget*>(w.btnRebuild), static_cast<QWidget*>(w.chkFilter)})
            EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
        for (QWidget* c : {w.btnFind, w.BitBtn1, w.btnClose})
            EXPECT_TRUE(c->isHidden()) << c->objectName().toStdString();
        w.close();
        EXPECT_EQ(w.result(), QDialog::Accepted);
        EXPECT_EQ(w.ChosenCode, u"870323190"_s);
        EXPECT_EQ(w.ChosenAddCode, u"002"_s);
    }
    {
        TfrmFastFind w;
        // Four digits are no full code, so the same close that accepted above now shows a message
        // and ends as a rejection.
        w.InitialText = u"8703"_s;
        w.chkCode->setChecked(true);
        w.SetCodeOnlyMode();
        w.show();
        user.press(u"OK"_s);
        w.close();
        EXPECT_EQ(w.result(), QDialog::Rejected);
        ASSERT_EQ(user.asked().size(), 1u);
        EXPECT_TRUE(asked(user.asked()[0]).contains(u"Должен быть выбран полный код товара"_s));
    }
}

TEST_F(FastFindTest, AfterOpenEventIsTakenOverAndGivenBack) {
    vcl::ScriptedDialogs user;
    TSouz* table = NsiBases[size_t(NsiClassifier)];
    int callerOpens = 0;
    // Counts the opens that reach the caller: none while the window holds the event, one after it
    // has closed.
    table->events().afterOpen = [&](vcl::TableDataset&) { ++callerOpens; };
    {
        TfrmFastFind w;
        w.show();
        ASSERT_TRUE(table->active());
        // Reopening under another order shows that the window's handler acts on a later open too:
        // order 0, translation and field layout are set again.
        table->close();
        table->setIndexName(u"KOD"_s);
        table->open();
        EXPECT_EQ(callerOpens, 0);
        EXPECT_EQ(table->activeOrder(), 0);
        EXPECT_TRUE(table->translate());
        EXPECT_EQ(table->fieldByName(u"NAME"_s).asString(), u"ЖИВЫЕ ЛОШАДИ, ОСЛЫ, МУЛЫ"_s);
        const struct {
            const char* field;
            bool visible;
            int width;
        } fields[] = {{"NAME", true, 300},
                      {"KOD", true, 10},
                      {"KOD_ADD", true, 4},
                      {"INDEX1", false, 0},
                      {"ED_IZM", false, 0}};
        for (const auto& f : fields) {
            const vcl::Field& field = table->fieldByName(QString::fromLatin1(f.field));
            EXPECT_EQ(field.visible(), f.visible) << f.field;
            if (f.visible) {
                EXPECT_EQ(field.displayWidth(), f.width) << f.field;
            }
        }
        w.close();
        EXPECT_FALSE(table->active());
    }
    table->open();
    EXPECT_EQ(callerOpens, 1);
    // The lambda refers to a local counter, so it is taken off before the counter goes.
    table->events().afterOpen = nullptr;
}

}  // namespace

namespace {

// A classifier of the older shape, without the additional code and the group field.
class FastFindOldTableTest : public tarifftest::TariffTest {
  protected:
    void SetUp() override {
        TariffTest::SetUp();
        const std::string path = dir.file("NEW.DBF");
        treetest::makeTable(path, {{"KOD", 'C', 10, 0}, {"NAME", 'C', 60, 0}},
                            {{u"0101"_s, u"ЖИВЫЕ ЛОШАДИ"_s},
                             {u"010121000"_s, u"- ЛОШАДИ ПЛЕМЕННЫЕ"_s},
                             {u"010129000"_s, u"- ПРОЧИЕ"_s}});
        // The tag is built under an exclusive open. The file must be closed again, or that open
        // would keep the window out.
        sx_Use(path, "MAKEOLDNEW", xbase::kOpenExclusive, xbase::kDriverCdx);
        sx_SetTranslate(true);
        sx_IndexTag({}, "KOD", "KOD", 0, false, {});
        sx_Close();
    }
};

TEST_F(FastFindOldTableTest, SearchAndChoiceWithoutTheMissingFields) {
    vcl::ScriptedDialogs user;
    TfrmFastFind w;
    w.InitialText = u"010121000"_s;
    w.chkCode->setChecked(true);
    w.show();
    // Without the additional code field the text ends after the code itself.
    EXPECT_EQ(w.pnlCode->text(), u"   Код ТНВЭД : 010121000"_s);
    w.SearchCB->setEditText(u"ЛОШАД"_s);
    w.FindClick();
    EXPECT_EQ(w.pnlFound->text(), u"Cовпадений : 2"_s);
    EXPECT_TRUE(w.IsHit(1));
    EXPECT_TRUE(w.IsHit(2));
    EXPECT_FALSE(w.IsHit(3));  // no group field: only the rows found
    w.GoToClick();             // leaves the filter
    w.Table()->go(2);
    w.GoToClick();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(w.ChosenCode, u"010121000"_s);
    EXPECT_TRUE(w.ChosenAddCode.isEmpty());
}

TEST_F(FastFindOldTableTest, TheWindowShownAsTheUserMeetsItPaintsWithoutAMessage) {
    // Shown from box 33 on a typed code, painted again after each message the user closes.
    form_script::FormScript user;
    int paints = 0;
    // The action runs inside the window's modal loop. It repaints five times, handling events
    // after each, and then rejects, which lets execDialog return.
    user.act([&paints](QDialog& d) {
        for (; paints < 5; ++paints) {
            d.repaint();
            QCoreApplication::processEvents();
        }
        d.reject();
    });
    TfrmFastFind w;
    w.InitialText = u"0101"_s;
    w.chkCode->setChecked(true);
    vcl::execDialog(w, {u"TfrmFastFind"_s, w.windowTitle(), {}, {}, {}, {}});
    EXPECT_EQ(paints, 5);
    // The window itself is the single dialog recorded. A message raised by painting would be a
    // second one, and its text is printed on failure.
    ASSERT_EQ(user.asked().size(), 1u) << user.texts().join(u"; "_s).toStdString();
    EXPECT_EQ(user.asked()[0].sort, u"TfrmFastFind"_s);
}

}  // namespace
