/*
 * Fills party blocks of a document from the organisation books. ChooseDomesticParty and
 * ChooseForeignParty hand the whole job to the declaration's own choosers, or to a hook in
 * DclPartyBooks() when one is set. ChooseCarrier decides between the domestic and the foreign book
 * by the block's country code and passes on to one of two local functions, which run the book and
 * copy its result. Those return false before writing anything when the book is left without OK, so
 * the block is redrawn only after a real choice.
 */
#include "ui/transit/TransitParties.h"

#include "core/ui/ChoiceDialog.h"
#include "model/boxes/Country.h"
#include "model/declaration/FirmLabel.h"
#include "model/tree/Value.h"
#include "platform/rtl/Questions.h"
#include "ui/books/Pickers.h"
#include "ui/books/Sprav.h"
#include "ui/declaration/DclParties.h"
#include "ui/docwindow/DocPickers.h"
#include "ui/docwindow/DocShowForm.h"

#include <QCheckBox>

using namespace Qt::Literals::StringLiterals;

namespace {

// Blocks need not have every box, so a null value is passed over.
void put(TValue* value, const QString& text) {
    if (value)
        value->SetText(text);
}

bool chooseDomesticCarrier(TDocShowForm& form, TFirmLabel* block, TCarrierFill fill) {
    TGr14Form book(&form);
    book.SetKind(block->Role);
    const QString inn = block->Inn ? block->Inn->GetText() : QString();
    const auto& hook = DclPartyBooks().DomesticFirms;
    if ((hook ? hook(book, inn) : book.Execute(inn)) != rtl::mrOk)
        return false;
    const TRegTiRecord& r = book.Result;
    // The book's full address goes into Adress as one text, so Index and City are emptied to keep
    // no remains of the previous carrier.
    put(block->Index, QString());
    put(block->City, QString());
    if (block->Country)
        block->Country->Code()->SetText(u"643"_s);
    put(block->Adress, r.FullAdr);
    put(block->Tel, r.Telefon);
    put(block->Fax, r.Telefax);
    put(block->Name, r.Zayv);
    put(block->Inn, r.Inn);
    put(block->Kateg, QString());
    put(block->Soato, QString());
    // Set when the record is marked IsHeadFirm or when its Zayv_ is not blank.
    if (block->IsPodrazd)
        block->IsPodrazd->SetAsBoolean(r.IsHeadFirm || !r.Zayv_.trimmed().isEmpty());
    if (fill == TCarrierFill::Register) {
        put(block->Through, r.Through);
        put(block->Okpo, r.Nomr3);
        put(block->KPP, r.Kpp);
        block->SetRegistrationState(true);
    } else {
        if (block->Country)
            block->Country->NameValue()->SetText(u"РОССИЯ"_s);
        put(block->Okpo, QString());
    }
    return true;
}

bool chooseForeignCarrier(TDocShowForm& form, TFirmLabel* block, TCarrierFill fill) {
    const QString code = block->Country ? block->Country->Code()->GetText().trimmed() : QString();
    const QString name = block->Country ? block->Country->NameValue()->GetText().trimmed() : QString();
    TGr08Form book(&form);
    // The code goes into the filter as a literal, whatever the user typed into the box; a code that is no
    // country's filters by none, and the caption says so.
    const TDclCarrierFilter filter = CarrierFilterFor(code, name);
    // A bare "IsMover" condition means that no country was recognised, and the caption then must
    // not name one.
    const bool byCountry = filter.Condition != u"IsMover";
    // With the code "276" and no name the caption ends in the code itself; with a name, the name
    // is shown instead.
    book.Book()->SetFilterCaption(!byCountry ? u"показывать только перевозчиков"_s
                                             : u"только перевозчики, "_s +
                                                   (name.isEmpty() ? u"страна код \""_s + code + u'"' : name));
    book.Book()->SetFilter(filter.Condition);
    // Ticked after the condition is set, so the book opens already narrowed to the carriers.
    book.Book()->cbFilter->setChecked(true);
    const auto& hook = DclPartyBooks().ForeignFirms;
    if ((hook ? hook(book) : book.Execute()) != rtl::mrOk)
        return false;
    put(block->Index, book.Index);
    put(block->City, book.Siti);
    if (block->Country)
        block->Country->NameValue()->SetText(book.Country);
    put(block->Adress, book.Adress);
    put(block->Tel, book.Telefon);
    put(block->Fax, book.Telefax);
    put(block->Name, book.Zayv);
    if (fill == TCarrierFill::Carnet)
        put(block->Okpo, book.Nomr3);
    else
        block->SetRegistrationState(false);
    return true;
}

}  // namespace

bool ChooseDomesticParty(TDocShowForm& form, TFirmLabel* block) {
    const auto& hook = DclPartyBooks().DomesticFirm;
    return hook ? hook(form, block) : ChooseDomesticFirm(form, block);
}

bool ChooseForeignParty(TDocShowForm& form, TFirmLabel* block, TFirmLabel* partner) {
    const QString inn = partner && partner->Inn ? partner->Inn->GetText() : QString();
    const auto& hook = DclPartyBooks().ForeignFirm;
    return hook ? hook(form, block, inn) : ChooseForeignFirm(form, block, inn);
}

bool ChooseCarrier(TDocShowForm& form, TFirmLabel* block, TCarrierFill fill) {
    if (!block)
        return false;
    const QString code = block->Country ? block->Country->Code()->GetText().trimmed() : QString();
    bool domestic = code == u"643";
    // Without a country code the user picks the book: answer 1 is the domestic one, 2 the foreign
    // one, and anything below 1 leaves the block untouched.
    if (code.isEmpty()) {
        const int answer =
            ChoiceDialog(false, u"Сведения о перевозчике."_s, u"Графа 14"_s,
                         {u"База российских перевозчиков"_s, u"База иностранных перевозчиков"_s});
        if (answer < 1)
            return false;
        domestic = answer == 1;
    }
    if (!(domestic ? chooseDomesticCarrier(form, block, fill) : chooseForeignCarrier(form, block, fill)))
        return false;
    form.RebindNode(block);
    return true;
}
