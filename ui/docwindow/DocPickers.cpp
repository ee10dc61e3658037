#include "ui/docwindow/DocPickers.h"

#include "core/base/CommonRoutines.h"
#include "core/text/TextEdit.h"
#include "core/ui/ChoiceDialog.h"
#include "model/boxes/Country.h"
#include "model/boxes/Custom.h"
#include "model/boxes/RegTamNo.h"
#include "model/boxes/Schet.h"
#include "model/boxes/Units.h"
#include "model/boxes/Uslov.h"
#include "model/declaration/AdditionList.h"
#include "model/declaration/DclTypeDocument.h"
#include "model/declaration/FirmLabel.h"
#include "model/declaration/InfoLine.h"
#include "model/documents/ArcDocument.h"
#include "model/documents/Valute.h"
#include "model/transit/P8DocTable.h"
#include "model/tree/Value.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/Cursors.h"
#include "platform/vcl/MaskedEdit.h"
#include "ui/books/OrgBooks.h"
#include "ui/books/Pickers.h"
#include "ui/docwindow/DocShowForm.h"
#include "ui/rates/frmGetVal.h"
#include "ui/shell/BankForm.h"

#include <QAbstractButton>
#include <QDate>

using namespace Qt::Literals::StringLiterals;

const QString kOkpoCheckQuestion = u"Код ОКПО не проходит проверку по модулю 11.\rПродолжить?"_s;
const QString kPaymentKindTitle = u"Вид платежа"_s;
const QString kPaymentKindDefaultCheck =
    u"Назначить значением по умолчанию|Это значение будет приниматься\r\nпри расчете 47-й графы и действовать\r\n"
    u"до перезагрузки программы"_s;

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

// --- picker buttons -------------------------------------------------------------------------------------

namespace {

// Reads how many receivers a button's click has: the count is protected in the object base, so a
// derived class names it and the call goes through the member pointer.
struct PickerSignalProbe : QObject {
    static int clickReceivers(const QAbstractButton* button) {
        return (button->*(&PickerSignalProbe::receivers))(SIGNAL(clicked(bool)));
    }
};

}  // namespace

void BoxButtonClick(TDocShowForm& form, QObject* sender) {
    TValue* value = ControlValue(form, sender, 5, 3);
    if (!value)
        return;
    TGraphParent* owner = value->Parent();
    if (auto* sprav = dynamic_cast<TSpravValue*>(owner); sprav && sprav->Code() == value) {
        if (value->GetState() == fsNotApplicable)
            return;
        if (sprav->Choose()) {
            if (auto* line = dynamic_cast<TInfoLine*>(sprav->Parent()))
                form.RebindNode(line);
            else
                form.RebindNode(sprav);
        }
        return;
    }
    if (value->GetFieldType() == u'D') {
        PickDate(form, sender, false);
        return;
    }
    if (auto* country = dynamic_cast<TCountry*>(owner); country && country->Code() == value) {
        ChooseCountry(form, country, value->GetCaption(), QString());
        return;
    }
    if (auto* custom = dynamic_cast<TCustom*>(owner); custom && custom->Code() == value) {
        if (value->GetState() != fsReadOnly && value->GetState() != fsEditable)
            return;
        TGr29Form book(&form);
        QString code = value->GetText(), name, address;
        if (book.Execute(code, name, address) == 1) {
            value->SetText(code);
            form.RebindNode(custom);
        }
        return;
    }
    if (auto* unit = dynamic_cast<TEdIzm*>(owner); unit && unit->Code() == value) {
        PickUnitOfMeasure(form, value->GetCaption(), unit);
        return;
    }
    if (auto* currency = dynamic_cast<TValute*>(owner)) {
        ChooseCurrency(form, currency);
        return;
    }
    if (auto* line = dynamic_cast<TInfoLine*>(owner); line && line->KodG44 == value) {
        // GOSKONTR.DBF names its documents in KRNAIM, the column the back side's pickers read too.
        QString name;
        if (!PickFromSprav(form, value->GetCaption(), u"GOSKONTR.DBF"_s, QString(), u"KRNAIM"_s, {}, name, value,
                           QString(), QString(), u"KOD"_s))
            return;
        if (line->Name && !(line->Name->GetModeCode() != 0 && !line->Name->IsEmpty())) {
            line->Name->SetTextQuietly(name);
            form.RebindNode(line->Name);
        }
    }
}

void ConnectBoxButtons(TDocShowForm& form) {
    for (QAbstractButton* button : form.findChildren<QAbstractButton*>()) {
        if (!button->objectName().startsWith(u"abtn"_s, Qt::CaseInsensitive) ||
            PickerSignalProbe::clickReceivers(button) > 0)
            continue;
        // A form may give the button its handler after the window is set up: the default one then
        // steps aside.
        QObject::connect(button, &QAbstractButton::clicked, &form, [&form, button] {
            if (PickerSignalProbe::clickReceivers(button) == 1)
                BoxButtonClick(form, button);
        });
    }
}

// --- the generic picker and its family -------------------------------------------------------------------

bool PickFromSprav(TDocShowForm& form, const QString& caption, const QString& table, const QString& filter,
                   const QString& resultField, const QStringList& columns, QString& resultText, TValue* value,
                   const QString& scopeTop, const QString& scopeBottom, const QString& keyField) {
    if (!value)
        return false;
    // The book is worked with the plain arrow whatever a long command behind it shows.
    const vcl::ArrowCursor arrow;
    QString key;
    {
        TfrmSprav book(&form);
        book.Columns = columns;
        book.NameField = resultField.left(10);
        book.KeyField = keyField;
        book.ExecuteEx(caption, table, keyField, scopeTop, scopeBottom, filter, value->GetText().trimmed(),
                       resultText, 0, key);
        if (book.result() != rtl::mrOk || key.isEmpty())
            return false;
    }
    auto* sprav = dynamic_cast<TSpravValue*>(value->Parent());
    if (sprav && sprav->Code() != value)
        sprav = nullptr;
    if (sprav && !IsBlank(resultText))
        sprav->NameValue()->SetTextDirect(resultText);
    value->SetText(key);
    if (sprav)
        form.RebindNode(sprav);
    else
        form.RebindNode(value);
    return true;
}

namespace {

bool pickByKod(TDocShowForm& form, const QString& caption, const QString& table, TValue* value) {
    QString name;
    return PickFromSprav(form, caption, table, QString(), QString(), {}, name, value, QString(), QString(),
                         u"KOD"_s);
}

}  // namespace

bool PickExtraRegime(TDocShowForm& form, const QString& caption, TValue* value) {
    return pickByKod(form, caption, u"REJ_DOP.DBF"_s, value);
}

bool PickGuaranteeKind(TDocShowForm& form, const QString& caption, TValue* value) {
    return pickByKod(form, caption, u"GARANT.DBF"_s, value);
}

bool PickDealNature(TDocShowForm& form, const QString& caption, TValue* value) {
    return pickByKod(form, caption, u"HAR_SDLK.DBF"_s, value);
}

bool PickUnitOfMeasure(TDocShowForm& form, const QString& caption, TEdIzm* block) {
    if (!block || !pickByKod(form, caption, u"ED_IZM2.DBF"_s, block->Code()))
        return false;
    form.RebindNode(block);
    return true;
}

bool PickTransportKind(TDocShowForm& form, const QString& caption, TValue* value) {
    return pickByKod(form, caption, u"TRANSP.DBF"_s, value);
}

bool PickPaymentTerm(TDocShowForm& form, TValue* term) {
    TArcDocument* doc = form.CurrentDocument();
    const QString keyField = doc && doc->IsExport() ? u"EXPORT"_s : u"IMPORT"_s;
    QString name;
    return PickFromSprav(form, u"Выбор срока платежа"_s, u"SROK_VAL.DBF"_s, QString(), QString(), {}, name, term,
                         u"T"_s, u"T"_s, keyField);
}

void PickSettlementForm(TDocShowForm& form, TValue* item) {
    if (!item)
        return;
    QString answer;
    {
        TfrmSprav book(&form);
        book.Columns = {u"KOD=Код"_s, u"NAME=Обязательства"_s};
        book.KeyField = u"KOD"_s;
        book.Execute(item->GetText(), u"Выбор формы расчета"_s, u"FORM_RAS.DBF"_s, u"KOD"_s, 58, answer);
    }
    item->SetText(answer);
    form.RebindNode(item);
}

bool PickRailwayStation(TDocShowForm& form, const QString& caption, TValue* code, TValue* name) {
    if (!code || !name)
        return false;
    QString key, stationName = name->GetText().trimmed();
    {
        TfrmSprav book(&form);
        book.KeyField = u"KOD"_s;
        book.NameField = u"NAME"_s;
        book.ExecuteEx(caption, u"RAILWAY.DBF"_s, u"KOD"_s, QString(), QString(), QString(), code->GetText().trimmed(),
                       stationName, 0, key);
        if (book.result() != rtl::mrOk)
            return false;
    }
    const QString cut = key.left(5);
    if (IsBlank(cut))
        return false;
    name->SetText(stationName);
    code->SetText(cut);
    form.RebindNode(name);
    form.RebindNode(code);
    return true;
}

// --- dates, payment kinds and delivery terms ---------------------------------------------------------------

bool PickDateOfValue(TDocShowForm& form, TValue* value, QWidget* sender) {
    if (!value)
        return false;
    QDate start;
    if (const rtl::DateTime day = value->GetAsDate(); day != 0) {
        int y = 0, m = 0, d = 0;
        rtl::decodeDate(day, y, m, d);
        start = QDate(y, m, d);
    }
    const std::optional<QDate> chosen = ChooseEditorDate(sender ? sender : &form, start);
    if (!chosen)
        return false;
    value->SetAsDate(rtl::encodeDate(chosen->year(), chosen->month(), chosen->day()));
    if (sender && sender == form.FEditor)
        form.FEditor->setValue(value->GetText());
    form.RebindNode(value);
    form.CopyValueToAllGoods(value);
    return true;
}

bool PickDate(TDocShowForm& form, QObject* sender, bool byName) {
    TValue* value = nullptr;
    if (qobject_cast<QAbstractButton*>(sender))
        value = ControlValue(form, sender, 5, byName ? 5 : 0);
    else
        value = form.EditedValue();
    return PickDateOfValue(form, value, qobject_cast<QWidget*>(sender));
}

void TDocShowForm::PickDate(TValue* value) {
    const bool editing = FEditor && !FEditor->isHidden() && value && value == currentValue_;
    PickDateOfValue(*this, value, editing ? FEditor : nullptr);
}

bool PickPaymentKind(const QString& currentText, int listKind, QString& outText, bool clearingAllowed) {
    QStringList codes = listKind == 1 || listKind == 2
                            ? QStringList{u"БН"_s, u"КТ"_s, u"УН"_s, u"ПС"_s}
                            : QStringList{u"БН"_s, u"КТ"_s, u"ОП"_s, u"РП"_s, u"УН"_s, u"ПС"_s, u"УР"_s};
    QStringList entries;
    for (const QString& code : codes)
        entries << u"  "_s + code + u"  "_s;
    entries << (clearingAllowed ? u"Очистить"_s : QString());
    int preselected = 1;
    for (int i = 0; i < entries.size(); ++i)
        if (!entries[i].isEmpty() && entries[i].trimmed() == currentText.trimmed()) {
            preselected = i + 1;
            break;
        }
    TCheckBoxData check{QString(), false, kPaymentKindDefaultCheck};
    const int answer = ShowChoiceDialog(&check, false, kPaymentKindTitle, QString(), entries, false, preselected);
    outText = currentText;
    if (answer < 1 || answer > entries.size())
        return false;
    if (answer == entries.size()) {
        outText.clear();
        return true;
    }
    outText = entries[answer - 1].trimmed();
    if (check.Checked)
        DefaultPaymentMethod() = outText;
    return true;
}

void PickPaymentKindOfButton(TDocShowForm& form, QObject* button) {
    TValue* value = ControlValue(form, button, 5, 0);
    if (!value)
        return;
    QString answer;
    PickPaymentKind(value->GetText(), vcl::tag(button), answer, false);
    value->SetText(answer.trimmed());
    form.RebindNode(value);
}

bool PickDeliveryTerms(TDocShowForm& form, TUslov* block) {
    if (!block)
        return false;
    RUslPost terms;
    if (SelectDeliveryTerms(block->CodeNum()->GetText(), terms) != rtl::mrOk)
        return false;
    block->CodeNum()->SetText(terms.Code.left(2));
    block->CodeAlf()->SetText(terms.Letters.left(3));
    form.RebindNode(block->CodeNum());
    form.RebindNode(block->CodeAlf());
    return true;
}

// --- bank details -------------------------------------------------------------------------------------------

bool ChooseBankDetails(TDocShowForm& form, TSchet* bank, TSchet* alternative) {
    TBankRecord record;
    const auto fill = [&record](const TSchet* from) {
        record.Name = from->Bank()->GetText().left(41);
        record.Code = from->OKPOB()->GetText().left(10);
        record.Address = from->AdrB()->GetText().left(70);
    };
    if (bank) {
        fill(bank);
        if (alternative && IsBlank(record.Name) && IsBlank(record.Code) && IsBlank(record.Address))
            fill(alternative);
    }
    {
        TBankForm dialog(&form);
        if (dialog.Execute(&record, TBankForm::Pick) != rtl::mrOk)
            return false;
    }
    if (!bank)
        return true;
    for (const auto& [value, text] : {std::pair{bank->Bank(), record.Name.left(41)},
                                      {bank->AdrB(), record.Address.left(70)},
                                      {bank->OKPOB(), record.Code.left(10)}}) {
        value->SetText(text);
        form.RebindNode(value);
    }
    return true;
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
    const QString code = form.ChooseCurrencyCode(item->Code()->GetText().trimmed());
    if (!code.isEmpty()) {
        item->Clear();
        item->Code()->SetText(code.left(3));
    }
    form.RebindNode(item);
}

QString TDocShowForm::ChooseCurrencyCode(const QString& code) {
    TfrmGetVal book(this);
    return book.Execute(TfrmGetVal::gvChoose, code);
}

void ChooseCurrencyOfButton(TDocShowForm& form, QObject* button) {
    if (TValue* value = ControlValue(form, button, 5, 0))
        if (auto* item = value->FindOwner<TValute>())
            ChooseCurrency(form, item);
}

// --- category and OKATO ------------------------------------------------------------------------------------

namespace {

// A code book that answers the key it was given when nothing was chosen: the value takes the answer.
void pickCodeOfBook(TDocShowForm& form, TValue* value,
                    void (*select)(const QString& key, QString& name, QString& code)) {
    if (!value)
        return;
    QString name, code;
    select(value->GetText(), name, code);
    value->SetText(code);
    form.RebindNode(value);
}

}  // namespace

void PickEnterpriseCategory(TDocShowForm& form, TValue* value) {
    pickCodeOfBook(form, value, SelectEnterpriseCategory);
}

void PickOkatoCode(TDocShowForm& form, TValue* value) {
    pickCodeOfBook(form, value, SelectOkatoCode);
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
