#include "ui/assortment/Printing.h"

#include "core/ui/ValueDialogs.h"
#include "refdata/assortment/AssortmentLines.h"
#include "refdata/assortment/MyGlobal.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int kPrintableWidth = 720;

}  // namespace

TmyPreviewForm::TmyPreviewForm(QWidget* owner, TMyGlobal& holder, const QList<int>& shown, int goodsNum,
                               int docCode)
    : QDialog(nullptr), DocCode(docCode), GoodsNum(goodsNum), holder_(holder), owner_(owner) {
    setObjectName(u"myPreviewForm"_s);
    setWindowTitle(u"Предпросмотр печати"_s);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(this);
    strGrid = new QTableWidget(this);
    strGrid->setObjectName(u"strGrid"_s);
    strGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(strGrid, 1);
    Label1 = new QLabel(u"Размер печатной страницы:"_s, this);
    Label1->setObjectName(u"Label1"_s);
    layout->addWidget(Label1);
    MyMeter = new QProgressBar(this);
    MyMeter->setObjectName(u"MyMeter"_s);
    MyMeter->setRange(0, 100);
    layout->addWidget(MyMeter);
    auto* buttons = new QHBoxLayout;
    btnSet = new QPushButton(u"настройки..."_s, this);
    btnSet->setObjectName(u"btnSet"_s);
    btnCancel = new QPushButton(u"Отмена"_s, this);
    btnCancel->setObjectName(u"btnCancel"_s);
    btnSaveAll = new QPushButton(u"Сохранить"_s, this);
    btnSaveAll->setObjectName(u"btnSaveAll"_s);
    buttons->addWidget(btnSet);
    buttons->addStretch(1);
    for (QPushButton* b : {btnCancel, btnSaveAll}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(btnSet, &QPushButton::clicked, this, &TmyPreviewForm::btnSetClick);
    connect(btnCancel, &QPushButton::clicked, this, &TmyPreviewForm::btnCancelClick);
    connect(btnSaveAll, &QPushButton::clicked, this, &TmyPreviewForm::btnSaveAllClick);
    connect(strGrid->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { UpdateMeter(); });

    holder_.DefineFields(holder_.PrintRows(), TMyFields::kPrintRows);
    InitColumns(shown);
    if (owner_)
        owner_->hide();
}

void TmyPreviewForm::InitColumns(const QList<int>& shown) {
    const auto f = [&](int i) { return shown.value(i); };
    Columns = {{u"№"_s, u"NAME_NUM"_s, 60, true},
               {u"Наименование"_s, u"NAME"_s, 60, f(1) + f(2) + f(3) > 0},
               {u"Места"_s, u"PLACE"_s, 60, f(4) + f(5) > 0},
               {u"Расфасовка"_s, u"PACK"_s, 60, f(6) + f(7) + f(8) + f(9) > 0},
               {u"Физ. ед. изм."_s, u"PHYS"_s, 60, f(10) + f(11) > 0},
               {u"Доп. ед. изм."_s, u"DOP"_s, 60, f(12) + f(13) > 0},
               {u"Вес НЕТТО"_s, u"NETTO"_s, 60, f(14) > 0},
               {u"Вес БРУТТО"_s, u"BRUTTO"_s, 60, f(15) > 0},
               {u"Стоимость"_s, u"COST"_s, 60, f(16) + f(17) > 0}};
    MarkingJoined = f(2) > 0;
    ExtraInfoJoined = f(3) > 0;
    TMemTable& layout = holder_.Layout();
    if (layout.IsEmpty())
        return;
    layout.First();
    int sum = 0;
    for (TPrintColumn& c : Columns) {
        c.Width = layout.FieldText(c.Field + u"_W"_s).toInt();
        c.Shown = c.Width != 0;
        sum += c.Width;
    }
    if (sum > 0)
        return;
    // A row of zero widths (a single line sent to the face side) leaves every column hidden.
    for (TPrintColumn& c : Columns)
        c.Width = 60;
}

void TmyPreviewForm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    BuildColumns();
}

void TmyPreviewForm::BuildColumns() {
    holder_.BuildPrintRows(DocCode, GoodsNum);
    QList<int> shown;
    for (int i = 0; i < Columns.size(); ++i)
        if (Columns[i].Shown)
            shown << i;
    strGrid->clear();
    strGrid->setColumnCount(int(shown.size()));
    TMemTable& rows = holder_.PrintRows();
    strGrid->setRowCount(rows.RecordCount());
    for (int g = 0; g < shown.size(); ++g) {
        const TPrintColumn& c = Columns[shown[g]];
        auto* head = new QTableWidgetItem(c.Caption);
        head->setData(Qt::UserRole, c.Field);
        strGrid->setHorizontalHeaderItem(g, head);
        strGrid->setColumnWidth(g, c.Width == 0 ? 60 : c.Width);
        int row = 0;
        for (rows.First(); !rows.Eof(); rows.Next(), ++row)
            strGrid->setItem(row, g, new QTableWidgetItem(rows.FieldText(c.Field)));
    }
    UpdateMeter();
}

int TmyPreviewForm::UpdateMeter() {
    int width = 0;
    for (int g = 0; g < strGrid->columnCount(); ++g)
        width += strGrid->columnWidth(g);
    const int percent = width * 100 / kPrintableWidth;
    MyMeter->setMaximum(qMax(100, percent));
    MyMeter->setValue(percent);
    MyMeter->setStyleSheet(percent > 100 ? u"QProgressBar::chunk { background: red; }"_s
                                         : u"QProgressBar::chunk { background: green; }"_s);
    Label1->setText(u"Занимаемое место на печати : "_s + QString::number(percent) + u'%');
    return percent;
}

void TmyPreviewForm::takeGridWidths() {
    for (int g = 0; g < strGrid->columnCount(); ++g) {
        const QString field = strGrid->horizontalHeaderItem(g)->data(Qt::UserRole).toString();
        for (TPrintColumn& c : Columns)
            if (c.Field == field) {
                if (c.Width != strGrid->columnWidth(g))
                    WidthsChanged = true;
                c.Width = strGrid->columnWidth(g);
            }
    }
}

void TmyPreviewForm::btnSetClick() {
    TFrmSetPrinter dialog(this);
    for (int i = 0; i < dialog.Columns.size() && i < Columns.size(); ++i)
        dialog.Columns[i]->setChecked(Columns[i].Shown);
    dialog.ShowModal();
    if (!dialog.Accepted)
        return;
    for (int i = 0; i < dialog.Columns.size() && i < Columns.size(); ++i)
        Columns[i].Shown = dialog.Columns[i]->isChecked();
    const bool changed = WidthsChanged;
    takeGridWidths();
    WidthsChanged = changed;
    BuildColumns();
}

void TmyPreviewForm::btnSaveAllClick() {
    takeGridWidths();
    TMemTable& layout = holder_.Layout();
    holder_.DefineFields(layout, TMyFields::kLayout);
    layout.Append();
    holder_.Fields.SetText(layout, TMyFields::kLayout, u"GTD_NUM"_s, QString::number(DocCode));
    holder_.Fields.SetText(layout, TMyFields::kLayout, u"TOV_NUM"_s, QString::number(GoodsNum));
    for (const TPrintColumn& c : Columns)
        holder_.Fields.SetText(layout, TMyFields::kLayout, c.Field + u"_W"_s,
                               QString::number(c.Shown ? c.Width : 0));
    holder_.Fields.SetText(layout, TMyFields::kLayout, u"DETAL_W"_s, MarkingJoined ? u"1"_s : u"0"_s);
    holder_.Fields.SetText(layout, TMyFields::kLayout, u"DOP_INFO_W"_s, ExtraInfoJoined ? u"1"_s : u"0"_s);
    accept();
}

void TmyPreviewForm::btnCancelClick() {
    WidthsChanged = false;
    reject();
}

void TmyPreviewForm::done(int result) {
    if (owner_)
        owner_->show();
    QDialog::done(result);
}
