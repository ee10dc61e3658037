#include "ui/assortment/GoodInf.h"

#include "core/ui/frmErrorMessage.h"
#include "model/boxes/GoodsDescription.h"
#include "model/boxes/GoodsDescriptionRules.h"
#include "model/boxes/Units.h"
#include "model/declaration/AdditionList.h"
#include "platform/rtl/FloatText.h"
#include "platform/vcl/ModalDialog.h"
#include "refdata/assortment/AssortmentLines.h"
#include "refdata/assortment/MyData.h"
#include "refdata/assortment/MyFields.h"
#include "refdata/assortment/MyGlobal.h"
#include "refdata/assortment/MyIniFile.h"
#include "ui/assortment/Printing.h"
#include "ui/assortment/frmSetVisible.h"
#include "ui/dialogs/Discount.h"
#include "ui/dialogs/FromFile.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr int kEntryPanelHeight = 154;
constexpr int kLeastEditorWidth = 780;

rtl::FormatSettings goodInfNumbers() {
    rtl::FormatSettings fs = rtl::formatSettings();
    fs.decimalSeparator = u'.';
    return fs;
}

double goodInfNumber(const QString& text) {
    double v = 0;
    return rtl::tryStrToFloat(text.trimmed(), v, goodInfNumbers()) ? v : 0;
}

// Two decimals, every digit of the whole part kept.
QString goodInfMoneyText(double v) {
    return rtl::floatToStrF(v, rtl::FloatFormat::Fixed, 15, 2, goodInfNumbers());
}

double goodInfRound(double v) {
    return goodInfNumber(goodInfMoneyText(v));
}

// The data-entry edits: field, hint.
const struct {
    const char* field;
    const char* hint;
} kGoodInfEdits[] = {{"NAME", "Торговое наименование товара"},
                     {"DETAL", "Отличительная особенность/маркировка"},
                     {"DOP_INFO", "Доп. инф."},
                     {"PL_NUM", "Кол-во мест"},
                     {"PL_NAME", "Вид мест"},
                     {"PK_NUM", "Расфасовка (кол-во в месте)"},
                     {"PK_NAME", "Расфасовка (наим-е)"},
                     {"PK_VOL", "Расфасовка (объём)"},
                     {"PK_ED_NAME", "Расфасовка (ед. изм. объёма)"},
                     {"PHYS_NUM", "Кол-во (физ. ед)"},
                     {"PHYS_NAME", "Физ. ед. изм."},
                     {"DOP_NUM", "Кол-во (доп. ед.)"},
                     {"DOP_NAME", "Доп. ед. изм."},
                     {"NETTO", "Вес НЕТТО"},
                     {"BRUTTO", "Вес БРУТТО"},
                     {"COST", "Факт. ст-ть"},
                     {"VAL_NAME", "Валюта (наим.)"}};

}  // namespace

TfrmGoodInf::PreviewHook& TfrmGoodInf::Preview() {
    static PreviewHook hook = [](TfrmGoodInf& editor, const QList<int>& shown, int goodsNum, int docCode) {
        TmyPreviewForm preview(&editor, editor.Holder(), shown, goodsNum, docCode);
        vcl::execDialog(preview, {preview.objectName(), preview.windowTitle(), {}, {}, {}, {}});
        return preview.WidthsChanged;
    };
    return hook;
}

TfrmGoodInf::ShownFieldsHook& TfrmGoodInf::ShownFields() {
    static ShownFieldsHook hook = [](TfrmGoodInf& editor, QList<int>& shown) {
        TfrmSetVis dialog(&editor);
        dialog.FromFlags(shown);
        vcl::execDialog(dialog, {dialog.objectName(), dialog.windowTitle(), {}, {}, {}, {}});
        if (dialog.Accepted)
            dialog.ToFlags(shown);
        return dialog.Accepted;
    };
    return hook;
}

TfrmGoodInf::TfrmGoodInf(QWidget* owner, TMyGlobal* holder)
    : QDialog(owner), holder_(holder ? holder : &ProgramMyGlobal()) {
    setObjectName(u"frmGoodInf"_s);
    setWindowTitle(u"Описание товара"_s);
    setMinimumWidth(kLeastEditorWidth);
    resize(kLeastEditorWidth + 120, 600);
    auto* layout = new QVBoxLayout(this);
    // No spacing: the data-entry panel gives the grid exactly its own height when hidden.
    layout->setSpacing(0);

    auto* commands = new QHBoxLayout;
    auto* moreCommands = new QHBoxLayout;
    QHBoxLayout* row = commands;
    const auto button = [&](QPushButton*& b, const char* name, const char* caption) {
        b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        row->addWidget(b);
    };
    button(BtnAdd, "BtnAdd", "INS Новая запись");
    button(btnCopy, "btnCopy", "F5 Копия");
    button(BtnDel, "BtnDel", "F8 Удалить запись");
    row = moreCommands;
    button(BtnFromBuf, "BtnFromBuf", "CTRL+V ...из буфера");
    button(btnToBuf, "btnToBuf", "CTRL+C ...в буфер");
    button(SpeedButton1, "SpeedButton1", "Очистить");
    button(btnDopDiscount, "btnDopDiscount", "Доп. расходы / скидка");
    button(btnFromFile, "btnFromFile", "... из файла");
    button(btnSet, "btnSet", "Настройки...");
    commands->addStretch(1);
    moreCommands->addStretch(1);
    layout->addLayout(commands);
    layout->addLayout(moreCommands);

    strGrid = new QTableWidget(this);
    strGrid->setObjectName(u"strGrid"_s);
    strGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    strGrid->installEventFilter(this);
    layout->addWidget(strGrid, 1);

    Pnl100 = new QWidget(this);
    Pnl100->setObjectName(u"Pnl100"_s);
    Pnl100->setFixedHeight(kEntryPanelHeight);
    auto* entry = new QGridLayout(Pnl100);
    DBTnum = new QLabel(Pnl100);
    DBTnum->setObjectName(u"DBTnum"_s);
    entry->addWidget(DBTnum, 0, 0);
    int tag = 100;
    int place = 1;
    for (const auto& e : kGoodInfEdits) {
        auto* label = new QLabel(QString::fromUtf8(e.hint), Pnl100);
        if (tag <= 113)
            label->setObjectName(u"L"_s + QString::number(tag));
        auto* edit = new QLineEdit(Pnl100);
        edit->setObjectName(u"DBE"_s + QString::fromLatin1(e.field).toLower());
        edit->setToolTip(QString::fromUtf8(e.hint));
        edit->setProperty("tag", tag++);
        const QString field = QString::fromLatin1(e.field);
        // The list fields are filled through their lists.
        if (field == u"PL_NAME"_s || field == u"PK_NAME"_s || field == u"PK_ED_NAME"_s || field == u"PHYS_NAME"_s ||
            field == u"VAL_NAME"_s || field == u"DOP_NAME"_s)
            edit->setReadOnly(true);
        if (field == u"DOP_NAME"_s)
            edit->setEnabled(false);
        entry->addWidget(label, (place / 6) * 2, place % 6);
        entry->addWidget(edit, (place / 6) * 2 + 1, place % 6);
        ++place;
        DataEdits << edit;
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] { dataEdited(edit); });
    }
    layout->addWidget(Pnl100);

    pnlCalc = new QWidget(this);
    pnlCalc->setObjectName(u"pnlCalc"_s);
    auto* totals = new QGridLayout(pnlCalc);
    const auto total = [&](QLabel*& l, const char* name, const char* caption, int column) {
        totals->addWidget(new QLabel(QString::fromUtf8(caption), pnlCalc), 0, column);
        l = new QLabel(pnlCalc);
        l->setObjectName(QString::fromLatin1(name));
        totals->addWidget(l, 1, column);
    };
    total(LPlace, "LPlace", "Кол-во мест:", 0);
    total(LPhys, "LPhys", "Физ. ед. : ", 1);
    total(LDop, "LDop", "Доп. ед. : ", 2);
    total(LNetto, "LNetto", "Вес НЕТТО :", 3);
    total(LBrutto, "LBrutto", "Вес БРУТТО :", 4);
    total(LCost, "LCost", "Стоимость:", 5);
    layout->addWidget(pnlCalc);

    auto* bottom = new QHBoxLayout;
    CBShowFormEdit = new QCheckBox(u"Показывать форму заполнения данных"_s, this);
    CBShowFormEdit->setObjectName(u"CBShowFormEdit"_s);
    CBShowFormEdit->setChecked(true);
    ChkMove = new QCheckBox(u"Перенести в графы ГТД"_s, this);
    ChkMove->setObjectName(u"ChkMove"_s);
    bottom->addWidget(CBShowFormEdit);
    bottom->addWidget(ChkMove);
    bottom->addStretch(1);
    row = bottom;
    button(btnCalc, "btnCalc", "Рассчитать !");
    button(btnSaveAll, "btnSaveAll", "Сохранить");
    button(btnCancel, "btnCancel", "Отмена");
    layout->addLayout(bottom);

    SBar = new QStatusBar(this);
    SBar->setObjectName(u"SBar"_s);
    SBar->setSizeGripEnabled(false);
    for (int i = 0; i < 3; ++i) {
        auto* panel = new QLabel(SBar);
        SBar->addWidget(panel, i == 0 ? 1 : 0);
        SBarPanels << panel;
    }
    layout->addWidget(SBar);

    auto* myPopup = new QMenu(strGrid);
    myPopup->setObjectName(u"myPopup"_s);
    const auto item = [&](const char* name, const char* caption, auto slot) {
        QAction* a = myPopup->addAction(QString::fromUtf8(caption));
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, slot);
    };
    item("mnuDelCurrent", "очистить ячейку              Del", &TfrmGoodInf::ClearCell);
    item("mnuCopyToClipboard", "копировать...                  Ctrl+C", &TfrmGoodInf::CopyCell);
    item("mnuInsertFromClipboard", "вставить...                      Ctrl+V", &TfrmGoodInf::PasteClipboard);
    item("F41", "Справочник...                  F4",
         [this] { OpenFieldList(ColumnFieldName(strGrid->currentColumn()), QString()); });
    item("mnuCopyForCol", "Копировать вниз", &TfrmGoodInf::CopyDown);
    item("mnuClearCol", "Очистить столбец ниже", &TfrmGoodInf::ClearColumnBelow);
    item("mnuCopyAllTable", "КОПИРОВАТЬ ВСЮ ТАБЛИЦУ", &TfrmGoodInf::CopyAllTable);
    strGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(strGrid, &QWidget::customContextMenuRequested, this,
            [this, myPopup](const QPoint& at) { myPopup->popup(strGrid->viewport()->mapToGlobal(at)); });
    connect(strGrid, &QTableWidget::cellDoubleClicked, this, [this](int, int column) {
        const QString field = ColumnFieldName(column);
        if (field != u"DOP_NAME"_s || !dopUnitFixed_)
            OpenFieldList(field, QString());
    });
    connect(BtnFromBuf, &QPushButton::clicked, this, &TfrmGoodInf::PasteClipboard);
    connect(btnToBuf, &QPushButton::clicked, this, &TfrmGoodInf::CopyCell);
    connect(BtnAdd, &QPushButton::clicked, this, &TfrmGoodInf::BtnAddClick);
    connect(btnCopy, &QPushButton::clicked, this, &TfrmGoodInf::btnCopyClick);
    connect(BtnDel, &QPushButton::clicked, this, &TfrmGoodInf::BtnDelClick);
    connect(SpeedButton1, &QPushButton::clicked, this, &TfrmGoodInf::SpeedButton1Click);
    connect(btnDopDiscount, &QPushButton::clicked, this, &TfrmGoodInf::btnDopDiscountClick);
    connect(btnFromFile, &QPushButton::clicked, this, &TfrmGoodInf::btnFromFileClick);
    connect(btnSaveAll, &QPushButton::clicked, this, &TfrmGoodInf::btnSaveAllClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmGoodInf::btnCancelClick);
    connect(btnSet, &QPushButton::clicked, this, &TfrmGoodInf::btnSetClick);
    connect(btnCalc, &QPushButton::clicked, this, &TfrmGoodInf::CalcTotals);
    connect(ChkMove, &QCheckBox::clicked, this, &TfrmGoodInf::CalcTotals);
    connect(CBShowFormEdit, &QCheckBox::toggled, this, &TfrmGoodInf::showEntryPanel);
    connect(strGrid, &QTableWidget::itemChanged, this, &TfrmGoodInf::cellEdited);
    connect(strGrid, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int) {
        if (filling_)
            return;
        if (row >= 0 && row != previous)
            Lines().Go(row + 1);
        refreshEdits();
        RefreshStatusBar();
    });
}

TfrmGoodInf::~TfrmGoodInf() = default;

TMemTable& TfrmGoodInf::Lines() const {
    return holder_->Lines();
}

void TfrmGoodInf::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!prepared_)
        prepare();
}

void TfrmGoodInf::prepare() {
    prepared_ = true;
    if (GoodsItem && GoodsItem->Description() && GoodsItem->Description()->AddEdIzm()) {
        TEdIzm* unit = GoodsItem->Description()->AddEdIzm();
        dopUnitFixed_ = unit->AnyEditable();
        fixedDopUnit_ = unit->NameValue() ? unit->NameValue()->GetText() : QString();
    }
    markingLocked_ = AddCode.trimmed().isEmpty() ? InRangeOps31(GoodsCode) : InRangeOps31Add(GoodsCode, AddCode);
    fields_ = std::make_unique<TMyFields>(markingLocked_);
    data_ = std::make_unique<TMyData>(RefDir, UserDir);
    ini_ = std::make_unique<TMyIniFile>(UserDir);
    ini_->Load();
    ini_->ToFields(*fields_);
    makeLists();
    buildColumns(true);
    colourEntryEdits();
    if (QLineEdit* detal = findChild<QLineEdit*>(u"DBEdetal"_s))
        detal->setReadOnly(markingLocked_);
    if (Lines().IsEmpty())
        newLine();
    else
        Lines().First();
    fillGrid();
    CalcTotals();
    RefreshStatusBar();
}

void TfrmGoodInf::done(int result) {
    if (ini_) {
        readColumnWidths();
        ini_->FromFields(*fields_);
        ini_->Save();
    }
    QDialog::done(result);
}

int TfrmGoodInf::CurrentLine() const {
    return Lines().RecNo();
}

void TfrmGoodInf::GoLine(int line) {
    Lines().Go(line);
    fillGrid();
}

QString TfrmGoodInf::ColumnFieldName(int gridColumn) const {
    QTableWidgetItem* head = strGrid->horizontalHeaderItem(gridColumn);
    return head ? head->data(Qt::UserRole).toString() : QString();
}

bool TfrmGoodInf::PutField(const QString& field, const QString& text) {
    const TMyField* f = fields_->Find(TMyFields::kLines, field);
    if (!f || Lines().Eof())
        return false;
    try {
        Lines().SetFieldText(field, TMyFields::FieldText(*f, text));
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

void TfrmGoodInf::newLine() {
    TMemTable& lines = Lines();
    const int number = lines.RecordCount() + 1;
    lines.Append();
    PutField(u"NAME_NUM"_s, QString::number(number));
    PutField(u"GTD_NUM"_s, QString::number(DocCode));
    PutField(u"TOV_NUM"_s, QString::number(GoodsNum));
    if (dopUnitFixed_) {
        // The goods item's own additional unit, with its code from the units list.
        const QString unit = fixedDopUnit_.trimmed();
        const int at = data_ ? data_->FindUnit(unit) : -1;
        if (at >= 0) {
            PutField(u"DOP_NAME"_s, data_->UnitList[at]);
            PutField(u"DOP_K"_s, data_->UnitCodes[at].trimmed());
        } else {
            PutField(u"DOP_NAME"_s, unit);
        }
    }
}

void TfrmGoodInf::buildColumns(bool useLayout) {
    TMemTable& layout = holder_->Layout();
    if (useLayout && !layout.IsEmpty()) {
        layout.First();
        const auto width = [&](const char* name) { return layout.FieldText(QString::fromLatin1(name)).toInt(); };
        const char* widths[] = {"NAME_W", "DETAL_W", "DOP_INFO_W", "PLACE_W", "PACK_W",
                                "PHYS_W", "DOP_W",   "NETTO_W",    "BRUTTO_W", "COST_W"};
        bool any = false;
        for (const char* w : widths)
            any = any || width(w) != 0;
        if (any) {
            const struct {
                const char* field;
                const char* width;
            } groups[] = {{"NAME", "NAME_W"},        {"DETAL", "DETAL_W"},      {"DOP_INFO", "DOP_INFO_W"},
                          {"NETTO", "NETTO_W"},      {"BRUTTO", "BRUTTO_W"},    {"PL_NUM", "PLACE_W"},
                          {"PL_NAME", "PLACE_W"},    {"PK_NUM", "PACK_W"},      {"PK_NAME", "PACK_W"},
                          {"PK_VOL", "PACK_W"},      {"PK_ED_NAME", "PACK_W"},  {"PHYS_NUM", "PHYS_W"},
                          {"PHYS_NAME", "PHYS_W"},   {"DOP_NUM", "DOP_W"},      {"DOP_NAME", "DOP_W"},
                          {"COST", "COST_W"},        {"VAL_NAME", "COST_W"}};
            for (const auto& g : groups)
                if (const int c = fields_->ColumnOf(QString::fromLatin1(g.field)); c >= 0)
                    fields_->Columns[c].Shown = width(g.width) > 0 ? 1 : 0;
        }
    }
    filling_ = true;
    strGrid->clear();
    QList<int> shown;
    for (int c = 0; c < fields_->Columns.size(); ++c)
        if (fields_->Columns[c].Shown)
            shown << c;
    strGrid->setColumnCount(int(shown.size()));
    for (int g = 0; g < shown.size(); ++g) {
        const TMyColumn& column = fields_->Columns[shown[g]];
        auto* head = new QTableWidgetItem(column.Caption);
        head->setData(Qt::UserRole, fields_->ColumnField(shown[g]));
        head->setData(Qt::UserRole + 1, fields_->ColumnReadOnly(shown[g]));
        strGrid->setHorizontalHeaderItem(g, head);
        strGrid->setColumnWidth(g, column.Width);
    }
    if (strGrid->columnCount() > 0)
        strGrid->setColumnWidth(0, 30);
    filling_ = false;
    fillGrid();
}

void TfrmGoodInf::readColumnWidths() {
    for (int g = 0; g < strGrid->columnCount(); ++g)
        if (const int c = fields_->ColumnOf(ColumnFieldName(g)); c >= 0)
            fields_->Columns[c].Width = strGrid->columnWidth(g);
}

void TfrmGoodInf::fillGrid() {
    TMemTable& lines = Lines();
    const int current = lines.RecNo();
    filling_ = true;
    strGrid->setRowCount(lines.RecordCount());
    int row = 0;
    for (lines.First(); !lines.Eof(); lines.Next(), ++row)
        for (int g = 0; g < strGrid->columnCount(); ++g) {
            auto* item = new QTableWidgetItem(lines.FieldText(ColumnFieldName(g)));
            if (strGrid->horizontalHeaderItem(g)->data(Qt::UserRole + 1).toBool())
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            strGrid->setItem(row, g, item);
        }
    lines.Go(current);
    if (current > 0)
        strGrid->setCurrentCell(current - 1, qMax(0, strGrid->currentColumn()));
    filling_ = false;
    refreshEdits();
    RefreshStatusBar();
}

void TfrmGoodInf::refreshEdits() {
    const TMemTable& lines = Lines();
    DBTnum->setText(lines.FieldText(u"NAME_NUM"_s));
    for (QLineEdit* edit : DataEdits) {
        const QSignalBlocker quiet(edit);
        edit->setText(lines.FieldText(edit->objectName().mid(3).toUpper()));
    }
}

void TfrmGoodInf::colourEntryEdits() {
    for (QLineEdit* edit : DataEdits) {
        if (edit->objectName() == u"DBEdop_name"_s)
            continue;
        const bool column = fields_->Columns[fields_->ColumnOf(edit->objectName().mid(3).toUpper())].Shown != 0;
        QPalette p = edit->palette();
        p.setColor(QPalette::Text, column ? Qt::black : Qt::gray);
        p.setColor(QPalette::Base, Qt::white);
        edit->setPalette(p);
        edit->setProperty("gray", !column);
    }
}

void TfrmGoodInf::markStale() {
    for (QLabel* l : {LPlace, LPhys, LDop, LNetto, LBrutto, LCost})
        l->setStyleSheet(u"color: red"_s);
    AssortmentChanged = true;
}

void TfrmGoodInf::cellEdited(QTableWidgetItem* item) {
    if (filling_ || !item)
        return;
    Lines().Go(item->row() + 1);
    const QString field = ColumnFieldName(item->column());
    if (!PutField(field, item->text())) {
        MessageDlgText(QString(), u"Введённое значение поля не соответствует формату данных !"_s, mtInformation,
                       ButtonMask(bkOk));
    } else {
        markStale();
    }
    const QSignalBlocker quiet(strGrid);
    item->setText(Lines().FieldText(field));
    refreshEdits();
}

void TfrmGoodInf::dataEdited(QLineEdit* edit) {
    if (edit->isReadOnly() || Lines().Eof())
        return;
    const QString field = edit->objectName().mid(3).toUpper();
    if (Lines().FieldText(field) == edit->text())
        return;
    if (!PutField(field, edit->text()))
        MessageDlgText(QString(), u"Введённое значение поля не соответствует формату данных !"_s, mtInformation,
                       ButtonMask(bkOk));
    else
        markStale();
    fillGrid();
}

void TfrmGoodInf::showEntryPanel(bool on) {
    if (on == entryShown_)
        return;
    entryShown_ = on;
    // The grid takes the panel's height, or gives it back.
    Pnl100->setVisible(on);
}

void TfrmGoodInf::RefreshStatusBar() {
    if (SBarPanels.size() < 3)
        return;
    const int column = strGrid->currentColumn();
    QTableWidgetItem* head = column >= 0 ? strGrid->horizontalHeaderItem(column) : nullptr;
    SBarPanels[0]->setText(head ? head->text() : QString());
    const int line = Lines().RecNo();
    SBarPanels[1]->setText(line > 0 ? u" Запись : "_s + QString::number(line) : u" Запись : новая"_s);
    SBarPanels[2]->setText(u" ВСЕГО : "_s + QString::number(Lines().RecordCount()) + u" записей"_s);
}

void TfrmGoodInf::CalcTotals() {
    TMemTable& lines = Lines();
    const int current = lines.RecNo();
    long long places = 0;
    double phys = 0, dop = 0, netto = 0, brutto = 0, cost = 0;
    bool physOk = true, dopOk = true, costOk = true;
    QString physUnit, dopUnit, currency;
    FirstPlaceKind.clear();
    const auto consistent = [&](const char* numberField, const char* unitField, bool& ok, QString& unit,
                                double& sum) {
        if (!ok)
            return;
        const QString number = lines.FieldText(QString::fromLatin1(numberField)).trimmed();
        const QString name = lines.FieldText(QString::fromLatin1(unitField)).trimmed();
        if (number.isEmpty() != name.isEmpty() || (!unit.isEmpty() && name != unit && !number.isEmpty())) {
            ok = false;
            return;
        }
        if (unit.isEmpty())
            unit = name;
        sum += goodInfNumber(number);
    };
    for (lines.First(); !lines.Eof(); lines.Next()) {
        places += qint64(goodInfNumber(lines.FieldText(u"PL_NUM"_s)));
        if (FirstPlaceKind.isEmpty())
            FirstPlaceKind = lines.FieldText(u"PL_NAME"_s).trimmed();
        consistent("PHYS_NUM", "PHYS_NAME", physOk, physUnit, phys);
        consistent("DOP_NUM", "DOP_NAME", dopOk, dopUnit, dop);
        netto += goodInfNumber(lines.FieldText(u"NETTO"_s));
        brutto += goodInfNumber(lines.FieldText(u"BRUTTO"_s));
        consistent("COST", "VAL_NAME", costOk, currency, cost);
    }
    lines.Go(current);
    const rtl::FormatSettings fs = goodInfNumbers();
    TotalPlaces = QString::number(places);
    TotalPhys = physOk ? rtl::floatToStr(phys, fs) : QString();
    TotalDop = dopOk ? rtl::floatToStr(dop, fs) : QString();
    TotalNetto = rtl::floatToStr(netto, fs);
    TotalBrutto = rtl::floatToStr(brutto, fs);
    TotalCost = costOk ? rtl::floatToStr(cost, fs) : QString();
    const QString apart = u"расхождение единиц"_s;
    LPlace->setText(TotalPlaces + u" мест"_s);
    LPhys->setText(physOk ? TotalPhys + u' ' + physUnit : apart);
    LDop->setText(dopOk ? TotalDop + u' ' + dopUnit : apart);
    LNetto->setText(TotalNetto + u" кг"_s);
    LBrutto->setText(TotalBrutto + u" кг"_s);
    LCost->setText(costOk ? TotalCost + u' ' + currency : apart);
    const QString green = u"color: green"_s, gray = u"color: gray"_s;
    for (QLabel* l : {LPlace, LNetto, LBrutto})
        l->setStyleSheet(green);
    LPhys->setStyleSheet(physOk ? green : gray);
    LDop->setStyleSheet(dopOk ? green : gray);
    LCost->setStyleSheet(costOk ? green : gray);
}

void TfrmGoodInf::BtnAddClick() {
    newLine();
    markStale();
    fillGrid();
}

void TfrmGoodInf::btnCopyClick() {
    TMemTable& lines = Lines();
    if (lines.IsEmpty() || lines.Eof())
        return;
    const int source = lines.RecNo();
    const int number = lines.FieldText(u"NAME_NUM"_s).toInt();
    QStringList values;
    for (int f = 0; f < lines.FieldCount(); ++f)
        values << lines.FieldText(f);
    for (lines.Go(source + 1); !lines.Eof(); lines.Next())
        PutField(u"NAME_NUM"_s, QString::number(lines.FieldText(u"NAME_NUM"_s).toInt() + 1));
    newLine();
    PutField(u"NAME_NUM"_s, QString::number(number + 1));
    lines.SortByNumber(u"NAME_NUM"_s);
    for (int f = 4; f < lines.FieldCount(); ++f)
        lines.SetFieldText(f, values.value(f));
    markStale();
    fillGrid();
}

int TfrmGoodInf::removeCurrentLine() {
    TMemTable& lines = Lines();
    const int at = lines.RecNo();
    lines.Delete();
    // The lines after it move up one number.
    for (lines.Go(at); !lines.Eof(); lines.Next())
        PutField(u"NAME_NUM"_s, QString::number(lines.FieldText(u"NAME_NUM"_s).toInt() - 1));
    return at;
}

void TfrmGoodInf::BtnDelClick() {
    TMemTable& lines = Lines();
    if (lines.IsEmpty() || lines.Eof())
        return;
    const int at = removeCurrentLine();
    lines.Go(qMin(at, lines.RecordCount()));
    markStale();
    fillGrid();
}

void TfrmGoodInf::SpeedButton1Click() {
    if (MessageDlgText(QString(), u"ВЕСЬ ассортимент будет удалён !!! Продолжить ? "_s, mtInformation, mbmYesNo) !=
        ButtonKindResult(bkYes))
        return;
    Lines().Close();
    Lines().Open();
    markStale();
    fillGrid();
}

void TfrmGoodInf::btnDopDiscountClick() {
    TfrmDiscount dialog(this);
    double percent = 0, amount = 0;
    bool extra = true;
    if (vcl::execDialog(dialog, {dialog.objectName(), dialog.windowTitle(), {}, {}, {}, {}}) == QDialog::Accepted &&
        dialog.ValuesGiven) {
        percent = dialog.Percent;
        amount = dialog.Absolute;
        extra = dialog.Mode == 1;
    }
    if (percent > 0 || amount > 0) {
        if (MessageDlgText(QString(), u"Будет произведён пересчёт стоимости товара по ассортименту. Продолжить ?"_s,
                           mtInformation, mbmYesNo) != ButtonKindResult(bkYes))
            return;
    }
    ApplyDiscount(percent, amount, extra);
}

void TfrmGoodInf::ApplyDiscount(double percent, double amount, bool extraCosts) {
    TMemTable& lines = Lines();
    const int current = lines.RecNo();
    const int count = lines.RecordCount();
    const double sign = extraCosts ? 1 : -1;
    double s0 = 0, s1 = 0, s2 = 0;
    int n = 0;
    for (lines.First(); !lines.Eof(); lines.Next()) {
        ++n;
        double c = goodInfNumber(lines.FieldText(u"COST"_s));
        s0 += c;
        if (percent > 0)
            c = goodInfRound(c + sign * c * percent / 100);
        s1 += c;
        if (amount > 0)
            c = goodInfRound(c + sign * amount / count);
        s2 += c;
        if (n == count) {
            // The last line takes what the rounding of the others left over.
            if (percent > 0) {
                const double f = goodInfRound(s0 * percent / 100);
                c += s0 + sign * f - s1;
            }
            if (amount > 0)
                c += s1 + sign * amount - s2;
        }
        lines.SetFieldText(u"COST"_s, goodInfMoneyText(c));
    }
    lines.Go(current);
    if (percent > 0 || amount > 0 || count > 0)
        markStale();
    fillGrid();
    CalcTotals();
}

void TfrmGoodInf::btnFromFileClick() {
    TfrmFromFile dialog(this, UserDir, GoodsNum, DocCode);
    QStringList columns;
    for (int g = 0; g < strGrid->columnCount(); ++g)
        columns << ColumnFieldName(g) + u'=' + strGrid->horizontalHeaderItem(g)->text();
    dialog.SetColumns(columns);
    if (vcl::execDialog(dialog, {dialog.objectName(), dialog.windowTitle(), {}, {}, {}, {}}) != QDialog::Accepted ||
        !dialog.LoadFlag() || !dialog.GetData())
        return;
    TMemTable& copy = *dialog.GetData();
    TMemTable& lines = Lines();
    if (!dialog.AppendFlag()) {
        lines.Close();
        lines.Open();
    }
    int number = lines.RecordCount();
    for (copy.First(); !copy.Eof(); copy.Next()) {
        newLine();
        for (int f = 4; f < lines.FieldCount(); ++f)
            PutField(lines.FieldNames()[f], copy.FieldText(lines.FieldNames()[f]));
        PutField(u"NAME_NUM"_s, QString::number(++number));
    }
    lines.First();
    markStale();
    fillGrid();
}

void TfrmGoodInf::btnSaveAllClick() {
    SaveStarted = true;
    TMemTable& lines = Lines();
    if (!lines.Eof() && (lines.FieldText(u"NAME"_s) + lines.FieldText(u"DETAL"_s) + lines.FieldText(u"DOP_INFO"_s))
                            .trimmed()
                            .isEmpty()) {
        removeCurrentLine();
        lines.First();
        fillGrid();
    }
    CalcTotals();
    readColumnWidths();
    ini_->FromFields(*fields_);
    SaveDone = true;
    if (lines.RecordCount() == 1) {
        if (MessageDlgText(QString(),
                           u"В ассортименте указано одно наименование. Формировать его на лицевой стороне ГТД ? \n"
                           "(ДА - формировать на лицевой стороне,  НЕТ - фомировать на обороте в виде таблицы)"_s,
                           mtInformation, mbmYesNo) == ButtonKindResult(bkYes)) {
            SingleNameOnFace = true;
            TMemTable& layout = holder_->Layout();
            if (!layout.IsEmpty()) {
                layout.First();
                for (const char* w : {"NAME_NUM_W", "NAME_W", "PLACE_W", "PACK_W", "PHYS_W", "DOP_W", "NETTO_W",
                                      "BRUTTO_W", "COST_W"})
                    layout.SetFieldText(QString::fromLatin1(w), u"0"_s);
            }
            accept();
            return;
        }
    }
    if (!lines.IsEmpty() && Preview()) {
        QList<int> shown;
        for (const TMyColumn& c : fields_->Columns)
            shown << c.Shown;
        WidthsChanged = Preview()(*this, shown, GoodsNum, DocCode);
    }
    accept();
}

void TfrmGoodInf::btnCancelClick() {
    readColumnWidths();
    ini_->FromFields(*fields_);
    ini_->Save();
    holder_->LoadTables(DocCode, GoodsNum);
    AssortmentChanged = false;
    WidthsChanged = false;
    reject();
}

void TfrmGoodInf::btnSetClick() {
    if (!ShownFields())
        return;
    QList<int> shown;
    for (const TMyColumn& c : fields_->Columns)
        shown << c.Shown;
    if (!ShownFields()(*this, shown))
        return;
    for (int c = 0; c < fields_->Columns.size() && c < shown.size(); ++c)
        fields_->Columns[c].Shown = c == 0 ? 1 : shown[c];
    readColumnWidths();
    ini_->FromFields(*fields_);
    buildColumns(false);
    RefreshStatusBar();
    colourEntryEdits();
}
