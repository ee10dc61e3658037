#include "ui/books/Adddog.h"

#include "core/base/ProgramPaths.h"
#include "core/data/Souz.h"
#include "core/settings/SetGroupsDocs.h"
#include "core/settings/Settings.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/DateEdit.h"
#include "platform/vcl/MaskedEdit.h"
#include "platform/vcl/ModalDialog.h"
#include "ui/books/ContractRules.h"
#include "ui/books/Pickers.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

QDate dateOf(const vcl::DateEdit* edit) {
    return edit->isEmptyDate() ? QDate() : edit->date();
}

}  // namespace

TfrmAddDogovor::TfrmAddDogovor(QWidget* parent) : TGetForm(parent) {
    setObjectName(u"frmAddDogovor"_s);
    setWindowTitle(u"Заполнение полей договора с брокером"_s);
    applyFormFont();
    StrHolder = {u"Требуется ввести дату заключения договора!"_s,
                 u"Требуется ввести дату начала действия договора!"_s,
                 u"Требуется ввести дату окончания действия договора!"_s,
                 u"Дата заключения договора позже даты начала договра!"_s,
                 u"Дата начала договора позже даты окнчания договра!"_s};
    auto* form = new QFormLayout;
    edNumberDog = new vcl::PictureEdit(this);
    edNumberDog->setObjectName(u"edNumberDog"_s);
    edNumberDog->setToolTip(u"Номер договора"_s);
    templateMask_ = kContractTemplate;
    edNumberDog->setPictureMask(templateMask_);
    cbUseTemplate = new QCheckBox(u"Шаблон"_s, this);
    cbUseTemplate->setObjectName(u"cbUseTemplate"_s);
    cbUseTemplate->setChecked(true);
    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(edNumberDog);
    numberRow->addWidget(cbUseTemplate);
    form->addRow(u"&Номер договора"_s, numberRow);
    edNameS = new QLineEdit(this);
    edNameS->setObjectName(u"edNameS"_s);
    edNameS->setMaxLength(26);
    edNameS->setToolTip(u"Краткое наименование (используется для быстрого поиска)"_s);
    abSelect = new QToolButton(this);
    abSelect->setObjectName(u"abSelect"_s);
    abSelect->setText(u"..."_s);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(edNameS);
    nameRow->addWidget(abSelect);
    form->addRow(u"Краткое наименование:"_s, nameRow);
    edINN = new QLineEdit(this);
    edINN->setObjectName(u"edINN"_s);
    edINN->setMaxLength(12);
    edINN->setToolTip(u"Код ИНН"_s);
    form->addRow(u"ИНН:"_s, edINN);
    const auto date = [this, form](const char* name, const QString& label) {
        auto* edit = new vcl::DateEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        form->addRow(label, edit);
        edit->installEventFilter(this);
        return edit;
    };
    edDateZ = date("edDateZ", u"&Дата заключения договора"_s);
    edDateB = date("edDateB", u"Дата &начала действия договора"_s);
    edDateE = date("edDateE", u"Дата &окончания действия договора"_s);
    edNameS->installEventFilter(this);
    btnOK = new QPushButton(u"Сохранить"_s, this);
    btnOK->setObjectName(u"btnOK"_s);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(u"Отмена"_s, this);
    btnCancel->setObjectName(u"btnCancel"_s);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cbUseTemplate, &QCheckBox::clicked, this, [this] { cbUseTemplateClick(); });
    connect(abSelect, &QToolButton::clicked, this, [this] { abSelectClick(); });
}

QString TfrmAddDogovor::ProposeNumber(TSouz& table) {
    const uint32_t rec = table.recNo();
    const int order = table.activeOrder();
    QString last;
    try {
        table.setActiveOrder(0);
        table.last();
        if (!table.isEmpty() && table.findField(u"NDOG"_s))
            last = table.FieldAsString(u"NDOG"_s);
    } catch (...) {
        table.setActiveOrder(order);
        table.go(rec);
        throw;
    }
    table.setActiveOrder(order);
    if (rec != 0)
        table.go(rec);
    TSettings* settings = Settings();
    const QString licence =
        settings && settings->SetBrocker ? settings->SetBrocker->BROCKER_NLic->Value : QString();
    return ProposeContractNumber(licence, last, QDate::currentDate().year());
}

bool TfrmAddDogovor::AddContract(TSouz& table) {
    if (vcl::Field* f = table.findField(u"NDOG"_s))
        numberWidth_ = f->size();
    putNumber(ProposeNumber(table), true);
    edNameS->clear();
    edINN->clear();
    for (vcl::DateEdit* d : {edDateZ, edDateB, edDateE})
        d->setDate(QDate());
    const vcl::DialogRecord record{objectName(), windowTitle(), QString(), {}, QString(), {}};
    if (vcl::execDialog(*this, record) != QDialog::Accepted)
        return false;
    table.append();
    writeContract(table);
    table.post();
    return true;
}

bool TfrmAddDogovor::EditContract(TSouz& table) {
    if (vcl::Field* f = table.findField(u"NDOG"_s))
        numberWidth_ = f->size();
    loadContract(table);
    const vcl::DialogRecord record{objectName(), windowTitle(), QString(), {}, QString(), {}};
    if (vcl::execDialog(*this, record) != QDialog::Accepted)
        return false;
    table.edit();
    writeContract(table);
    table.post();
    return true;
}

void TfrmAddDogovor::loadContract(TSouz& table) {
    edNameS->setText(table.FieldAsTrimString(u"NAIM"_s));
    edINN->setText(table.FieldAsTrimString(u"INN"_s));
    QString number = table.FieldAsString(u"NDOG"_s);
    while (number.endsWith(u' '))
        number.chop(1);
    QString raw;
    const bool fits = ContractNumberFitsTemplate(number, raw);
    if (cbUseTemplate->isChecked() != fits) {
        cbUseTemplate->setChecked(fits);
        cbUseTemplateClick();
    }
    putNumber(fits ? raw : number, fits);
    const std::pair<vcl::DateEdit*, const char*> dates[] = {
        {edDateZ, "DATAZ"}, {edDateB, "DATAB"}, {edDateE, "DATAE"}};
    for (const auto& [edit, field] : dates) {
        QDate day;
        try {
            if (vcl::Field* f = table.findField(QString::fromLatin1(field));
                f && !f->isNull() && f->asDate() != 0) {
                int y = 0, m = 0, d = 0;
                rtl::decodeDate(rtl::DateTime(f->asDate()), y, m, d);
                day = QDate(y, m, d);
            }
        } catch (const std::exception&) {
            // An unreadable date leaves its box empty.
        }
        edit->setDate(day);
    }
}

void TfrmAddDogovor::writeContract(TSouz& table) {
    table.fieldByName(u"NAIM"_s).setAsString(edNameS->text().trimmed().toUpper());
    table.fieldByName(u"INN"_s).setAsString(edINN->text().trimmed());
    table.fieldByName(u"NDOG"_s).setAsString(edNumberDog->value());
    const std::pair<vcl::DateEdit*, const char*> dates[] = {
        {edDateZ, "DATAZ"}, {edDateB, "DATAB"}, {edDateE, "DATAE"}};
    for (const auto& [edit, field] : dates)
        table.fieldByName(QString::fromLatin1(field)).setAsString(edit->date().toString(u"yyyyMMdd"_s));
}

void TfrmAddDogovor::putNumber(const QString& text, bool raw) {
    pendingNumber_ = text;
    pendingRaw_ = raw;
    raw ? edNumberDog->setValueWithoutLiterals(text) : edNumberDog->setValue(text);
}

void TfrmAddDogovor::showEvent(QShowEvent* event) {
    TGetForm::showEvent(event);
    pendingRaw_ ? edNumberDog->setValueWithoutLiterals(pendingNumber_)
                : edNumberDog->setValue(pendingNumber_);
}

void TfrmAddDogovor::cbUseTemplateClick() {
    const QString text = edNumberDog->value();
    if (cbUseTemplate->isChecked()) {
        edNumberDog->setPictureMask(templateMask_);
        QString raw;
        for (qsizetype i = 0; i < templateMask_.size() && i < text.size(); ++i)
            if (templateMask_[i] == u'X')
                raw += text[i];
        edNumberDog->setValueWithoutLiterals(raw);
    } else {
        templateMask_ = edNumberDog->pictureMask().isEmpty() ? kContractTemplate : edNumberDog->pictureMask();
        edNumberDog->setPictureMask(QString(numberWidth_, u'X'));
        edNumberDog->setValue(text);
    }
}

void TfrmAddDogovor::abSelectClick() {
    TGr02Form picker(this);
    if (picker.Execute(edNameS->text()) != rtl::mrOk)
        return;
    edNameS->setText(picker.Result.Zayv.trimmed());
    edINN->setText(picker.Result.Inn.trimmed());
}

void TfrmAddDogovor::fail(int message, QWidget* box) {
    {
        // The card moves the focus itself here: no box is being left.
        const QScopedValueRollback moving(movingFocus_, true);
        box->setFocus();
    }
    rtl::ask(rtl::DlgKind::Error, QString(), StrHolder.value(message), rtl::mbOK);
}

bool TfrmAddDogovor::checkDateOrder(QWidget* stay) {
    const QDate z = dateOf(edDateZ);
    const QDate b = dateOf(edDateB);
    const QDate e = dateOf(edDateE);
    if (z.isValid() && b.isValid() && b < z) {
        fail(3, stay ? stay : edDateZ);
        return false;
    }
    if (b.isValid() && e.isValid() && e < b) {
        fail(4, stay ? stay : edDateB);
        return false;
    }
    return true;
}

bool TfrmAddDogovor::focusGoesToCancel() const {
    return QApplication::focusWidget() == btnCancel;
}

bool TfrmAddDogovor::eventFilter(QObject* watched, QEvent* event) {
    // A box is left for another control of the card; a message or the picker over the card does not
    // leave it.
    QWidget* to = QApplication::focusWidget();
    if (event->type() == QEvent::FocusOut && to && isAncestorOf(to) && isVisible() && !movingFocus_ &&
        !focusGoesToCancel()) {
        if (watched == edNameS) {
            if (edNameS->text().trimmed().isEmpty())
                abSelectClick();
        } else if (auto* box = qobject_cast<vcl::DateEdit*>(watched)) {
            // The order is told once the user leaves the box, and he stays in it.
            checkDateOrder(box);
        }
    }
    return TGetForm::eventFilter(watched, event);
}

void TfrmAddDogovor::done(int result) {
    if (result == QDialog::Accepted) {
        const std::pair<vcl::DateEdit*, int> required[] = {{edDateZ, 0}, {edDateB, 1}, {edDateE, 2}};
        for (const auto& [edit, message] : required)
            if (!dateOf(edit).isValid()) {
                fail(message, edit);
                return;
            }
        if (!checkDateOrder(nullptr))
            return;
    }
    TGetForm::done(result);
}
