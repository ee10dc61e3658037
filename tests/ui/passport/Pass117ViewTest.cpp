// The window of the 117-I deal passport: its sheet, the contract type and the dates behind the arrows
// without handlers, its bank dialogs, the old passport's direction, the composed address and the permits
// grid.
#include "ui/passport/Pass117View.h"

#include "PassportWindowFixture.h"
#include "model/declaration/Bank.h"
#include "model/declaration/FirmLabel.h"
#include "model/declaration/InfoLine.h"
#include "model/passport/ContractTypes.h"
#include "model/passport/PasspNumber.h"
#include "model/passport/PermitsTable.h"
#include "model/transit/RegisterArchiveSupport.h"
#include "model/tree/MemoValue.h"
#include "model/tree/SpravValue.h"
#include "model/tree/Value.h"
#include "platform/vcl/ComboEdit.h"
#include "platform/vcl/MaskedEdit.h"
#include "platform/widgets/DrawGrid.h"
#include "support/FormScript.h"
#include "ui/books/Gr28Form.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Takes from the shared fixture the window under test (form), open(variant, sheet), which gives
// the passport shown in it, and the helpers that click a control or read its text by object name.
// Variant 1 is the window tested here. The choices a question offers and the one preselected are
// left in offered and preselected.
class Pass117ViewTest : public passportwindow::WindowTest {};

TEST_F(Pass117ViewTest, ANewPassportIsOfSheetNineWithoutAQuestion) {
    // A passport stored without its sheet is of the form of the window it is read into.
    EXPECT_EQ(open(0, 0).TypeCodeOf(0), 1);
    // Sheet 0 means that none was stored: the first variant turns it into 1, this one into 9.
    TPassportInternal& p = open(1, 0);
    EXPECT_EQ(p.TypeCodeOf(0), 9);
    // Choosing the fill mode must settle on 9 by itself, as no answer is scripted for a question.
    form->ChooseFillMode(nullptr);
    EXPECT_EQ(p.SheetCode(), 9);
    EXPECT_EQ(form->FFillMode, 9);
}

TEST_F(Pass117ViewTest, TheContractTypeArrowOffersTheTypesOfI117PS4) {
    // The list of types is kept once read. It is dropped before the table is written, so that this
    // table gets read, and again at the end, so that its two types do not reach other tests.
    ForgetContractTypeList();
    treetest::makeTable(dir.file("I117PS4.DBF"), {{"KOD", 'C', 1, 0}, {"NAME", 'C', 60, 0}},
                        {{u"1"_s, u"Экспорт товаров"_s}, {u"2"_s, u"Импорт товаров"_s}});
    TPassportInternal& p = open(1, 9);
    form_script::FormScript user;
    // The answer is prepared before the click, because the question is asked and closed while the
    // click is still being handled.
    answerChoice(user, u"&2 - Импорт товаров"_s);
    click(u"abtnP0_4A"_s);
    ASSERT_EQ(user.asked().size(), 1u);
    EXPECT_EQ(user.asked()[0].text, u"Укажите тип паспорта сделки:"_s);
    EXPECT_EQ(offered, (QStringList{u"&1 - Экспорт товаров"_s, u"&2 - Импорт товаров"_s}));
    // The choice is split: its code goes to the type's code and the first box, its name to the
    // second box.
    EXPECT_EQ(p.Header->Nam117_4->Code()->GetText(), u"2"_s);
    EXPECT_EQ(shown(u"dbeP0_4A"_s), u"2"_s);
    EXPECT_EQ(shown(u"dbeP0_4N"_s), u"Импорт товаров"_s);
    ForgetContractTypeList();
}

TEST_F(Pass117ViewTest, TheDateArrowsOpenTheCalendar) {
    TPassportInternal& p = open(1, 9);
    for (const QString& field : {u"P01"_s, u"P0DT"_s, u"P12"_s, u"P4DREG"_s, u"PO_P01"_s, u"P0_6D"_s}) {
        SCOPED_TRACE(field.toStdString());
        auto* value = dynamic_cast<TValue*>(p.FindHeaderValue(field, 5));
        // The value is made a date field first, so that the arrow opens the calendar whatever type
        // the field had.
        value->Description().FieldType = u'D';
        form_script::FormScript user;
        pickDate(user, QDate(2024, 3, 5));
        click(u"abtn"_s + field);
        // The date is stored as text with the day first: 5 March 2024 becomes 05.03.2024.
        EXPECT_EQ(value->GetText(), u"05.03.2024"_s);
        EXPECT_EQ(shown(u"dbe"_s + field), u"05.03.2024"_s);
    }
}

TEST_F(Pass117ViewTest, TheBankDialogs) {
    makeBankBooks();
    // Each arrow passes a different INN to the bank dialog: the one for the signing bank the
    // importer's, the one for the old passport the exporter's, and the one for the other bank's
    // passport none.
    const struct {
        const char16_t* button;
        const char16_t* orgInn;
    } cases[] = {{u"abtnP0_3A", u"9909000001"}, {u"abtnPO_P0_1", u"7701234567"}, {u"abtnPB_P0_3A", u""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.button).toStdString());
        TPassportInternal& p = open(1, 9);
        p.Exporter->Inn->SetText(u"7701234567"_s);
        p.Importer->Inn->SetText(u"9909000001"_s);
        p.Header->SetFromText(u"12345678/1234/5678/1/2"_s, nullptr);
        QString orgInn;
        form_script::FormScript user;
        // Runs while the dialog is open. OrgInn is copied out before btnOk closes the dialog,
        // since the dialog may be gone once the click returns.
        user.act([&orgInn](QDialog& d) {
            orgInn = static_cast<TGr28Form&>(d).OrgInn;
            for (const auto& [name, text] : {std::pair{"MaskEdit1", "44525225"}, {"MaskEdit2", "Банк Столица"},
                                             {"MaskEdit3", "Москва, 1"}})
                d.findChild<QLineEdit*>(QString::fromLatin1(name))->setText(QString::fromUtf8(text));
            d.findChild<QPushButton*>(u"btnOk"_s)->click();
        });
        click(QString::fromUtf16(c.button));
        ASSERT_EQ(user.asked().size(), 1u);
        EXPECT_EQ(orgInn, QString::fromUtf16(c.orgInn));
        // Only the arrow of the signing bank fills in the bank's name, address and number. The
        // arrow of the old passport puts the number into its own box and leaves the signing bank
        // empty.
        const bool signing = QString::fromUtf16(c.button) == u"abtnP0_3A"_s;
        EXPECT_EQ(shown(u"dbeP02"_s), signing ? u"Банк Столица"_s : QString());
        EXPECT_EQ(shown(u"dbeP_ADRF"_s), signing ? u"Москва, 1"_s : QString());
        EXPECT_EQ(p.PodpBank->OkpoText->Number->GetText(), signing ? u"44525225"_s : QString());
        EXPECT_EQ(shown(u"dbePO_P0_1"_s), QString::fromUtf16(c.button) == u"abtnPO_P0_1"_s ? u"44525225"_s : QString());
        // The number of the passport stays as it was.
        EXPECT_EQ(p.Header->GetNumberText(), u"12345678/1234/5678/1/2"_s);
        EXPECT_EQ(p.PB_ValPasNum->Nam117_1->GetText(), QString());
    }
}

TEST_F(Pass117ViewTest, TheOldPassportsDirection) {
    const struct {
        const char* stored;
        const char* type;
        const char16_t* preselected;
    } cases[] = {{"3", "1", u"- Бартер -"}, {"", "9", u"- Бартер -"}, {"", "1", u"- Экспорт -"}, {"", "", u"- Импорт -"}};
    // A stored direction goes first: "3" preselects barter although the contract type is 1. With
    // nothing stored the type decides: 9 gives barter, 1 export, and an empty type import.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + "/" + c.type);
        TPassportInternal& p = open(1, 9);
        p.POld_ValPasImEx->SetText(QString::fromUtf8(c.stored));
        p.Header->Nam117_4->Code()->SetTextDirect(QString::fromUtf8(c.type));
        form_script::FormScript user;
        answerChoice(user, u"- Экспорт -"_s);
        click(u"abtnPO_IMEX"_s);
        EXPECT_EQ(offered, (QStringList{u"- Экспорт -"_s, u"- Импорт -"_s, u"- Бартер -"_s}));
        EXPECT_EQ(preselected, QString::fromUtf16(c.preselected));
        // The answer is export in each case, so the box must show 1 whatever was preselected.
        EXPECT_EQ(shown(u"dbePO_IMEX"_s), u"1"_s);
    }
}

TEST_F(Pass117ViewTest, TheFullAddressFromItsParts) {
    TPassportInternal& p = open(1, 9);
    // Switched off so that setting the parts does not compose the address by itself; the text must
    // come from the menu command.
    p.ComposeAddress = false;
    p.DetailedAddr->Line(2)->SetText(u"Москва"_s);
    p.DetailedAddr->Line(5)->SetText(u"7"_s);
    // The command also has to enable the box again, which is why it is disabled here.
    child(u"dbeP6"_s)->setEnabled(false);
    child<QAction>(u"mnuFullAddr"_s)->trigger();
    EXPECT_EQ(shown(u"dbeP6"_s), u"Москва д. 7"_s);
    EXPECT_TRUE(child(u"dbeP6"_s)->isEnabled());
    p.DetailedAddr->Line(7)->SetText(u"12"_s);
    click(u"sbtnFullAddr"_s);
    EXPECT_EQ(shown(u"dbeP6"_s), u"Москва д. 7 кв. 12"_s);

    // The resident's book leaves the address empty: the parts compose it from now on.
    registertest::makeSaveBooks(dir);
    for (const char16_t* address : {u"", u"ул. Ленина"}) {
        p.Exporter->Adress->SetText(QString::fromUtf16(address));
        p.ComposeAddress = false;
        form_script::FormScript user;
        user.act([](QDialog& d) { d.reject(); });
        click(u"abtnP5"_s);
        // Composing is switched on for the empty address and stays off for "ул. Ленина", where the
        // parts would overwrite a text already there. The dialog is turned down, so the address is
        // the one set above.
        EXPECT_EQ(p.ComposeAddress, QString::fromUtf16(address).isEmpty());
    }
}

TEST_F(Pass117ViewTest, ThePermitsGridEditsThroughTheGridsHandlers) {
    TPassportInternal& p = open(1, 9);
    auto* grid = child<TDrawGrid>(u"dbePermits"_s);
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->ColCount(), 4);
    EXPECT_EQ(TdmDrawGridEvents::GraphTableOfControl(grid)->ColumnTitle(3),
              u"Срок окончания действия разрешения"_s);
    // No number yet: no date.
    dmDrawGridEvents->EditCell(grid, 1, QChar(), 1);
    EXPECT_EQ(form->findChild<vcl::ComboEdit*>(u"PermitDateEditor"_s), nullptr);

    grid->FocusCell(0, 1);
    // Column 0 of row 1 is the number. The typed text reaches the permit only with CommitEditor,
    // and the grid then has three rows.
    dmDrawGridEvents->EditCell(grid, 0, QChar(), 1);
    QTest::keyClicks(form->CellEditor(), u"P-15"_s);
    ASSERT_TRUE(form->CommitEditor(false));
    EXPECT_EQ(p.Permits->Row(1)->GetCellText(0), u"P-15"_s);
    EXPECT_EQ(grid->RowCount(), 3);

    // Cleared after the number was entered, so that the flag checked at the end can come from the
    // date alone.
    p.SetModified(false);
    dmDrawGridEvents->EditCell(grid, 1, QChar(), 1);
    auto* date = form->findChild<vcl::ComboEdit*>(u"PermitDateEditor"_s);
    ASSERT_TRUE(date);
    EXPECT_FALSE(date->isHidden());
    // F4 opens the date window.
    form_script::FormScript user;
    pickDate(user, QDate(2024, 3, 5));
    date->Edit()->setFocus();
    QTest::keyClick(date->Edit(), Qt::Key_F4);
    EXPECT_EQ(date->Text(), u"05.03.2024"_s);
    // The window active again once the date window is gone; the editor left for the grid, as Tab leaves it.
    form->activateWindow();
    date->Edit()->setFocus();
    // The activation and the focus have to arrive before the grid takes the focus; otherwise the
    // editor would not notice being left, and the date would not be stored.
    QApplication::processEvents();
    grid->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(p.Permits->Row(1)->GetCellText(1), u"05.03.2024"_s);
    EXPECT_TRUE(p.Modified());
    // The date editor is hidden, not destroyed, when it is left.
    EXPECT_TRUE(date->isHidden());
}

}  // namespace
