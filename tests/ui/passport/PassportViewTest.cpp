// The window of the older deal passport: the choice of its type, the exchange of the parties on a change
// of direction, the boxes by sheet, its pickers and bank dialog, the referenced passport's direction and
// the check boxes behind their labels.
#include "ui/passport/PassportView.h"

#include "PassportWindowFixture.h"
#include "core/ui/ExtValueControl.h"
#include "model/boxes/Country.h"
#include "model/declaration/Bank.h"
#include "model/declaration/FirmLabel.h"
#include "model/declaration/InfoLine.h"
#include "model/passport/PasspNumber.h"
#include "model/transit/RegisterArchiveSupport.h"
#include "model/tree/Value.h"
#include "platform/rtl/Exceptions.h"
#include "support/FormScript.h"
#include "ui/books/Gr28Form.h"
#include "ui/books/Sprav.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Drives the older passport window, variant 0, through its buttons and boxes, then compares the
// model with what the boxes show. The fixture's open makes a new window over a new passport of the
// given sheet, so table cases start afresh unless a test keeps the window on purpose. Dialogs are
// answered by a FormScript step queued before the click that opens them, and that step can also
// record what the dialog held. Sheet 1 is export, 2 import and 3 barter; the resident party is the
// importer on sheet 2 and the exporter on the other two.
class PassportViewTest : public passportwindow::WindowTest {
  protected:
    // The type dialog answered with the button by the type button.
    void chooseType(const QString& button) {
        // A caption that no button carries makes answerChoice reject the dialog, which is how a
        // caller cancels. The checks below use ASSERT, which on failure leaves this helper but not
        // the test that called it.
        form_script::FormScript user;
        answerChoice(user, button);
        click(u"abtnGR01"_s);
        ASSERT_EQ(user.asked().size(), 1u);
        EXPECT_EQ(user.asked()[0].title, u"Тип паспорта сделки"_s);
    }
    // Climbs from the control itself to the nearest group box. A control that does not exist or
    // has no group gives an empty title, so the comparison fails instead of crashing.
    QString groupTitle(const QString& control) const {
        for (QWidget* w = child(control); w; w = w->parentWidget())
            if (auto* group = qobject_cast<QGroupBox*>(w))
                return group->title();
        return {};
    }
    // isHidden reads the control's own flag and not its ancestors', so a control on a notebook
    // page that is not current still counts as shown. The control must exist.
    bool showsControl(const QString& name) const { return !child(name)->isHidden(); }
};

TEST_F(PassportViewTest, TheTypeIsChosenFromThreeButtonsInARow) {
    // Sheet 0 is none of the three types, and the dialog then falls back to import as its default
    // button.
    TPassportInternal& p = open(0, 0);
    chooseType(u"- Экспорт -"_s);
    EXPECT_EQ(offered, (QStringList{u"- Экспорт -"_s, u"- Импорт -"_s, u"- Бартер -"_s}));
    EXPECT_EQ(preselected, u"- Импорт -"_s);
    EXPECT_EQ(p.SheetCode(), 1);
    EXPECT_EQ(form->FFillMode, 1);
    EXPECT_EQ(shown(u"dbeFSLKT"_s), u"1"_s);

    // Cancelled: nothing changes.
    chooseType(QString());
    // The default button now follows the current type, so it has moved from import to export.
    EXPECT_EQ(preselected, u"- Экспорт -"_s);
    EXPECT_EQ(p.SheetCode(), 1);

    // The same type again draws nothing anew; another type does.
    child(u"abtnP0_1"_s)->hide();
    chooseType(u"- Экспорт -"_s);
    // The button hidden by hand is a marker. A redraw for sheet 1 would show it again, so finding
    // it still hidden proves that none took place.
    EXPECT_FALSE(showsControl(u"abtnP0_1"_s));
    chooseType(u"- Импорт -"_s);
    EXPECT_TRUE(showsControl(u"abtnP0_1"_s));
    EXPECT_EQ(p.SheetCode(), 2);
}

TEST_F(PassportViewTest, ANewDirectionExchangesTheParties) {
    TPassportInternal& p = open(0, 0);
    chooseType(u"- Экспорт -"_s);
    p.Exporter->Name->SetText(u"ООО Экспортер"_s);
    p.Exporter->Inn->SetText(u"7701234567"_s);
    p.Importer->Name->SetText(u"Foreign Ltd"_s);
    p.Importer->Inn->SetText(u"9909000001"_s);
    const auto parties = [&p] {
        return QStringList{p.Exporter->Name->GetText(), p.Exporter->Inn->GetText(), p.Importer->Name->GetText(),
                           p.Importer->Inn->GetText()};
    };
    chooseType(u"- Импорт -"_s);
    // Only the names change places; the tax numbers stay with their sides. The exporter is now
    // Foreign Ltd but still holds 7701234567.
    EXPECT_EQ(parties(), (QStringList{u"Foreign Ltd"_s, u"7701234567"_s, u"ООО Экспортер"_s, u"9909000001"_s}));
    // The box is read as well as the model, so an exchange that did not reach the screen would
    // fail here.
    EXPECT_EQ(shown(u"dbeP8"_s), u"ООО Экспортер"_s);
    chooseType(u"- Экспорт -"_s);
    EXPECT_EQ(parties(), (QStringList{u"ООО Экспортер"_s, u"7701234567"_s, u"Foreign Ltd"_s, u"9909000001"_s}));
    // Export and barter both have the resident as exporter, so going from one to the other must
    // exchange nothing.
    chooseType(u"- Бартер -"_s);
    EXPECT_EQ(parties(), (QStringList{u"ООО Экспортер"_s, u"7701234567"_s, u"Foreign Ltd"_s, u"9909000001"_s}));

    // Blocks that cannot be exchanged stop the change of sheet.
    new TValue(u"Extra"_s, p.Importer, {QString()});
    // The extra value sits under the importer only, so the two parties' blocks no longer match in
    // structure.
    form_script::FormScript user;
    user.press(u"- Импорт -"_s);
    try {
        // Called directly rather than by a click, because Qt does not support exceptions that pass
        // through its signal delivery.
        form->ChooseFillMode(nullptr);
        ADD_FAILURE() << "no error";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.message(), u"Ошибка при обмене граф !"_s);
    }
    // The failed exchange must leave the names where they were, not half moved.
    EXPECT_EQ(p.Exporter->Name->GetText(), u"ООО Экспортер"_s);
}

TEST_F(PassportViewTest, BoxesCaptionsAndTheBarterPageBySheet) {
    // The flag bankArrow is true for export and import only, so the checks below also use it to
    // pick the foreign party's and the bank group's captions.
    const struct {
        int sheet;
        bool exporterInn, importerInn;
        const char16_t* permission;
        const char16_t* exporter;
        const char16_t* bank;
        const char16_t* signingBank;
        bool bankArrow, exporterCountry, referenced, penaltyLabel, barterPage;
    } cases[] = {
        {1, true, false, u"Разрешение на отсрочку", u"Экспортер", u"БАНК", u"БАНК, подписавший ПС", true, true,
         false, true, false},
        {2, false, true, u"Разрешение на предварительную оплату", u"Экспортер", u"БАНК", u"БАНК, подписавший ПС",
         true, true, false, true, false},
        {3, true, false, u"Разрешение МВЭС России", u"Росс. лицо", u"Уполномоч.МВЭС", u"БАНК/ФИЛИАЛ", false, false,
         true, false, true},
        // Another code leaves everything as the barter passport had it.
        {9, true, false, u"Разрешение МВЭС России", u"Росс. лицо", u"Уполномоч.МВЭС", u"БАНК/ФИЛИАЛ", false, false,
         true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sheet);
        // This case keeps the window of the sheet 3 case before it and changes only the type, so
        // it must stay right after that one. Opening a new window would lose the barter look it
        // expects to find unchanged.
        if (c.sheet == 9) {
            passport->TypeValue()->SetText(u"9"_s);
            form->RefreshView();
        } else {
            open(0, c.sheet);
        }
        EXPECT_EQ(showsControl(u"dbeP4INN"_s), c.exporterInn);
        EXPECT_EQ(showsControl(u"dbeP8INN"_s), c.importerInn);
        EXPECT_EQ(groupTitle(u"dbeNUMPRED"_s), QString::fromUtf16(c.permission));
        EXPECT_EQ(groupTitle(u"dbeP5"_s), QString::fromUtf16(c.exporter));
        EXPECT_EQ(groupTitle(u"dbeP8"_s), c.bankArrow ? u"Импортер"_s : u"Иностр. лицо"_s);
        EXPECT_EQ(groupTitle(u"dbeP0_1"_s), QString::fromUtf16(c.bank));
        EXPECT_EQ(groupTitle(u"dbeP2"_s), c.bankArrow ? u"Сведения о банке, код по ОКПО которого указан в № ПС"_s
                                                      : u"Сведения об Управлении, уполномоченном МВЭС России"_s);
        EXPECT_EQ(groupTitle(u"dbeP02"_s), QString::fromUtf16(c.signingBank));
        EXPECT_EQ(groupTitle(u"dbeP21"_s), u"От Банка"_s);
        QWidget* arrow = child(u"abtnP0_1"_s);
        EXPECT_EQ(showsControl(u"abtnP0_1"_s), c.bankArrow);
        // Hiding the arrow is not enough: for barter it must also be detached from both boxes, so
        // AddButton has to return something else.
        for (const QString& box : {u"dbeP0_1"_s, u"dbeP2"_s})
            EXPECT_EQ(child<TExtValueControl>(box)->AddButton() == arrow, c.bankArrow) << box.toStdString();
        EXPECT_EQ(showsControl(u"lblCountryExp"_s), c.exporterCountry);
        EXPECT_EQ(showsControl(u"abtnCountryExp"_s), c.exporterCountry);
        for (const QString& name : {u"lblValPasName"_s, u"abtnPB_IMEX"_s, u"abtnPB_P0_1"_s, u"lblSepPB_P0_2"_s,
                                    u"lblSepPB_P0_3"_s})
            EXPECT_EQ(showsControl(name), c.referenced) << name.toStdString();
        EXPECT_FALSE(showsControl(u"lblPB_P01"_s));
        EXPECT_EQ(showsControl(u"lblP_33"_s), c.penaltyLabel);
        QWidget* barter = child<QStackedWidget>(u"OvcNotebook"_s)->widget(2);
        EXPECT_EQ(barter->isEnabled(), c.barterPage);
        // A property that was never set reads as false, so it is the export and import cases,
        // which expect true, that prove the window sets it.
        EXPECT_EQ(barter->property("PageHidden").toBool(), !c.barterPage);
    }
}

TEST_F(PassportViewTest, TheOrganisationBooksByDirection) {
    registertest::makeSaveBooks(dir);
    // The foreign book is expected to be filtered by the resident's tax number: on sheet 2 the
    // exporter's button looks for the importer's 7701234567, on sheets 1 and 3 the importer's
    // button looks for the exporter's 7707654321. A null number means that the filter is not
    // checked.
    const struct {
        int sheet;
        const char16_t* button;
        const char16_t* book;
        const char16_t* filterInn;
    } cases[] = {
        {2, u"abtnEXP", u"Иностранные организации", u"7701234567"},
        {2, u"abtnIMP", u"Отечественные организации", nullptr},
        {1, u"abtnEXP", u"Отечественные организации", nullptr},
        {1, u"abtnIMP", u"Иностранные организации", u"7707654321"},
        {3, u"abtnIMP", u"Иностранные организации", u"7707654321"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.button).toStdString() + " " + std::to_string(c.sheet));
        TPassportInternal& p = open(0, c.sheet);
        p.Importer->Inn->SetText(u"7701234567"_s);
        p.Exporter->Inn->SetText(u"7707654321"_s);
        // Both parties carry the same known name, so a rejected book that still wrote to either of
        // them would show.
        p.Exporter->Name->SetText(u"Прежний"_s);
        p.Importer->Name->SetText(u"Прежний"_s);
        QStringList filters;
        form_script::FormScript user;
        // The filters are copied out while the book is still open, and only the active slots
        // count.
        user.act([&filters](QDialog& d) {
            if (auto* book = qobject_cast<TfrmSprav*>(&d))
                for (const auto& slot : book->Filters)
                    if (slot.Active)
                        filters << slot.Condition;
            d.reject();
        });
        click(QString::fromUtf16(c.button));
        ASSERT_EQ(user.asked().size(), 1u);
        EXPECT_EQ(user.asked()[0].title, QString::fromUtf16(c.book));
        if (c.filterInn) {
            EXPECT_TRUE(filters.join(u' ').contains(QString::fromUtf16(c.filterInn))) << filters.join(u' ').toStdString();
        }
        EXPECT_EQ(p.Exporter->Name->GetText(), u"Прежний"_s);
        EXPECT_EQ(p.Importer->Name->GetText(), u"Прежний"_s);
    }
}

TEST_F(PassportViewTest, ANewNameGivesThePartnerTheResidentsTaxNumber) {
    // In each case both parties must end with the resident's number. On sheet 2 the exporter's
    // 7707654321 gives way to the importer's 7701234567; on sheet 1 the importer takes the
    // exporter's. On sheet 3 the name typed is the resident's own, and the importer still receives
    // the number.
    const struct {
        int sheet;
        const char16_t* box;
        const char16_t* exporterInn;
        const char16_t* importerInn;
    } cases[] = {
        {2, u"dbeP5", u"7701234567", u"7701234567"},
        {1, u"dbeP8", u"7707654321", u"7707654321"},
        {3, u"dbeP5", u"7707654321", u"7707654321"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sheet);
        TPassportInternal& p = open(0, c.sheet);
        p.Importer->Inn->SetText(u"7701234567"_s);
        p.Exporter->Inn->SetText(u"7707654321"_s);
        // The text is typed and the box left with Tab, so the new name goes through the window's
        // own editing and not straight into the model.
        enter(QString::fromUtf16(c.box), u"Новое имя"_s);
        EXPECT_EQ(shown(QString::fromUtf16(c.box)), u"Новое имя"_s);
        EXPECT_EQ(p.Exporter->Inn->GetText(), QString::fromUtf16(c.exporterInn));
        EXPECT_EQ(p.Importer->Inn->GetText(), QString::fromUtf16(c.importerInn));
    }
}

TEST_F(PassportViewTest, TheCountryBookTakesTheButtonsHintAsItsCaption) {
    TPassportInternal& p = open(0, 1);
    // A known code is set first, so that the last check can tell a rejected book from one that
    // overwrote or cleared it.
    p.Exporter->Country->Code()->SetText(u"643"_s);
    for (const QString& button : {u"abtnCountryExp"_s, u"abtnCountryImp"_s}) {
        form_script::FormScript user;
        user.act([](QDialog& d) { d.reject(); });
        click(button);
        ASSERT_EQ(user.asked().size(), 1u) << button.toStdString();
        EXPECT_EQ(user.asked()[0].title, child(button)->toolTip());
    }
    EXPECT_EQ(p.Exporter->Country->Code()->GetText(), u"643"_s);
}

TEST_F(PassportViewTest, TheBankDialogByButton) {
    makeBankBooks();
    // The tag names the place the dialog's answer goes to: 0 the passport's bank and the
    // resident's account, 1 the signing bank's boxes, 2 the referenced passport's number.
    const struct {
        int sheet;
        int tag;
        const char16_t* button;
    } cases[] = {{3, 0, u"abtnP0_1"}, {2, 0, u"abtnP2"}, {1, 1, u"abtnP_OKPO"}, {1, 2, u"abtnPB_P0_1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.button).toStdString());
        TPassportInternal& p = open(0, c.sheet);
        // The dialog must be given the resident's tax number, and on import the resident is the
        // importer.
        TFirmLabel* resident = c.sheet == 2 ? p.Importer : p.Exporter;
        resident->Inn->SetText(u"7701234567"_s);
        QString orgInn;
        form_script::FormScript user;
        user.act([&orgInn](QDialog& d) {
            // The cast is unchecked and relies on the button opening the bank dialog. The number
            // is read before OK closes it.
            orgInn = static_cast<TGr28Form&>(d).OrgInn;
            // The same four texts are typed in each case, so the cases differ only in where the
            // texts arrive.
            for (const auto& [name, text] : {std::pair{"MaskEdit1", "44525225"}, {"MaskEdit2", "Банк Столица"},
                                             {"MaskEdit3", "Москва, 1"}, {"MaskEdit4", "40702810000000000009"}})
                d.findChild<QLineEdit*>(QString::fromLatin1(name))->setText(QString::fromUtf8(text));
            d.findChild<QPushButton*>(u"btnOk"_s)->click();
        });
        click(QString::fromUtf16(c.button));
        ASSERT_EQ(user.asked().size(), 1u);
        EXPECT_EQ(orgInn, u"7701234567"_s);
        switch (c.tag) {
            case 0:
                EXPECT_EQ(p.Header->Name_1->GetText(), u"44525225"_s);
                EXPECT_EQ(shown(u"dbeP0_1"_s), u"44525225"_s);
                EXPECT_EQ(p.ImpBank->Name->GetText(), u"Банк Столица"_s);
                EXPECT_EQ(shown(u"dbeP3"_s), u"Москва, 1"_s);
                EXPECT_EQ(resident->LicN->GetText(), u"40702810000000000009"_s);
                break;
            case 1:
                EXPECT_EQ(shown(u"dbeP_OKPO"_s), u"44525225"_s);
                EXPECT_EQ(shown(u"dbeP02"_s), u"Банк Столица"_s);
                EXPECT_EQ(shown(u"dbeP_ADRF"_s), u"Москва, 1"_s);
                // The passport is new, so an empty value here shows that the signing bank's answer
                // did not spill into the header.
                EXPECT_EQ(p.Header->Name_1->GetText(), QString());
                break;
            default:
                EXPECT_EQ(shown(u"dbePB_P0_1"_s), u"44525225"_s);
                EXPECT_EQ(p.PodpBank->Name->GetText(), QString());
        }
    }
}

TEST_F(PassportViewTest, TheReferencedPassportsDirectionIsExportOrImport) {
    // Barter cannot be chosen for the referenced passport, so a stored 3 preselects import, just
    // as an empty value does. The last case presses nothing, and the value must stay empty.
    const struct {
        const char* stored;
        const char16_t* preselected;
        const char16_t* pressed;
        const char* after;
    } cases[] = {{"1", u"- Экспорт -", u"- Импорт -", "2"}, {"3", u"- Импорт -", u"- Экспорт -", "1"},
                 {"", u"- Импорт -", nullptr, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        TPassportInternal& p = open(0, 3);
        p.PB_ValPasImEx->SetText(QString::fromUtf8(c.stored));
        form_script::FormScript user;
        answerChoice(user, c.pressed ? QString::fromUtf16(c.pressed) : QString());
        click(u"abtnPB_IMEX"_s);
        EXPECT_EQ(offered, (QStringList{u"- Экспорт -"_s, u"- Импорт -"_s}));
        EXPECT_EQ(preselected, QString::fromUtf16(c.preselected));
        EXPECT_EQ(p.PB_ValPasImEx->GetText(), QString::fromUtf8(c.after));
        EXPECT_EQ(shown(u"dbePB_IMEX"_s), QString::fromUtf8(c.after));
    }
}

TEST_F(PassportViewTest, LabelsTickTheirBoxesAndThePenaltyBoxMarksTheDocument) {
    TPassportInternal& p = open(0, 3);
    // The label's page is made current first and events are processed, because a simulated click
    // needs a label that is visible and laid out.
    const auto clickLabel = [this](const QString& name) {
        QWidget* label = child(name);
        form->FNotebook->setCurrentIndex(form->PageOfControl(label));
        QApplication::processEvents();
        QTest::mouseClick(label, Qt::LeftButton, {}, label->rect().center());
        QApplication::processEvents();
    };
    clickLabel(u"lblPDEL"_s);
    EXPECT_EQ(p.PDEL->GetText(), u"-"_s);
    clickLabel(u"lblPDEL"_s);
    // An unticked box stores one space, not an empty text, so a comparison with an empty string
    // would fail.
    EXPECT_EQ(p.PDEL->GetText(), u" "_s);
    // The referenced passport's title has no box behind it.
    p.SetModified(false);
    // The modified flag was cleared just before, so any write caused by this click would set it
    // again.
    clickLabel(u"lblValPasName"_s);
    EXPECT_FALSE(p.Modified());

    clickLabel(u"lblP_33"_s);
    EXPECT_EQ(p.P_33->GetText(), u"*"_s);
    EXPECT_TRUE(p.Modified());
    // The label must change the box on screen as well as the stored mark.
    EXPECT_TRUE(child<QCheckBox>(u"dbeP_33"_s)->isChecked());
    p.SetModified(false);
    {
        // The box is clicked while the document is in its loading state, when a change of the box
        // must not count as the user's edit.
        const TDocStateScope loading(p, dsLoading, dsIdle);
        child<QCheckBox>(u"dbeP_33"_s)->click();
    }
    EXPECT_FALSE(p.Modified());
}

}  // namespace
