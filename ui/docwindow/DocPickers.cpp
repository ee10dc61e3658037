#include "ui/docwindow/DocPickers.h"

#include "core/base/CommonRoutines.h"
#include "core/text/TextEdit.h"
#include "model/boxes/Country.h"
#include "model/boxes/RegTamNo.h"
#include "model/declaration/DclTypeDocument.h"
#include "model/declaration/FirmLabel.h"
#include "model/declaration/InfoLine.h"
#include "model/documents/ArcDocument.h"
#include "model/documents/Valute.h"
#include "model/tree/Value.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/MaskedEdit.h"
#include "refdata/books/OrgBooks.h"
#include "refdata/books/Pickers.h"
#include "refdata/rates/frmGetVal.h"
#include "ui/docwindow/DocShowForm.h"

using namespace Qt::Literals::StringLiterals;

const QString kOkpoCheckQuestion = u"Код ОКПО не проходит проверку по модулю 11.\rПродолжить?"_s;

TValue* ControlValue(TDocShowForm& form, QObject* control, int from, int kind) {
    TArcDocument* doc = form.CurrentDocument();
    if (!doc || !control)
        return nullptr;
    const QString field = control->objectName().mid(from - 1);
    if (field.trimmed().isEmpty())
        return nullptr;
    if (auto* value = dynamic_cast<TValue*>(doc->FindHeaderValue(field, kind)))
        return value;
    if (TGraphParent* item = form.CurrentGoodsItem())
        return dynamic_cast<TValue*>(item->FindValue(field, kind));
    return nullptr;
}

// --- organisations ---------------------------------------------------------------------------------------

namespace {

// The second address of a block from a book: a full address goes whole into the street item and empties
// postcode and city, else the three parts are taken apart.
void putPickedAddress(TValue* index, TValue* city, TValue* street, const QString& indexText,
                      const QString& cityText, const QString& streetText, const QString& fullAddress) {
    if (IsBlank(fullAddress)) {
        index->SetText(indexText);
        city->SetText(cityText);
        street->SetText(streetText);
    } else {
        index->SetText(QString());
        city->SetText(QString());
        street->SetText(fullAddress);
    }
}

}  // namespace

bool ChooseDomesticFirm(TDocShowForm& form, TFirmLabel* block) {
    if (!block)
        return false;
    TGr02Form book(&form);
    if (auto* dcl = dynamic_cast<TDclTypeDocument*>(form.CurrentDocument()); dcl && dcl->tzGR02 && dcl->tzGR02 != block)
        book.SetResidentInn(dcl->tzGR02->Inn->GetText());
    if (book.Execute(block->Inn->GetText()) != rtl::mrOk)
        return false;
    const TRegTiRecord& r = book.Result;
    block->Index->SetText(r.Index);
    block->City->SetText(r.Siti);
    block->Adress->SetText(r.FullAdr);
    block->Country->Code()->SetText(u"777"_s);
    block->Tel->SetText(r.Telefon);
    block->Fax->SetText(r.Telefax);
    block->Name->SetText(r.Zayv);
    block->Through->SetText(r.Through);
    block->Kateg->SetText(r.Nomr1);
    block->Soato->SetText(r.Nomr2);
    block->Okpo->SetText(r.Nomr3);
    block->OGRN->SetText(r.Ogrn);
    block->Inn->SetText(r.Inn);
    block->KPP->SetText(r.Kpp);
    block->NKUch->SetText(r.Nkuch);
    block->DKUch->SetAsDate(rtl::DateTime(r.Dkuch));
    // The name first: a changed head's name sets the branch flag by itself being blank or not.
    block->Name_g->SetText(r.Zayv_);
    block->IsPodrazd->SetAsBoolean(r.IsHeadFirm || !IsBlank(r.Zayv_));
    block->Country_g->Code()->SetText(r.CountryKod);
    if (!IsBlank(r.Country))
        block->Country_g->NameValue()->SetText(r.Country);
    putPickedAddress(block->Index_g, block->City_g, block->Adress_g, r.Index_, r.Siti_, r.Adress_, r.FullAdr_);
    block->Tel_g->SetText(r.Telefon_);
    // The identity document line keeps the document's name in its number item and the number in its
    // name item, as the organisation block stores them into the book.
    TMarkedLine* person = block->UdLic;
    person->CodeVid->Code()->SetText(r.PDocCode);
    person->CodeVid->NameValue()->SetText(r.PAbbrev);
    person->Number->SetText(r.PDocum);
    person->SerNumber->SetText(r.PSeria);
    person->Name->SetText(r.PNDocum);
    person->DateFrom->SetAsDate(rtl::DateTime(r.PDFrom));
    person->Key->SetText(r.POrg);
    block->RTN->Code()->SetText(r.RtnKt);
    block->RTN->AkkredSv()->SetText(r.RtnNk);
    form.RebindNode(block);
    return true;
}

bool ChooseForeignFirm(TDocShowForm& form, TFirmLabel* block, const QString& partnerInn) {
    if (!block)
        return false;
    TGr08Form book(&form);
    book.SetInnFilter(partnerInn);
    if (book.Execute() != rtl::mrOk)
        return false;
    block->Country->NameValue()->SetText(book.Country);
    putPickedAddress(block->Index, block->City, block->Adress, book.Index, book.Siti, book.Adress, book.FullAdr);
    block->Tel->SetText(book.Telefon);
    block->Fax->SetText(book.Telefax);
    block->Name->SetText(book.Zayv);
    block->Through->SetText(book.Through);
    block->Okpo->SetText(block->Okpo->GetState() == fsNotApplicable ? QString() : book.Nomr3);
    block->IsKontragent->SetAsBoolean(book.IsKag);
    form.RebindNode(block);
    return true;
}

// --- countries and currencies -----------------------------------------------------------------------------

bool ChooseCountry(TDocShowForm& form, TCountry* item, const QString& caption, const QString& defaultCode) {
    if (!item)
        return false;
    TGr17Form book(&form);
    book.Caption = caption;
    QString code = item->Code()->GetText();
    if (IsBlank(code))
        code = defaultCode;
    QString name = item->NameValue()->GetText();
    if (book.Execute(code, name) != rtl::mrOk)
        return false;
    item->NameValue()->SetTextDirect(name);
    item->Code()->SetText(code);
    form.RebindNode(item);
    return true;
}

void ChooseCurrency(TDocShowForm& form, TValute* item) {
    if (!item)
        return;
    QString code;
    {
        TfrmGetVal book(&form);
        code = book.Execute(TfrmGetVal::gvChoose, item->Code()->GetText().trimmed());
    }
    if (!code.isEmpty()) {
        item->Clear();
        item->Code()->SetText(code.left(3));
    }
    form.RebindNode(item);
}

void ChooseCurrencyOfButton(TDocShowForm& form, QObject* button) {
    if (TValue* value = ControlValue(form, button, 5, 0))
        if (auto* item = value->FindOwner<TValute>())
            ChooseCurrency(form, item);
}

// --- category and OKATO ------------------------------------------------------------------------------------

void PickEnterpriseCategory(TDocShowForm& form, TValue* value) {
    if (!value)
        return;
    QString name, code;
    SelectEnterpriseCategory(value->GetText(), name, code);
    value->SetText(code);
    form.RebindNode(value);
}

void PickOkatoCode(TDocShowForm& form, TValue* value) {
    if (!value)
        return;
    QString name, code;
    SelectOkatoCode(value->GetText(), name, code);
    value->SetText(code);
    form.RebindNode(value);
}

// --- code checks -------------------------------------------------------------------------------------------

void ValidateOkpo(TDocShowForm& form, QObject* sender, bool& accept) {
    accept = true;
    TValue* value = ControlValue(form, sender, 4, 3);
    if (!value)
        return;
    const QString text = (form.FEditor ? form.FEditor->value() : value->GetText()).trimmed();
    if (text.isEmpty())
        return;
    accept = CheckCodeMod11(text);
    if (!accept)
        accept = rtl::ask(rtl::DlgKind::Confirmation, QString(), kOkpoCheckQuestion, rtl::mbYes | rtl::mbNo) ==
                 rtl::mrYes;
}

void ValidateInn(TDocShowForm&, QObject*, bool& accept) {
    accept = true;
}

void ValidateAccount(TDocShowForm&, QObject*, bool& accept) {
    accept = true;
}
