#include "ui/assortment/frmSetVisible.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TfrmSetVis::TfrmSetVis(QWidget* owner) : QDialog(owner) {
    setObjectName(u"frmSetVis"_s);
    setWindowTitle(u"отображаемые поля"_s);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(u"Отображаемые поля"_s, this);
    title->setObjectName(u"Label1"_s);
    layout->addWidget(title);
    auto* groups = new QGridLayout;
    int row = 0;
    const auto group = [&](QCheckBox*& box, const char* name, const char* caption, QWidget*& panel,
                           const char* panelName, const QStringList& fields) {
        box = new QCheckBox(QString::fromUtf8(caption), this);
        box->setObjectName(QString::fromLatin1(name));
        groups->addWidget(box, row, 0, Qt::AlignTop);
        if (panelName) {
            panel = new QWidget(this);
            panel->setObjectName(QString::fromLatin1(panelName));
            auto* list = new QVBoxLayout(panel);
            list->setContentsMargins(0, 0, 0, 0);
            for (const QString& f : fields)
                list->addWidget(new QLabel(f, panel));
            groups->addWidget(panel, row, 1);
        }
        ++row;
    };
    QWidget* none = nullptr;
    group(ChkName, "ChkName", "Описание товара", pnlName, "pnlName",
          {u"Наименование"_s, u"Отличительная информация / маркировка"_s, u"Дополнительная информация"_s});
    ChkDetal = new QCheckBox(this);
    ChkDetal->setObjectName(u"ChkDetal"_s);
    ChkDopInfo = new QCheckBox(this);
    ChkDopInfo->setObjectName(u"ChkDopInfo"_s);
    auto* nameBoxes = new QVBoxLayout;
    nameBoxes->addSpacing(16);
    nameBoxes->addWidget(ChkDetal);
    nameBoxes->addWidget(ChkDopInfo);
    groups->addLayout(nameBoxes, 0, 2);
    group(ChkPlace, "ChkPlace", "Места", pnlPlace, "pnlPlace", {u"Количество мест"_s, u"Наименование места"_s});
    group(ChkPack, "ChkPack", "Расфасовка", pnlPack, "pnlPack",
          {u"Наименование фасовки "_s, u"Количество в месте"_s, u"Объём (количество) фасовки"_s,
           u"Ед. изм. объёма (количества) фасовки"_s});
    group(ChkPhys, "ChkPhys", "Физические единицы измерения", pnlPhys, "pnlPhys",
          {u"Количество"_s, u"Наименование единицы измерения"_s});
    group(ChkDop, "ChkDop", "Дополнительные единицы измерения", pnlDop, "pnlDop",
          {u"Количество"_s, u"Наименование единицы измерения"_s});
    group(ChkNetto, "ChkNetto", "Вес НЕТТО", none, nullptr, {});
    group(ChkBrutto, "ChkBrutto", "Вес БРУТТО", none, nullptr, {});
    group(ChkCost, "ChkCost", "Стоимость товара", pnlCost, "pnlCost", {u"Стоимость"_s, u"Валюта"_s});
    layout->addLayout(groups);
    auto* buttons = new QHBoxLayout;
    btnSelectAll = new QPushButton(u"Выбрать все"_s, this);
    btnSelectAll->setObjectName(u"btnSelectAll"_s);
    btnSaveAll = new QPushButton(u"Сохранить"_s, this);
    btnSaveAll->setObjectName(u"btnSaveAll"_s);
    SpeedButton1 = new QPushButton(u"Отмена"_s, this);
    SpeedButton1->setObjectName(u"SpeedButton1"_s);
    for (QPushButton* b : {btnSelectAll, btnSaveAll, SpeedButton1}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
        if (b == btnSelectAll)
            buttons->addStretch(1);
    }
    layout->addLayout(buttons);
    for (QCheckBox* b : {ChkName, ChkPlace, ChkPack, ChkPhys, ChkDop, ChkCost})
        connect(b, &QCheckBox::clicked, this, &TfrmSetVis::EnableGroups);
    connect(btnSelectAll, &QPushButton::clicked, this, &TfrmSetVis::btnSelectAllClick);
    connect(btnSaveAll, &QPushButton::clicked, this, [this] {
        Accepted = true;
        accept();
    });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] {
        Accepted = false;
        reject();
    });
}

void TfrmSetVis::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    EnableGroups();
}

void TfrmSetVis::EnableGroups() {
    const auto enable = [](QWidget* panel, bool on) {
        for (QLabel* l : panel->findChildren<QLabel*>())
            l->setEnabled(on);
    };
    enable(pnlName, ChkName->isChecked());
    ChkDetal->setEnabled(ChkName->isChecked());
    ChkDopInfo->setEnabled(ChkName->isChecked());
    enable(pnlPlace, ChkPlace->isChecked());
    enable(pnlPack, ChkPack->isChecked());
    enable(pnlPhys, ChkPhys->isChecked());
    enable(pnlDop, ChkDop->isChecked());
    enable(pnlCost, ChkCost->isChecked());
}

void TfrmSetVis::btnSelectAllClick() {
    for (QCheckBox* b : {ChkName, ChkPlace, ChkPack, ChkPhys, ChkDop, ChkNetto, ChkBrutto, ChkCost})
        b->setChecked(true);
    EnableGroups();
    update();
}

void TfrmSetVis::FromFlags(const QList<int>& shown) {
    const auto f = [&](int i) { return shown.value(i) != 0; };
    ChkName->setChecked(f(1));
    ChkDetal->setChecked(f(2));
    ChkDopInfo->setChecked(f(3));
    ChkPlace->setChecked(f(5));
    ChkPack->setChecked(f(7));
    ChkPhys->setChecked(f(11));
    ChkDop->setChecked(f(13));
    ChkNetto->setChecked(f(14));
    ChkBrutto->setChecked(f(15));
    ChkCost->setChecked(f(16));
}

void TfrmSetVis::ToFlags(QList<int>& shown) const {
    while (shown.size() < 18)
        shown << 1;
    const auto set = [&](std::initializer_list<int> columns, const QCheckBox* box) {
        for (int c : columns)
            shown[c] = box->isChecked() ? 1 : 0;
    };
    shown[0] = 1;
    set({1}, ChkName);
    set({2}, ChkDetal);
    set({3}, ChkDopInfo);
    set({4, 5}, ChkPlace);
    set({6, 7, 8, 9}, ChkPack);
    set({10, 11}, ChkPhys);
    set({12, 13}, ChkDop);
    set({14}, ChkNetto);
    set({15}, ChkBrutto);
    set({16, 17}, ChkCost);
}
