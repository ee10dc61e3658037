// The transit declaration window: its controls on their pages, the kind of the declaration and the
// exchange of boxes 2 and 8 that follows from it, the field states by the versions of the customs
// programs, the parties and their books, and the box commands, each worked by the scripted user.
#include "ui/transit/DkdView.h"

#include "DkdFixture.h"
#include "core/ui/frmErrorMessage.h"
#include "model/boxes/BackTransport.h"
#include "model/boxes/Country.h"
#include "model/boxes/Custom.h"
#include "model/boxes/Rejim.h"
#include "model/declaration/Carrier.h"
#include "model/declaration/FirmLabel.h"
#include "model/documents/Valute.h"
#include "model/transit/DKDCommon.h"
#include "model/transit/DKDParts.h"
#include "model/transit/DkdMainInternal.h"
#include "model/transit/DocBook.h"
#include "ui/transit/TransitVersions.h"

#include <QMenu>
#include <QStackedWidget>

using namespace Qt::Literals::StringLiterals;

namespace {

class DkdViewTest : public transittest::DkdFixture {
  protected:
    // The box 1 button, the kind line chosen ("" cancels).
    void chooseKind(const QString& line) {
        // The answer must be queued before the button is pressed, because the dialog is answered
        // while the press is still being handled. Cancelling closes the dialog by reject instead
        // of by a line.
        if (line.isEmpty())
            script.act([](QDialog& d) { d.reject(); });
        else
            script.press(line);
        press(u"abtnGR01"_s);
    }
    // Fills just the two fields that tell an exchange from none: the name moves between the boxes
    // and the INN stays.
    static void fillParty(TFirmLabel* block, const QString& name, const QString& inn) {
        block->Name->SetText(name);
        block->Inn->SetText(inn);
    }
    QString text(const QString& fieldName) const {
        auto* value = dynamic_cast<TValue*>(doc->FindHeaderValue(fieldName, 5));
        // The marker keeps a field that is missing, or is not a TValue, apart from one that is
        // present but empty.
        return value ? value->GetText() : u"<none>"_s;
    }
};

// --- Layout ------------------------------------------------------------------------------------------------

TEST_F(DkdViewTest, EveryBoxControlStandsOnItsPage) {
    openAs(u"ЭК"_s);
    // Each page's names form one string split at spaces. The adjacent literals are joined without
    // a separator, so each needs its trailing space except the last: without one two names would
    // merge, and a space at the very end would yield an empty name.
    const struct {
        int page;
        const char16_t* names;
    } pages[] = {
        {0,
         u"dbeFV1A dbeFV1B dbeFV1C dbeFV3A dbeFV3B dbeFV4 dbeSPECIF_GDS dbeFV5 dbeFV6 dbeDTC_VOLUME dbeFV7 "
         u"dbeFV12 "
         u"dbeFV15 dbeFV15A dbeFV17A dbeFV17 dbeFV22A dbeFV22B dbeFV23 dbeFV25 dbeFVNBLANK dbeFVA1A dbeFVA1B "
         u"dbeFVA1C dbeFVA1D dbeFVA1E dbeFVA1F dbeFV2A dbeFV2C dbeFV2E dbeFV2F dbeFV2G dbeFV2I dbeFV2L "
         u"dbeFV2KA "
         u"dbeFV2KB dbeFV2KPP dbeG02OGRN dbeG02ITN dbeFV8A dbeFV8C dbeFV8E dbeFV8F dbeFV8G dbeFV8I dbeFV8L "
         u"dbeFV8KA dbeFV8KB dbeFV8KPP dbeFV8UK_N dbeFV8UK_D dbeFV8_KST dbeFV8_NST dbeG08OGRN dbeG08ITN "
         u"dbeFV14A "
         u"dbeFV14C dbeFV14E dbeFV14F dbeFV14G dbeFV14I dbeFV14M dbeFV14N dbeFV14KA dbeFV14KB dbeFV14KPP "
         u"dbeG14OGRN dbeG14ITN dbeG14TYPE dbeFV18 dbeFV18A dbeFV18B dbeFV18C dbeFV21 dbeFV21A dbeFV21B "
         u"dbeFV21C "
         u"dbeFV19 abtnGR01 abtnCountry2 abtnCountry8 abtnCountry15 abtnCountry15a abtnCountry17 "
         u"abtnCountry17a "
         u"abtnCountry18 abtnCountry21 abtnFV14F abtnFV19 abtnCountry22 abtnTransp25 abtnGR02 abtnGR08 "
         u"abtnGR14 "
         u"abtnKategor2 abtnKategor8 abtnSOATO2 abtnSOATO8 abtnFV8_KST abtnFV8UK_D abtnGRA abtnFVA1F"},
        {1,
         u"dbeFV32 dbeFV31A dbeFV31B dbeFV31F dbeFV31G dbeFV31O dbeFV31K dbeFV31L dbeFV31DESC dbeFV33 "
         u"dbeFV33A "
         u"dbeFV34 dbeFV35 dbeFV35A dbeFV38 dbeFV40 dbeFV40A dbeFV405 dbeFV41A dbeFV42 dbeFV42A dbeFV45 "
         u"dbeFV46 "
         u"dbeVALTOV dbeFV441A dbeFV441B dbeFV442A dbeFV442REGNU dbeFV443A dbeFV443B dbeFV444A dbeFV444B "
         u"dbeFV445A dbeFV446A dbeFV447A dbeD_TOVAR dbeDELIV_PPP dbeDRIVS44 dbeFV47 abtnFV34 abtnD_TOVAR "
         u"abtnFV33 abtnFV33A abtnGR41 abtnFV40A abtnVALTOV"},
        {2,
         u"dbeFV55A dbeFV55B dbeFV55C dbeFV52A dbeFV52B dbeFV52C dbeFV53A dbeFV53B dbeFV54A dbeFV54B "
         u"dbeFV54C "
         u"dbeFV54D dbeFV54E dbeFV54F dbeFV543 dbeFV54PHONE dbeDESIGN_PPP dbeDRV_VIN dbeFVDA dbeFVDB dbeFVDC "
         u"dbeFVDD dbeFV50A dbeFV50B dbeFV50C dbeFV50D dbeFV50E dbeFV50_INN dbeG50ITN dbeG50OGRN dbeFVCA "
         u"abtn52 "
         u"abtnGR53 abtnGR55 abtnGR54Dat abtnFV50A"},
        {3,
         u"dbeNUM_LNP_O dbeCODELNP_O dbeDATA_IN dbeDATA_OUT dbeNBDELIVERY dbeNCDELIVERY dbeDCDELIVERY "
         u"dbeDAT_PD "
         u"dbeCASENUMBER dbeCASEDATE dbePAY_DATE dbeN_DOK_OUT dbeN_DOK_IN dbeD_IN_OKDT dbeGTK_FNAME "
         u"dbePIGEONFILE "
         u"dbeD_STAT dbeGOFILENAME dbePRIM dbeMODIFIED_D dbeDAT_PODTV dbeN_GTD dbeSTRANSSIB dbeMPS_DATE "
         u"dbeMPS_FILE "
         u"dbeSMELLED dbeSMELLEDATE dbeSTATIONOFF dbeN_STATIONO dbeRAILWAYST dbeN_RAILWAYS dbeFOREIGN_PL "
         u"abtnSMELLEDATE abtnSTATIONOFF abtnRAILWAYST"},
    };
    EXPECT_EQ(form->windowTitle(), u"Редактирование ДКД"_s);
    for (const auto& page : pages)
        for (const QString& name : QString::fromUtf16(page.names).split(u' ')) {
            QWidget* control = child(name);
            // A missing control stops the test, since its page is asked for next; a control on the
            // wrong page is only noted, so one run can report several.
            ASSERT_NE(control, nullptr) << name.toStdString() << " is missing: its value never shows";
            EXPECT_EQ(form->PageOfControl(control), page.page) << name.toStdString();
        }
    // The goods combo is the box 32 control itself, not a second widget, so both ways of reaching
    // it must give the same object.
    EXPECT_EQ(form->FGoodsCombo, child<QComboBox>(u"dbeFV32"_s));
    for (const char16_t* item :
         {u"mnu47Calc", u"mnuGoodGoto", u"mnuGoodDelCurrent", u"mnuGoodDelNumber", u"mnuGoodInsNew",
          u"mnuGoodInsBefore", u"mnuGoodInsNumber", u"mnuGoodInsOther"})
        EXPECT_NE(form->findChild<QAction*>(QString::fromUtf16(item)), nullptr)
            << QString::fromUtf16(item).toStdString();
    auto* back = child<QMenu>(u"mnuBack"_s);
    ASSERT_NE(back, nullptr);
    // The menu has to exist but stay out of sight on a freshly opened window.
    EXPECT_FALSE(back->menuAction()->isVisible());
}

// --- The kind ----------------------------------------------------------------------------------------------

TEST_F(DkdViewTest, TheKindChoiceStoresBox1TheDirectionAndTheSheet) {
    const struct {
        int line;
        const char16_t* type;
        const char16_t* transit;
        int sheet;
    } cases[] = {{0, u"ЭК", u"ВТТ", 1}, {1, u"ИМ", u"ВТТ", 2}, {2, u"ТР", u"МТТ", 3}, {3, u"ПР", u"ВТТ", 6}};
    for (const auto& c : cases) {
        openAs(u"ЭК"_s);
        // Opening as ЭК already sets sheet 1, so without this reset the first case would pass even
        // if the choice stored nothing.
        form->FFillMode = 0;
        chooseKind(TfrmDkdView::kKindLines.at(c.line));
        const std::string at = TfrmDkdView::kKindLines.at(c.line).toStdString();
        EXPECT_EQ(text(u"FV1A"_s), QString::fromUtf16(c.type)) << at;
        EXPECT_EQ(doc->tzGR01->RCode()->GetText(), QString::fromUtf16(c.transit)) << at;
        // One choice writes several places that must agree: box 1 and its transit code, the type
        // in DocBook, the window's sheet, the same sheet as text in the declaration, and the label
        // on screen.
        EXPECT_EQ(doc->DKDCommon->DocBook->DocType->GetText(), QString::fromUtf16(c.type)) << at;
        EXPECT_EQ(form->FFillMode, c.sheet) << at;
        EXPECT_EQ(doc->TypeValue()->GetText(), QString::number(c.sheet)) << at;
        EXPECT_EQ(child<TExtLabelVar>(u"dbeFV1A"_s)->TextValue(), QString::fromUtf16(c.type)) << at;
    }
    // The record gathers the questions of all the cases; the first entry is enough to check the
    // title.
    EXPECT_EQ(script.asked().at(0).title, u"Выберите вид ТД:"_s);
}

TEST_F(DkdViewTest, TurningTheDirectionExchangesBoxes2And8EachKeepingItsInn) {
    const struct {
        const char16_t* from;
        int line;  // of the kind chosen, -1 cancelled
        bool exchanged;
    } cases[] = {
        {u"ЭК", 1, true}, {u"ИМ", 0, true}, {u"ЭК", 2, false}, {u"ИМ", 3, false}, {u"ЭК", -1, false}};
    for (const auto& c : cases) {
        openAs(QString::fromUtf16(c.from), [](TDkdMainInternal& d) {
            fillParty(d.tzGR02, u"ОТПРАВИТЕЛЬ"_s, u"7701000001"_s);
            fillParty(d.tzGR08, u"ПОЛУЧАТЕЛЬ"_s, u"7702000002"_s);
        });
        // Kept from before the choice, so that the cancelled case can show the sheet did not
        // change.
        const int sheet = form->FFillMode;
        chooseKind(c.line < 0 ? QString() : TfrmDkdView::kKindLines.at(c.line));
        const std::string at = QString::fromUtf16(c.from).toStdString() + " -> " + std::to_string(c.line);
        EXPECT_EQ(doc->tzGR02->Name->GetText(), c.exchanged ? u"ПОЛУЧАТЕЛЬ"_s : u"ОТПРАВИТЕЛЬ"_s) << at;
        EXPECT_EQ(doc->tzGR08->Name->GetText(), c.exchanged ? u"ОТПРАВИТЕЛЬ"_s : u"ПОЛУЧАТЕЛЬ"_s) << at;
        // The INN checks carry no condition: each number stays in its box whether or not the rest
        // is exchanged.
        EXPECT_EQ(doc->tzGR02->Inn->GetText(), u"7701000001"_s) << at;
        EXPECT_EQ(doc->tzGR08->Inn->GetText(), u"7702000002"_s) << at;
        if (c.line < 0) {
            EXPECT_EQ(text(u"FV1A"_s), QString::fromUtf16(c.from));
            EXPECT_EQ(form->FFillMode, sheet);
        }
    }
}

TEST_F(DkdViewTest, AFailedExchangePutsBox1BackBeforeTheErrorPassesOn) {
    openAs(u"ЭК"_s, [](TDkdMainInternal& d) {
        d.tzGR01->RCode()->SetText(u"ВТТ"_s);
        fillParty(d.tzGR02, u"ОТПРАВИТЕЛЬ"_s, u"7701000001"_s);
        // A block of another shape cannot take the other's data.
        new TValue(u"Extra"_s, d.tzGR08, {u"FV8EXTRA"_s});
    });
    script.press(TfrmDkdView::kKindLines.at(1));
    try {
        // Called directly so that the exception arrives here. A try block is used because the
        // message is compared as well, and ADD_FAILURE covers a call that returns normally.
        form->ChooseFillMode(nullptr);
        ADD_FAILURE() << "the exchange did not fail";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.message(), u"Ошибка при обмене граф !"_s);
    }
    // After the failure every value that a choice writes must read as before, with the sheet at 1
    // for ЭК, and box 2 must keep its own name. Otherwise the declaration would carry a new kind
    // with parties that were never exchanged.
    EXPECT_EQ(text(u"FV1A"_s), u"ЭК"_s);
    EXPECT_EQ(doc->tzGR01->RCode()->GetText(), u"ВТТ"_s);
    EXPECT_EQ(doc->DKDCommon->DocBook->DocType->GetText(), u"ЭК"_s);
    EXPECT_EQ(form->FFillMode, 1);
    EXPECT_EQ(doc->tzGR02->Name->GetText(), u"ОТПРАВИТЕЛЬ"_s);
}

// --- Versions ----------------------------------------------------------------------------------------------

TEST_F(DkdViewTest, Box7TakesTheNumberFormOfTheInspectorsProgramDate) {
    // The date after "от" decides, not the number before it: 1000 stands on both sides of the
    // change. 22.06.2010 still gets the 8/6/7 digit form, and 23.06.2010 is the first day of
    // 3/6/6.
    const struct {
        const char16_t* version;
        const char16_t* mask;
    } cases[] = {{u"848 от 14.08.2003", u"99999999/999999/9999999"},
                 {u"1000 от 22.06.2010", u"99999999/999999/9999999"},
                 {u"1000 от 23.06.2010", u"999/999999/999999"},
                 {u"1100 от 01.02.2012", u"999/999999/999999"}};
    for (const auto& c : cases) {
        // The setting must be in place before the window opens, because the mask is read right
        // after opening with no refresh in between.
        setSetting(Settings()->SetGlobal->VerDizOv, QString::fromUtf16(c.version));
        openAs(u"ЭК"_s);
        EXPECT_EQ(child<TExtLabelVar>(u"dbeFV7"_s)->qPictureMask(), QString::fromUtf16(c.mask))
            << QString::fromUtf16(c.version).toStdString();
    }
}

TEST_F(DkdViewTest, TheDeliveryProgramsVersionSwitchesTheCertificateDateAndTheCaseFields) {
    // The two switches are independent. 3.80 locks the certificate date, 3.82 locks the case
    // fields, and 3.81 between them leaves both open. A version that cannot be read, such as
    // "abc", locks nothing.
    const struct {
        const char16_t* version;
        bool dateEditable;
        bool casesEditable;
    } cases[] = {{u"3.80 от 01.01.2009", false, true},
                 {u"3.82 от 01.01.2010", true, false},
                 {u"3.81 от 01.06.2009", true, true},
                 {u"abc", true, true}};
    for (const auto& c : cases) {
        setSetting(Settings()->SetGlobal->VerDostT, QString::fromUtf16(c.version));
        openAs(u"ИМ"_s);
        // A second goods item is bound by the goods combo after the pass.
        pickGoods(form->FGoodsCombo->count() - 1);
        const std::string at = QString::fromUtf16(c.version).toStdString();
        // The model's state and the control must agree: a read-only value also has to show as a
        // disabled control.
        EXPECT_EQ(doc->DKDCommon->Okdt->DCDeliv->GetState(), c.dateEditable ? fsEditable : fsReadOnly) << at;
        EXPECT_EQ(child(u"dbeDCDELIVERY"_s)->isEnabled(), c.dateEditable) << at;
        for (const QString& name : {u"CASENUMBER"_s, u"CASEDATE"_s, u"FINED"_s, u"PAY_DATE"_s}) {
            auto* value = dynamic_cast<TValue*>(doc->FindHeaderValue(name, 5));
            ASSERT_NE(value, nullptr) << name.toStdString();
            // The four case fields switch together, and a locked one is read-only, not hidden.
            EXPECT_EQ(value->GetState(), c.casesEditable ? fsEditable : fsReadOnly)
                << at << " " << name.toStdString();
            // An item may hold a value under the same name, and it must then have the same state
            // as the one in the header. Items without such a value are passed over and do not
            // count as failures.
            for (int n = 1; n <= doc->ItemCount(); ++n)
                if (auto* inItem = dynamic_cast<TValue*>(doc->Item(n)->FindValue(name, 5))) {
                    EXPECT_EQ(inItem->GetState(), value->GetState()) << at << " item " << n;
                }
        }
    }
}

}  // namespace
