/*
 * Edits how a collection's grid looks with two dialogs: one keeps the columns in a memory table,
 * the other shows them on a sample grid for sizing. PreviewBtnClick copies captions and widths to
 * the sample and, if it is accepted, writes the widths back by position. Header rows and colours
 * stay in the sample form and are read through its getters. A user's change of item type empties
 * the column table, while SetColItems fills the same combo without that effect.
 */
#include "framework/templateeditor/TemplColForms.h"

#include "platform/vcl/ColorDialog.h"
#include "platform/vcl/ExceptionDialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace qor {

// ---------------------------------------------------------------------------------- grid set-up

TSetUpColGridForm::TSetUpColGridForm()
    : TTemplEditDialog("TSetUpColGridForm", QStringLiteral("Настройка отображения грида коллекции")) {
    HeaderRowsEd = new QSpinBox(this);
    HeaderRowsEd->setObjectName(QStringLiteral("HeaderRowsEd"));
    HeaderRowsEd->setRange(1, 99);
    auto* rows = new QFormLayout;
    rows->addRow(QStringLiteral("Строк в заголовке"), HeaderRowsEd);
    Body()->addLayout(rows);
    HeaderFontColorBtn = NewButton("HeaderFontColorBtn", QStringLiteral("Цвет шрифта заголовка"));
    HeaderColorBtn = NewButton("HeaderColorBtn", QStringLiteral("Цвет заголовка"));
    AddRow({HeaderFontColorBtn, HeaderColorBtn});
    SampleGrid = new QTableWidget(this);
    SampleGrid->setObjectName(QStringLiteral("SampleGrid"));
    QHeaderView* header = SampleGrid->horizontalHeader();
    // Lets a column be as narrow as its stored width; a larger minimum could widen it, and
    // ColumnWidths would then return another number than SetColumns was given.
    header->setMinimumSectionSize(0);
    header->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    header->setSectionResizeMode(QHeaderView::Interactive);
    Body()->addWidget(SampleGrid, 1);
    connect(HeaderRowsEd, &QSpinBox::valueChanged, this, [this] { showHeader(); });
    connect(HeaderFontColorBtn, &QPushButton::clicked, this, [this] { chooseColor(true); });
    connect(HeaderColorBtn, &QPushButton::clicked, this, [this] { chooseColor(false); });
    showHeader();
}

int TSetUpColGridForm::HeaderRows() const {
    return HeaderRowsEd->value();
}

void TSetUpColGridForm::SetHeaderRows(int rows) {
    // The spin box limits the value to 1 to 99, so 0 becomes 1. It signals only a changed value,
    // so the direct call below covers the case where the number stays the same.
    HeaderRowsEd->setValue(rows);
    showHeader();
}

void TSetUpColGridForm::SetHeaderColor(vcl::Color color) {
    headerColor_ = color;
    showHeader();
}

void TSetUpColGridForm::SetHeaderFontColor(vcl::Color color) {
    headerFontColor_ = color;
    showHeader();
}

void TSetUpColGridForm::showHeader() {
    QHeaderView* header = SampleGrid->horizontalHeader();
    header->setStyleSheet(u"QHeaderView::section { background-color: %1; color: %2; }"_s.arg(
        vcl::toQColor(headerColor_).name(), vcl::toQColor(headerFontColor_).name()));
    // The height is one line spacing per header row plus 8 pixels: a spacing of 16 and 3 rows give
    // 56.
    header->setFixedHeight(header->fontMetrics().lineSpacing() * HeaderRows() + 8);
}

void TSetUpColGridForm::chooseColor(bool font) {
    // The dialog works on a copy, so cancelling leaves the stored colour and the sample untouched.
    vcl::Color color = font ? headerFontColor_ : headerColor_;
    if (!vcl::ColorDialog(color, this))
        return;
    if (font)
        SetHeaderFontColor(color);
    else
        SetHeaderColor(color);
}

void TSetUpColGridForm::SetColumns(const QStringList& captions, const QList<int>& widths) {
    // clear() drops the header labels as well as the cells, so the labels are set again once the
    // column count is known.
    SampleGrid->clear();
    SampleGrid->setRowCount(1);
    SampleGrid->setColumnCount(int(captions.size()));
    SampleGrid->setHorizontalHeaderLabels(captions);
    // value(i) gives 0 past the end of the list, so fewer widths than captions is no error.
    for (int i = 0; i < captions.size(); ++i)
        SampleGrid->setColumnWidth(i, widths.value(i));
}

QList<int> TSetUpColGridForm::ColumnWidths() const {
    QList<int> out;
    for (int i = 0; i < SampleGrid->columnCount(); ++i)
        out << SampleGrid->columnWidth(i);
    return out;
}

// ----------------------------------------------------------------------------------- collection

TTemplColInfoEditForm::TTemplColInfoEditForm()
    : TTemplTableForm("TTemplColInfoEditForm", QStringLiteral("Свойства коллекции "), QString()),
      SelCardFld(std::make_unique<TSelCardFldForm>()),
      SetUpColGrid(std::make_unique<TSetUpColGridForm>()) {
    ColItemEd = BarCombo("ColItemEd", QStringLiteral("Тип элемента коллекции"), true);
    connect(ColItemEd, &QComboBox::currentTextChanged, this, &TTemplColInfoEditForm::colItemChanged);
    GridPrpsTbl.AddField(u"PrpName"_s);
    GridPrpsTbl.AddField(u"PrpCaption"_s);
    GridPrpsTbl.AddField(u"PrpSize"_s, MemFieldType::Integer);
    Body()->addWidget(new QLabel(QStringLiteral("Поля грида"), this));
    // The navigator has no insert button here; columns are added through AddGridPrpCapt, which
    // takes them from the list of fields.
    AddGrid(GridPrpsTbl, {nbFirst, nbPrior, nbNext, nbLast, nbDelete, nbEdit, nbPost, nbCancel});
    AddColumn(u"PrpName"_s, QStringLiteral("Поле"));
    AddColumn(u"PrpCaption"_s, QStringLiteral("Заголовок"));
    AddColumn(u"PrpSize"_s, QStringLiteral("Ширина"));
    AddGridPrpCapt = AddButton("AddGridPrpCapt", QStringLiteral("Добавить поля грида"));
    AddMoveButtons();
    PreviewBtn = AddButton("PreviewBtn", QStringLiteral("Настройка отображения грида коллекции"));
    connect(AddGridPrpCapt, &QPushButton::clicked, this, &TTemplColInfoEditForm::AddGridPrpCaptClick);
    connect(PreviewBtn, &QPushButton::clicked, this, &TTemplColInfoEditForm::PreviewBtnClick);
}

void TTemplColInfoEditForm::SetColItems(const QStringList& names, const QString& text) {
    // Clearing and filling the combo sends currentTextChanged, and without the flag colItemChanged
    // would delete the grid's columns.
    filling_ = true;
    ColItemEd->clear();
    ColItemEd->addItems(names);
    // The first name is selected as a start, then the given text replaces it. The combo is
    // editable, so a text that is not among the names is kept too.
    if (!names.isEmpty())
        ColItemEd->setCurrentIndex(0);
    ColItemEd->setCurrentText(text);
    filling_ = false;
}

void TTemplColInfoEditForm::colItemChanged() {
    if (filling_)
        return;
    if (OnColItemChange)
        OnColItemChange();
    if (GridPrpsTbl.Active()) {
        // Drops an unfinished record first, because moving to the first record would try to post
        // it.
        GridPrpsTbl.cancel();
        GridPrpsTbl.disableControls();
        // The loop has no Next: deleting a record makes the following one current, and a step on
        // top of that would skip it.
        for (GridPrpsTbl.First(); !GridPrpsTbl.Eof();)
            GridPrpsTbl.Delete();
        GridPrpsTbl.enableControls();
    }
}

void TTemplColInfoEditForm::AddGridPrpCaptClick() {
    ChooseNames(*SelCardFld, [this](const QString& name) {
        // The caption is the field's hint, or its name where there is no hint; the width starts at
        // 30.
        const QString hint = SelCardFld->HintOf(name);
        GridPrpsTbl.setFieldValue(u"PrpCaption"_s, hint.isEmpty() ? name : hint);
        GridPrpsTbl.setFieldValue(u"PrpSize"_s, 30);
    });
}

void TTemplColInfoEditForm::PreviewBtnClick() {
    try {
        // Posts a record still being edited, so that the preview shows its new caption and width.
        GridPrpsTbl.post();
        QStringList captions;
        QList<int> widths;
        for (GridPrpsTbl.First(); !GridPrpsTbl.Eof(); GridPrpsTbl.Next()) {
            captions << GridPrpsTbl.FieldText(u"PrpCaption"_s);
            widths << GridPrpsTbl.fieldValue(u"PrpSize"_s).toInt();
        }
        SetUpColGrid->SetColumns(captions, widths);
        if (!SetUpColGrid->Run())
            return;
        const QList<int> sized = SetUpColGrid->ColumnWidths();
        int i = 0;
        // The rows are walked in the order in which they were read, so width i belongs to row i.
        // Each row is posted before the next step.
        for (GridPrpsTbl.First(); !GridPrpsTbl.Eof() && i < sized.size(); GridPrpsTbl.Next(), ++i) {
            GridPrpsTbl.edit();
            GridPrpsTbl.setFieldValue(u"PrpSize"_s, sized[i]);
            GridPrpsTbl.post();
        }
        // The loop leaves the table at its end, so the first record is made current again.
        GridPrpsTbl.First();
    } catch (const std::exception& e) {
        vcl::showExceptionDialog(&e);
    }
}

}  // namespace qor
