/*
 * Edits one field of a target table: its table, name, type, size and flags. The constructor loads
 * the controls from the field, typeChanged keeps the size and precision boxes in step with the
 * chosen type, and accept writes everything back through apply. If apply throws, the error is
 * shown and the dialog stays open.
 */
#include "importscheme/ui/FrmEditFieldArea.h"

#include "importscheme/ImportSchema.h"
#include "importscheme/ui/DialogsEx.h"
#include "importscheme/ui/FormButtons.h"
#include "importscheme/ui/SchemeDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

using namespace Qt::Literals::StringLiterals;

namespace {

// The order here is the order of rows in cbType, and a row number is used directly as an index
// into this array. A type added here appears in the list by itself, but hasSize must be told if it
// takes a size.
constexpr std::array<vcl::TFieldType, 6> kTypes = {vcl::ftString, vcl::ftInteger, vcl::ftBoolean,
                                                   vcl::ftFloat,  vcl::ftDate,    vcl::ftMemo};

// For the remaining types, ftBoolean and ftDate, the size box is disabled and set to 0.
bool hasSize(vcl::TFieldType t) {
    return t == vcl::ftString || t == vcl::ftInteger || t == vcl::ftFloat || t == vcl::ftMemo;
}

QSpinBox* number(const QString& name, QWidget* parent) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(0, 10000);
    return box;
}

}  // namespace

TfrmEditFieldArea::TfrmEditFieldArea(TFieldArea* field, QWidget* parent) : QDialog(parent), field_(field) {
    setObjectName(u"frmEditFieldArea"_s);
    setWindowTitle(u"Свойства поля (областей: "_s + QString::number(field->Areas().Count()) + u")"_s);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* form = new QFormLayout;
    edtCaption = new QLineEdit(this);
    edtCaption->setObjectName(u"edtCaption"_s);
    form->addRow(u"Заголовок"_s, edtCaption);
    cbDataSet = new QComboBox(this);
    cbDataSet->setObjectName(u"cbDataSet"_s);
    auto* tableLabel = new QLabel(u"Таблица"_s, this);
    tableLabel->setToolTip(u"Таблица импорта"_s);
    form->addRow(tableLabel, cbDataSet);
    edtName = new QLineEdit(this);
    edtName->setObjectName(u"edtName"_s);
    edtName->setToolTip(u"Поле в таблице импорта"_s);
    form->addRow(u"Имя"_s, edtName);
    cbType = new QComboBox(this);
    cbType->setObjectName(u"cbType"_s);
    cbType->setToolTip(u"Тип поля"_s);
    for (vcl::TFieldType t : kTypes)
        cbType->addItem(vcl::fieldTypeName(t));
    form->addRow(u"Тип"_s, cbType);
    edtSize = number(u"edtSize"_s, this);
    edtSize->setToolTip(u"Размер поля"_s);
    form->addRow(u"Размер"_s, edtSize);
    edtPrecision = number(u"edtPrecision"_s, this);
    form->addRow(u"Знаков после запятой"_s, edtPrecision);
    chkKeyField = new QCheckBox(u"Ключевое поле"_s, this);
    chkKeyField->setObjectName(u"chkKeyField"_s);
    cbReadOnly = new QCheckBox(u"Только чтение"_s, this);
    cbReadOnly->setObjectName(u"cbReadOnly"_s);
    chkAutoFill = new QCheckBox(u"Автозаполнение"_s, this);
    chkAutoFill->setObjectName(u"chkAutoFill"_s);
    for (QCheckBox* box : {cbReadOnly, chkAutoFill})
        box->setToolTip(u"Области присоединять к полю запрещено"_s);
    form->addRow(QString(), chkKeyField);
    form->addRow(QString(), cbReadOnly);
    form->addRow(QString(), chkAutoFill);

    QHBoxLayout* buttons = OkCancelRow(this, btnOK, btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    edtCaption->setText(field->Caption());
    const TImportSchema* schema = field->Schema();
    // Finds the row of the table whose collection holds this field. The loop condition also covers
    // a field without a schema, which leaves the list empty.
    int own = -1;
    for (int i = 0; schema && i < schema->Areas().Count(); ++i) {
        cbDataSet->addItem(schema->Areas().Items(i)->GetDisplayName());
        if (field->Collection() == &schema->Areas().Items(i)->Areas())
            own = i;
    }
    // If no table holds the field, the first one is preselected, and OK then moves the field
    // there. With no tables at all nothing is selected.
    cbDataSet->setCurrentIndex(own >= 0 ? own : cbDataSet->count() > 0 ? 0 : -1);
    edtName->setText(field->FieldName());
    const auto type = std::find(kTypes.begin(), kTypes.end(), field->FieldType());
    // A type outside kTypes leaves the list without a selection; apply then keeps the field's type
    // as it is.
    cbType->setCurrentIndex(type == kTypes.end() ? -1 : int(type - kTypes.begin()));
    edtSize->setValue(field->FieldSize());
    edtPrecision->setValue(field->FieldPrecision());
    chkKeyField->setChecked(field->KeyField());
    cbReadOnly->setChecked(field->ReadOnly());
    chkAutoFill->setChecked(field->AutoFill());
    // Called by hand because the signal is connected below, after the controls are loaded. It
    // needs the size already in its box, so that it can remember it for a type without one.
    typeChanged();

    connect(cbType, &QComboBox::currentIndexChanged, this, &TfrmEditFieldArea::typeChanged);
}

// Remembers the size while a type without one is chosen. Going from ftString with 20 to ftDate
// stores 20 and shows 0; going on to ftBoolean changes nothing, as the box is already disabled;
// ftMemo then brings 20 back. With no type selected, the field's own type decides.
void TfrmEditFieldArea::typeChanged() {
    const int index = cbType->currentIndex();
    const vcl::TFieldType type = index >= 0 ? kTypes[size_t(index)] : field_->FieldType();
    const bool sized = hasSize(type);
    // The box's enabled state still reflects the previous type here, which is how a change between
    // sized and unsized is noticed. It must therefore be updated only after both branches.
    if (!sized && edtSize->isEnabled()) {
        rememberedSize_ = edtSize->value();
        edtSize->setValue(0);
    } else if (sized && !edtSize->isEnabled() && rememberedSize_ >= 0) {
        edtSize->setValue(rememberedSize_);
    }
    edtSize->setEnabled(sized);
    edtPrecision->setEnabled(type == vcl::ftFloat);
}

void TfrmEditFieldArea::apply() {
    TImportSchema* schema = field_->Schema();
    const int table = cbDataSet->currentIndex();
    if (schema && table >= 0 && table < schema->Areas().Count()) {
        TDataSetArea* target = schema->Areas().Items(table);
        // Moving is skipped if the field is already in the chosen table, so pressing OK without a
        // new choice does not move it.
        if (field_->Collection() != &target->Areas())
            field_->MoveTo(target);
    }
    if (cbType->currentIndex() >= 0)
        field_->SetFieldType(kTypes[size_t(cbType->currentIndex())]);
    field_->SetFieldName(edtName->text());
    field_->SetCaption(edtCaption->text());
    // For a type without a size the box holds 0, so 0 is stored and not the length remembered from
    // an earlier type.
    field_->SetFieldSize(edtSize->value());
    field_->SetFieldPrecision(edtPrecision->value());
    field_->SetKeyField(chkKeyField->isChecked());
    field_->SetReadOnly(cbReadOnly->isChecked());
    field_->SetAutoFill(chkAutoFill->isChecked());
}

// The exception is caught here so that it does not travel out through Qt's signal handling, and
// the user can correct the values and press OK again.
void TfrmEditFieldArea::accept() {
    try {
        apply();
    } catch (const std::exception& e) {
        ShowError(e);
        return;
    }
    QDialog::accept();
}

bool TfrmEditFieldArea::Run() {
    return ExecOkCancel(*this);
}

// This dialog takes no change callback, so the returned value is what tells the caller that the
// field was edited and accepted.
bool EditFieldArea(TFieldArea* field, bool /*isNew: a new field's dialog reads as any other*/,
                   QWidget* parent) {
    TfrmEditFieldArea form(field, parent);
    return form.Run();
}
