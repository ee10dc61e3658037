// The main menu's book commands as the main window runs them: by handler name with the menu item as
// the sender. The books open modally through the scripted user.
#include "ui/books/BookServices.h"

#include "BooksFixture.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Component.h"
#include "platform/widgets/ApolloGrid.h"
#include "platform/xbase/Environment.h"
#include "support/FormScript.h"
#include "ui/books/Sprav.h"

#include <QAction>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;
using form_script::FormScript;

namespace {

// Holds the command table as the menu would use it, the tags the resolver was asked for and the
// script that plays the user. Google Test builds a new fixture for each test, so none of these
// carry over.
class BookCommands : public books_test::BooksFixture {
  protected:
    BookCommands() {
        // The resolver knows tag 1 alone and returns false for others. It captures this, so the
        // commands must not be called after the fixture is gone.
        AddBookCommands(commands, [this](int tag, QString& table, QString& key) {
            askedTags << tag;
            if (tag != 1)
                return false;
            table = SharedFolderPath + u"REG_NI.DBF"_s;
            key = u"CODE"_s;
            return true;
        });
        // Switched on so that the tests can tell whether a command that changes the setting puts
        // it back; the destructor switches it off again for the tests that follow.
        xbase::environment().hideDeleted = true;
    }
    ~BookCommands() override { xbase::environment().hideDeleted = false; }

    // What the book showed when the user closed it.
    struct Seen {
        QString caption;
        QString table;
        QStringList columns;
        // These defaults are the opposite of what the bank test expects, so it cannot pass if the
        // book was never shown.
        bool editing = false;
        bool renewShown = true;
    };
    // Queues one step and returns before any book is open. The step writes through a reference, so
    // seen must live until the command has run. The values are copied before the exit command
    // closes the book.
    void closeNextBook(Seen& seen) {
        script.act([&seen](QDialog& d) {
            auto& b = static_cast<TfrmSprav&>(d);
            seen.caption = b.windowTitle();
            seen.table = b.szBase->filePath().section(u'/', -1).toUpper();
            seen.columns = b.Columns;
            seen.editing = b.GetEditAllowed();
            seen.renewShown = b.acRenew->isVisible();
            b.acExitExecute();
        });
    }
    void run(const QString& handler, QObject* sender) {
        // Checked first because QHash::value gives an empty function for an unknown name, and
        // calling that throws.
        ASSERT_TRUE(commands.contains(handler)) << handler.toStdString();
        commands.value(handler)(sender);
    }

    QHash<QString, std::function<void(QObject*)>> commands;
    QList<int> askedTags;
    FormScript script;
};

TEST_F(BookCommands, TheBankBookIsMaintainedInTheSharedFolderWithItsColumnsAndNoRefresh) {
    // DBNAMES gives BANK_T.DBF as the default for USERBANK, yet the command must open USERBANK.DBF
    // from the shared folder; the table name checked below tells the two apart.
    makeTable("DBF/DBNAMES.DBF", {{"DBNAME", 'C', 10}, {"DEFAULT", 'C', 20}}, {{u"USERBANK"_s, u"BANK_T.DBF"_s}},
              {{"DBNAME", "DBNAME"}});
    makeTable("SHARED/USERBANK.DBF", {{"NAME", 'C', 41}, {"ADDRESS", 'C', 70}, {"OKPO", 'C', 10}, {"INN", 'C', 12}},
              {{u"Банк"_s, u"Москва"_s, u"044525000"_s, u"7700000000"_s}}, {{"NAME", "NAME"}});
    Seen seen;
    closeNextBook(seen);
    QWidget main;
    QAction item(u"Банки"_s, &main);
    run(u"mnuFillBanksClick"_s, &item);
    EXPECT_EQ(seen.caption, u"Банковские реквизиты"_s);
    EXPECT_EQ(seen.table, u"USERBANK.DBF"_s);
    // A column is given as field name, "=", heading.
    EXPECT_EQ(seen.columns, (QStringList{u"NAME=Наименование банка или филиала"_s, u"ADDRESS=Адрес банка"_s,
                                         u"OKPO=КУБ банка"_s, u"INN=ФКН банка"_s}));
    EXPECT_TRUE(seen.editing);
    EXPECT_FALSE(seen.renewShown);
}

TEST_F(BookCommands, TheCommonBookTakesItsTableByTheItemsTagAndOpensUnderTheItemsCaption) {
    makeTable("SHARED/REG_NI.DBF", {{"CODE", 'C', 4}, {"NAME", 'C', 30}}, {{u"7701"_s, u"ИФНС 1"_s}},
              {{"CODE", "CODE"}});
    Seen seen;
    closeNextBook(seen);
    QWidget main;
    // The "&" marks the menu's shortcut letter and must not reach the book's caption.
    QAction item(u"&Налоговые органы"_s, &main);
    vcl::setTag(&item, 1);
    run(u"CommonNsiEdit"_s, &item);
    EXPECT_EQ(seen.caption, u"Налоговые органы"_s);
    EXPECT_EQ(seen.table, u"REG_NI.DBF"_s);

    // A tag the program has no book for opens nothing.
    QAction other(u"Другое"_s, &main);
    vcl::setTag(&other, 7);
    // No closing step is queued, since no book should open. The list of tags shows that the
    // resolver was still asked.
    run(u"CommonNsiEdit"_s, &other);
    EXPECT_EQ(askedTags, (QList<int>{1, 7}));

    QHash<QString, std::function<void(QObject*)>> withoutResolver;
    // Without a resolver the common book has no way to find its table, so its command is not
    // registered at all.
    AddBookCommands(withoutResolver);
    EXPECT_FALSE(withoutResolver.contains(u"CommonNsiEdit"_s));
}

TEST_F(BookCommands, PersonsAndWarehousesShowDeletedRecordsWhileOpenAndTheSettingComesBackOnEveryPath) {
    makeTable("SHARED/SKL_LCN.DBF", {{"SK_NAME", 'C', 30}, {"SK_ADR", 'C', 30}, {"SK_DOCNO", 'C', 10},
                                     {"SK_DOCDATE", 'D', 8}},
              {{u"Склад"_s, u"Адрес"_s, u"1"_s, u"20240101"_s}});
    Seen seen;
    closeNextBook(seen);
    QWidget main;
    QAction item(u"Склады"_s, &main);
    run(u"mnuFillSkladClick"_s, &item);
    EXPECT_TRUE(seen.editing);
    // Read after the book has closed: the setting must be back to the value given by the fixture.
    EXPECT_TRUE(xbase::environment().hideDeleted);

    // The person book has no table here: its error is told and the setting still comes back.
    rtl::ScriptedQuestioner answers;
    answers.answer(rtl::mrOk);
    QAction persons(u"Физические лица"_s, &main);
    run(u"mnuFillDeclClick"_s, &persons);
    ASSERT_EQ(answers.questions().size(), 1u);
    EXPECT_TRUE(answers.questions()[0].text.contains(u"FIO_DECL"_s, Qt::CaseInsensitive));
    // The failing path must restore the setting just as the normal closing above does.
    EXPECT_TRUE(xbase::environment().hideDeleted);
}

}  // namespace
