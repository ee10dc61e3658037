// The broker's book record window and its split window over a declaration made in memory: the payment
// kinds, the dollar rates and the contract register are real tables in the test's folders, the questions
// and the windows are answered by the scripted user.
#include "archive/Brovw.h"

#include "ArchiveTestTables.h"
#include "archive/Broktov.h"
#include "core/base/ArchStatus.h"
#include "core/base/ProgramPaths.h"
#include "core/data/MyGlobalValues.h"
#include "model/boxes/Box47Table.h"
#include "model/boxes/PaymentLines.h"
#include "model/boxes/Rejim.h"
#include "model/declaration/AdditionList.h"
#include "model/declaration/DclMainInternal.h"
#include "model/declaration/FirmLabel.h"
#include "model/declaration/GtdRegistr.h"
#include "model/declaration/InfoLine.h"
#include "model/documents/AmountValue.h"
#include "model/documents/ValKurs.h"
#include "model/tree/NdValue.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/DialogsHost.h"
#include "platform/vcl/MaskedEdit.h"
#include "refdata/tariff/PaymentKindGroups.h"
#include "support/DbfTables.h"
#include "support/FormScript.h"
#include "support/RatesTable.h"
#include "support/TempDir.h"
#include "support/WindowKeys.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using ratestest::day;

// Flags are read from the right: the last character stands for printed, the one before it for
// converted. With both set the window opens without a warning, so tests of other behaviour start
// from this status.
constexpr const char* kPrintedAndConverted = "0000000000000011";

// Points the global reference folders at private tables for the length of one test. The usual
// order in a test is contracts() if a register is needed, declaration(), then the script of
// answers, and last the window, which reads the tables and the document when it is shown.
class BrokOpTest : public ::testing::Test {
  protected:
    BrokOpTest() : saved_{DbfDir, SharedFolderPath} {
        DbfDir = SharedFolderPath = QString::fromStdString(refs_.path()) + u'/';
        // The payment kinds by box row: fees 10 and 11, duties 20 and 27, excise 32, VAT 40, and 50 of
        // kind 9, which no total takes.
        testsupport::makeDbfTable(
            refs_.file("KOD_PLAT.DBF"), {{"KOD", 'C', 2}, {"STROKA", 'N', 2}},
            {{"10", "1"}, {"11", "2"}, {"20", "3"}, {"27", "7"}, {"32", "8"}, {"40", "9"}, {"50", "10"}});
        // Payment groups and rates are held outside the fixture, so both are reset here, once the
        // new tables are in place; otherwise values read by an earlier test could be used instead
        // of these.
        ResetPaymentKindGroups();
        ratestest::makeRatesTable(refs_.path() + "/",
                                  {{"840", 1, 70.0, "20200101"}, {"840", 1, 75.0, "20200301"}});
        ValKurs().ClearCache();
        // An empty register must exist even for tests that have nothing to do with contracts. A
        // test that needs rows calls contracts() again, before it shows the window.
        contracts({});
    }
    // The groups and rates read from this test's tables are dropped as well, since the folder they
    // came from goes away with refs_ right after this body.
    ~BrokOpTest() override {
        ResetPaymentKindGroups();
        ValKurs().ClearCache();
        DbfDir = saved_.first;
        SharedFolderPath = saved_.second;
    }

    // The contract register with its INN order.
    void contracts(const std::vector<std::vector<std::string>>& rows) {
        const std::string path = folders_.archive("ARCH_DOG.DBF");
        testsupport::makeDbfTable(path,
                                  {{"NDOG", 'C', 17},
                                   {"NAIM", 'C', 26},
                                   {"INN", 'C', 12},
                                   {"DATAZ", 'D', 8},
                                   {"DATAB", 'D', 8},
                                   {"DATAE", 'D', 8}},
                                  rows);
        archivetest::tag(path, {{"INN", "INN"}});
    }

    // An import declaration of the consignee "ООО РОМАШКА", printed and converted, with a valid
    // reference number of 1 January 2020, that date in box 54, the dollar at 70 and goods items of the
    // given statistical values, each of customs value 1 in the national currency.
    std::unique_ptr<TDclMainInternal> declaration(const std::vector<double>& stat46) {
        auto dcl = std::make_unique<TDclMainInternal>(0);
        // Inserting an item may copy from another one, and this setting keeps that silent, so no
        // question waits for an answer the test has not scripted. The settings go back to their
        // defaults as soon as the items exist.
        MyGlobal().Insertion.CopySilently = true;
        while (dcl->ItemCount() < int(stat46.size()))
            dcl->InsertItem(0, dcl->ItemCount() + 1);
        MyGlobal().Insertion = {};
        // The values below are set while the document counts as loading; the scope lasts until the
        // method returns and leaves the document idle. Tests that fill in more fields afterwards
        // open such a scope of their own.
        const TDocStateScope loading(*dcl, dsLoading, dsIdle);
        dcl->KeyValue()->SetText(u"000012"_s);
        dcl->StatusValue()->SetText(QString::fromLatin1(kPrintedAndConverted));
        dcl->tzGR01->RType()->SetText(u"ИМ"_s);
        dcl->tzGR08->Name->SetText(u"ООО РОМАШКА"_s);
        dcl->tzGR08->Inn->SetText(u"7701234567"_s);
        dcl->tzGR02->Inn->SetText(u"7799999999"_s);
        dcl->tzGR07->SetText(u"10000010/010120/000001"_s);
        dcl->tzGR54->Date->SetAsDate(day(2020, 1, 1));
        dcl->FV_Dollar->SetAsFloat(70);
        for (size_t i = 0; i < stat46.size(); ++i) {
            // Items are numbered from 1 and the vector from 0, hence the shift. Equal customs
            // values of 1 x 1 make a charge split evenly over the items.
            TAdditionList* item = goods(*dcl, int(i) + 1);
            item->Stat46()->SetAsFloat(stat46[i]);
            item->CustomsPrice()->Current()->SummaVal()->SetAsFloat(1);
            item->CustomsPrice()->Current()->Valuta()->Kurs()->SetAsFloat(1);
        }
        return dcl;
    }
    static TAdditionList* goods(TDclMainInternal& dcl, int n) {
        return static_cast<TAdditionList*>(dcl.Item(n));
    }

    vcl::DialogsHost host_;
    archivetest::ArchiveFolders folders_;
    // Declared before saved_, and the constructor body already needs its path. The destructor body
    // puts the global folders back before this member removes the directory.
    testsupport::TempDir refs_;
    std::pair<QString, QString> saved_;
};

// Printing is checked before conversion: with neither flag set and the first warning cancelled,
// one text is recorded and not two. Skipping the warning keeps the document exactly as if the
// flags had been there.
TEST_F(BrokOpTest, AWarningForADeclarationNotPrintedOrNotConvertedCancelledKeepsNothing) {
    const struct {
        const char* status;
        const char* warning;  // none: no question
        const char* answer;
        bool kept;
    } cases[] = {
        {"0000000000000000", "ГТД не была напечатана", "Отмена", false},
        {"0000000000000010", "ГТД не была напечатана", "Пропустить", true},
        {"0000000000000001", "ГТД не была сконвертирована", "Отмена", false},
        {kPrintedAndConverted, nullptr, nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        const auto dcl = declaration({1});
        dcl->StatusValue()->SetText(QString::fromLatin1(c.status));
        form_script::FormScript user;
        if (c.answer)
            user.press(QString::fromUtf8(c.answer));
        TfrmBrokOp book;
        // A kept document is shown with ShowForDocument, which returns while the window is open,
        // so its title and fields can be read. The cancelled case goes through RunForDocument to
        // see the result code a caller gets.
        if (c.kept) {
            EXPECT_TRUE(book.ShowForDocument(dcl.get()));
        } else {
            // Cancelled, the window is not shown at all.
            EXPECT_EQ(book.RunForDocument(dcl.get()), rtl::mrCancel);
        }
        EXPECT_EQ(book.Document(), c.kept ? dcl.get() : nullptr);
        EXPECT_EQ(user.texts(), c.warning ? QStringList{QString::fromUtf8(c.warning)} : QStringList{});
        if (c.kept) {
            EXPECT_EQ(book.windowTitle(), u"Запись из книги учета операций брокера; ГТД № 000012"_s);
            EXPECT_EQ(book.mRusNaim->toPlainText(), u"ООО РОМАШКА"_s);
        }
    }
}

// The number is filled in when the register has exactly one contract for the domestic party's INN
// and the box is empty. Two contracts leave it empty but still set the picker's filter; a contract
// of the other party, 7799999999 on an import, gives neither a number nor a filter.
TEST_F(BrokOpTest, TheOnlyContractOfTheDomesticPartyFillsAnEmptyContractNumber) {
    const struct {
        const char* regime;
        std::vector<std::vector<std::string>> rows;
        const char* given;
        const char* number;
        const char* inn;  // the taxpayer number the contract picker is filtered by
    } cases[] = {
        {"ИМ", {{"12000/3000-20-001", "РОМАШКА", "7701234567"}}, "", "12000/3000-20-001", "7701234567"},
        {"ИМ",
         {{"12000/3000-20-001", "", "7701234567"}, {"12000/3000-20-002", "", "7701234567"}},
         "",
         "",
         "7701234567"},
        {"ИМ",
         {{"12000/3000-20-001", "", "7701234567"}},
         "99999/9999-99-999",
         "99999/9999-99-999",
         "7701234567"},
        {"ИМ", {{"12000/3000-20-001", "", "7799999999"}}, "", "", ""},
        // An export declaration's domestic party is the exporter of box 2.
        {"ЭК", {{"12000/3000-20-005", "", "7799999999"}}, "", "12000/3000-20-005", "7799999999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given + std::string(" ") + c.regime);
        contracts(c.rows);
        const auto dcl = declaration({1});
        // declaration() makes an import, so the regime is overwritten here, before the window
        // works out which box holds the domestic party.
        dcl->tzGR01->RType()->SetText(QString::fromUtf8(c.regime));
        dcl->tzGR54->Dogovor->Number->SetText(QString::fromUtf8(c.given));
        TfrmBrokOp book;
        ASSERT_TRUE(book.ShowForDocument(dcl.get()));
        EXPECT_EQ(dcl->tzGR54->Dogovor->Number->GetText().toStdString(), c.number);
        EXPECT_EQ(book.ContractInn().toStdString(), c.inn);
    }
}

TEST_F(BrokOpTest, EmptyStatisticalCostsAreFilledAndThePaymentsAreTotalledByKind) {
    // 1.23456 is chosen for its decimals: 70 x 1.23456 is 86.4192, which rounding to cents would
    // turn into 86.42. The expected cost therefore shows that four decimals are kept.
    const auto dcl = declaration({1.23456, 2});
    {
        const TDocStateScope loading(*dcl, dsLoading, dsIdle);
        // 5 is far from the 70 x 2 = 140 a recalculation would give, so an overwritten cost would
        // show. It also tells the two ways to a total apart: the costs add up to 91.4192, the
        // dollar times box 46 to 226.4192.
        goods(*dcl, 2)->CustomsPrice()->RealTamCost()->SetAsFloat(5);
        // These two lines feed the first total, not the goods items: 100 with no rate set counts
        // as it is, and 2 at the rate 70 adds 140, together 240.
        dcl->PaymentLines(0)->Summa()->SetAsFloat(100);
        dcl->PaymentLines(1)->Summa()->SetAsFloat(2);
        dcl->PaymentLines(1)->Valute()->Kurs()->SetAsFloat(70);
        const struct {
            int item;
            const char* code;
            double summa, kurs;
            const char* way;
        } rows[] = {
            {1, "20", 10, 2, "ИУ"}, {1, "27", 1, 1, "УН"},   {2, "32", 5, 1, "УР"},   {2, "40", 3, 10, ""},
            {2, "40", 1, 10, "УН"}, {2, "10", 100, 1, "УН"}, {2, "50", 100, 1, "УН"},
        };
        // By the table in the constructor codes 20 and 27 are duties: 10 x 2 + 1 x 1 = 21, of
        // which the УН row's 1 is deferred. Code 32 gives 5, wholly deferred by УР. Code 40 gives
        // 3 x 10 + 1 x 10 = 40 with 10 deferred. The 100s of codes 10 and 50 must appear in no
        // total.
        for (const auto& r : rows) {
            TGr47Table* table = goods(*dcl, r.item)->Box47();
            table->InsertRow(table->RowCount() + 1, table->CreateRow());
            // RowCount() is asked again after the insertion, and rows are numbered from 1, so this
            // is the row just added.
            TLinePenalty* line = table->RowLine(table->RowCount());
            line->Vid()->SetText(QString::fromLatin1(r.code));
            line->Summa()->SetAsFloat(r.summa);
            line->Valute()->Kurs()->SetAsFloat(r.kurs);
            line->Way()->SetText(QString::fromUtf8(r.way));
        }
    }
    TfrmBrokOp book;
    ASSERT_TRUE(book.ShowForDocument(dcl.get()));
    // RoundTo2 of 70 x 1.23456 x 100, divided by 100; a cost already there stays.
    EXPECT_DOUBLE_EQ(goods(*dcl, 1)->CustomsPrice()->RealTamCost()->GetAsFloat(), 86.4192);
    EXPECT_DOUBLE_EQ(goods(*dcl, 2)->CustomsPrice()->RealTamCost()->GetAsFloat(), 5);
    // The reference number is valid: the statistical value is the dollar times the sum of box 46.
    EXPECT_DOUBLE_EQ(dcl->FV46_All->GetAsFloat(), 70 * 3.23456);
    QStringList totals, deferred;
    for (size_t i = 0; i < book.Totals.size(); ++i) {
        totals << book.Totals[i]->text();
        deferred << book.DeferredTotals[i]->text().trimmed();
    }
    EXPECT_EQ(totals, (QStringList{u"240.00"_s, u"21.00"_s, u"5.00"_s, u"40.00"_s}));
    EXPECT_EQ(deferred, (QStringList{u"0.00"_s, u"1.00"_s, u"5.00"_s, u"10.00"_s}));
    EXPECT_EQ(book.DeferredTotals[0]->text(), u"0.00"_s.rightJustified(15, u' '));
}

TEST_F(BrokOpTest, WriteSetsTheBookFlagAndAnInvalidNumberKeepsTheWindowOpen) {
    const auto dcl = declaration({1});
    // The box starts read-only, yet the window has to let the user edit it. The check at the end
    // of the test compares with this state, so it has to differ from the one the window sets.
    dcl->tzGR07->Description().FieldState = fsReadOnly;
    form_script::FormScript user;
    bool stayed = false;
    // Answers are used in the order the windows appear. The first click on the button raises the
    // error message inside this handler, and the press queued after it closes that message before
    // the handler goes on.
    user.act([&](QDialog& dialog) {
        auto& book = static_cast<TfrmBrokOp&>(dialog);
        // A number without its date: the number value takes it, the book does not.
        book.dbeFV7->setValue(u"10000010/      /000001"_s);
        // The text is set without moving the focus, so no split of the new amount is offered and
        // the next text recorded is the number's error.
        book.dbeFV_Otsr->setText(u"12.5"_s);
        book.btnOK->click();
        stayed = book.isVisible();
        // The date 010120 agrees with box 54, so this second click brings no question about the
        // dollar rate and the window closes with mrOk.
        book.dbeFV7->setValue(u"10000010/010120/000002"_s);
        book.btnOK->click();
    });
    user.press(u"OK"_s);
    TfrmBrokOp book;
    EXPECT_EQ(book.RunForDocument(dcl.get()), rtl::mrOk);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(user.texts().value(1).toStdString(), "Неверно заполнен номер документа");
    EXPECT_TRUE(ArchStatusHasFlag(dcl->StatusValue()->GetText(), 4));
    EXPECT_EQ(dcl->tzGR07->GetText().trimmed().toStdString(), "10000010/010120/000002");
    EXPECT_EQ(dcl->FV_OTSR->GetText(), u"12.5"_s);
    // The states the window gave the four boxes are taken back.
    EXPECT_EQ(dcl->tzGR07->GetState(), fsReadOnly);
}

// The number is dated 1 January, when the dollar was 70, and box 54 says 1 March, when it was 75.
// One click on the button leads to both questions: the second follows because the rate read again
// differs from the one in the document.
TEST_F(BrokOpTest, ANumberDatedUnlikeBox54AsksForTheDollarRateOfItsDate) {
    const auto dcl = declaration({1.234, 2});
    {
        const TDocStateScope loading(*dcl, dsLoading, dsIdle);
        dcl->tzGR54->Date->SetAsDate(day(2020, 3, 1));
        dcl->FV_Dollar->SetAsFloat(75);
        // Unlike on opening, where a cost already there stays, agreeing to the recalculation
        // replaces these 1s: 70 x 1.234 = 86.38 and 70 x 2 = 140.
        goods(*dcl, 1)->CustomsPrice()->RealTamCost()->SetAsFloat(1);
        goods(*dcl, 2)->CustomsPrice()->RealTamCost()->SetAsFloat(1);
    }
    form_script::FormScript user;
    user.act([](QDialog& dialog) { static_cast<TfrmBrokOp&>(dialog).btnOK->click(); });
    user.press(u"Да"_s).press(u"Да"_s);
    TfrmBrokOp book;
    EXPECT_EQ(book.RunForDocument(dcl.get()), rtl::mrOk);
    // An assertion that ends the test, since the texts are then read by index. Text 0 belongs to
    // the book window itself, so the questions start at 1.
    ASSERT_EQ(user.texts().size(), 3);
    EXPECT_EQ(user.texts()[1],
              u"Дата в номере ГТД (01.01.2020) отличается от даты гр. 54 (01.03.2020).\r\n"
              u"Перечитать курс доллара на дату оформления?"_s);
    EXPECT_EQ(user.texts()[2], u"Изменился курс доллара. Пересчитать стат. стоимость?"_s);
    EXPECT_DOUBLE_EQ(dcl->FV_Dollar->GetAsFloat(), 70);
    EXPECT_DOUBLE_EQ(goods(*dcl, 1)->CustomsPrice()->RealTamCost()->GetAsFloat(), 86.38);
    EXPECT_DOUBLE_EQ(goods(*dcl, 2)->CustomsPrice()->RealTamCost()->GetAsFloat(), 140);
    EXPECT_DOUBLE_EQ(dcl->FV46_All->GetAsFloat(), 70 * 3.234);
}

// The paper book click sets flag 5 in the document at once, while the window is still open, so
// Cancel has to restore the old status. The result tells the caller whether there was anything to
// restore: mrCancel after the click, mrIgnore without it.
TEST_F(BrokOpTest, CancelTakesThePaperBookFlagBackAndAnUnchangedStatusGivesIgnore) {
    for (const bool paper : {true, false}) {
        SCOPED_TRACE(paper);
        const auto dcl = declaration({1});
        form_script::FormScript user;
        QString label;
        // Starts as true so that the final check fails if the handler never reached the label.
        bool enabled = true;
        user.act([&](QDialog& dialog) {
            auto& book = static_cast<TfrmBrokOp&>(dialog);
            if (paper) {
                book.rxlPaperStatus->click();
                label = book.rxlPaperStatus->text();
                enabled = book.rxlPaperStatus->isEnabled();
                EXPECT_TRUE(ArchStatusHasFlag(dcl->StatusValue()->GetText(), 5));
            }
            book.btnCancel->click();
        });
        TfrmBrokOp book;
        EXPECT_EQ(book.RunForDocument(dcl.get()), paper ? rtl::mrCancel : rtl::mrIgnore);
        EXPECT_EQ(dcl->StatusValue()->GetText(), QString::fromLatin1(kPrintedAndConverted));
        if (paper) {
            EXPECT_EQ(label, u"Декларация внесена в бум.книгу."_s);
            EXPECT_FALSE(enabled);
        }
    }
}

TEST_F(BrokOpTest, ASplitChargeIsSpreadByCustomsValueAndWrittenIntoTheItems) {
    const auto dcl = declaration({1, 1, 1});
    form_script::FormScript user;
    QStringList shares;
    int tag = 0;
    user.act([&](QDialog& dialog) {
        auto& book = static_cast<TfrmBrokOp&>(dialog);
        // Leaving the deferral box with a new total opens its split, as its arrow does.
        window_keys::activate(dialog);
        book.dbeFV_Otsr->setFocus();
        book.dbeFV_Otsr->setText(u"100"_s);
        // Taking the focus away is what raises the question. The question and the split window are
        // both answered before this call returns, so the shares are already in the items when the
        // book is written.
        book.dbeFV_Prosr->setFocus();
        // The split window had been the active one, so the book is activated again before its
        // button is clicked.
        window_keys::activate(dialog);
        book.btnOK->click();
    });
    user.press(u"OK"_s);
    user.act([&](QDialog& dialog) {
        auto& split = static_cast<TfrmDivTov&>(dialog);
        // The tag tells which amount is being split; 1 is the deferral, whose shares are read back
        // below from Overdue(0).
        tag = split.Tag;
        for (int row = 0; row < split.grdTov->rowCount(); ++row)
            shares << split.grdTov->item(row, 2)->text();
        split.btnWrite->click();
    });
    TfrmBrokOp book;
    EXPECT_EQ(book.RunForDocument(dcl.get()), rtl::mrOk);
    EXPECT_EQ(user.texts().value(1), u"Общая сумма начислений была изменена. Разнести ее по товарам?"_s);
    EXPECT_EQ(tag, 1);
    EXPECT_EQ(shares, (QStringList{u"33.34"_s, u"33.33"_s, u"33.33"_s}));
    EXPECT_EQ(goods(*dcl, 1)->Overdue(0)->GetText(), u"33.34"_s);
    EXPECT_EQ(goods(*dcl, 3)->Overdue(0)->GetText(), u"33.33"_s);
    EXPECT_DOUBLE_EQ(dcl->FV_OTSR->GetAsFloat(), 100);
}

// The grid is checked before anything is stored: with "abc" in a cell a message quotes the text
// and the window stays open for correction. The message is text 2, after the book and the split
// window.
TEST_F(BrokOpTest, TheStatisticalValueSplitsOverTheCostsAndABadCellWritesNothing) {
    const auto dcl = declaration({1, 2});
    goods(*dcl, 1)->CustomsPrice()->RealTamCost()->SetAsFloat(10);
    goods(*dcl, 2)->CustomsPrice()->RealTamCost()->SetAsFloat(20);
    form_script::FormScript user;
    QString header;
    user.act([](QDialog& dialog) {
        auto& book = static_cast<TfrmBrokOp&>(dialog);
        book.SplitButtons[3]->click();
        book.btnCancel->click();
    });
    user.act([&](QDialog& dialog) {
        auto& split = static_cast<TfrmDivTov&>(dialog);
        header = split.grdTov->horizontalHeaderItem(2)->text();
        split.grdTov->item(0, 2)->setText(u"abc"_s);
        split.btnWrite->click();
        EXPECT_TRUE(split.isVisible());
        // A decimal comma is accepted and the cost is stored as 15.50. The total then becomes the
        // sum of the costs, 15.5 + 20 = 35.5, and not the dollar times box 46, which would be 70 x
        // 3 = 210. Cancelling the book afterwards does not undo this.
        split.grdTov->item(0, 2)->setText(u"15,5"_s);
        split.btnWrite->click();
    });
    user.press(u"OK"_s);
    TfrmBrokOp book;
    book.RunForDocument(dcl.get());
    EXPECT_EQ(header, u"Стат.стоим,руб"_s);
    EXPECT_TRUE(user.texts().value(2).contains(u"abc"_s)) << user.texts().join(u'|').toStdString();
    EXPECT_EQ(goods(*dcl, 1)->CustomsPrice()->RealTamCost()->GetText(), u"15.50"_s);
    EXPECT_DOUBLE_EQ(dcl->FV46_All->GetAsFloat(), 35.5);
}

}  // namespace
