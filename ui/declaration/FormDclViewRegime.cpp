// Box 1 of the declaration window (the direction and the regime code), the boxes this edition keeps
// read-only, and the conditional-declaration mark of the main window.
#include "ui/declaration/FormDclView.h"

#include "core/data/MyGlobalValues.h"
#include "core/settings/SetGroupsDecl.h"
#include "core/settings/Settings.h"
#include "model/boxes/Country.h"
#include "model/boxes/GoodData.h"
#include "model/boxes/Procs.h"
#include "model/boxes/RefBoxes.h"
#include "model/boxes/Rejim.h"
#include "model/boxes/Uslov.h"
#include "model/declaration/AdditionList.h"
#include "model/declaration/Bank.h"
#include "model/declaration/DclMainInternal.h"
#include "model/declaration/FirmLabel.h"
#include "model/declaration/GtdRegistr.h"
#include "model/tree/DocumentRoot.h"
#include "model/tree/GraphMain.h"
#include "model/tree/NdValue.h"
#include "model/tree/SpravValue.h"
#include "model/customsvalue/CustomsCost.h"
#include "model/documents/RateDate.h"
#include "model/documents/ValKurs.h"
#include "model/documents/Valute.h"
#include "model/tree/Value.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Cursors.h"
#include "platform/vcl/ModalDialog.h"
#include "ui/shell/DocumentOpening.h"
#include "ui/declaration/DocType.h"
#include "ui/shell/MainFormTalvir.h"

#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace {

void lockRegimeNode(QObject* form, TGraphParent* node) {
    if (!node)
        return;
    if (auto* field = dynamic_cast<TGraphMain*>(node))
        field->SetState(fsReadOnly);
    else
        SetStateAll(node, fsReadOnly);
    node->BindControls(form);
}

// The field under the node stored as the named field; nullptr when there is none.
TValue* regimeStoredValue(TGraphParent* node, const QString& field) {
    if (!node)
        return nullptr;
    if (auto* value = dynamic_cast<TValue*>(node); value && value->StoredFieldName() == field)
        return value;
    for (int i = 0; i < node->ChildCount(); ++i)
        if (TValue* found = regimeStoredValue(node->Child(i), field))
            return found;
    return nullptr;
}

// The box 54 date "DD.MM.YYYY" (or with the date mask's slashes) as a date; false for any other text.
bool regimeBox54Date(const QString& text, rtl::DateTime& date) {
    if (text.size() != 10 || text[2] != text[5] || (text[2] != u'.' && text[2] != u'/'))
        return false;
    bool dayOk = false, monthOk = false, yearOk = false;
    const int day = text.left(2).toInt(&dayOk), month = text.mid(3, 2).toInt(&monthOk),
              year = text.mid(6, 4).toInt(&yearOk);
    if (!dayOk || !monthOk || !yearOk || !QDate(year, month, day).isValid())
        return false;
    date = rtl::encodeDate(year, month, day);
    return true;
}

// The rates of a new box 54 date, when the user wants them: the declaration re-rated at the dollar rate
// in force, its customs value split again where the regime has one, and the shown document's date.
void regimeReloadRates(TFormDclView& form, TDclMainInternal& dcl, rtl::DateTime date) {
    if (dcl.GetState() != dsIdle || date == 0 ||
        rtl::ask(rtl::DlgKind::Confirmation, QString(), u"Загрузить валюту на указанную дату?"_s,
                 rtl::mbYes | rtl::mbNo) != rtl::mrYes)
        return;
    const vcl::BusyCursor busy;
    LoadRatesForDate(date);
    SetRateDate(date);
    const rtl::DateTime usdDate = ValKurs().GetUsdDate(date);
    // No rates for the date: nothing to re-rate.
    if (usdDate == 0)
        return;
    // The date is re-read from the declaration: it holds the new one already.
    if (dcl.tzGR54 && dcl.tzGR54->Date) {
        dcl.SetState(dsBinding);
        dcl.tzGR54->Date->SetAsDate(date);
        dcl.SetState(dsIdle);
    }
    dcl.RefreshReferences();
    if (form.FUsdItem && form.FUsdItem->Kurs()->GetAsFloat() != 0)
        dcl.FV_Dollar->SetAsFloat(form.FUsdItem->Kurs()->GetAsFloat());
    if (dcl.CanCalcCustomsValue(true)) {
        RunCustomsValueSplit(dcl, nullptr, QString(), true);
        form.RebindNode(&dcl);
        rtl::ask(rtl::DlgKind::Information, QString(), u"Таможенная стоимость пересчитана по новому курсу"_s, rtl::mbOK);
    }
    if (TMainFormTalvir* main = ProgramMainWindow()) {
        const QString caption = ShownDocumentCaption(dcl.Kind());
        for (TShowDocument& shown : main->ShownDocuments)
            if (shown.Caption == caption)
                shown.RateDateSet = usdDate;
        main->lstDocumentsChange();
    }
}

}  // namespace

QString DeclarationNumberForDate(const QString& box7, const QString& date, const QString& mask,
                                 double checkProgramDate, int sequence) {
    const QString firstWord = mask.trimmed().section(u' ', 0, 0);
    const QString prefix = !firstWord.isEmpty()                                     ? firstWord
                           : checkProgramDate >= rtl::encodeDate(2010, 6, 23) ? u"000/"_s
                                                                               : u"00000000/"_s;
    const QString stem = prefix + date.mid(0, 2) + date.mid(3, 2) + date.mid(8, 2) + u'/';
    if (box7.trimmed().isEmpty())
        return stem;
    if (box7.contains(u"Усл"_s))
        return {};
    if (!firstWord.isEmpty() && sequence == 0)
        return stem;
    return stem + QString::number(sequence).rightJustified(6, u'0');
}

void TFormDclView::installRegimeHandlers() {
    LockRegimeBoxes = [this] {
        if (TDclMainInternal* dcl = declaration_) {
            lockRegimeNode(this, dcl->tzGR07);
            lockRegimeNode(this, dcl->tzGR16);
            lockRegimeNode(this, dcl->tzGR28 ? dcl->tzGR28->G285 : nullptr);
            lockRegimeNode(this, dcl->tzGR23);
            if (auto* item = dynamic_cast<TAdditionList*>(dcl->CurrentItem()))
                lockRegimeNode(this, item->Good() ? item->Good()->Data() : nullptr);
        }
        for (const QString& name : {u"abtnFV16"_s, u"dbeFV331"_s, u"dbeFV332"_s})
            if (auto* control = findChild<QWidget*>(name))
                control->setEnabled(false);
    };
    UpdateConditionalMark = [this] {
        TMainFormTalvir* main = ProgramMainWindow();
        if (!main)
            return;
        const TDclMainInternal* dcl = declaration_;
        main->ConditionalDeclarationOpen =
            dcl && dcl->tzGR07 && dcl->tzGR07->GetText().startsWith(u"Усл"_s);
    };
    Handlers[u"dbeFV1AChange"_s] = [this](const TDclEvent& event) {
        if (!isVisible())
            return;
        if (event.NewValue && event.Action && *event.NewValue != u"ЭК"_s && *event.NewValue != u"ИМ"_s)
            *event.Action = false;
        if (LockRegimeBoxes)
            LockRegimeBoxes();
    };
    Handlers[u"dbeFV1AHaveChanged"_s] = [this](const TDclEvent&) {
        if (!isVisible())
            return;
        RefreshView();
        // While the document loads or binds, the full redraw comes at its end.
        if (TDclMainInternal* dcl = declaration_; dcl && dcl->GetState() != dsLoading && dcl->GetState() != dsBinding)
            RebindNode(dcl);
    };
    // A new box 54 date: box 7 follows it, the document is modified, the assortment works on the date.
    // The date is checked first: an invalid one changes nothing.
    Handlers[u"dbeFV54AChange"_s] = [this](const TDclEvent& event) {
        TDclMainInternal* dcl = declaration_;
        if (!dcl || !event.NewValue)
            return;
        rtl::DateTime date = 0;
        // An empty date (its separators alone, as an empty date field loads) is no date at all: nothing
        // follows from it, and nothing is wrong with it.
        if (QString(*event.NewValue).remove(u' ').remove(u'.').remove(u'/').isEmpty()) {
            MyGlobal().DeclDate = 0;
            return;
        }
        if (!regimeBox54Date(event.NewValue->trimmed(), date)) {
            if (event.Action)
                *event.Action = false;
            rtl::ask(rtl::DlgKind::Error, QString(),
                     u"'"_s + event.NewValue->trimmed() + u"' is not a valid date"_s, rtl::mbOK);
            return;
        }
        // Shown while the document loads or binds, the date is the one the document holds: nothing
        // changed, so box 7, the rates and the modified mark stay as they are.
        if (dcl->GetState() != dsIdle) {
            MyGlobal().DeclDate = date;
            return;
        }
        regimeReloadRates(*this, *dcl, date);
        // The VAT preference "Э" was withdrawn from 01.07.2001: position 4 of box 36 becomes "О" on Yes.
        if (date >= rtl::encodeDate(2001, 7, 1)) {
            QList<TSpravPart*> withdrawn;
            for (int n = 1; n <= dcl->ItemCount(); ++n)
                if (auto* item = dynamic_cast<TAdditionList*>(dcl->Item(n)); item && item->Prefer())
                    if (TSpravPart* vat = item->Prefer()->SpecPosh; vat && vat->GetText() == u"Э"_s)
                        withdrawn.append(vat);
            if (!withdrawn.isEmpty() &&
                rtl::ask(rtl::DlgKind::Confirmation, QString(),
                         u"Преференция \"Э\" на НДС отменена с 01.07.2001 г.\r(ПК 542 от 08.06.2001)\r"
                         u"Очистить преференцию?"_s,
                         rtl::mbYes | rtl::mbNo) == rtl::mrYes)
                for (TSpravPart* vat : withdrawn)
                    vat->SetText(u"О"_s);
        }
        const TSettings* settings = Settings();
        const QString mask = settings && settings->SetConv->NDMask ? settings->SetConv->NDMask->Value : QString();
        const double checkProgram =
            settings && settings->SetGlobal->VerDizOv ? settings->SetGlobal->VerDizOv->GetAsFloat() : 0;
        if (dcl->tzGR07) {
            const QString number =
                DeclarationNumberForDate(dcl->tzGR07->GetText(), event.NewValue->trimmed(), mask, checkProgram,
                                         dcl->KeyValue() ? dcl->KeyValue()->GetAsInteger() : 0);
            if (!number.isNull()) {
                dcl->tzGR07->SetText(number);
                dcl->tzGR07->BindControls(this);
            }
        }
        dcl->SetModified(true);
        // Processing modes: the goods value of box 31 is told it changed.
        if (FFillMode == 11 || FFillMode == 39)
            if (auto* rst = dynamic_cast<TValue*>(dcl->FindValue(u"RST"_s, 5)); rst && rst->ChildCount() == 0) {
                const QString before = rst->GetText();
                rst->SetText(u"99999999"_s);
                rst->SetText(before);
            }
        MyGlobal().DeclDate = date;
    };
    // The regime buttons of boxes 1 and 37: while box 37 is closed in the fill mode, only on Yes.
    Handlers[u"abtnFV1AClick"_s] = [this](const TDclEvent& event) {
        const auto* box37 = findChild<QWidget*>(u"dbeFV37B"_s);
        if ((box37 && box37->isEnabled()) ||
            rtl::ask(rtl::DlgKind::Information, QString(),
                     u"Выбранное поле в данном режиме не редактируется.\rВы действительно хотите его редактировать?"_s,
                     rtl::mbYes | rtl::mbNo) == rtl::mrYes)
            ChooseFillMode(event.Sender);
    };
    // A new deal nature: the deal passport date of box 28 is shown only while the fill mode lets it be
    // edited (a read-only one is cleared), and the settlement form of box 20 opens.
    Handlers[u"dbeFV24BHaveChanged"_s] = [this](const TDclEvent&) {
        TDclMainInternal* dcl = declaration_;
        if (!dcl)
            return;
        TValue* passDate = regimeStoredValue(dcl->tzGR28, u"FV28AD"_s);
        const bool editable = passDate && passDate->GetState() == fsEditable;
        if (passDate && !editable && !passDate->GetText().isEmpty())
            passDate->SetText(QString());
        if (dcl->tzGR28 && dcl->GetState() != dsLoading && dcl->GetState() != dsBinding)
            dcl->tzGR28->BindControls(this);
        // After the redisplay, which shows every visible field's control.
        for (const QString& name : {u"dbeFV28AD"_s, u"lbl28Pass"_s})
            if (auto* control = findChild<QWidget*>(name))
                control->setVisible(editable);
        if (dcl->tzGR20 && dcl->tzGR20->CodeForm())
            SetStateAll(dcl->tzGR20->CodeForm(), fsEditable);
    };
    Handlers[u"dbeFV1BChange"_s] = [this](const TDclEvent&) {
        if (LockRegimeBoxes)
            LockRegimeBoxes();
    };
}

// The fill modes of the temporary declaration (always mode 1, import under the regime ВР) and of the
// statistical form (chosen in its regime book: 1 import under 40, 2 export under 10).
int TFormDclView::chooseOwnFillMode(int kind) {
    TDclMainInternal* dcl = declaration_;
    if (!dcl)
        return 0;
    const auto setBox1 = [dcl](const QString& direction, const QString& regime, bool blankSign) {
        dcl->tzGR01->RType()->SetText(direction);
        dcl->tzGR01->RCode()->SetText(regime);
        if (blankSign && dcl->tzGR01->RPriz())
            dcl->tzGR01->RPriz()->Code()->SetText(u"   "_s);
    };
    if (kind == 35) {
        dcl->TypeValue()->SetText(u"1"_s);
        setBox1(u"ИМ"_s, u"ВР"_s, true);
        return 1;
    }
    TfrmDocType dialog(this);
    dialog.TableName = u"STFREJ.DBF"_s;
    dialog.SetHelpContext(12);
    int mode = 0;
    if (vcl::execDialog(dialog, {u"TfrmDocType"_s, dialog.windowTitle(), {}, {}, {}, {}}) == QDialog::Accepted) {
        mode = dialog.ChosenInfo.left(2).trimmed().toInt();
        dcl->TypeValue()->SetText(QString::number(mode));
        const QString regime = mode == 1 ? u"40"_s : mode == 2 ? u"10"_s : QString();
        if (!regime.isEmpty()) {
            setBox1(mode == 1 ? u"ИМ"_s : u"ЭК"_s, regime, mode == 1);
            if (dcl->tzGR37)
                dcl->tzGR37->SubSection(1)->SetText(regime);
            if (auto* item = dynamic_cast<TAdditionList*>(dcl->CurrentItem()); item && item->Procs37())
                item->Procs37()->SubSection(1)->SetText(regime);
        }
    }
    // Whatever was chosen, the domestic party without a country name is in Russia.
    TFirmLabel* domestic = dcl->tzGR01->RType()->GetText() == u"ИМ"_s ? dcl->tzGR08 : dcl->tzGR02;
    if (domestic && domestic->Country && domestic->Country->NameValue()->GetText().trimmed().isEmpty()) {
        domestic->Country->Code()->SetText(u"643"_s);
        domestic->BindControls(this);
    }
    return mode;
}

bool TFormDclView::RenewConditionalMark() {
    if (UpdateConditionalMark)
        UpdateConditionalMark();
    const TMainFormTalvir* main = ProgramMainWindow();
    return main && main->ConditionalDeclarationOpen;
}
