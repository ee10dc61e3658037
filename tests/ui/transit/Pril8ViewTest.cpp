// The export register window: a new register's sheet by the export format, an appended item's container
// numbers by the delivery-control program's version, the customs offices and the transport at the border
// offered to every goods item, the unit button, the parties and the previous-documents grid.
#include "RegisterFixture.h"

#include "model/boxes/Custom.h"
#include "model/boxes/Units.h"
#include "model/transit/P8DocTable.h"
#include "model/tree/SpravValue.h"
#include "platform/widgets/DrawGrid.h"
#include "ui/books/Sprav.h"

#include <QLabel>
#include <QMouseEvent>

using namespace Qt::Literals::StringLiterals;

namespace {

// Opens a fresh register of kind 70 for a case, sets up model values and the scripted user's
// answers, presses a button and reads the outcome back from the document. Settings and answers go
// in before the step that uses them: the program version before the register opens, the book's
// choice before the press. Tests on copying compare item 1 with item 2, so they open two goods
// items and mark the value for copying first.
class Pril8Test : public transittest::RegisterFixture<TfrmPril8, TPril8Internal> {
  protected:
    void openExport(int goods = 1) {
        openAs(70, u"ЭК"_s, [goods](TPril8Internal& d) { addGoods(d, goods); });
    }
    // Item numbers start at 1. The cast gives null for an item of another type, and the tests
    // dereference the result at once, so n must be an existing item.
    TPril8Addition* goods(int n) const { return dynamic_cast<TPril8Addition*>(doc->Item(n)); }
    // Goods item values of the field are offered to the other items at once.
    void copiedWithoutAsking(TGraphParent* node) {
        // A null node or one that is no TValue is passed over, leaving its copy mode as it was.
        if (auto* value = dynamic_cast<TValue*>(node))
            value->Description().CopyMode = 2;
    }
};

TEST_F(Pril8Test, ANewRegisterAsksNothingAndTakesTheSheetOfTheExportFormat) {
    for (const auto& [version, sheet] : {std::pair{u"3.0 от 06.01.2004"_s, 4}, std::pair{u"3.0"_s, 1}}) {
        Settings()->SetGlobal->VerVyvoz->Value = version;
        openAs(70, QString());
        // Zero is neither expected sheet, so the value checked below must come from ChooseFillMode
        // and not from the opening.
        form->FFillMode = 0;
        form->ChooseFillMode(nullptr);
        EXPECT_EQ(form->FFillMode, sheet) << version.toStdString();
    }
    EXPECT_TRUE(script.asked().empty());
}

TEST_F(Pril8Test, AnAppendedItemsContainerNumbersFollowTheDeliveryProgramsVersion) {
    for (const auto& [version, state] :
         {std::pair{u"3.80"_s, fsReadOnly}, std::pair{u"3.81"_s, fsEditable}}) {
        Settings()->SetGlobal->VerDostT->Value = version;
        openExport();
        // Not applicable differs from both expected states. Item 2 therefore cannot have got its
        // state from item 1, and the last check shows that appending leaves item 1 alone.
        goods(1)->ContNumbers->SetState(fsNotApplicable);
        // Combo entries count from 0: with one item, entry 1 is the one that appends a new item.
        pickGoods(1);
        ASSERT_EQ(doc->ItemCount(), 2);
        EXPECT_EQ(goods(2)->ContNumbers->GetState(), state) << version.toStdString();
        EXPECT_EQ(goods(1)->ContNumbers->GetState(), fsNotApplicable) << version.toStdString();
    }
}

TEST_F(Pril8Test, ACustomsButtonFillsItsOfficeUnaskedAndOffersItToEveryItem) {
    const struct {
        const char16_t* button;
        uint8_t state;
        bool bookOpens;
    } cases[] = {{u"abtnCUSTOM_OUT", fsNotApplicable, false},
                 {u"abtnCUSTOM_OUT", fsReadOnly, true},
                 {u"abtnCUSTOM_LNP", fsEditable, true},
                 {u"abtnKODT_OTPR", fsReadOnly, true}};
    for (const auto& c : cases) {
        openExport(2);
        // Cuts off "abtn", so "abtnCUSTOM_OUT" gives the field CUSTOM_OUT. The field is looked for
        // in the header first and then in goods item 1.
        const QString fieldName = QString::fromUtf16(c.button).mid(4);
        auto* value = dynamic_cast<TValue*>(doc->FindHeaderValue(fieldName, 5));
        if (!value)
            value = dynamic_cast<TValue*>(goods(1)->FindValue(fieldName, 5));
        ASSERT_NE(value, nullptr) << fieldName.toStdString();
        value->SetState(c.state);
        copiedWithoutAsking(value);
        // A field not applicable gets no book choice and must stay empty. A read-only one opens
        // its book with no question answered first.
        if (c.bookOpens)
            onShow([](TfrmSprav& b) { choose(b, 2); });
        press(QString::fromUtf16(c.button));
        const std::string at = fieldName.toStdString();
        EXPECT_EQ(value->GetText(), c.bookOpens ? u"10216000"_s : QString()) << at;
        if (auto* inSecond = dynamic_cast<TValue*>(goods(2)->FindValue(fieldName, 5))) {
            EXPECT_EQ(inSecond->GetText(), value->GetText()) << at;
        }
    }
    // Each case opens a new register, so this reads the last one, where only abtnKODT_OTPR was
    // pressed: the name of Custom_Out must still be empty.
    EXPECT_EQ(goods(1)->Custom_Out->NameValue()->GetText(), QString());
    EXPECT_EQ(script.pending(), 0u);
}

TEST_F(Pril8Test, TheTransportAtTheBorderIsOfferedToEveryItem) {
    testsupport::indexedTable(dir, "TRANSP.DBF", {{"KOD", 'C', 2, 0}, {"NAME", 'C', 40, 0}},
                              {{u"31"_s, u"Авто"_s}}, {"KOD"});
    openExport(2);
    // The browser answers 31 in place of a book window. The empty one set after the press takes it
    // out again, so it does not answer later requests.
    SetSpravBrowser([](const TSpravRequest&) { return TSpravChoice{u"31"_s, u"Авто"_s, {}}; });
    copiedWithoutAsking(goods(1)->VidTranspT->Code());
    press(u"abtnVIDTRANS"_s);
    SetSpravBrowser({});
    EXPECT_EQ(goods(1)->VidTranspT->Code()->GetText(), u"31"_s);
    EXPECT_EQ(goods(2)->VidTranspT->Code()->GetText(), u"31"_s);
}

TEST_F(Pril8Test, TheUnitButtonDoesNothingForAUnitNotApplicable) {
    openExport();
    goods(1)->AddEdIzm->Code()->SetState(fsNotApplicable);
    press(u"abtnG317C"_s);
    EXPECT_TRUE(script.asked().empty());
    goods(1)->AddEdIzm->Code()->SetState(fsEditable);
    // The choice is registered only now, because the first press must open no book.
    onShow([](TfrmSprav& b) { choose(b, 1); });
    press(u"abtnG317C"_s);
    EXPECT_FALSE(goods(1)->AddEdIzm->Code()->GetText().trimmed().isEmpty());
}

TEST_F(Pril8Test, TheSenderIsDomesticAndTheReceiverForeignByTheSendersInn) {
    openExport();
    doc->GetSender()->Inn->SetText(u"7701000001"_s);
    recordBooks();
    press(u"abtnGR02"_s);
    press(u"abtnGR08"_s);
    // The panel title reacts to a click as the receiver's button does.
    auto* title = child<QLabel>(u"pnlReceiver"_s);
    ASSERT_NE(title, nullptr);
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack
    // and the book is already recorded when the list is compared.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(title, &release);
    EXPECT_EQ(books, (QStringList{u"domestic Sender"_s, u"foreign Receiver 7701000001"_s,
                                  u"foreign Receiver 7701000001"_s}));
}

TEST_F(Pril8Test, ThePreviousDocumentsGridShowsTheItemsTableWithItsEditors) {
    openExport();
    auto* grid = child<TDrawGrid>(u"dbeBDC_OUT"_s);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(form->TableOfGrid(grid), goods(1)->BDC_OUT);
    TP8DocTable* table = goods(1)->BDC_OUT;
    table->Row(1)->SetCellText(2, u"10216000/010124/0000001"_s);
    // A first argument of 1 gives the table's code editor and 3 its date editor. The editor must
    // also sit inside the window.
    QWidget* codeEditor = table->GetCellEditor(1, 1);
    QWidget* dateEditor = table->GetCellEditor(3, 1);
    ASSERT_NE(codeEditor, nullptr);
    EXPECT_EQ(codeEditor, table->CodeEditor());
    EXPECT_EQ(dateEditor, table->DateEditor());
    EXPECT_TRUE(form->isAncestorOf(codeEditor));
}

}  // namespace
