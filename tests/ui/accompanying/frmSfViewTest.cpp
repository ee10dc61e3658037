// The invoice window: the organisation of each block from the book the user chooses, the accounts of the
// supplier and the payer from the accounts book of the block's INN, the country captions, the boxes whose
// picker runs when they are left empty, the lengths of the goods cells, and the spreadsheet import, offered
// only when it can run.
#include "GoodsGridTestSupport.h"

#include "core/base/ProgramPaths.h"
#include "core/ui/ExtLabelVar.h"
#include "model/boxes/Country.h"
#include "model/boxes/Schet.h"
#include "model/declaration/FirmLabel.h"
#include "model/tree/Value.h"
#include "platform/xbase/Sx.h"
#include "support/TreeTestSupport.h"
#include "ui/books/Sprav.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

using namespace gridtest;

using SfViewTest = GridWindowTest<Sf>;

TEST_F(SfViewTest, TheOrganisationButtonsAskWhichBookFillsTheirBlock) {
    // Each line gives the button, the answer to the question of which kind of organisation, and
    // the note the chosen book should leave. The brackets hold the INN passed to the foreign book,
    // empty here because the blocks are.
    const struct {
        const char16_t* button;
        const char16_t* answer;  // null: the question is closed
        const char16_t* book;
    } cases[] = {{u"abtnFV01A", u"Российская", u"domestic Supplier"},
                 {u"abtnFV02A", u"Иностранная", u"foreign Sender []"},
                 {u"abtnFV03A", u"Российская", u"domestic Payer"},
                 {u"abtnFV04A", u"Иностранная", u"foreign Receiver []"},
                 {u"abtnFV04A", nullptr, nullptr}};
    openWindow(0);
    QStringList books;
    DclPartyBooks().DomesticFirm = [&books](TDocShowForm&, TFirmLabel* block) {
        // The cast is needed because TFirmLabel has a field called Name, which hides the Name()
        // method of its base class; the method gives the name of the block itself.
        books << u"domestic "_s + static_cast<TGraphParent*>(block)->Name();
        return false;
    };
    DclPartyBooks().ForeignFirm = [&books](TDocShowForm&, TFirmLabel* block, const QString& inn) {
        books << u"foreign "_s + static_cast<TGraphParent*>(block)->Name() + u" ["_s + inn + u']';
        return false;
    };
    for (const auto& c : cases) {
        // Cleared before each press, so the list must hold exactly one note after an answer and
        // none after the question is closed. A wrong book or a second call would both show.
        books.clear();
        if (c.answer)
            answer(QString::fromUtf16(c.answer));
        else
            script.act([](QDialog& d) { d.reject(); });
        press(QString::fromUtf16(c.button));
        EXPECT_EQ(books, c.book ? QStringList{QString::fromUtf16(c.book)} : QStringList()) << QString::fromUtf16(c.button).toStdString();
        EXPECT_EQ(script.asked().back().title, u"Выбор организации"_s);
    }
}

TEST_F(SfViewTest, TheAccountButtonsTakeTheAccountNumberFromTheBookOfTheBlocksInn) {
    // The last two cases differ only in what the book returns: 1 means an account was chosen, 2
    // that none was, and then the payer's account must stay empty.
    const struct {
        const char16_t* button;
        const char16_t* kindAnswer;
        int kind;        // 1 rouble, 0 currency accounts
        int bookAnswer;  // 1 chosen
    } cases[] = {{u"abtnFV01S", u"Валютный", 0, 1}, {u"abtnFV03S", u"Рублевый", 1, 1}, {u"abtnFV03S", u"Рублевый", 1, 2}};
    for (const auto& c : cases) {
        const QString button = QString::fromUtf16(c.button);
        SCOPED_TRACE(button.toStdString() + " " + std::to_string(c.bookAnswer));
        // A new window for each case keeps the account stored by the second case from showing up
        // in the third.
        auto* invoice = openWindow(0);
        TFirmLabel* block = button == u"abtnFV01S" ? invoice->Supplier : invoice->Payer;
        block->Inn->SetText(u"7701000001"_s);
        QString asked;
        DclPartyBooks().Accounts = [&](int kind, const QString& inn, TSchet* account, const QString& caption) {
            asked = QString::number(kind) + u' ' + inn + u' ' + caption;
            // The account is filled in whatever the book then answers. The third case therefore
            // shows that the window passes the number on only after a choice, and not merely
            // because the book wrote one.
            account->Schet()->SetText(u"40702840900000000001"_s);
            account->Bank()->SetText(u"БАНК"_s);
            return c.bookAnswer;
        };
        answer(QString::fromUtf16(c.kindAnswer));
        press(button);
        EXPECT_EQ(script.asked().back().title, u"Вид счета"_s);
        // The book is asked for by account kind and the block's INN, and its caption is the
        // tooltip of the button that was pressed.
        EXPECT_EQ(asked, QString::number(c.kind) + u" 7701000001 "_s + child<QWidget>(button)->toolTip());
        const QString expected = c.bookAnswer == 1 ? u"40702840900000000001"_s : QString();
        EXPECT_EQ(block->LicN->GetText(), expected);
        // Dropping the first four letters of the button's name gives the name of its box:
        // abtnFV01S becomes FV01S. The number has to be in the box on screen as well as in the
        // document.
        EXPECT_EQ(shown(button.mid(4)), expected);
    }
    // Closing the kind question opens no book.
    openWindow(0);
    // Reaching this function at all fails the test, since closing the first question should end
    // the command.
    DclPartyBooks().Accounts = [](int, const QString&, TSchet*, const QString&) -> int {
        ADD_FAILURE() << "the book opened";
        return 2;
    };
    script.act([](QDialog& d) { d.reject(); });
    press(u"abtnFV01S"_s);
}

TEST_F(SfViewTest, TheCountryButtonsCaptionTheBookByTheirBlock) {
    auto* invoice = openWindow(0);
    const struct {
        const char16_t* button;
        const char16_t* caption;
        TFirmLabel* block;
    } cases[] = {{u"abtnFV01F", u"Поставщик - Cтрана (выбор из справочника)", invoice->Supplier},
                 {u"abtnFV02F", u"Грузоотправитель - Cтрана (выбор из справочника)", invoice->Sender},
                 {u"abtnFV03F", u"Плательщик - Cтрана (выбор из справочника)", invoice->Payer},
                 {u"abtnFV04F", u"Грузополучатель - Cтрана (выбор из справочника)", invoice->Receiver}};
    for (const auto& c : cases) {
        QString title;
        // The country book is modal, so the function that handles it is set before the press. It
        // reads the title while the book is still open and then takes the second row, which is
        // China.
        onShow([&title](TfrmSprav& book) {
            title = book.windowTitle();
            choose(book, 2);
        });
        press(QString::fromUtf16(c.button));
        EXPECT_EQ(title, QString::fromUtf16(c.caption));
        // The title alone could be right while the country went to another block, so the chosen
        // name is looked up in the block that belongs to the button.
        EXPECT_EQ(c.block->Country->NameValue()->GetText().trimmed(), u"КИТАЙ"_s) << QString::fromUtf16(c.button).toStdString();
    }
}

TEST_F(SfViewTest, BoxesWithAPickerAndTheNamedOnesRunItWhenLeftEmpty) {
    openWindow(0);
    QStringList running{u"FV08"_s, u"FVDATEDOC"_s, u"FVDIRECT"_s, u"FVGLBUH"_s};
    // Adds the sixteen boxes FV01L to FV04S, four letters for each of the four blocks, to the four
    // named above.
    for (const QChar n : QStringView(u"1234"))
        for (const QChar part : QStringView(u"LCFS"))
            running << u"FV0"_s + n + part;
    // Goes over every such box of the window and compares both ways: a listed box without the mark
    // fails, and so does a marked box that is not listed. The first three letters, dbe, are cut
    // off to get the listed name.
    for (TExtLabelVar* box : form->findChildren<TExtLabelVar*>())
        EXPECT_EQ(box->property("RunClass").toBool(), running.contains(box->objectName().mid(3)))
            << box->objectName().toStdString();
    // The INN box's picker is its block's organisation button.
    for (const QChar n : QStringView(u"1234"))
        EXPECT_EQ(child<TExtLabelVar>(u"dbeFV0"_s + n + u'L')->AddButton(), child<QWidget>(u"abtnFV0"_s + n + u'A'));
}

TEST_F(SfViewTest, TheCodeCellTakesNineCharactersAndTheDescriptionFiftyFive) {
    auto* invoice = openWindow();
    atCell(1, 1);
    type(u"1234567890123"_s);
    // Return ends the editing, and only then is the value read from the document. Of the thirteen
    // characters typed the first nine remain, and of the sixty in the description below,
    // fifty-five.
    press(Qt::Key_Return);
    EXPECT_EQ(static_cast<TSFAddition*>(invoice->Item(1))->TnCode->GetText(), u"123456789"_s);
    atCell(1, 5);
    type(QString(60, u'д'));
    press(Qt::Key_Return);
    EXPECT_EQ(static_cast<TSFAddition*>(invoice->Item(1))->Desc->GetText(), QString(55, u'д'));
}

TEST_F(SfViewTest, TheSpreadsheetImportShowsOnlyWhenItCanRunAndRunsFromItsMenuItem) {
    openWindow(0);
    EXPECT_FALSE(form->findChild<QAction*>(u"mnuImportFromExcel"_s)->isVisible());
    EXPECT_FALSE(form->findChild<QMenu*>(u"mnuImport"_s)->menuAction()->isVisible());

    // The import library and the invoice's scheme in the program folder.
    ASSERT_TRUE(QDir().mkpath(dir.qfile("SAMPLES")));
    for (const QString& name : {dir.qfile("quillmap.so"), dir.qfile("SAMPLES/USERSF.ims")}) {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The invoice's working tables, which the import writes before it starts.
    for (const auto& [table, key] : {std::pair{"USERSF.DBF", "FNOM_P"}, std::pair{"USERSFT.DBF", "FNOM_P+STR(FV32,3)"}}) {
        treetest::makeTable(dir.file(table), {{"FNOM_P", 'C', 6, 0}, {"FV32", 'N', 3, 0}}, {});
        sx_Use(dir.file(table), "MAKEWORK", xbase::kOpenExclusive, xbase::kDriverCdx);
        sx_IndexTag({}, "NOM_P", key, 0, false, {});
        sx_Close();
    }
    openWindow(0);
    // The window was opened again after the files were made, so the menu item is looked up anew
    // and not kept from the earlier window.
    QAction* item = form->findChild<QAction*>(u"mnuImportFromExcel"_s);
    EXPECT_TRUE(item->isVisible());
    EXPECT_TRUE(form->findChild<QMenu*>(u"mnuImport"_s)->menuAction()->isVisible());
    // The import asks for the spreadsheet first; giving none ends it.
    QString asked;
    // The file question is modal, so its handling is queued before the item is triggered. The
    // title is noted first, and the rejection then ends the import before it has read anything.
    script.act([&asked](QDialog& d) {
        asked = d.windowTitle();

        d.done(QDialog::Rejected);
    });
    item->trigger();
    EXPECT_EQ(asked, u"Выбор файла для импорта данных"_s);
}

}  // namespace
