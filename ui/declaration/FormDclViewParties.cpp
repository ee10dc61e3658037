// The party boxes of the declaration window: box 9 from box 2, box 8 or the domestic book, box 14 and
// box 50 through the declarant choice, the accounts of box A, the bank of box 28 and the person of box
// 54, the identifiers kept in step between the blocks, and the head-organisation sub-panels that slide
// in from the right of their block.
#include "ui/declaration/DclParties.h"
#include "platform/vcl/ModalDialog.h"
#include "ui/declaration/FormDclView.h"

#include "core/settings/SetGroupsDecl.h"
#include "core/settings/Settings.h"
#include "core/ui/ChoiceDialog.h"
#include "model/boxes/Country.h"
#include "model/boxes/GraphA.h"
#include "model/boxes/RefBoxes.h"
#include "model/boxes/Rejim.h"
#include "model/boxes/Schet.h"
#include "model/declaration/Bank.h"
#include "model/declaration/Carrier.h"
#include "model/declaration/DclMainInternal.h"
#include "model/declaration/FirmLabel.h"
#include "model/declaration/GtdRegistr.h"
#include "model/declaration/InfoLine.h"
#include "model/tree/SpravValue.h"
#include "model/tree/Value.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Component.h"
#include "ui/books/Gr28Form.h"
#include "ui/books/OrgBooks.h"
#include "ui/books/PersonCards.h"
#include "ui/books/Pickers.h"
#include "ui/docwindow/DocPickers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kPartyFromSender = u"Отправитель/Экспортёр"_s;
const QString kPartyFromReceiver = u"Получатель/Импортёр"_s;

QString partyText(const TValue* value) {
    return value ? value->GetText() : QString();
}

void partySet(TValue* value, const QString& text) {
    if (value)
        value->SetText(text);
}

bool partyFillSmGraph() {
    const TSettings* settings = Settings();
    return settings && settings->SetSpecial && settings->SetSpecial->FillSmGraph &&
           settings->SetSpecial->FillSmGraph->Value;
}

// The box number a copied block refers to, only while references are written as "СМ.ГРАФУ n".
QString partyBoxRef(const QString& box) {
    return partyFillSmGraph() ? box : QString();
}

bool partyRegime80(TDclTypeDocument* doc) {
    auto* dcl = dynamic_cast<TDclMainInternal*>(doc);
    return dcl && dcl->tzGR01 && ParseRegimeCode(dcl->tzGR01->RCode()->GetText().trimmed()) == 80;
}

// The party of the declaring country: box 8 for an import, box 2 otherwise.
TFirmLabel* partyDomestic(TDclTypeDocument* doc) {
    return doc->IsImport() ? doc->tzGR08 : doc->tzGR02;
}

bool partyBlockEmpty(TFirmLabel* block) {
    return !block || block->IsEmpty();
}

void partyFillFromCarrierBook(TFirmLabel* block, const TGr08Form& book) {
    partySet(block->Index, book.Index);
    partySet(block->City, book.Siti);
    if (block->Country) {
        if (!book.CodCntry.trimmed().isEmpty())
            block->Country->Code()->SetText(book.CodCntry);
        if (!book.Country.trimmed().isEmpty())
            block->Country->NameValue()->SetText(book.Country);
    }
    partySet(block->Adress, book.FullAdr.isEmpty() ? book.Adress : book.FullAdr);
    partySet(block->Tel, book.Telefon);
    partySet(block->Fax, book.Telefax);
    partySet(block->Name, book.Zayv);
    for (TValue* v : {block->Okpo, block->Inn, block->Id, block->Soato, block->NKUch, block->DKUch, block->KPP})
        partySet(v, QString());
}

void partyFillFromDomesticBook(TFirmLabel* block, const TRegTiRecord& r, bool filterChecked, int fillMode) {
    partySet(block->Index, QString());
    partySet(block->City, QString());
    if (block->Country)
        block->Country->Code()->SetText(u"643"_s);
    partySet(block->Adress, r.FullAdr.isEmpty() ? r.Adress : r.FullAdr);
    partySet(block->Tel, r.Telefon);
    partySet(block->Fax, r.Telefax);
    partySet(block->Name, r.Zayv);
    if (TMarkedLine* doc = block->UdLic) {
        if (doc->CodeVid)
            doc->CodeVid->Code()->SetText(r.PDocCode);
        partySet(doc->SerNumber, r.PSeria);
        partySet(doc->Number, r.PNDocum);
        partySet(doc->Name, r.POrg);
        if (doc->DateFrom)
            r.PDFrom ? doc->DateFrom->SetAsDate(r.PDFrom) : doc->DateFrom->SetText(QString());
    }
    partySet(block->Through, r.Through);
    partySet(block->Inn, r.Inn);
    if (filterChecked && block->Role == 4) {
        // A declarant taken from the declarants' base registers anew.
        if (block->RTN)
            block->RTN->Clear();
        block->SetRegistrationState(fillMode == 12);
    } else {
        partySet(block->Okpo, r.Nomr3);
        partySet(block->KPP, r.Kpp);
    }
    if (block->LicN && block->LicNK) {
        const bool split = block->LicN->GetModeCode() < 1 || block->LicNK->GetModeCode() != 0;
        const TDclLicence licence = SplitLicence(r.Gr14k.trimmed(), split, block->LicN->GetFieldWidth());
        block->LicN->SetEditable(true);
        block->LicNK->SetEditable(true);
        block->LicN->SetText(licence.Number);
        block->LicNK->SetText(licence.Second);
        if (!split)
            block->LicNK->SetEditable(fillMode == 12);
    }
    if (block->LicD) {
        block->LicD->SetEditable(true);
        block->LicD->SetText(r.Datr);
    }
    if (block->LicNC) {
        block->LicNC->SetEditable(true);
        block->LicNC->SetText(r.Gr14c ? QString::number(r.Gr14c) : QString());
    }
    if (block->IsPodrazd)
        block->IsPodrazd->SetAsBoolean(r.IsHeadFirm || !r.Zayv_.trimmed().isEmpty());
    partySet(block->Name_g, r.Zayv_);
    if (block->Country_g) {
        block->Country_g->Code()->SetText(r.CountryKod);
        block->Country_g->NameValue()->SetText(r.Country);
    }
    partySet(block->Index_g, r.Index_);
    partySet(block->City_g, r.Siti_);
    partySet(block->Adress_g, r.FullAdr_.isEmpty() ? r.Adress_ : r.FullAdr_);
    partySet(block->Tel_g, r.Telefon_);
}

bool partyDomesticChoice(TFormDclView& form, TFirmLabel* block) {
    const auto& hook = DclPartyBooks().DomesticFirm;
    return hook ? hook(form, block) : ChooseDomesticFirm(form, block);
}

bool partyForeignChoice(TFormDclView& form, TFirmLabel* block, TFirmLabel* partner) {
    const QString inn = partner ? partyText(partner->Inn) : QString();
    const auto& hook = DclPartyBooks().ForeignFirm;
    return hook ? hook(form, block, inn) : ChooseForeignFirm(form, block, inn);
}

}  // namespace

TDclPartyBooks& DclPartyBooks() {
    static TDclPartyBooks books;
    return books;
}

TDclCarrierFilter CarrierFilterFor(const QString& countryCode, const QString& countryName) {
    const QString code = countryCode.trimmed();
    bool digits = code.size() == 3;
    for (const QChar c : code)
        digits = digits && c.isDigit();
    // The code is typed by the user: only a real country code goes into the filter, as a literal.
    if (!digits || code == u"643")
        return {u"IsMover"_s, u"Только перевозчики"_s};
    const QString name = countryName.trimmed();
    return {u"IsMover .and. COD_CNTRY=="_s + XbaseLiteralText(code),
            u"Только перевозчики, "_s + (name.isEmpty() ? u"страна код \""_s + code + u'"' : name)};
}

TDclLicence SplitLicence(const QString& text, bool split, int numberWidth) {
    if (!split)
        return {text, QString()};
    const qsizetype slash = text.indexOf(u'/');
    if (slash < 0)
        return {numberWidth > 0 ? text.left(numberWidth) : text, QString()};
    return {text.left(slash), text.mid(slash + 1)};
}

bool ChooseDeclarantBlock(TDocShowForm* form, bool sourceQuestion, TFirmLabel* block) {
    auto* doc = form ? dynamic_cast<TDclTypeDocument*>(form->CurrentDocument()) : nullptr;
    if (!doc || !block)
        return false;
    const int kind = doc->Kind();
    const int fillMode = form->FFillMode;
    int choice = 6;
    if (sourceQuestion) {
        QStringList texts;
        QList<int> codes;
        if (!partyBlockEmpty(doc->tzGR02) && (kind == 7 || doc->IsExport())) {
            texts << kPartyFromSender;
            codes << 1;
        }
        bool receiver = false;
        if (!partyBlockEmpty(doc->tzGR08)) {
            if (kind == 7)
                receiver = true;
            else if (auto* dcl = dynamic_cast<TDclMainInternal*>(doc))
                receiver = (dcl->IsImport() && !partyRegime80(dcl)) || (dcl->IsExport() && partyRegime80(dcl));
            else
                receiver = doc->tzGR08->Country && doc->tzGR08->Country->Code()->GetText().trimmed() == u"643";
        }
        if (receiver) {
            texts << kPartyFromReceiver;
            codes << 2;
        }
        QString title;
        if (kind == 7) {
            title = u"Перевозчик."_s;
            texts << u"База перевозчиков (Росс)"_s << u"База перевозчиков (Иностр)"_s;
            codes << 4 << 5;
        } else {
            title = u"Декларирующая организация."_s;
            texts << u"База декларантов (организаций)"_s;
            codes << 3;
        }
        if (codes.size() == 1) {
            choice = codes.first();
        } else {
            const int answer = ChoiceDialogFromStrings(false, title, QString(), texts, 0, int(texts.size()) - 1);
            if (answer < 1)
                return false;
            choice = codes.at(answer - 1);
        }
    }
    TDclPartyBooks& books = DclPartyBooks();
    if (choice == 1 || choice == 2) {
        block->ReferToBox(choice == 1 ? doc->tzGR02 : doc->tzGR08, partyBoxRef(choice == 1 ? u"2"_s : u"8"_s));
        for (TValue* v : {block->LicN, block->LicNK, block->LicD, block->LicNC})
            if (v) {
                v->SetText(QString());
                if (fillMode != 12)
                    v->SetState(fsReadOnly);
            }
        block->SetRegistrationState(true);
    } else if (choice == 5) {
        TGr08Form book(form);
        const TDclCarrierFilter filter =
            CarrierFilterFor(block->Country ? block->Country->Code()->GetText() : QString(),
                             block->Country ? block->Country->NameValue()->GetText() : QString());
        book.Book()->SetFilterCaption(filter.Caption);
        book.Book()->SetFilter(filter.Condition);
        book.Book()->cbFilter->setChecked(true);
        const int result = books.ForeignFirms ? books.ForeignFirms(book) : book.Execute();
        if (result != rtl::mrOk)
            return false;
        partyFillFromCarrierBook(block, book);
    } else {
        TGr14Form book(form);
        TFirmLabel* domestic = partyDomestic(doc);
        if (block != domestic && domestic && domestic->Inn)
            book.SetResidentInn(domestic->Inn->GetText());
        book.SetKind(block->Role);
        const QString inn = partyText(block->Inn);
        const int result = books.DomesticFirms ? books.DomesticFirms(book, inn) : book.Execute(inn);
        if (result != rtl::mrOk)
            return false;
        partyFillFromDomesticBook(block, book.Result, book.Book()->cbFilter->isChecked(), fillMode);
    }
    block->BindControls(form);
    if (sourceQuestion && !partyText(block->Inn).trimmed().isEmpty() && form->ClassName() == u"TFormDclView")
        if (auto* dcl = dynamic_cast<TDclMainInternal*>(doc); dcl && dcl->tzGRA) {
            dcl->tzGRA->DeclRub()->BindControls(form);
            dcl->tzGRA->DeclVal()->BindControls(form);
        }
    return true;
}

void InstallPartyHandlers(TFormDclView& form) {
    TFormDclView* self = &form;
    // Box 9: the party responsible for the settlement, copied from box 2 or 8 or taken from the book.
    self->Handlers[u"abtnGR9Click"_s] = [self](const TDclEvent&) {
        TDclMainInternal* dcl = self->Declaration();
        if (!dcl || !dcl->tzGR09)
            return;
        QStringList texts;
        if (dcl->IsExport())
            texts << kPartyFromSender;
        if ((dcl->IsImport() && !partyRegime80(dcl)) || (dcl->IsExport() && partyRegime80(dcl)))
            texts << kPartyFromReceiver;
        if (texts.isEmpty()) {
            partyDomesticChoice(*self, dcl->tzGR09);
            return;
        }
        texts << u"Контрактодержатель"_s;
        const int answer = ChoiceDialogFromStrings(false, u"Лицо, ответственное за финансовое урегулирование"_s,
                                                   QString(), texts, 0, int(texts.size()) - 1, false, 1);
        if (answer < 1)
            return;
        const QString& chosen = texts.at(answer - 1);
        if (chosen == kPartyFromSender)
            dcl->tzGR09->ReferToBox(dcl->tzGR02, partyBoxRef(u"2"_s));
        else if (chosen == kPartyFromReceiver)
            dcl->tzGR09->ReferToBox(dcl->tzGR08, partyBoxRef(u"8"_s));
        else
            partyDomesticChoice(*self, dcl->tzGR09);
        dcl->tzGR09->BindControls(self);
    };

    // Boxes 2 and 8: the domestic party from the domestic book, the other from the foreign one.
    self->Handlers[u"abtnGR02Click"_s] = [self](const TDclEvent&) {
        TDclMainInternal* dcl = self->Declaration();
        if (!dcl || !dcl->tzGR02)
            return;
        if (dcl->IsExport())
            partyDomesticChoice(*self, dcl->tzGR02);
        else
            partyForeignChoice(*self, dcl->tzGR02, dcl->tzGR08);
    };
    self->Handlers[u"abtnGR08Click"_s] = [self](const TDclEvent&) {
        TDclMainInternal* dcl = self->Declaration();
        if (!dcl || !dcl->tzGR08)
            return;
        if (dcl->IsImport() || (dcl->IsExport() && partyRegime80(dcl)))
            partyDomesticChoice(*self, dcl->tzGR08);
        else
            partyForeignChoice(*self, dcl->tzGR08, dcl->tzGR02);
    };
    // The category buttons serve the value named by the button from its fifth character.
    self->Handlers[u"abtnFV2KAClick"_s] = [self](const TDclEvent& event) {
        if (TValue* value = event.Sender ? ControlValue(*self, event.Sender, 5, 3) : nullptr)
            PickEnterpriseCategory(*self, value);
    };
    self->Handlers[u"dbeINNValidate"_s] = [self](const TDclEvent& event) {
        bool accept = true;
        ValidateInn(*self, event.Sender, event.Valid ? *event.Valid : accept);
    };
    self->Handlers[u"dbeOKPOValidate"_s] = [self](const TDclEvent& event) {
        bool accept = true;
        ValidateOkpo(*self, event.Sender, event.Valid ? *event.Valid : accept);
    };

    // Box 14 asks where the declarant comes from; box 50's button takes the principals' base.
    self->Handlers[u"abtnGR14Click"_s] = [self](const TDclEvent& event) {
        TDclMainInternal* dcl = self->Declaration();
        if (!dcl)
            return;
        const bool box50 = event.Sender && event.Sender->objectName() == u"abtnFV50A";
        TFirmLabel* block = box50 ? static_cast<TFirmLabel*>(dcl->tzGR50) : dcl->tzGR14;
        ChooseDeclarantBlock(self, !box50, block);
    };

    // Box A: the declarant's accounts; without a declarant the declarant is chosen first.
    self->Handlers[u"abtnGRAClick"_s] = [self](const TDclEvent& event) {
        TDclMainInternal* dcl = self->Declaration();
        if (!dcl || !dcl->tzGR14 || !dcl->tzGRA)
            return;
        const QString inn = partyText(dcl->tzGR14->Inn);
        if (inn.trimmed().isEmpty()) {
            if (auto* box14 = self->findChild<QAbstractButton*>(u"abtnGR14"_s))
                box14->click();
            return;
        }
        const int tag = event.Sender ? vcl::tag(event.Sender) : 1;
        TSchet* account = tag == 2 ? dcl->tzGRA->DeclVal() : dcl->tzGRA->DeclRub();
        const QString caption =
            event.Sender && event.Sender->isWidgetType() ? static_cast<QWidget*>(event.Sender)->toolTip() : QString();
        const auto& pick = DclPartyBooks().Accounts;
        const int kind = tag == 2 ? 0 : 1;
        pick ? pick(kind, inn.left(12), account, caption) : SelectOrgAccount(kind, inn.left(12), account, caption);
        account->BindControls(self);
    };

    // Box 28: the bank details or the repatriation declaration.
    self->Handlers[u"abtnBank28Click"_s] = [self](const TDclEvent&) {
        TDclMainInternal* dcl = self->Declaration();
        if (!dcl || !dcl->tzGR28)
            return;
        const int choice = ChoiceDialogFromStrings(false, QString(), u"Что заносить в 28-ю графу?"_s,
                                                   {u"Реквизиты банка"_s, u"Декларация репатриации"_s}, 0, 1);
        if (choice < 1)
            return;
        TBank* bank = dcl->tzGR28;
        TGr28Form dialog(self);
        dialog.OrgInn = dcl->tzGR09 ? partyText(dcl->tzGR09->Inn).trimmed() : QString();
        dialog.AccountKinds = u"V "_s;
        dialog.StartBankFkn = bank->OkpoText ? partyText(bank->OkpoText->Number) : QString();
        dialog.StartAccount = partyText(bank->Schet);
        dialog.MaskEdit2->setText(partyText(bank->Name));
        dialog.MaskEdit3->setText(partyText(bank->Adress));
        const auto& run = DclPartyBooks().Bank28;
        const int answer = run ? run(dialog) : vcl::execDialog(dialog, {u"TGr28Form"_s, dialog.windowTitle(), {}, {}, {}, {}});
        if (answer != rtl::mrOk)
            return;
        bank->ClearFields();
        partySet(bank->KUB, QString());
        if (bank->OkpoText) {
            partySet(bank->OkpoText->Number, dialog.ResultBankFkn + (choice == 2 ? u" ДР"_s : QString()));
            if (bank->OkpoText->DateFrom)
                bank->OkpoText->DateFrom->SetState(fsReadOnly);
        }
        partySet(bank->Name, dialog.ResultBankName);
        partySet(bank->Adress, dialog.ResultBankAddress);
        partySet(bank->Schet, dialog.ResultAccount);
        partySet(bank->KUB, dialog.ResultKub);
        bank->BindControls(self);
    };
    self->Handlers[u"dbeFV28DValidate"_s] = [](const TDclEvent& event) {
        if (event.Valid)
            *event.Valid = true;
    };

    // Box 54: the person book on the current declarant.
    self->Handlers[u"abtnDeclClick"_s] = [self](const TDclEvent&) {
        TDclMainInternal* dcl = self->Declaration();
        if (!dcl || !dcl->tzGR54)
            return;
        TDCLEditForm book(self);
        book.KeyText = partyText(dcl->tzGR54->Fio);
        TDeclarantPerson person;
        int result = rtl::mrCancel;
        if (const auto& run = DclPartyBooks().Persons)
            result = run(book, person);
        else
            book.Execute(result, 0, person);
        if (result != rtl::mrOk)
            return;
        dcl->tzGR54->AssignDeclarant(person);
        dcl->tzGR54->BindControls(self);
    };

    // The OKPO of the domestic party goes to the other party too.
    const auto mirrorOkpo = [self](bool fromBox2) {
        TDclMainInternal* dcl = self->Declaration();
        if (!dcl || !dcl->tzGR02 || !dcl->tzGR08 || (fromBox2 ? !dcl->IsExport() : !dcl->IsImport()))
            return;
        TFirmLabel* from = fromBox2 ? dcl->tzGR02 : dcl->tzGR08;
        TFirmLabel* to = fromBox2 ? dcl->tzGR08 : dcl->tzGR02;
        partySet(to->Okpo, partyText(from->Okpo));
        if (dcl->GetState() != dsLoading && dcl->GetState() != dsBinding)
            to->BindControls(self);
    };
    self->Handlers[u"dbeFV2A__HaveChanged"_s] = [mirrorOkpo](const TDclEvent&) { mirrorOkpo(true); };
    self->Handlers[u"dbeFV8A__HaveChanged"_s] = [mirrorOkpo](const TDclEvent&) { mirrorOkpo(false); };

    // The FKN of box 2 or 8: the domestic party's code for both, and its identifiers for boxes 9 and 14
    // while they refer to it.
    self->Handlers[u"dbeFV8LHaveChanged"_s] = [self](const TDclEvent&) {
        TDclMainInternal* dcl = self->Declaration();
        if (!dcl || !dcl->tzGR02 || !dcl->tzGR08)
            return;
        // The binding shows the codes as they are.
        if (dcl->IsLoadingOrBinding())
            return;
        TFirmLabel* domestic = dcl->IsImport() ? dcl->tzGR08 : dcl->tzGR02;
        TFirmLabel* other = domestic == dcl->tzGR08 ? dcl->tzGR02 : dcl->tzGR08;
        if (partyText(dcl->tzGR02->Inn) != partyText(dcl->tzGR08->Inn)) {
            partySet(other->Inn, partyText(domestic->Inn));
            other->BindControls(self);
        }
        for (TFirmLabel* box : {dcl->tzGR09, dcl->tzGR14}) {
            if (!box)
                continue;
            const QString name = partyText(box->Name).toUpper();
            if (!name.contains(u"СМ."_s) || !name.contains(u"ГР"_s))
                continue;
            for (auto [mine, theirs] : {std::pair{box->Inn, domestic->Inn}, {box->Okpo, domestic->Okpo},
                                        {box->Kateg, domestic->Kateg}, {box->Soato, domestic->Soato},
                                        {box->Id, domestic->Id}})
                partySet(mine, partyText(theirs));
            box->BindControls(self);
        }
    };
    self->Handlers[u"dbeFV14MHaveChanged"_s] = [self](const TDclEvent&) {
        TDclMainInternal* dcl = self->Declaration();
        if (!dcl || !dcl->tzGR14 || !dcl->tzGRA)
            return;
        const QString inn = partyText(dcl->tzGR14->Inn);
        for (TSchet* account : {dcl->tzGRA->DeclRub(), dcl->tzGRA->DeclVal()})
            partySet(account->INN(), inn);
    };

    self->Handlers[u"sbtnFV2HD_1Click"_s] = [self](const TDclEvent& event) {
        SlideHeadPanel(*self, qobject_cast<QAbstractButton*>(event.Sender));
    };
}

void SlideHeadPanel(TFormDclView& form, QAbstractButton* button) {
    TFormDclView* self = &form;
    if (!button)
        return;
    const QString field = button->objectName().mid(4);
    QWidget* panel = nullptr;
    for (QWidget* w : self->findChildren<QWidget*>())
        if (w->objectName().compare(u"Pnl"_s + field, Qt::CaseInsensitive) == 0) {
            panel = w;
            break;
        }
    QWidget* parent = panel ? panel->parentWidget() : nullptr;
    if (!parent)
        return;
    // The sub-panel's value: the field without the buttons' distinguishing trailing underscores.
    QString valueField = field;
    while (valueField.endsWith(u'_') && !self->findChild<QWidget*>(u"dbe"_s + valueField))
        valueField.chop(1);
    TDclMainInternal* dcl = self->Declaration();
    const bool known = dcl && dcl->FindValue(valueField, 3);
    const bool down = button->isCheckable() ? button->isChecked() : !panel->isVisible();
    if (down && known) {
        panel->move(parent->width(), panel->y());
        panel->show();
        panel->raise();
        while (panel->x() > 2) {
            panel->move(std::max(2, panel->x() - 5), panel->y());
            panel->repaint();
            vcl::processAllMessages();
        }
        // The focused control by its place among the window's controls, found again when the panel goes.
        vcl::setTag(panel, int(self->findChildren<QWidget*>().indexOf(QApplication::focusWidget())) + 1);
        if (auto* box = self->findChild<QWidget*>(u"dbe"_s + valueField))
            box->setFocus();
        return;
    }
    while (panel->x() < parent->width()) {
        panel->move(panel->x() + 5, panel->y());
        panel->repaint();
        vcl::processAllMessages();
    }
    panel->hide();
    panel->move(2, panel->y());
    if (button->isCheckable())
        button->setChecked(false);
    QWidget* focused = QApplication::focusWidget();
    const bool inside = !focused || panel->isAncestorOf(focused);
    if (inside) {
        const int index = vcl::tag(panel) - 1;
        const QList<QWidget*> controls = self->findChildren<QWidget*>();
        QWidget* back = index >= 0 && index < controls.size() ? controls.at(index) : nullptr;
        if (back)
            back->setFocus();
        else
            self->GoToNextBox(1, false);
    }
    vcl::setTag(panel, 0);
}
