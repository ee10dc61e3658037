// The bill of lading window as the user works it: a new bill opened by the archive browser's road, the
// direction radios, the party and country pickers by direction, the translation dictionary (filled from
// the Russian boxes, taught by the foreign ones), the two goods grids with their totals in words, the
// unit of the amount, the date of issue, the layout kept between windows and the font commands.
#include "core/data/Souz.h"
#include "core/ui/ColumnsGrid.h"
#include "core/ui/ExtLabelVar.h"
#include "model/accompanying/ConInternal.h"
#include "model/accompanying/VehicleCard.h"
#include "model/boxes/Country.h"
#include "model/boxes/Units.h"
#include "model/declaration/FirmLabel.h"
#include "model/tree/MemoValue.h"
#include "model/tree/Value.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/DialogsHost.h"
#include "platform/win/Registry.h"
#include "platform/win/StoredPath.h"
#include "support/IndexedTable.h"
#include "support/WindowKeys.h"
#include "ui/accompanying/AccompanyingForms.h"
#include "ui/accompanying/frmConView.h"
#include "ui/books/Sprav.h"
#include "ui/declaration/DclHandlers.h"
#include "ui/declaration/DclParties.h"
#include "ui/docwindow/DocFonts.h"
#include "ui/docwindow/DocOpen.h"
#include "ui/payment/DocWindowFixture.h"
#include "ui/shell/MainFormTalvir.h"
#include "ui/shell/ShellHooks.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

using namespace Qt::Literals::StringLiterals;

// Works the bill of lading window through its boxes, grids, radios and menus, and checks the bill
// behind it. SetUp writes a dictionary of four pairs and clears the party books; openBill then
// makes a bill, lets the test fill it, and opens and draws its window. typeOn and typeCell turn to
// the right page, type and press Enter, while value, goods and dictionary read the results back
// from the bill and from the table on disk. The tests replace shared hooks, so TearDown has to
// clear them.
class ConViewTest : public windowtest::DocWindowTest<TfrmConView, TConInternal> {
  protected:
    void SetUp() override {
        DocWindowTest::SetUp();
        InstallAccompanyingForms();
        // The hooks are shared by the whole program; they are emptied on both sides of a test so
        // that no answer is inherited or left behind.
        DclPartyBooks() = {};
        makeDictionary(true, {{u"Санкт-Петербург"_s, u"St. Petersburg"_s},
                              {u"Новороссийск порт"_s, u"Novorossiysk port"_s},
                              {u"Лес"_s, u"Timber"_s},
                              {u"Мука"_s, u"Flour"_s}});
    }
    void TearDown() override {
        DclPartyBooks() = {};
        // The function put here by the font test refers to a local counter of that test, which is
        // gone once its body ends.
        FontDialogRunner() = {};
        DocWindowTest::TearDown();
    }
    // TRANSLAT.DBF with the pairs, tagged on RUS or not.
    void makeDictionary(bool indexed, const std::vector<QStringList>& rows) {
        // SetUp has already made the indexed table, so a later call without an index must first
        // remove the old index file, or the table would still have one beside it.
        QFile::remove(dir.qfile("TRANSLAT.CDX"));
        if (indexed)
            testsupport::indexedTable(dir, "TRANSLAT.DBF", {{"RUS", 'C', 80, 0}, {"NOT_RUS", 'C', 80, 0}}, rows, {"RUS"});
        else
            treetest::makeTable(dir.file("TRANSLAT.DBF"), {{"RUS", 'C', 80, 0}, {"NOT_RUS", 'C', 80, 0}}, rows);
    }
    // The dictionary's pairs as "RUS=NOT_RUS".
    QStringList dictionary() const {
        TSouz table;
        table.SetNormalName(StoredPath(dir.qfile("TRANSLAT.DBF")));
        table.setReadOnly(true);
        QStringList out;
        // A table that cannot be opened gives an empty list, the same as a table without rows; a
        // test that expects pairs will fail on it.
        if (table.OpenWithRetry() != 1)
            return out;
        for (table.first(); !table.eof(); table.next())
            out << table.FieldAsTrimString(u"RUS"_s) + u'=' + table.FieldAsTrimString(u"NOT_RUS"_s);
        table.close();
        return out;
    }
    // A bill made as before() says, in its window and drawn, a new one as an export.
    TConInternal* openBill(const std::function<void(TConInternal&)>& before = {}) {
        // With before, the bill is filled in the state dsCreating and is idle again when the
        // window receives it. The Modified mark is cleared at the end, so a test that finds it set
        // knows that its own action did it.
        auto* bill = new TConInternal;
        if (before) {
            bill->SetState(dsCreating);
            before(*bill);
            bill->SetState(dsIdle);
        }
        open(203, bill);
        // Mode 0 means that opening has not settled the direction, and it is chosen here;
        // otherwise the mode already taken is applied.
        if (form->FFillMode == 0)
            form->ChooseFillMode(nullptr);
        else
            form->ApplyFillMode();
        bill->SetModified(false);
        window_keys::settle();
        return bill;
    }
    static void addGoods(TConInternal& bill, const QStringList& descriptions) {
        for (const QString& text : descriptions) {
            // Selecting the number after the last one makes a new item: with two items in the
            // bill, 3 is selected and CurrentItem is the third.
            bill.SetCurrentItem(bill.ItemCount() + 1);
            static_cast<TConAddition*>(bill.CurrentItem())->Value(u"DESC_"_s)->SetText(text);
        }
    }
    QString goods(int n, const QString& column) const {
        return static_cast<TConAddition*>(doc->Item(n))->Value(column)->GetText();
    }
    QString value(const QString& field) const {
        auto* v = dynamic_cast<TValue*>(doc->FindHeaderValue(field, 5));
        return v ? v->GetText().trimmed() : u"<none>"_s;
    }
    // A box typed into on its page (0 the Russian, 1 the foreign).
    void typeOn(int page, const QString& field, const QString& text) {
        form->TurnNotebookPage(page);
        window_keys::settle();
        clickBox(field);
        // The old text is selected so that typing replaces it; a second call on the same box would
        // otherwise add to the first text.
        form->FEditor->selectAll();
        window_keys::type(text);
        window_keys::press(Qt::Key_Return);
    }
    // A grid cell typed into as the user does: the cell chosen, the text typed, Enter.
    void typeCell(TColumnsGrid* grid, const QString& column, int row, const QString& text) {
        form->TurnNotebookPage(grid == form->RussianGrid() ? 0 : 1);
        form->FocusBox(grid);
        grid->setFocus();
        // The column is looked up by name and turned into the grid's own column number, so tests
        // do not depend on the order of columns. Rows count from 1 for the first item, and the row
        // after the last item is the blank one.
        grid->FocusCell(grid->GridColOf(grid->Columns().GetColumn(grid->ColumnIndex(column))), row);
        window_keys::settle();
        window_keys::type(text);
        window_keys::press(Qt::Key_Return);
    }

    vcl::DialogsHost host;
};

TEST_F(ConViewTest, EveryControlReachesAHandler) {
    openBill();
    // Without this check an empty list of names would let the loop below pass without testing
    // anything.
    EXPECT_FALSE(form->HandlerNames().isEmpty());
    for (const QString& name : form->HandlerNames())
        EXPECT_TRUE(HasDclHandler(form->Handlers, name)) << name.toStdString();
}

TEST_F(ConViewTest, ANewBillOpensAsAnExportByTheArchiveBrowsersRoadAskingNothing) {
    // The smallest tables the opening needs here: a field list of one row and empty archives of
    // bills and goods.
    testsupport::indexedTable(dir, "VARCON.DBF", {{"FIELD", 'C', 10, 0}, {"VISNUM", 'C', 6, 0}, {"MOD_1", 'N', 4, 0}},
                              {{u"FKOD_ARC"_s, u"1"_s, u"1"_s}}, {"FIELD"});
    testsupport::indexedTable(dir, "USERCON.DBF", {{"FKOD_ARC", 'C', 6, 0}}, {}, {"FKOD_ARC"});
    testsupport::indexedTable(dir, "USERCONT.DBF", {{"FKOD_ARC", 'C', 6, 0}, {"NUMTOV", 'N', 3, 0}}, {}, {"FKOD_ARC"});
    const TShellHooks saved = ShellHooks();
    InstallDocumentWindowHooks(ShellHooks());
    RegisterAccompanyingDocumentModels();
    TDocOpenSource source;
    auto* bill = new TConInternal;
    source.SourceDocument = bill;
    // Opened through the installed hook, as the archive browser does, not by the fixture's own
    // opening.
    EXPECT_EQ(ShellHooks().OpenDocumentWindow(TDocOpenRequest{203, 0, {}}, source), 1);
    std::unique_ptr<TfrmConView> window(dynamic_cast<TfrmConView*>(FindDocumentWindow(203)));
    ASSERT_TRUE(window);
    EXPECT_EQ(window->Bill(), bill);
    EXPECT_TRUE(window->isVisible());
    // Here 1 is export and 2 is import, the reverse of the railway waybill's modes.
    EXPECT_EQ(window->FFillMode, 1);
    EXPECT_TRUE(bill->IsExport());
    EXPECT_TRUE(window->findChild<QRadioButton*>(u"dbeExport"_s)->isChecked());
    EXPECT_TRUE(script.asked().empty());
    window->FClosing = true;
    window.reset();

    // The main menu's command of the bill stays hidden, and opens no bill when run all the same.
    {
        TMainFormTalvir main;
        QAction* item = main.Item(u"mnuCON"_s);
        ASSERT_NE(item, nullptr);
        EXPECT_FALSE(item->isVisible());
        QAction* command = main.Item(u"mnuCONNew"_s);
        ASSERT_NE(command, nullptr);
        QString refusal;
        try {
            // The refusal comes as an exception. If none were thrown, refusal would stay empty and
            // fail the comparison below.
            main.OnGTDClick(command);
        } catch (const rtl::Exception& e) {
            refusal = e.message();
        }
        EXPECT_EQ(refusal, u"Невозможно создание документа с выбранным типом"_s);
        EXPECT_EQ(FindDocumentWindow(203), nullptr);
    }
    ShellHooks() = saved;
}

TEST_F(ConViewTest, TheDirectionRadiosSwitchTheModeUnlessBusyOrUnchangedAndGiveTheFocusBack) {
    auto* bill = openBill();
    auto* importButton = child<QRadioButton>(u"dbeImport"_s);
    auto* exportButton = child<QRadioButton>(u"dbeExport"_s);
    clickBox(u"PASS_NUM"_s);
    // The text is typed but not confirmed with Enter, so finding V-12 in the bill after the switch
    // shows that the open box was written first.
    QTest::keyClicks(form->FEditor, u"V-12"_s);
    importButton->click();
    EXPECT_EQ(form->FFillMode, 2);
    EXPECT_TRUE(bill->IsImport());
    EXPECT_EQ(bill->PassNum->GetText(), u"V-12"_s);
    EXPECT_EQ(form->CurrentControl(), child<QWidget>(u"dbePASS_NUM"_s));
    EXPECT_TRUE(importButton->isChecked());

    // The mode it has already, or a bill being loaded: nothing changes.
    importButton->click();
    EXPECT_EQ(form->FFillMode, 2);
    // A press while the bill is loading must leave import in force; the same press once it is idle
    // must turn to export.
    bill->SetState(dsLoading);
    exportButton->click();
    bill->SetState(dsIdle);
    EXPECT_EQ(form->FFillMode, 2);
    exportButton->click();
    EXPECT_EQ(form->FFillMode, 1);
    EXPECT_TRUE(bill->IsExport());
}

// The resident is the sender on export and the receiver on import, and takes the domestic book.
// The partner takes the foreign one, which is given the resident's INN and not the partner's: on
// import the foreign sender's book gets the receiver's 7702000002.
TEST_F(ConViewTest, ThePartyBooksFollowTheDirection) {
    const struct {
        int mode;
        const char16_t* button;
        const char16_t* book;
    } cases[] = {{2, u"abtnSEN_NAME_", u"foreign Sender 7702000002"},
                 {2, u"abtnREC_NAME_", u"domestic Receiver"},
                 {1, u"abtnSEN_NAME_", u"domestic Sender"},
                 {1, u"abtnREC_NAME_", u"foreign Receiver 7701000001"}};
    QStringList books;
    for (const auto& c : cases) {
        auto* bill = openBill([&c](TConInternal& b) {
            b.TypeValue()->SetText(QString::number(c.mode));
            b.Sender->Inn->SetText(u"7701000001"_s);
            b.Receiver->Inn->SetText(u"7702000002"_s);
        });
        ASSERT_EQ(bill->IsImport(), c.mode == 2);
        DclPartyBooks().DomesticFirm = [&books](TDocShowForm&, TFirmLabel* block) {
            // The cast reaches the node's method Name(); in TFirmLabel the same word is the field
            // that holds the firm's name and hides it.
            books << u"domestic "_s + static_cast<TGraphParent*>(block)->Name();
            return false;
        };
        DclPartyBooks().ForeignFirm = [&books](TDocShowForm&, TFirmLabel* block, const QString& inn) {
            books << u"foreign "_s + static_cast<TGraphParent*>(block)->Name() + u' ' + inn.trimmed();
            return false;
        };
        books.clear();
        press(QString::fromUtf16(c.button));
        // Compared as a whole list, so a second book opened by the same press would fail too.
        EXPECT_EQ(books, QStringList{QString::fromUtf16(c.book)});
    }
}

TEST_F(ConViewTest, TheCountryButtonsFillTheirCountryAndShowIt) {
    auto* bill = openBill();
    const struct {
        const char16_t* button;
        TCountry* country;
        const char16_t* box;
    } cases[] = {{u"abtnSEN_CCNTR_", bill->Sender->Country, u"SEN_NCNTR_"},
                 {u"abtnSEN_PCNTR_", bill->SenPortCountry, u"SEN_PCNTR_"},
                 {u"abtnREC_PCNTR_", bill->RecPortCountry, u"REC_PCNTR_"},
                 {u"abtnREC_CCNTR_", bill->Receiver->Country, u"REC_NCNTR_"}};
    for (const auto& c : cases) {
        QString title;
        onShow([&title](TfrmSprav& book) {
            title = book.windowTitle();
            choose(book, 2);
        });
        press(QString::fromUtf16(c.button));
        EXPECT_EQ(c.country->NameValue()->GetText().trimmed(), u"КИТАЙ"_s);
        EXPECT_EQ(shown(QString::fromUtf16(c.box)), u"КИТАЙ"_s);
        EXPECT_EQ(title, child<QWidget>(QString::fromUtf16(c.button))->toolTip());
    }
}

// A field with a trailing underscore holds the Russian text, and the one without it the foreign
// text. Новороссийск must find nothing, although the entry Новороссийск порт begins with it, so
// the match has to cover the whole entry.
TEST_F(ConViewTest, ARussianTextFillsItsForeignBoxOnlyWhenTheDictionaryHoldsExactlyIt) {
    const struct {
        const char16_t* typed;
        const char16_t* foreign;
    } cases[] = {{u"Санкт-Петербург", u"St. Petersburg"},
                 {u"Новороссийск", u""},  // only a longer entry begins with it
                 {u"Мурманск", u""}};     // none at all, and nobody is asked
    for (const auto& c : cases) {
        auto* bill = openBill();
        typeOn(0, u"SEN_PORT_"_s, QString::fromUtf16(c.typed));
        EXPECT_EQ(bill->FindHeaderValue(u"SEN_PORT"_s, 5) ? value(u"SEN_PORT"_s) : QString(), QString::fromUtf16(c.foreign));
        form->TurnNotebookPage(1);
        EXPECT_EQ(shown(u"SEN_PORT"_s), QString::fromUtf16(c.foreign));
    }
    EXPECT_TRUE(script.asked().empty());
}

// The second foreign text for the same Russian name must replace the first one. The table then
// holds the four pairs of SetUp and one new one, five in all; a sixth would mean that the
// replacement was added as a pair of its own.
TEST_F(ConViewTest, AForeignTextIsRememberedForTheRussianTextBesideIt) {
    openBill();
    typeOn(0, u"SEN_NAME_"_s, u"ООО Ромашка"_s);
    typeOn(1, u"SEN_NAME"_s, u"Romashka Ltd"_s);
    typeOn(1, u"SEN_NAME"_s, u"Romashka LLC"_s);
    // Without a Russian text there is nothing to remember it for.
    typeOn(1, u"REC_NAME"_s, u"Partner GmbH"_s);
    const QStringList pairs = dictionary();
    EXPECT_EQ(pairs.filter(u"Ромашка"_s), QStringList{u"ООО Ромашка=Romashka LLC"_s});
    EXPECT_TRUE(pairs.filter(u"Partner"_s).isEmpty());
    EXPECT_EQ(pairs.size(), 5);

    // The next bill with that Russian name gets the foreign one.
    openBill();
    typeOn(0, u"SEN_NAME_"_s, u"ООО Ромашка"_s);
    EXPECT_EQ(value(u"SEN_NAME"_s), u"Romashka LLC"_s);
}

// Without an index the search has to compare the rows themselves, and the typed quotes must count
// as part of the text. The second case lacks the end of the entry, and the third looks like a
// piece of a condition; neither may find a row.
TEST_F(ConViewTest, WithoutAnIndexATextWithQuotesFindsOnlyItself) {
    makeDictionary(false, {{u"ООО \"Альфа\""_s, u"ALFA LTD"_s}, {u"Лес"_s, u"Timber"_s}});
    const struct {
        const char16_t* typed;
        const char16_t* foreign;
    } cases[] = {{u"ООО \"Альфа\"", u"ALFA LTD"}, {u"ООО \"Альф", u""}, {u"\" .OR. .T. .OR. \"", u""}};
    for (const auto& c : cases) {
        openBill();
        typeOn(0, u"SEN_NAME_"_s, QString::fromUtf16(c.typed));
        EXPECT_EQ(value(u"SEN_NAME"_s), QString::fromUtf16(c.foreign)) << QString::fromUtf16(c.typed).toStdString();
    }
}

// The key value tells a new bill (0) from a saved one (5). The new bill has its ports, ship and
// both goods translated when it is first drawn; the saved one keeps its empty foreign fields, even
// though the dictionary knows the words.
TEST_F(ConViewTest, TheFirstRefreshOfANewBillTranslatesEverythingAndASavedBillsDoesNot) {
    for (const int archived : {0, 5}) {
        auto* bill = openBill([archived](TConInternal& b) {
            b.KeyValue()->SetText(QString::number(archived));
            b.SenPort->SetText(u"Санкт-Петербург"_s);
            b.ShipName->SetText(u"Лес"_s);
            addGoods(b, {u"Лес"_s, u"Мука"_s});
        });
        const bool translated = archived == 0;
        EXPECT_EQ(value(u"SEN_PORT"_s), translated ? u"St. Petersburg"_s : QString()) << archived;
        EXPECT_EQ(value(u"SHIP_NAME"_s), translated ? u"Timber"_s : QString()) << archived;
        EXPECT_EQ(goods(1, u"DESC"_s), translated ? u"Timber"_s : QString()) << archived;
        EXPECT_EQ(goods(2, u"DESC"_s), translated ? u"Flour"_s : QString()) << archived;
        EXPECT_EQ(bill->ItemCount(), 2);
    }
}

TEST_F(ConViewTest, BothGridsShowTheirColumnsAndTheSameItemsWithABlankRow) {
    auto* bill = openBill([](TConInternal& b) { addGoods(b, {u"Лес"_s, u"Мука"_s}); });
    const struct {
        TColumnsGrid* grid;
        QStringList columns;
        QStringList titles;
        QList<int> widths;
    } cases[] = {
        {form->RussianGrid(),
         {u"NUMTOV"_s, u"MARKS_"_s, u"PIECES"_s, u"WEIGHT"_s, u"PACKING_"_s, u"DESC_"_s, u"NETTO"_s, u"GROSS"_s,
          u"AMOUNT"_s, u"TEMPERATUR"_s},
         {u"Номер товара"_s, u"Знаки и марки"_s, u"Число мест"_s, u"Вес места"_s, u"Род упаковки"_s,
          u"Наименование(описание) груза"_s, u"Вес нетто, кг"_s, u"Вес брутто, кг"_s, u"Количество"_s,
          u"Темп. в теле, С"_s},
         {41, 52, 50, 61, 71, 168, 68, 65, 70, 50}},
        {form->ForeignGrid(),
         {u"NUMTOV"_s, u"MARKS"_s, u"DESC"_s, u"PIECES"_s, u"NETTO"_s, u"GROSS"_s},
         {u"Goods number"_s, u"Marks and numbers"_s, u"King of packages and description of goods"_s,
          u"Number of pieces"_s, u"Net weight"_s, u"Gross weight"_s},
         {61, 80, 273, 144, 92, 50}},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(c.grid->Columns().Count(), c.columns.size());
        for (int i = 0; i < c.columns.size(); ++i) {
            TUnknownColumn* column = c.grid->Columns().GetColumn(i);
            EXPECT_EQ(column->Name(), c.columns[i]);
            EXPECT_EQ(column->Title().Caption(), c.titles[i]);
            EXPECT_EQ(column->Width(), c.widths[i]);
            EXPECT_EQ(column->ReadOnly(), i == 0) << c.columns[i].toStdString();
            if (i == 0) {
                EXPECT_TRUE(column->Alignment() & Qt::AlignHCenter);
            }
        }
        // The titles and the blank row come on top of the items: two items give four rows.
        EXPECT_EQ(c.grid->RowCount(), bill->ItemCount() + 2);
        QString text;
        TUnknownColumn* number = c.grid->Columns().GetColumn(0);
        // The grid's events count items from 0, unlike its rows: index 1 is the second item, so
        // its number is 2.
        c.grid->OnDrawText(c.grid, 1, number, text);
        EXPECT_EQ(text, u"2"_s);
        c.grid->OnStringForSort(c.grid, 1, number, text);
        EXPECT_EQ(text, u"2"_s);
        c.grid->OnStringForSort(c.grid, bill->ItemCount(), number, text);
        // For the blank row the sort text is one character with code zero, not an empty string.
        EXPECT_EQ(text, QString(QChar(0)));
    }
    QString text;
    form->RussianGrid()->OnDrawText(form->RussianGrid(), 0,
                                    form->RussianGrid()->Columns().GetColumn(form->RussianGrid()->ColumnIndex(u"DESC_"_s)),
                                    text);
    EXPECT_EQ(text, u"Лес"_s);
}

// In an empty bill row 1 is the blank row, so typing there makes the first item, and both grids
// grow to three rows. The second item is started from the foreign grid, which shows that the two
// share one list; its 15 places and the 10 of the first make 25.
TEST_F(ConViewTest, TypingIntoTheBlankRowAppendsAnItemAndThePlacesAreSummedInWords) {
    auto* bill = openBill();
    typeCell(form->RussianGrid(), u"DESC_"_s, 1, u"Мука"_s);
    ASSERT_EQ(bill->ItemCount(), 1);
    EXPECT_EQ(goods(1, u"DESC_"_s), u"Мука"_s);
    EXPECT_EQ(goods(1, u"DESC"_s), u"Flour"_s);
    EXPECT_EQ(form->ForeignGrid()->RowCount(), 3);
    typeCell(form->RussianGrid(), u"PIECES"_s, 1, u"10"_s);
    typeCell(form->ForeignGrid(), u"PIECES"_s, 2, u"15"_s);
    ASSERT_EQ(bill->ItemCount(), 2);
    EXPECT_EQ(bill->TotalPieces->GetAsFloat(), 25);
    EXPECT_EQ(bill->WordsPieces->GetText(), u"двадцать пять мест"_s);
    EXPECT_EQ(shown(u"S_PIECES"_s), u"двадцать пять мест"_s);

    // A place count set to zero or emptied counts nothing.
    typeCell(form->RussianGrid(), u"PIECES"_s, 2, u"0"_s);
    EXPECT_EQ(bill->TotalPieces->GetAsFloat(), 10);
    EXPECT_EQ(bill->WordsPieces->GetText(), u"десять мест"_s);
    EXPECT_EQ(goods(2, u"PIECES"_s), u"0"_s);

    typeCell(form->RussianGrid(), u"NETTO"_s, 1, u"5"_s);
    typeCell(form->RussianGrid(), u"GROSS"_s, 1, u"7"_s);
    EXPECT_EQ(bill->WordsNetto->GetText(), u"пять кг"_s);
    EXPECT_EQ(bill->WordsGross->GetText(), u"семь кг"_s);
}

TEST_F(ConViewTest, DeleteRemovesAnItemFromBothGridsAndCountsTheTotalsAgain) {
    auto* bill = openBill([](TConInternal& b) {
        // The items carry 1, 2 and 3 places, and the total 6 is set by hand, so the 4 expected at
        // the end must come from counting again.
        addGoods(b, {u"Лес"_s, u"Мука"_s, u"Соль"_s});
        for (int n = 1; n <= 3; ++n)
            static_cast<TConAddition*>(b.Item(n))->Value(u"PIECES"_s)->SetText(QString::number(n));
        b.TotalPieces->SetText(u"6"_s);
    });
    TColumnsGrid* grid = form->RussianGrid();
    // The blank row: nothing goes.
    typeCell(grid, u"DESC_"_s, 4, QString());
    window_keys::press(Qt::Key_Delete);
    EXPECT_EQ(bill->ItemCount(), 3);
    EXPECT_FALSE(bill->Modified());
    // Row 2 is the second item, Мука. Once it is gone, Соль takes its place as number 2, the other
    // grid has 2 + 2 = 4 rows, and the places add up to 1 + 3 = 4.
    grid->FocusCell(grid->Col(), 2);
    window_keys::press(Qt::Key_Delete);
    ASSERT_EQ(bill->ItemCount(), 2);
    EXPECT_EQ(goods(2, u"DESC_"_s), u"Соль"_s);
    EXPECT_EQ(form->ForeignGrid()->RowCount(), 4);
    EXPECT_EQ(bill->TotalPieces->GetAsFloat(), 4);
    EXPECT_TRUE(bill->Modified());
}

TEST_F(ConViewTest, ARowMovedInTheRussianGridMovesItsItem) {
    auto* bill = openBill([](TConInternal& b) { addGoods(b, {u"Лес"_s, u"Мука"_s, u"Соль"_s}); });
    // Row 3 goes before row 1, so Лес, Мука, Соль become Соль, Лес, Мука, and the items are
    // numbered anew. Row 4 is the blank one, and moving it changes nothing.
    form->RussianGrid()->MoveRow(3, 1);
    EXPECT_EQ(goods(1, u"DESC_"_s), u"Соль"_s);
    EXPECT_EQ(goods(2, u"DESC_"_s), u"Лес"_s);
    EXPECT_EQ(bill->Item(1)->Number(), 1);
    // The blank row is no item.
    form->RussianGrid()->MoveRow(4, 1);
    EXPECT_EQ(goods(1, u"DESC_"_s), u"Соль"_s);
}

TEST_F(ConViewTest, UpOnTheFirstRowAndDownOnTheBlankRowLeaveTheGrid) {
    // The boxes' order of filling: the voyage, the Russian goods, the note.
    openBill([](TConInternal& b) {
        addGoods(b, {u"Лес"_s});
        int order = 0;
        // The window goes from box to box by these numbers, so the grid gets 2, with the voyage
        // before it and the note after it.
        for (TValue* box : {b.PassNum, b.RussianGoods, static_cast<TValue*>(b.Note)})
            box->Description().ModeCode = ++order;
    });
    TColumnsGrid* grid = form->RussianGrid();
    // With one item, row 1 is the first row and row 2 the blank one. Up from the first must reach
    // the voyage, and Down from the blank one the note.
    for (const auto& [row, key] : {std::pair{1, Qt::Key_Up}, std::pair{2, Qt::Key_Down}}) {
        form->FocusBox(grid);
        grid->setFocus();
        grid->FocusCell(2, row);
        window_keys::settle();
        ASSERT_EQ(QApplication::focusWidget(), grid);
        window_keys::press(key);
        EXPECT_EQ(form->CurrentControl(), child<QWidget>(row == 1 ? u"dbePASS_NUM"_s : u"dbeNOTE_"_s)) << row;
    }
}

// The amount is typed before the unit is known, so choosing the unit must bring both the column's
// title and the words already made from the 3 up to date.
TEST_F(ConViewTest, TheUnitIsStoredInCapitalsAndNamesTheAmountColumnAndItsWords) {
    auto* bill = openBill();
    typeCell(form->RussianGrid(), u"AMOUNT"_s, 1, u"3"_s);
    onShow([](TfrmSprav& book) { choose(book, 2); });
    press(u"abtnEDIZM_C"_s);
    EXPECT_EQ(bill->EdIzm->Code()->GetText(), u"796"_s);
    EXPECT_EQ(bill->EdIzm->NameValue()->GetText(), u"ШТ"_s);
    TUnknownColumn* amount = form->RussianGrid()->Columns().GetColumn(form->RussianGrid()->ColumnIndex(u"AMOUNT"_s));
    EXPECT_EQ(amount->Title().Caption(), u"Количество, ШТ"_s);
    EXPECT_EQ(bill->WordsAmount->GetText(), u"три ШТ"_s);
}

TEST_F(ConViewTest, TheDateOfTheBillIsCopiedIntoTheDateOfIssue) {
    auto* bill = openBill();
    typeOn(0, u"FDATEDOC"_s, u"01.02.2024"_s);
    EXPECT_EQ(bill->DateOut->GetText(), bill->DateDoc->GetText());
    // The comparison above would also pass with both dates empty; this one shows that the typed
    // date has arrived.
    EXPECT_EQ(bill->DateOut->GetText().trimmed(), u"01.02.2024"_s);
}

TEST_F(ConViewTest, TheLayoutIsKeptAtClosingAndTakenAtShowingAndTheStandardOneComesBack) {
    win::RegistryIniFile ini(win::RegistryRoot::CurrentUser, u"SOFTWARE\\TestConView"_s);
    // The layout is kept in the registry and outlives a run, so the section is erased before the
    // test and again at its end.
    ini.eraseSection(u"WindowsCondition\\TfrmConView"_s);
    for (int pass = 0; pass < 2; ++pass) {
        form.reset(dynamic_cast<TfrmConView*>(CreateDocumentForm(203, 0)));
        ASSERT_TRUE(form);
        // Set before the window is shown, since that is when the stored layout is taken. The first
        // pass closes at 700 by 500 and the second, a new window, must come up in that size.
        form->LayoutStore = &ini;
        doc = new TConInternal;
        form->BindDocument(doc);
        form->ChooseFillMode(nullptr);
        form->show();
        window_keys::settle();
        if (pass == 0) {
            form->resize(700, 500);
            doc->SetModified(false);
            EXPECT_TRUE(form->close());
        } else {
            EXPECT_EQ(form->size(), QSize(700, 500));
        }
    }
    EXPECT_EQ(ini.readInteger(u"WindowsCondition\\TfrmConView"_s, u"VERSION"_s, 0), 3);
    form->findChild<QAction*>(u"mnuStandartForm"_s)->trigger();
    EXPECT_EQ(form->size(), TfrmConView::DesignedSize());
    ini.eraseSection(u"WindowsCondition\\TfrmConView"_s);
}

TEST_F(ConViewTest, TheFontCommandsChooseTheWindowsFontAndABoxsFont) {
    openBill();
    int asked = 0;
    // Stands in for the font dialog: it counts the calls and returns false, so no dialog opens.
    FontDialogRunner() = [&asked](QWidget*, QFont&, QColor&) {
        ++asked;
        return false;
    };
    form->findChild<QAction*>(u"mnuCommonFont"_s)->trigger();
    EXPECT_EQ(asked, 1);
    for (const auto& [box, offered] : {std::pair{u"dbePASS_NUM"_s, true}, std::pair{u"dbeNOTE_"_s, true},
                                       std::pair{u"dbeTOVARS_"_s, false}}) {
        QWidget* control = child<QWidget>(box);
        form->FocusBox(control);
        window_keys::settle();
        // The menu is prepared anew for the box in hand, and the font item must be there for the
        // two text boxes but not for the grid. Together with the window's own font command that
        // makes three dialogs.
        form->PrepareBoxMenu(0, control);
        QAction* item = form->FBoxMenu->findChild<QAction*>(u"mnuBoxFont"_s);
        ASSERT_EQ(item != nullptr, offered) << box.toStdString();
        if (item)
            item->trigger();
    }
    EXPECT_EQ(asked, 3);
}

}  // namespace
