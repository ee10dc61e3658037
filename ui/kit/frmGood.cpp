/*
 * Runs the goods dialog as one modal round: Execute fills the fields from the caller's TGoodInfo,
 * keeps its address in target_ and shows the window; OK passes through done, which copies the
 * fields back before the dialog may close. Amounts travel as text both ways, so readNumber has to
 * accept what numberText writes. The copy is all or nothing: one unreadable number leaves the
 * caller's line as it was.
 */
#include "ui/kit/frmGood.h"

#include "platform/rtl/Questions.h"
#include "platform/vcl/ModalDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// Fifteen significant digits hide binary rounding: 0.1 + 0.2 shows as 0.3, and 1500 as 1500 with
// no trailing zeros. The decimal sign is a point whatever the locale.
QString numberText(double v) {
    return QString::number(v, 'g', 15);
}

// A number as the user types it: a point or a comma, blanks ignored; an empty field is 0.
bool readNumber(const QLineEdit* edit, double& value) {
    QString text = edit->text().trimmed();
    text.remove(u' ');
    text.replace(u',', u'.');
    if (text.isEmpty()) {
        value = 0;
        return true;
    }
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (ok)
        value = v;
    return ok;
}

}  // namespace

TfrmGood::TfrmGood(QWidget* parent) : TGetForm(parent) {
    setObjectName(u"frmGood"_s);
    setWindowTitle(u"Информация о товаре"_s);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    // Creates one field, stores it in the member passed by reference and adds its row, so the
    // order of the calls below is the order of the rows.
    const auto edit = [&](QLineEdit*& field, const QString& name, const QString& caption) {
        field = new QLineEdit(this);
        field->setObjectName(name);
        form->addRow(caption, field);
    };
    edit(edNumber, u"edNumber"_s, u"№ товара"_s);
    edit(edCode, u"edCode"_s, u"Код товара"_s);
    edit(edCodeAdd, u"edCodeAdd"_s, u"Признак товара"_s);
    edit(edInvoice, u"edInvoice"_s, u"Фактурная стоимость"_s);
    edit(edGross, u"edGross"_s, u"Вес БРУТТО, кг"_s);
    edit(edNet, u"edNet"_s, u"Вес НЕТТО, кг"_s);
    edit(edPlaces, u"edPlaces"_s, u"Мест"_s);
    edit(edCountry, u"edCountry"_s, u"Страна происхождения"_s);
    edit(edUnit1Code, u"edUnit1Code"_s, u"Доп.Ед."_s);
    edit(edUnit1Name, u"edUnit1Name"_s, QString());
    edit(edUnit1Qty, u"edUnit1Qty"_s, u"Количество"_s);
    edit(edUnit2Code, u"edUnit2Code"_s, u"Физ.Ед."_s);
    edit(edUnit2Name, u"edUnit2Name"_s, QString());
    edit(edUnit2Qty, u"edUnit2Qty"_s, u"Количество"_s);
    edit(edPower, u"edPower"_s, u"Мощность"_s);
    cbKw = new QCheckBox(u"кВт"_s, this);
    cbKw->setObjectName(u"cbKw"_s);
    form->addRow(QString(), cbKw);
    lblCustomsValue = new QLabel(this);
    lblCustomsValue->setObjectName(u"lblCustomsValue"_s);
    form->addRow(u"Таможенная стоимость"_s, lblCustomsValue);
    edNumber->setReadOnly(true);
    edCode->setMaxLength(10);
    edCountry->setMaxLength(3);
    edUnit1Code->setMaxLength(3);
    edUnit2Code->setMaxLength(3);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(u"OK"_s, QDialogButtonBox::AcceptRole);
    ok->setObjectName(u"btnOk"_s);
    buttons->addButton(u"Отмена"_s, QDialogButtonBox::RejectRole)->setObjectName(u"btnCancel"_s);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void TfrmGood::showInfo(const TGoodInfo& info, unsigned locks) {
    edNumber->setText(QString::number(info.Number));
    edCode->setText(info.Code);
    edCodeAdd->setText(info.CodeAdd);
    edInvoice->setText(numberText(info.InvoiceValue));
    edGross->setText(numberText(info.GrossWeight));
    edNet->setText(numberText(info.NetWeight));
    edPlaces->setText(numberText(info.Places));
    edCountry->setText(info.Country);
    edUnit1Code->setText(info.Unit1.Code);
    edUnit1Name->setText(info.Unit1.Name);
    edUnit1Qty->setText(numberText(info.Unit1.Quantity));
    edUnit2Code->setText(info.Unit2.Code);
    edUnit2Name->setText(info.Unit2.Name);
    edUnit2Qty->setText(numberText(info.Unit2.Quantity));
    edPower->setText(numberText(info.Power));
    cbKw->setChecked(info.PowerInKw);
    lblCustomsValue->setText(numberText(info.CustomsValue));
    // Each lock bit closes its whole group of fields: glWeight | glPower (0x12) greys out both
    // weights, the power and its kW box. A clear bit enables the fields again, so a lock from an
    // earlier showing does not linger.
    const std::pair<unsigned, std::vector<QWidget*>> closable[] = {
        {glInvoice, {edInvoice}},
        {glWeight, {edGross, edNet}},
        {glPlaces, {edPlaces}},
        {glQuantity, {edUnit1Qty, edUnit2Qty}},
        {glPower, {edPower, cbKw}},
    };
    for (const auto& [lock, fields] : closable)
        for (QWidget* field : fields)
            field->setEnabled((locks & lock) == 0);
}

bool TfrmGood::takeInfo(TGoodInfo& info) {
    // Starting from a copy carries over what the form has no input for: FillRulesCode, Number,
    // CustomsValue and Import. Closed fields are read too and give back the text showInfo put
    // there.
    TGoodInfo out = info;
    const std::pair<QLineEdit*, double*> numbers[] = {
        {edInvoice, &out.InvoiceValue}, {edGross, &out.GrossWeight},      {edNet, &out.NetWeight},
        {edPlaces, &out.Places},        {edUnit1Qty, &out.Unit1.Quantity}, {edUnit2Qty, &out.Unit2.Quantity},
        {edPower, &out.Power},
    };
    for (const auto& [edit, value] : numbers) {
        if (!readNumber(edit, *value)) {
            rtl::ask(rtl::DlgKind::Error, QString(), u"Неверное число: "_s + edit->text(), rtl::mbOK);
            edit->setFocus();
            return false;
        }
    }
    out.Code = edCode->text().trimmed();
    out.CodeAdd = edCodeAdd->text().trimmed();
    out.Country = edCountry->text().trimmed();
    out.Unit1.Code = edUnit1Code->text().trimmed();
    out.Unit1.Name = edUnit1Name->text().trimmed();
    out.Unit2.Code = edUnit2Code->text().trimmed();
    out.Unit2.Name = edUnit2Name->text().trimmed();
    out.PowerInKw = cbKw->isChecked();
    info = out;
    return true;
}

// accept() and reject() both end in done, so OK can still be held back here. Without target_,
// outside Execute, nothing is copied and the dialog just closes.
void TfrmGood::done(int result) {
    // A number that does not read keeps the dialog open with nothing taken.
    if (result == QDialog::Accepted && target_ && !takeInfo(*target_))
        return;
    TGetForm::done(result);
}

bool TfrmGood::Execute(TGoodInfo& info, unsigned locks) {
    showInfo(info, locks);
    // target_ points at the caller's object only while the modal loop runs; it is cleared
    // afterwards so that a later done cannot write through a stale pointer.
    target_ = &info;
    const bool ok = vcl::execDialog(*this, {objectName(), windowTitle(), {}, {}, {}, {}}) == QDialog::Accepted;
    target_ = nullptr;
    return ok;
}
