#include "ui/dialogs/frmRaschet.h"

#include "core/base/ProgramPaths.h"
#include "core/settings/SetGroupsDecl.h"
#include "core/settings/Settings.h"
#include "core/text/NumberText.h"
#include "core/ui/ArrowButton.h"
#include "model/documents/ArcAddition.h"
#include "model/documents/ArcDocument.h"
#include "model/documents/ValKurs.h"
#include "platform/vcl/Cursors.h"
#include "platform/vcl/ModalDialog.h"
#include "ui/dialogs/PictureFields.h"
#include "ui/dialogs/RaschetReport.h"
#include "ui/dialogs/frmGood.h"
#include "ui/kit/DeliveryTerms.h"
#include "ui/rates/frmGetVal.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using namespace dialogfields;

namespace {

const std::array<QString, CostKindCount> kRaschetKeys{u"17A"_s, u"17B"_s, u"17V"_s, u"20"_s, u"99"_s};

const QStringList kRaschetColumns = {
    u"№ товара"_s,
    u"Код товара"_s,
    u"Признак товара"_s,
    u"Фактурная стоимость"_s,
    u"Вес БРУТТО, кг"_s,
    u"Таможенная стоимость"_s,
    u"Вес НЕТТО, кг"_s,
    u"Мест"_s,
    u"Страна происхождения"_s,
    u"Стат. стоимость"_s,
    u"Доп.Ед."_s,
    u"Количество"_s,
    u"Физ.Ед."_s,
    u"Количество"_s,
    u"Мощность"_s,
};

const QString kNotCalculated = u"<не вычисляется>"_s;

QString raschetNumber(double v) {
    return QString::number(v, 'g', 15);
}

QString raschetCodeAndName(const QString& code, const QString& name) {
    return name.trimmed().isEmpty() ? code : code + u" ("_s + name + u')';
}

TBoolean* raschetGraySetting() {
    TSettings* s = Settings();
    return s && s->SetGr47 ? s->SetGr47->EnableFillGrayF5 : nullptr;
}

// The allowed flags of 17A, 17B, 17V and 20 for a numeric delivery-terms code.
std::array<bool, 4> raschetAllowedFor(const QString& code) {
    bool ok = false;
    const int n = code.trimmed().toInt(&ok);
    if (!ok)
        return {true, true, true, true};
    switch (n) {
        case 1: case 2: case 3: case 4: case 6: case 9: case 14: case 15: case 16: case 17: case 19: case 22:
            return {true, true, true, false};
        case 5: case 18:
            return {true, false, true, false};
        case 7: case 12: case 13: case 20: case 23: case 24: case 99:
            return {false, false, true, true};
        case 8: case 21:
            return {false, false, false, true};
        case 10: case 11:
            return {false, false, true, false};
        default:
            return {true, true, true, true};
    }
}

}  // namespace

TfrmRaschet::TfrmRaschet(TCustomsCost& model, QWidget* parent) : TGetForm(parent), model_(model) {
    setObjectName(u"frmRaschet"_s);
    setWindowTitle(u"Разбиение таможенной стоимости по товарам"_s);
    resize(681, 451);
    setMinimumSize(602, 320);
    auto* layout = new QVBoxLayout(this);

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(u"Bevel1"_s);
    Bevel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* costs = new QGridLayout(Bevel1);
    layout->addWidget(Bevel1);
    const auto arrow = [this](const QString& name, const QString& hint) {
        auto* button = new TArrowButton(this);
        button->setObjectName(name);
        button->setToolTip(hint);
        button->setFixedSize(16, 16);
        return button;
    };
    const auto codeEdit = [this](const QString& name, const QString& hint) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(name);
        edit->setToolTip(hint);
        edit->setReadOnly(true);
        edit->setMaxLength(3);
        edit->setMaximumWidth(60);
        return edit;
    };
    const auto rateEdit = [this](const QString& name, const QString& hint) {
        vcl::PictureEdit* edit = MakeField(this, name, u"###.########"_s, vcl::PictureType::Double);
        edit->setToolTip(hint);
        // Passed over by Tab.
        edit->setFocusPolicy(Qt::ClickFocus);
        return edit;
    };
    int row = 0;
    costs->addWidget(new QLabel(u"Сумма"_s, Bevel1), row, 1);
    costs->addWidget(new QLabel(u"Валюта"_s, Bevel1), row, 2);
    costs->addWidget(new QLabel(u"Курс"_s, Bevel1), row++, 4);

    costs->addWidget(new QLabel(u"Условие поставки"_s, Bevel1), row, 0);
    edUslovKod = codeEdit(u"edUslovKod"_s, u"условие поставки по Инкотерсм-2000/2010"_s);
    abtnovKod = arrow(u"abtnovKod"_s, u"Классификатор условий поставки"_s);
    costs->addWidget(edUslovKod, row, 2);
    costs->addWidget(abtnovKod, row++, 3);

    costs->addWidget(new QLabel(u"Валюта (гр.22)"_s, Bevel1), row, 0);
    edKodKontr = codeEdit(u"edKodKontr"_s, u"Код валюты контракта"_s);
    abtnKontr = arrow(u"abtnKontr"_s, u"Классификатор валют"_s);
    edKursKontr = rateEdit(u"edKursKontr"_s, u"Курс валюты контракта"_s);
    costs->addWidget(new QLabel(u"Курс (гр.23)"_s, Bevel1), row, 1, Qt::AlignRight);
    costs->addWidget(edKodKontr, row, 2);
    costs->addWidget(abtnKontr, row, 3);
    costs->addWidget(edKursKontr, row++, 4);

    const std::array<QString, CostKindCount> captions{u"Транспорт до границы"_s, u"Погрузка, разгрузка"_s,
                                                      u"Страхование"_s, u"Транспорт после границы"_s,
                                                      u"Прочие расходы (+/-)"_s};
    const std::array<QString, CostKindCount> hints{u"Расходы на доставку до границы РФ"_s,
                                                   u"Расходы на погрузку, разгрузку, складирование"_s,
                                                   u"Сумма страховки"_s,
                                                   u"расходы на доставу после пересечения границы РФ"_s, QString()};
    for (int k = 0; k < CostKindCount; ++k) {
        const QString& key = kRaschetKeys.at(size_t(k));
        auto* label = new QLabel(captions.at(size_t(k)), Bevel1);
        if (k == ckOther) {
            label->setObjectName(u"lbl99"_s);
            lbl99 = label;
        }
        edAmount.at(size_t(k)) = MakeField(this, u"edFS"_s + key + u'S', u"99999999.99"_s, vcl::PictureType::Double);
        edAmount.at(size_t(k))->setToolTip(hints.at(size_t(k)));
        edCode.at(size_t(k)) = codeEdit(u"edKod"_s + key, QString());
        abtnCode.at(size_t(k)) = arrow(u"abtn"_s + key, u"Классификатор валют"_s);
        edRate.at(size_t(k)) = rateEdit(u"edKurs"_s + key, QString());
        costs->addWidget(label, row, 0);
        costs->addWidget(edAmount.at(size_t(k)), row, 1);
        costs->addWidget(edCode.at(size_t(k)), row, 2);
        costs->addWidget(abtnCode.at(size_t(k)), row, 3);
        costs->addWidget(edRate.at(size_t(k)), row++, 4);
    }

    auto* goodsHead = new QHBoxLayout;
    lblGrdGoods = new QLabel(u"&Товары"_s, this);
    lblGrdGoods->setObjectName(u"lblGrdGoods"_s);
    lblGrdGoods->setAutoFillBackground(true);
    goodsHead->addWidget(lblGrdGoods);
    goodsHead->addStretch();
    cbEnabledGray = new QCheckBox(this);
    cbEnabledGray->setObjectName(u"cbEnabledGray"_s);
    blEnabledGray_1 = new QLabel(u"Разрешить ввод в \"запрещенные\" поля"_s, this);
    blEnabledGray_1->setObjectName(u"blEnabledGray_1"_s);
    goodsHead->addWidget(cbEnabledGray);
    goodsHead->addWidget(blEnabledGray_1);
    layout->addLayout(goodsHead);

    grdGoods = new QTableWidget(this);
    grdGoods->setObjectName(u"grdGoods"_s);
    grdGoods->setToolTip(u"Список товаров"_s);
    grdGoods->setColumnCount(int(kRaschetColumns.size()));
    grdGoods->setHorizontalHeaderLabels(kRaschetColumns);
    grdGoods->horizontalHeader()->setSectionsMovable(true);
    grdGoods->verticalHeader()->hide();
    grdGoods->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdGoods->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdGoods->setSelectionMode(QAbstractItemView::SingleSelection);
    lblGrdGoods->setBuddy(grdGoods);
    layout->addWidget(grdGoods, 1);

    auto* buttons = new QHBoxLayout;
    const auto button = [this, buttons](QPushButton*& b, const QString& name, const QString& text,
                                        const QString& hint) {
        b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setToolTip(hint);
        b->setAutoDefault(false);
        buttons->addWidget(b);
    };
    button(bnNewGood, u"bnNewGood"_s, u"&Новый"_s, u"Добавить товар"_s);
    button(bnDelGood, u"bnDelGood"_s, u"&Удалить"_s, u"Удалить товар"_s);
    button(bnEditGood, u"bnEditGood"_s, u"&Редактирование"_s, u"Редактировать информацию о  товаре"_s);
    button(bnRecalc, u"bnRecalc"_s, u"&Рассчитать"_s, u"Разбить таможенную стоимость по товарам"_s);
    button(btnReport, u"btnReport"_s, u"В отчет"_s, QString());
    buttons->addStretch();
    button(bnClose, u"bnClose"_s, u"&Сохранить"_s, u"Закончить расчет таможенной стоимости с сохранением результата"_s);
    button(bnCancel, u"bnCancel"_s, u"&Отмена"_s, u"Закончить расчет таможенной стоимости"_s);
    layout->addLayout(buttons);

    connect(edUslovKod, &QLineEdit::textChanged, this, [this] { SetAllowedCosts(); });
    for (int k = 0; k < CostKindCount; ++k) {
        connect(edAmount.at(size_t(k)), &QLineEdit::editingFinished, this, &TfrmRaschet::Recalculate);
        connect(edRate.at(size_t(k)), &QLineEdit::editingFinished, this, &TfrmRaschet::Recalculate);
        abtnCode.at(size_t(k))->OnClick = [this](TArrowButton* b) { ChooseCurrency(b->objectName().mid(4)); };
    }
    connect(edKursKontr, &QLineEdit::editingFinished, this, &TfrmRaschet::Recalculate);
    abtnKontr->OnClick = [this](TArrowButton* b) { ChooseCurrency(b->objectName().mid(4)); };
    abtnovKod->OnClick = [this](TArrowButton*) { ChooseTerms(); };
    connect(bnRecalc, &QPushButton::clicked, this, &TfrmRaschet::Recalculate);
    connect(bnEditGood, &QPushButton::clicked, this, &TfrmRaschet::EditGood);
    connect(bnDelGood, &QPushButton::clicked, this, &TfrmRaschet::DeleteGood);
    connect(bnNewGood, &QPushButton::clicked, this, &TfrmRaschet::NewGood);
    connect(btnReport, &QPushButton::clicked, this, &TfrmRaschet::WriteReport);
    connect(bnClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(bnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cbEnabledGray, &QCheckBox::clicked, this, &TfrmRaschet::EnabledGrayClicked);
    connect(grdGoods, &QTableWidget::cellDoubleClicked, this, [this] { bnEditGood->click(); });
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

// --- the model and the controls ----------------------------------------------------------------------------

bool TfrmRaschet::grayMode() const {
    const TBoolean* setting = raschetGraySetting();
    return setting && setting->Value;
}

void TfrmRaschet::ReadFromDialog() {
    model_.TermsLetters = edUslovKod->text().trimmed().left(3);
    model_.ContractCurrency = {edKodKontr->text().trimmed(), Number(edKursKontr)};
    for (int k = 0; k < CostKindCount; ++k) {
        TCostLine& c = model_.Costs.at(size_t(k));
        c.Amount = Number(edAmount.at(size_t(k)));
        c.Currency = edCode.at(size_t(k))->text().trimmed();
        c.Rate = Number(edRate.at(size_t(k)));
    }
    for (int i = 0; i < model_.Count(); ++i)
        for (int k = 0; k < CostKindCount; ++k) {
            TCostLine& c = model_.Item(i).Costs.at(size_t(k));
            c.Currency = model_.Costs.at(size_t(k)).Currency;
            c.Rate = model_.Costs.at(size_t(k)).Rate;
        }
}

void TfrmRaschet::SetAllowedCosts() {
    if (guard_)
        return;
    if (model_.TermsCode.trimmed().isEmpty() && !model_.TermsLetters.trimmed().isEmpty()) {
        model_.TermsCode = DeliveryTermsCode(model_.TermsLetters);
        guard_ = true;
        edUslovKod->setText(model_.TermsLetters);
        guard_ = false;
    }
    const std::array<bool, 4> allowed = raschetAllowedFor(model_.TermsCode);
    for (size_t k = 0; k < allowed.size(); ++k)
        model_.Costs.at(k).Allowed = allowed.at(k);
}

bool TfrmRaschet::ClearBarredCosts() {
    if (grayMode() || cbEnabledGray->isHidden())
        return false;
    bool cleared = false;
    for (int k = ckTransportToBorder; k <= ckAfterBorder; ++k) {
        if (model_.Costs.at(size_t(k)).Allowed)
            continue;
        cleared = cleared || Number(edAmount.at(size_t(k))) != 0;
        SetNumber(edAmount.at(size_t(k)), 0);
        SetNumber(edRate.at(size_t(k)), 0);
        edCode.at(size_t(k))->clear();
    }
    if (cleared)
        ReadFromDialog();
    return cleared;
}

void TfrmRaschet::ShowInDialog() {
    const bool declaration = model_.DocKind == 0 || model_.DocKind == 14;
    if (!declaration && !valueDocumentLayout_) {
        // A value declaration has no other costs and no choice of filling barred fields.
        valueDocumentLayout_ = true;
        for (QWidget* w : std::initializer_list<QWidget*>{lbl99, edAmount.at(ckOther), edCode.at(ckOther),
                                                           abtnCode.at(ckOther), edRate.at(ckOther),
                                                           blEnabledGray_1, cbEnabledGray})
            w->hide();
    }
    edUslovKod->setText(model_.TermsLetters);
    edKodKontr->setText(model_.ContractCurrency.Code);
    SetNumber(edKursKontr, model_.ContractCurrency.Rate);
    const bool gray = !cbEnabledGray->isHidden() && grayMode();
    for (int k = 0; k < CostKindCount; ++k) {
        const TCostLine& c = model_.Costs.at(size_t(k));
        SetNumber(edAmount.at(size_t(k)), c.Amount);
        edCode.at(size_t(k))->setText(c.Currency);
        SetNumber(edRate.at(size_t(k)), c.Rate);
        if (k == ckOther)
            continue;
        const std::array<QWidget*, 4> row{edAmount.at(size_t(k)), edCode.at(size_t(k)), abtnCode.at(size_t(k)),
                                          edRate.at(size_t(k))};
        if (gray) {
            for (QWidget* w : row) {
                w->setEnabled(true);
                c.Allowed ? EnableControl(w) : DisableControl(w);
            }
        } else {
            const bool enabled = c.Allowed || c.Amount != 0;
            for (QWidget* w : row) {
                EnableControl(w);
                w->setEnabled(enabled);
            }
        }
    }
    showGoods();
}

void TfrmRaschet::showGoods() {
    const bool notCalculated = (model_.DocKind == 0 || model_.DocKind == 14) &&
                               (model_.FillRulesCode == 11 || model_.FillRulesCode == 39);
    const int count = model_.Count();
    grdGoods->setRowCount(count + 1);
    const auto put = [this](int r, int column, const QString& text) {
        auto* item = grdGoods->item(r, column);
        if (!item) {
            item = new QTableWidgetItem;
            grdGoods->setItem(r, column, item);
        }
        item->setText(text);
    };
    for (int i = 0; i < count; ++i) {
        const TTovar& line = model_.Item(i);
        const QStringList cells{
            QString::number(line.Number),
            line.Code,
            line.CodeAdd,
            raschetNumber(line.InvoiceValue),
            raschetNumber(line.GrossWeight),
            raschetNumber(RoundTo2(line.CustomsValue)),
            raschetNumber(line.NetWeight),
            QString::number(line.Places),
            raschetCodeAndName(line.Country.Code, line.Country.Name),
            notCalculated ? kNotCalculated : raschetNumber(line.StatValue),
            raschetCodeAndName(line.ExtraUnit.Code, line.ExtraUnit.Name),
            raschetNumber(line.ExtraUnit.Quantity),
            raschetCodeAndName(line.PhysUnit.Code, line.PhysUnit.Name),
            raschetNumber(line.PhysUnit.Quantity),
            raschetNumber(line.Power),
        };
        for (int c = 0; c < int(cells.size()); ++c)
            put(i, c, cells.at(c));
    }
    const QStringList totals{
        u"Итого"_s,
        QString(),
        QString(),
        raschetNumber(model_.TotalInvoice),
        raschetNumber(model_.TotalGross),
        raschetNumber(RoundTo2(model_.TotalCustomsValue)),
        raschetNumber(model_.TotalNet),
        QString::number(model_.TotalPlaces),
        model_.Country.Name,
        notCalculated ? kNotCalculated : raschetNumber(RoundTo2(model_.TotalStat)),
        QString(), QString(), QString(), QString(), QString(),
    };
    for (int c = 0; c < int(totals.size()); ++c)
        put(count, c, totals.at(c));
}

// --- showing and closing --------------------------------------------------------------------------------

void TfrmRaschet::prepareShowing() {
    setFont(QFont(AppFont));
    const QFontMetrics metrics(grdGoods->horizontalHeader()->font());
    for (int c = 0; c < grdGoods->columnCount(); ++c)
        grdGoods->setColumnWidth(c, metrics.horizontalAdvance(kRaschetColumns.at(c)) + 4 + 12);
    guard_ = true;
    cbEnabledGray->setChecked(grayMode());
    guard_ = false;
    // Blank terms are terms like any other: the costs they allow are set before anything is cleared.
    SetAllowedCosts();
    ClearBarredCosts();
    model_.Calculate();
    ShowInDialog();
    SetHelpContext(125);
    grdGoods->setFocus();
}

void TfrmRaschet::showEvent(QShowEvent* event) {
    // The base form sets up its picture fields on showing, which empties them: the model comes after.
    TGetForm::showEvent(event);
    if (!event->spontaneous())
        prepareShowing();
}

bool TfrmRaschet::Execute(const QString& caption) {
    if (!caption.trimmed().isEmpty())
        setWindowTitle(caption);
    return vcl::execDialog(*this, {objectName(), windowTitle(), {}, {}, {}, {}}) == QDialog::Accepted;
}

void TfrmRaschet::done(int result) {
    ReadFromDialog();
    TGetForm::done(result);
}

// --- the handlers -----------------------------------------------------------------------------------------------

void TfrmRaschet::Recalculate() {
    vcl::BusyCursor busy;
    ClearBarredCosts();
    ReadFromDialog();
    model_.Calculate();
    ShowInDialog();
}

std::function<QString(const QString& code)>& RaschetCurrencyChooser() {
    static std::function<QString(const QString&)> chooser = [](const QString& code) {
        return ShowCurrencyBook(TfrmGetVal::gvChoose, code);
    };
    return chooser;
}

void TfrmRaschet::ChooseCurrency(const QString& key) {
    ReadFromDialog();
    const auto at = std::find(kRaschetKeys.begin(), kRaschetKeys.end(), key);
    const int k = at == kRaschetKeys.end() ? -1 : int(at - kRaschetKeys.begin());
    if (k >= 0 && Number(edAmount.at(size_t(k))) == 0)
        return;
    const QString current = k >= 0 ? model_.Costs.at(size_t(k)).Currency : model_.ContractCurrency.Code;
    const QString chosen = RaschetCurrencyChooser()(current.trimmed()).left(3);
    if (!chosen.trimmed().isEmpty()) {
        const auto rate = ValKurs().GetKurs(chosen, model_.DocDate);
        const double perUnit = rate ? rate->RatePerUnit : 0;
        if (k >= 0) {
            model_.Costs.at(size_t(k)).Currency = chosen;
            model_.Costs.at(size_t(k)).Rate = perUnit;
        } else {
            model_.ContractCurrency = {chosen, perUnit};
        }
    }
    ShowInDialog();
    ClearBarredCosts();
    ReadFromDialog();
    model_.Calculate();
    ShowInDialog();
}

std::function<int(const QString&, QString&, QString&)>& RaschetTermsChooser() {
    static std::function<int(const QString&, QString&, QString&)> chooser = SelectDeliveryTerms;
    return chooser;
}

void TfrmRaschet::ChooseTerms() {
    QString code, letters;
    if (RaschetTermsChooser()(model_.TermsCode, code, letters) == 1) {
        model_.TermsCode = code.left(2);
        model_.TermsLetters = letters.left(3);
    }
    // The new terms bar their costs at once, and the split follows.
    SetAllowedCosts();
    ShowInDialog();
    ClearBarredCosts();
    ReadFromDialog();
    model_.Calculate();
    ShowInDialog();
}

int TfrmRaschet::currentLine() const {
    const int r = grdGoods->currentRow();
    return r >= 0 && r < model_.Count() ? r : -1;
}

void TfrmRaschet::EditGood() {
    const int r = currentLine();
    if (r >= 0 && EditTovarInDialog(model_.Item(r), this))
        bnRecalc->click();
    grdGoods->setFocus();
}

void TfrmRaschet::DeleteGood() {
    const int r = currentLine();
    if (r < 0)
        return;
    model_.DeleteGoods(r);
    bnRecalc->click();
}

void TfrmRaschet::NewGood() {
    TTovar& line = model_.AddGoods();
    if (!EditTovarInDialog(line, this)) {
        model_.DeleteGoods(model_.Count() - 1);
        return;
    }
    const int number = line.Number;
    ShowInDialog();
    grdGoods->setCurrentCell(number - 1, 0);
    bnRecalc->click();
}

void TfrmRaschet::EnabledGrayClicked() {
    if (guard_)
        return;
    if (TBoolean* setting = raschetGraySetting()) {
        setting->Value = cbEnabledGray->isChecked();
        try {
            Settings()->Save();
        } catch (const std::exception&) {
            // Kept for this run; the settings window reports a store that cannot be written.
        }
    }
    if (ClearBarredCosts())
        model_.Calculate();
    ShowInDialog();
}

void TfrmRaschet::WriteReport() {
    WriteCustomsCostReport(model_);
}

// --- keys, the grid and the check box's label ---------------------------------------------------------------------

void TfrmRaschet::pressArrowOfActive() {
    QWidget* active = focusWidget();
    if (!active)
        return;
    const QString wanted = u"abtn"_s + active->objectName().mid(5);
    for (TArrowButton* button : findChildren<TArrowButton*>())
        if (button->objectName().compare(wanted, Qt::CaseInsensitive) == 0) {
            if (button->OnClick)
                button->OnClick(button);
            return;
        }
}

bool TfrmRaschet::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && widget->window() == this) {
        switch (event->type()) {
            case QEvent::KeyPress: {
                auto* key = static_cast<QKeyEvent*>(event);
                const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
                if (enter && key->modifiers() & Qt::ControlModifier) {
                    bnClose->click();
                    return true;
                }
                if (key->key() == Qt::Key_F4 && key->modifiers() == Qt::NoModifier) {
                    pressArrowOfActive();
                    return true;
                }
                if (widget == grdGoods && key->modifiers() == Qt::NoModifier) {
                    QPushButton* pressed = enter ? bnEditGood
                                           : key->key() == Qt::Key_Insert ? bnNewGood
                                           : key->key() == Qt::Key_Delete ? bnDelGood
                                                                          : nullptr;
                    if (pressed) {
                        pressed->click();
                        return true;
                    }
                }
                break;
            }
            case QEvent::FocusIn:
            case QEvent::FocusOut:
                if (widget == grdGoods) {
                    const bool in = event->type() == QEvent::FocusIn;
                    QPalette p = lblGrdGoods->palette();
                    p.setColor(QPalette::Window, palette().color(in ? QPalette::Active : QPalette::Inactive,
                                                                 QPalette::Highlight));
                    p.setColor(QPalette::WindowText, palette().color(in ? QPalette::Active : QPalette::Inactive,
                                                                     QPalette::HighlightedText));
                    lblGrdGoods->setPalette(p);
                }
                break;
            case QEvent::MouseButtonRelease:
                if (widget == blEnabledGray_1) {
                    cbEnabledGray->click();
                    return true;
                }
                if (widget == lblGrdGoods) {
                    grdGoods->setFocus();
                    return true;
                }
                break;
            default:
                break;
        }
    }
    return TGetForm::eventFilter(watched, event);
}

// --- the view ----------------------------------------------------------------------------------------------------------

bool TCostSplitDialogView::ShowSplitDialog(TCustomsCost& model, const QString& caption) {
    TfrmRaschet form(model, parent_);
    return form.Execute(caption);
}

void TCostSplitDialogView::GoodsRewritten(int currentItem) {
    if (auto* window = dynamic_cast<TDocItemHolder*>(doc_.GetBoundForm())) {
        window->FillGoodsCombo();
        window->SetCurrentGoodsItem(doc_.Item(currentItem));
    }
}
