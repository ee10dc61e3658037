/*
 * Lets the user choose where a range goes and writes the choice back to the scheme. Run fills the
 * controls before the dialog opens, and the lists depend on each other in one direction: the table
 * decides the fields, and the field decides the positions. The filled_ flag keeps the combo boxes'
 * signals from running that chain while the first fill is under way. OK and the preprocessing
 * button both go through applied(), which calls the virtual Apply and turns an exception into a
 * message and false.
 */
#include "importscheme/ui/FrmBaseEditRange.h"

#include "importscheme/ImportSchema.h"
#include "importscheme/ui/DialogsEx.h"
#include "importscheme/ui/FormButtons.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

// The controls are created here but filled in Run, since a virtual call from a constructor would
// not reach a derived class's Fill. The range is kept as a bare pointer and must outlive the
// dialog.
TfrmBaseEditRange::TfrmBaseEditRange(TRange* range, TRawData* raw, TSchemeChanged changed, QWidget* parent)
    : QDialog(parent), range_(range), raw_(raw), changed_(std::move(changed)) {
    setObjectName(QStringLiteral("frmBaseEditRange"));
    setWindowTitle(QStringLiteral("Свойства области"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* place = new QGroupBox(QStringLiteral(" Поместить в "), this);
    place->setObjectName(QStringLiteral("gbPlace"));
    auto* placeForm = new QFormLayout(place);
    cbDataSet = new QComboBox(place);
    cbDataSet->setObjectName(QStringLiteral("cbDataSet"));
    cbField = new QComboBox(place);
    cbField->setObjectName(QStringLiteral("cbField"));
    placeForm->addRow(QStringLiteral("Таблица"), cbDataSet);
    placeForm->addRow(QStringLiteral("Поле"), cbField);

    auto* props = new QGroupBox(QStringLiteral(" Свойства  "), this);
    props->setObjectName(QStringLiteral("gbProperties"));
    auto* propsLayout = new QVBoxLayout(props);
    auto* common = new QWidget(props);
    common->setObjectName(QStringLiteral("pnlCommon"));
    auto* commonForm = new QFormLayout(common);
    commonForm->setContentsMargins(0, 0, 0, 0);
    edtRepeatCount = new QSpinBox(common);
    edtRepeatCount->setObjectName(QStringLiteral("edtRepeatCount"));
    edtRepeatCount->setRange(1, 65535);
    edtRepeatCount->setToolTip(QStringLiteral("Количество повторов чтения данных из области"));
    lblRepeatCount = new QLabel(QStringLiteral("Повтор"), common);
    commonForm->addRow(lblRepeatCount, edtRepeatCount);
    cbIndex = new QComboBox(common);
    cbIndex->setObjectName(QStringLiteral("cbIndex"));
    cbIndex->setToolTip(QStringLiteral("Порядковый номер области"));
    commonForm->addRow(QStringLiteral("Порядковый номер "), cbIndex);
    btnPreprocess = new QPushButton(QStringLiteral("Обработка"), common);
    btnPreprocess->setObjectName(QStringLiteral("btnPreprocess"));
    btnPreprocess->setToolTip(QStringLiteral("Предварительная обработка данных"));
    btnPreprocess->setAutoDefault(false);
    commonForm->addRow(QString(), btnPreprocess);
    propsLayout->addWidget(common);
    pnlOptions = new QWidget(props);
    pnlOptions->setObjectName(QStringLiteral("pnlOptions"));
    optionsLayout_ = new QVBoxLayout(pnlOptions);
    optionsLayout_->setContentsMargins(0, 0, 0, 0);
    propsLayout->addWidget(pnlOptions);

    QHBoxLayout* buttons = OkCancelRow(this, btnOK, btnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(place);
    layout->addWidget(props);
    layout->addLayout(buttons);
    // The dialog is held at its size hint, so it grows by itself when a derived class puts
    // controls into pnlOptions.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(btnPreprocess, &QPushButton::clicked, this, &TfrmBaseEditRange::preprocess);
    // Clearing and filling a combo box also changes its current index. Until FillBase sets
    // filled_, those signals are ignored and the lists are filled by direct calls instead.
    connect(cbDataSet, &QComboBox::currentIndexChanged, this, [this] {
        if (filled_)
            fillFields();
    });
    connect(cbField, &QComboBox::currentIndexChanged, this, [this] {
        if (filled_)
            fillIndexes();
    });
}

bool TfrmBaseEditRange::Run() {
    Fill();
    return ExecOkCancel(*this);
}

void TfrmBaseEditRange::Fill() {
    FillBase();
}

void TfrmBaseEditRange::Apply() {
    ApplyBase();
}

void TfrmBaseEditRange::FillBase() {
    // Must come before the first clear(), because the dialog may be filled again after filled_ was
    // set by an earlier fill.
    filled_ = false;
    const TImportSchema* schema = range_->Schema();
    cbDataSet->clear();
    if (schema)
        for (int i = 0; i < schema->Areas().Count(); ++i)
            cbDataSet->addItem(schema->Areas().Items(i)->GetDisplayName());
    const TFieldArea* field = range_->OwnerFieldArea();
    const auto* table = field ? dynamic_cast<const TDataSetArea*>(field->ParentArea()) : nullptr;
    // The table's index means a row here only if the table sits in this schema's own collection,
    // hence the comparison of addresses. With no schema, field or table, nothing is selected.
    cbDataSet->setCurrentIndex(schema && table && table->Collection() == &schema->Areas() ? table->Index()
                                                                                          : -1);
    // a member of a group goes where its group goes
    cbDataSet->setEnabled(!dynamic_cast<TRange*>(range_->ParentArea()));
    edtRepeatCount->setValue(range_->RepeatCount());
    fillFields();
    filled_ = true;
}

// Selects the range's own field if the chosen table holds it, otherwise the first field, or
// nothing in an empty table. The closing fillIndexes is called directly because the signal is
// ignored during the first fill and is not sent when the index stays the same.
void TfrmBaseEditRange::fillFields() {
    cbField->clear();
    const TDataSetArea* table = chosenTable();
    if (table)
        for (int i = 0; i < table->Areas().Count(); ++i)
            cbField->addItem(table->Areas().Items(i)->GetDisplayName());
    const TFieldArea* own = range_->OwnerFieldArea();
    if (table && own && own->Collection() == &table->Areas())
        cbField->setCurrentIndex(own->Index());
    else
        cbField->setCurrentIndex(table && table->Areas().Count() > 0 ? 0 : -1);
    fillIndexes();
}

void TfrmBaseEditRange::fillIndexes() {
    // The places the range can take among its neighbours: those of its own collection, or, when it is to go
    // to another field, the places there with the last one, where it would be appended.
    int count = range_->Collection() ? range_->Collection()->Count() : 1;
    int own = range_->Index();
    const TFieldArea* field = chosenField();
    // Only a range lying directly in a field can move to another one. A member of a group keeps
    // counting the places in its group, whatever field is shown.
    const bool direct = dynamic_cast<TFieldArea*>(range_->ParentArea()) != nullptr;
    // For example, the second of 3 ranges gets places 1 to 3 with "2" selected. When the user
    // picks another field that has 4 ranges, count becomes 5 and own 4, so "5" is selected, the
    // place after the last one.
    if (direct && field && range_->Collection() != &field->Areas()) {
        count = field->Areas().Count() + 1;
        own = count - 1;
    }
    cbIndex->clear();
    // At least one row is shown even for a count of 0. The rows are numbered from 1 while the
    // index is counted from 0.
    for (int i = 1; i <= std::max(count, 1); ++i)
        cbIndex->addItem(QString::number(i));
    cbIndex->setCurrentIndex(count > 1 ? std::max(own, 0) : 0);
    // ApplyBase reads this state too: a disabled list means there is no choice of place, and the
    // range's index is left alone.
    cbIndex->setEnabled(count > 1);
}

// Rows were added in the order of the schema's tables, so the row number is the table's index. The
// bounds check turns "nothing selected" (-1) into null, which callers must expect; chosenField
// works the same way.
TDataSetArea* TfrmBaseEditRange::chosenTable() const {
    TImportSchema* schema = range_->Schema();
    const int i = cbDataSet->currentIndex();
    return schema && i >= 0 && i < schema->Areas().Count() ? schema->Areas().Items(i) : nullptr;
}

TFieldArea* TfrmBaseEditRange::chosenField() const {
    const TDataSetArea* table = chosenTable();
    const int i = cbField->currentIndex();
    return table && i >= 0 && i < table->Areas().Count() ? table->Areas().Items(i) : nullptr;
}

// A member of a group is not moved, since its parent is not a field; it can still change its place
// within the group.
void TfrmBaseEditRange::ApplyBase() {
    TDataSetArea* table = chosenTable();
    TFieldArea* field = chosenField();
    if (dynamic_cast<TFieldArea*>(range_->ParentArea()) && table && field) {
        if (range_->Collection() != &field->Areas())
            range_->MoveTo(field);
        if (field->Collection() != &table->Areas())
            field->MoveTo(table);
    }
    // The position counts places in the target field, so it is set after the move. Choosing "3"
    // there gives index 2 in the collection the range has just joined.
    if (cbIndex->isEnabled() && cbIndex->currentIndex() >= 0)
        range_->SetIndex(cbIndex->currentIndex());
    // The dialog can stay open after applying, as it does for preprocessing. The range now belongs
    // to the new collection, so the places are counted afresh without the extra one for appending.
    fillIndexes();
    if (changed_)
        changed_();
}

// Calls the most derived Apply, so errors from a kind's own values are reported here as well.
bool TfrmBaseEditRange::applied() {
    try {
        Apply();
        return true;
    } catch (const std::exception& e) {
        ShowError(e);
        return false;
    }
}

void TfrmBaseEditRange::accept() {
    if (applied())
        QDialog::accept();
}

// Values applied here stay in the range even if the dialog is then cancelled, because nothing
// takes them back on reject.
void TfrmBaseEditRange::preprocess() {
    if (applied())
        EditPreprocess(range_, raw_, this);
}
