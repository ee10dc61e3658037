#include "ui/books/FilterForm.h"

#include "core/ui/ExtCheckBox.h"
#include "model/tree/SpravValue.h"
#include "platform/vcl/Dataset.h"
#include "platform/widgets/ApolloGrid.h"
#include "platform/xbase/SxExpr.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

const QStringList kFilterOperations = {u"Начинается с"_s, u"Содержит"_s, u"Равно"_s, u"Входит в"_s};

// The search text quoted as the dialog always did: '' when it holds no single quote, [] when it holds a
// single and a double quote, "" otherwise. A text holding ', " and ] fits none of them and would end its
// literal early; it goes through the engine's literal helper.
QString quoteFilterText(const QString& v) {
    const bool single = v.contains(u'\''), dbl = v.contains(u'"');
    if (!single)
        return u"'"_s + v + u"'"_s;
    if (!dbl)
        return u"\""_s + v + u"\""_s;
    if (!v.contains(u']'))
        return u"["_s + v + u"]"_s;
    return XbaseLiteralText(v);
}

int columnIndexOfField(TApolloGrid* grid, const QString& field) {
    for (int i = 0; i < grid->Columns().Count(); ++i)
        if (grid->Columns().ColumnInfAt(i)->ColumnName.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

}  // namespace

QList<TFilterLine> ParseFilterDescription(const QString& description) {
    QList<TFilterLine> lines;
    for (const QString& raw : description.split(u'\n')) {
        if (raw.trimmed().isEmpty())
            continue;
        const QStringList f = raw.split(u'\r');
        TFilterLine line;
        line.Field = f.value(0).trimmed();
        if (line.Field.isEmpty())
            continue;
        line.Operation = qBound(0, f.value(1).trimmed().toInt(), 3);
        line.Text = f.value(2);
        line.CaseSensitive = f.value(3).trimmed() == u"1"_s;
        const QString conj = f.value(4).trimmed().toUpper();
        if (conj == u"AND"_s || conj == u"OR"_s)
            line.Conjunction = conj;
        lines.append(line);
    }
    return lines;
}

QString WriteFilterDescription(const QList<TFilterLine>& lines) {
    QString d;
    for (const TFilterLine& l : lines) {
        d += l.Field + u'\r' + QString::number(l.Operation) + u'\r' + l.Text + u'\r' +
             (l.CaseSensitive ? u"1"_s : u"0"_s) + u'\r';
        if (!l.Conjunction.isEmpty())
            d += l.Conjunction + u'\r';
        d += u'\n';
    }
    return d;
}

QString BuildFilterExpression(const QString& description, TApolloGrid* grid) {
    if (!grid)
        return {};
    QStringList parts, joins;
    for (const TFilterLine& line : ParseFilterDescription(description)) {
        const int col = columnIndexOfField(grid, line.Field);
        if (col < 0 || line.Text.isEmpty())
            continue;
        TColumnInf* column = grid->Columns().ColumnInfAt(col);
        QString f = column->ColumnName;
        TGridDataType type = TGridDataType::String;
        if (grid->Table() && grid->Table()->active())
            type = column->GetDataType();
        if (type == TGridDataType::Float) {
            f = u"Trim(Str("_s + f + u"))"_s;
        } else if (type == TGridDataType::Date) {
            f = QStringLiteral("if(Empty(%1),\"\",StrZero(Day(%1),2)+\".\"+StrZero(Month(%1),2)+\".\"+"
                               "StrZero(Year(%1),4))")
                    .arg(f);
        }
        QString v = line.Text;
        if (!line.CaseSensitive) {
            f = u"UPPER("_s + f + u")"_s;
            v = v.toUpper();
        }
        const QString q = quoteFilterText(v);
        QString e;
        switch (line.Operation) {
            case 1:
                e = u"AT("_s + q + u","_s + f + u")<>0"_s;
                break;
            case 2:
                e = f + u" == "_s + q;
                break;
            case 3:
                e = f + u" $ "_s + q;
                break;
            default:
                e = f + u" = "_s + q;
                break;
        }
        parts.append(u"("_s + e + u")"_s);
        joins.append(line.Conjunction);
    }
    QString r;
    for (int i = 0; i < parts.size(); ++i) {
        r += parts[i];
        // A conjunction after the last condition would leave the filter unfinished.
        if (i + 1 < parts.size())
            r += joins[i];
    }
    if (r.isEmpty())
        return r;
    if (vcl::TableDataset* t = grid->Table(); t && t->active()) {
        try {
            if (t->evalType(r) != xbase::kEvalLogical)
                return {};
        } catch (const std::exception&) {
            return {};
        }
    }
    return r;
}

TfrmCondition::TfrmCondition(QWidget* parent) : QWidget(parent) {
    setObjectName(u"frmShablonFilter"_s);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);
    GroupBox = new QGroupBox(u"1-е условие"_s, this);
    GroupBox->setObjectName(u"GroupBox"_s);
    auto* g = new QHBoxLayout(GroupBox);
    btnClose = new QToolButton(GroupBox);
    btnClose->setObjectName(u"btnClose"_s);
    btnClose->setText(u"×"_s);
    btnClose->setToolTip(u"Убрать условие"_s);
    ComboBoxColumns = new QComboBox(GroupBox);
    ComboBoxColumns->setObjectName(u"ComboBoxColumns"_s);
    ComboBoxOperations = new QComboBox(GroupBox);
    ComboBoxOperations->setObjectName(u"ComboBoxOperations"_s);
    ComboBoxOperations->addItems(kFilterOperations);
    edtStr = new QLineEdit(GroupBox);
    edtStr->setObjectName(u"edtStr"_s);
    chRegistr = new TExtCheckBox(GroupBox);
    chRegistr->setObjectName(u"chRegistr"_s);
    chRegistr->setText(u"С учетом регистра"_s);
    for (QWidget* w : std::initializer_list<QWidget*>{btnClose, ComboBoxColumns, ComboBoxOperations, edtStr, chRegistr})
        g->addWidget(w);
    Panel = new QWidget(this);
    Panel->setObjectName(u"Panel"_s);
    auto* p = new QVBoxLayout(Panel);
    rbtnAND = new QRadioButton(u"И"_s, Panel);
    rbtnAND->setObjectName(u"rbtnAND"_s);
    rbtnOR = new QRadioButton(u"ИЛИ"_s, Panel);
    rbtnOR->setObjectName(u"rbtnOR"_s);
    p->addWidget(rbtnAND);
    p->addWidget(rbtnOR);
    row->addWidget(GroupBox, 1);
    row->addWidget(Panel);
}

void TfrmCondition::ClearConjunction() {
    rbtnAND->setAutoExclusive(false);
    rbtnOR->setAutoExclusive(false);
    rbtnAND->setChecked(false);
    rbtnOR->setChecked(false);
    rbtnAND->setAutoExclusive(true);
    rbtnOR->setAutoExclusive(true);
}

TfrmFilter::TfrmFilter(QWidget* owner, TApolloGrid* grid) : QDialog(owner), Grid(grid) {
    setObjectName(u"frmFilter"_s);
    setWindowTitle(u"Универсальный фильтр"_s);
    auto* main = new QVBoxLayout(this);
    ScrollBox = new QScrollArea(this);
    ScrollBox->setObjectName(u"ScrollBox"_s);
    ScrollBox->setWidgetResizable(true);
    ScrollBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    stack_ = new QWidget(ScrollBox);
    stackLayout_ = new QVBoxLayout(stack_);
    stackLayout_->addStretch();
    ScrollBox->setWidget(stack_);
    main->addWidget(ScrollBox, 1);
    cbSaveFilter = new QCheckBox(u"Запомнить фильтр"_s, this);
    cbSaveFilter->setObjectName(u"cbSaveFilter"_s);
    cbSaveFilter->setToolTip(u"Сохранить условие фильтра и восстановить его при следующем вызове таблицы\n"
                             "Фильтр сохранится, если будет включен в момент выхода из таблицы\n"
                             "Отсутствие фильтрации сохранится. если все строки поиска пусты"_s);
    main->addWidget(cbSaveFilter);
    auto* buttons = new QHBoxLayout;
    Button1 = new QPushButton(u"Установить фильтр"_s, this);
    Button1->setObjectName(u"Button1"_s);
    Button1->setToolTip(u"Установить заданный фильтр"_s);
    Button2 = new QPushButton(u"Очистить фильтр"_s, this);
    Button2->setObjectName(u"Button2"_s);
    Button2->setToolTip(u"Убрать все условия фильтрации"_s);
    Button3 = new QPushButton(u"Отмена"_s, this);
    Button3->setObjectName(u"Button3"_s);
    Button3->setToolTip(u"Выйти, ничего не меняя"_s);
    for (QPushButton* b : {Button1, Button2, Button3})
        buttons->addWidget(b);
    main->addLayout(buttons);
    connect(Button1, &QPushButton::clicked, this, [this] {
        Button1Click();
        done(6);  // mrYes
    });
    connect(Button2, &QPushButton::clicked, this, [this] { done(7); });  // mrNo
    connect(Button3, &QPushButton::clicked, this, [this] { done(2); });  // mrCancel
    connect(qApp, &QApplication::focusChanged, this, &TfrmFilter::focusMoved);
    if (TfrmCondition* first = AddCondition())
        first->btnClose->setEnabled(false);
}

TfrmFilter::~TfrmFilter() {
    disconnect(qApp, &QApplication::focusChanged, this, &TfrmFilter::focusMoved);
}

TfrmCondition* TfrmFilter::AddCondition() {
    auto* c = new TfrmCondition(stack_);
    try {
        stackLayout_->insertWidget(stackLayout_->count() - 1, c);
        conditions_.append(c);
        if (Grid)
            for (int i = 0; i < Grid->Columns().Count(); ++i)
                c->ComboBoxColumns->addItem(Grid->Columns().ColumnInfAt(i)->Caption);
        c->GroupBox->setTitle(u"Условие "_s + QString::number(conditions_.size()));
        c->ComboBoxColumns->setCurrentIndex(c->ComboBoxColumns->count() ? 0 : -1);
        c->ComboBoxOperations->setCurrentIndex(0);
        for (QRadioButton* r : {c->rbtnAND, c->rbtnOR}) {
            r->installEventFilter(this);
            connect(r, &QRadioButton::clicked, this, [this, r] { ConjunctionClick(r); });
        }
        connect(c->btnClose, &QToolButton::clicked, this, [this, c] { RemoveCondition(c); });
        if (conditions_.size() == 2)
            conditions_.first()->btnClose->setEnabled(true);
        c->show();
        return c;
    } catch (...) {
        conditions_.removeAll(c);
        delete c;
        return nullptr;
    }
}

void TfrmFilter::RemoveCondition(TfrmCondition* condition) {
    const int at = conditions_.indexOf(condition);
    if (at < 0)
        return;
    if (conditions_.size() > 1 && at == conditions_.size() - 1) {
        AddOnConjunction = false;
        conditions_[at - 1]->ClearConjunction();
    }
    if (conditions_.size() == 2)
        conditions_[at == 0 ? 1 : 0]->btnClose->setEnabled(false);
    conditions_.removeAt(at);
    condition->hide();
    condition->deleteLater();
}

void TfrmFilter::ConjunctionEnter(QRadioButton* button) {
    if (TfrmCondition* c = conditionOf(button))
        AddOnConjunction = !c->rbtnAND->isChecked() && !c->rbtnOR->isChecked();
}

void TfrmFilter::ConjunctionClick(QRadioButton* button) {
    TfrmCondition* c = conditionOf(button);
    if (!c || !AddOnConjunction)
        return;
    if (c->rbtnAND->isChecked() || c->rbtnOR->isChecked()) {
        AddOnConjunction = false;
        AddCondition();
    }
}

void TfrmFilter::ConditionExit(TfrmCondition* condition) {
    if (conditions_.size() > 1 && conditions_.contains(condition) && condition->edtStr->text().trimmed().isEmpty())
        RemoveCondition(condition);
}

bool TfrmFilter::eventFilter(QObject* watched, QEvent* event) {
    if ((event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress) &&
        qobject_cast<QRadioButton*>(watched))
        ConjunctionEnter(static_cast<QRadioButton*>(watched));
    return QDialog::eventFilter(watched, event);
}

TfrmCondition* TfrmFilter::conditionOf(QObject* control) const {
    for (TfrmCondition* c : conditions_)
        if (c == control || c->isAncestorOf(qobject_cast<QWidget*>(control)))
            return c;
    return nullptr;
}

void TfrmFilter::focusMoved(QWidget* old, QWidget* now) {
    TfrmCondition* left = old ? conditionOf(old) : nullptr;
    if (left && (!now || !left->isAncestorOf(now)))
        ConditionExit(left);
}

void TfrmFilter::Button1Click() {
    QList<TFilterLine> lines;
    for (TfrmCondition* c : conditions_) {
        TFilterLine l;
        const int col = c->ComboBoxColumns->currentIndex();
        if (Grid && col >= 0 && col < Grid->Columns().Count())
            l.Field = Grid->Columns().ColumnInfAt(col)->ColumnName;
        l.Operation = qMax(0, c->ComboBoxOperations->currentIndex());
        l.Text = c->edtStr->text();
        l.CaseSensitive = c->chRegistr->isChecked();
        if (c->rbtnAND->isChecked())
            l.Conjunction = u"AND"_s;
        else if (c->rbtnOR->isChecked())
            l.Conjunction = u"OR"_s;
        lines.append(l);
    }
    Description = WriteFilterDescription(lines);
}

void TfrmFilter::LoadDescription() {
    AddOnConjunction = false;
    int n = 0;
    for (const TFilterLine& line : ParseFilterDescription(Description)) {
        const int col = Grid ? columnIndexOfField(Grid, line.Field) : -1;
        if (col < 0)
            continue;
        TfrmCondition* c = n < conditions_.size() ? conditions_[n] : AddCondition();
        if (!c)
            break;
        ++n;
        c->ComboBoxColumns->setCurrentIndex(col);
        c->ComboBoxOperations->setCurrentIndex(line.Operation);
        c->edtStr->setText(line.Text);
        c->chRegistr->setChecked(line.CaseSensitive);
        c->ClearConjunction();
        if (line.Conjunction == u"AND"_s)
            c->rbtnAND->setChecked(true);
        else if (line.Conjunction == u"OR"_s)
            c->rbtnOR->setChecked(true);
    }
}

void TfrmFilter::showEvent(QShowEvent* event) {
    LoadDescription();
    QDialog::showEvent(event);
}
