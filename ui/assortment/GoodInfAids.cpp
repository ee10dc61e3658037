// The assortment editor's entry aids: the lists of units, places and currencies that fill the code
// fields beside the names, the text rule of each field, the clipboard (cells, rows, the whole table),
// copying a value down a column and clearing it, the marking built from the description rules, and the
// grid's keys.
#include "core/ui/frmErrorMessage.h"
#include "model/boxes/GoodsDescription.h"
#include "model/declaration/AdditionList.h"
#include "refdata/assortment/AssortmentLines.h"
#include "refdata/assortment/MyData.h"
#include "refdata/assortment/MyFields.h"
#include "refdata/assortment/MyGlobal.h"
#include "ui/assortment/GoodInf.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace {

const QString kPasteRefused =
    u"Не могу вставить содержимое буфера. Возможно поле не поддерживает вставляемый тип данных"_s;

bool isUnitField(const QString& f) {
    return f == u"PK_ED_NAME"_s || f == u"PHYS_NAME"_s || f == u"DOP_NAME"_s;
}

bool isPlaceField(const QString& f) {
    return f == u"PL_NAME"_s || f == u"PK_NAME"_s;
}

}  // namespace

std::function<QString()>& TfrmGoodInf::ClipboardText() {
    static std::function<QString()> get = [] { return QApplication::clipboard()->text(); };
    return get;
}

std::function<void(const QString&)>& TfrmGoodInf::SetClipboardText() {
    static std::function<void(const QString&)> set = [](const QString& text) {
        QApplication::clipboard()->setText(text);
    };
    return set;
}

QString TfrmGoodInf::codeFieldOf(const QString& field) const {
    if (field == u"PL_NAME"_s)
        return u"PL_NAME_K"_s;
    if (field == u"PK_NAME"_s)
        return u"PK_NAME_K"_s;
    if (field == u"PK_ED_NAME"_s)
        return u"PK_ED_K"_s;
    if (field == u"PHYS_NAME"_s)
        return u"PHYS_K"_s;
    if (field == u"DOP_NAME"_s)
        return u"DOP_K"_s;
    if (field == u"VAL_NAME"_s)
        return u"VAL_K"_s;
    return {};
}

bool TfrmGoodInf::SetFieldText(const QString& field, const QString& text) {
    const QString wanted = text.trimmed();
    if (field == u"NAME"_s || field == u"DETAL"_s || field == u"DOP_INFO"_s || field == u"PL_NUM"_s ||
        field == u"PK_NUM"_s)
        return PutField(field, text);
    if (isPlaceField(field)) {
        const int at = References().FindPlaceShort(wanted);
        return at < 0 || (PutField(field, References().PlaceShortNames[at].trimmed()) &&
                          PutField(codeFieldOf(field), References().PlaceCodes[at].trimmed()));
    }
    if (field == u"PK_VOL"_s || field == u"PHYS_NUM"_s || field == u"DOP_NUM"_s || field == u"NETTO"_s ||
        field == u"BRUTTO"_s || field == u"COST"_s) {
        QString number = text;
        if (const qsizetype comma = number.indexOf(u','); comma >= 0)
            number[comma] = u'.';
        return PutField(field, number);
    }
    if (isUnitField(field)) {
        const int at = References().FindUnit(wanted);
        return at < 0 || (PutField(field, References().UnitList[at]) &&
                          PutField(codeFieldOf(field), References().UnitCodes[at].trimmed()));
    }
    if (field == u"VAL_NAME"_s) {
        const int at = References().FindCurrency(wanted);
        return at < 0 || (PutField(field, References().CurrencyList[at]) &&
                          PutField(u"VAL_K"_s, References().CurrencyCodes[at].trimmed()));
    }
    return true;
}

void TfrmGoodInf::ClearCell() {
    const QString field = ColumnFieldName(strGrid->currentColumn());
    if (field.isEmpty() || Lines().Eof() || field == u"NAME_NUM"_s)
        return;
    PutField(field, QString());
    if (const QString code = codeFieldOf(field); !code.isEmpty())
        PutField(code, QString());
    fillGrid();
}

void TfrmGoodInf::CopyCell() {
    SetClipboardText()(Lines().FieldText(ColumnFieldName(strGrid->currentColumn())));
}

void TfrmGoodInf::PasteClipboard() {
    TMemTable& lines = Lines();
    if (lines.IsEmpty())
        newLine();
    const int remembered = qMax(1, lines.RecNo());
    const int firstColumn = qMax(0, strGrid->currentColumn());
    int line = remembered;
    int column = firstColumn;
    bool refused = false;
    const auto write = [&](const QString& cell) {
        if (column >= strGrid->columnCount())
            return;
        lines.Go(line);
        if (!SetFieldText(ColumnFieldName(column), cell.trimmed()))
            refused = true;
    };
    QString text = ClipboardText()().trimmed();
    while (!text.isEmpty()) {
        const qsizetype tab = text.indexOf(u'\t');
        qsizetype end = -1;
        for (qsizetype i = 0; i < text.size(); ++i)
            if (text[i] == u'\r' || text[i] == u'\n') {
                end = i;
                break;
            }
        if (tab >= 0 && (end < 0 || tab < end)) {
            write(text.left(tab));
            ++column;
            text = text.mid(tab + 1);
        } else if (end >= 0) {
            write(text.left(end));
            // CR LF is one row end; a LF alone, as other programs write, is one too.
            const qsizetype next = text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n' ? end + 2
                                                                                                     : end + 1;
            text = text.mid(next);
            if (line == lines.RecordCount()) {
                newLine();
            }
            ++line;
            column = firstColumn;
        } else {
            write(text);
            text.clear();
        }
    }
    if (refused)
        MessageDlgText(QString(), kPasteRefused, mtInformation, ButtonMask(bkOk));
    lines.Go(remembered);
    AssortmentChanged = true;
    fillGrid();
}

void TfrmGoodInf::CopyAllTable() {
    TMemTable& lines = Lines();
    const int current = lines.RecNo();
    QString text;
    for (lines.First(); !lines.Eof(); lines.Next()) {
        QStringList cells;
        for (int g = 0; g < strGrid->columnCount(); ++g)
            if (ColumnFieldName(g) != u"NAME_NUM"_s)
                cells << lines.FieldText(ColumnFieldName(g));
        text += cells.join(u'\t') + u'\r';
    }
    lines.Go(current);
    SetClipboardText()(text);
}

void TfrmGoodInf::CopyDown() {
    TMemTable& lines = Lines();
    const QString field = ColumnFieldName(strGrid->currentColumn());
    if (lines.Eof() || field.isEmpty())
        return;
    const int start = lines.RecNo();
    const QString text = lines.FieldText(field);
    for (int n = start; n <= lines.RecordCount(); ++n) {
        lines.Go(n);
        SetFieldText(field, text);
    }
    lines.Go(start);
    AssortmentChanged = true;
    fillGrid();
}

void TfrmGoodInf::ClearColumnBelow() {
    TMemTable& lines = Lines();
    const QString field = ColumnFieldName(strGrid->currentColumn());
    if (lines.Eof() || field.isEmpty() || field == u"NAME_NUM"_s)
        return;
    const int start = lines.RecNo();
    for (int n = start; n <= lines.RecordCount(); ++n) {
        lines.Go(n);
        PutField(field, QString());
        if (const QString code = codeFieldOf(field); !code.isEmpty())
            PutField(code, QString());
    }
    lines.Go(start);
    AssortmentChanged = true;
    fillGrid();
}

void TfrmGoodInf::BuildDetal(bool fromEdit) {
    if (!MarkingLocked() || !GoodsItem || !GoodsItem->Description() || Lines().Eof())
        return;
    QStringList parts;
    const bool chosen = AddCode.trimmed().isEmpty()
                            ? GoodsItem->Description()->ComposeByRules(GoodsCode, &parts, false)
                            : GoodsItem->Description()->ComposeByRulesAdd(GoodsCode, AddCode, false, &parts);
    if (!chosen)
        return;
    QString detal;
    for (const QString& p : parts)
        detal += u' ' + p;
    PutField(u"DETAL"_s, detal);
    AssortmentChanged = true;
    fillGrid();
    if (QLineEdit* edit = fromEdit ? findChild<QLineEdit*>(u"DBEdetal"_s) : nullptr)
        edit->setFocus();
    else
        strGrid->setFocus();
}

void TfrmGoodInf::makeLists() {
    const auto make = [this](QListWidget*& list, const char* name, const QStringList& entries) {
        list = new QListWidget(this);
        list->setObjectName(QString::fromLatin1(name));
        list->addItems(entries);
        list->setCurrentRow(entries.isEmpty() ? -1 : 0);
        list->resize(200, 150);
        list->hide();
        list->installEventFilter(this);
        connect(list, &QListWidget::itemDoubleClicked, this, [this, list] { listChosen(list); });
    };
    make(LBDopEd, "LBDopEd", References().UnitList);
    make(LBPlaceEd, "LBPlaceEd", References().PlaceList);
    make(LBValEd, "LBValEd", References().CurrencyList);
}

void TfrmGoodInf::openList(QListWidget* list, const QString& field, const QString& codeField,
                           const QString& atEdit) {
    if (!list)
        return;
    const QString current = Lines().FieldText(field).trimmed();
    if (!current.isEmpty())
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text().trimmed() == current) {
                list->setCurrentRow(i);
                break;
            }
    if (QLineEdit* edit = atEdit.isEmpty() ? nullptr : findChild<QLineEdit*>(atEdit)) {
        const QRect r(edit->mapTo(this, QPoint(0, 0)), edit->size());
        const int left = list == LBValEd ? r.right() - list->width() : r.left();
        list->move(left, r.top() + r.height() + 1);
        list->setToolTip(atEdit);
    } else {
        const int top = (strGrid->currentRow() + 2) * (strGrid->verticalHeader()->defaultSectionSize() + 1) + 10;
        int left = 0;
        for (int g = strGrid->columnAt(0); g >= 0 && g < strGrid->currentColumn(); ++g)
            left += strGrid->columnWidth(g) + 1;
        left = strGrid->width() < left + list->width() + 40 ? strGrid->width() - list->width() : left + 40;
        list->move(strGrid->mapTo(this, QPoint(left, top)));
        list->setToolTip(u"strGrid"_s);
    }
    listField_ = field;
    listCodeField_ = codeField;
    listReturn_ = list->toolTip();
    listPrefix_.clear();
    list->show();
    list->raise();
    list->setFocus();
}

void TfrmGoodInf::ShowUnitList(const QString& field, const QString& codeField, const QString& atEdit) {
    openList(LBDopEd, field, codeField, atEdit);
}

void TfrmGoodInf::ShowPlaceList(const QString& field, const QString& codeField, const QString& atEdit) {
    openList(LBPlaceEd, field, codeField, atEdit);
}

void TfrmGoodInf::ShowCurrencyList(const QString& field, const QString& codeField, const QString& atEdit) {
    openList(LBValEd, field, codeField, atEdit);
}

bool TfrmGoodInf::OpenFieldList(const QString& field, const QString& atEdit) {
    if (field == u"PHYS_NAME"_s || field == u"PK_ED_NAME"_s || (field == u"DOP_NAME"_s && !dopUnitFixed_))
        ShowUnitList(field, codeFieldOf(field), atEdit);
    else if (field == u"VAL_NAME"_s)
        ShowCurrencyList(field, u"VAL_K"_s, atEdit);
    else if (isPlaceField(field))
        ShowPlaceList(field, codeFieldOf(field), atEdit);
    else if (field == u"DETAL"_s)
        BuildDetal(!atEdit.isEmpty());
    else
        return false;
    return true;
}

void TfrmGoodInf::NextColumn() {
    const int column = strGrid->currentColumn();
    if (column >= 0 && column + 1 < strGrid->columnCount())
        strGrid->setCurrentCell(strGrid->currentRow(), column + 1);
}

void TfrmGoodInf::listChosen(QListWidget* list) {
    const int at = list->currentRow();
    const bool fromGrid = listReturn_ == u"strGrid"_s;
    list->hide();
    if (QWidget* back = fromGrid ? static_cast<QWidget*>(strGrid) : findChild<QLineEdit*>(listReturn_))
        back->setFocus();
    if (at < 0 || Lines().Eof())
        return;
    if (list == LBValEd) {
        PutField(u"VAL_NAME"_s, References().CurrencyList[at]);
        PutField(u"VAL_K"_s, References().CurrencyCodes[at].trimmed());
    } else if (list == LBPlaceEd) {
        PutField(listField_, References().PlaceShortNames[at].trimmed());
        PutField(listCodeField_, References().PlaceCodes[at].trimmed());
    } else {
        PutField(listField_, References().UnitList[at]);
        PutField(listCodeField_, References().UnitCodes[at].trimmed());
    }
    AssortmentChanged = true;
    fillGrid();
    if (fromGrid && list != LBValEd)
        NextColumn();
}

void TfrmGoodInf::listKey(QListWidget* list, QKeyEvent* key) {
    if (key->key() == Qt::Key_Escape) {
        list->hide();
        if (QWidget* back = listReturn_ == u"strGrid"_s ? static_cast<QWidget*>(strGrid)
                                                        : findChild<QLineEdit*>(listReturn_))
            back->setFocus();
        return;
    }
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        listChosen(list);
        return;
    }
    if (list == LBValEd)
        return;
    if (key->key() == Qt::Key_Backspace)
        listPrefix_.chop(1);
    else if (!key->text().isEmpty())
        listPrefix_ += key->text();
    else
        return;
    const QString prefix = listPrefix_.trimmed().toLower();
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().toLower().startsWith(prefix)) {
            list->setCurrentRow(i);
            return;
        }
    // A letter that matches no entry is dropped.
    listPrefix_.chop(1);
}

bool TfrmGoodInf::gridKey(QKeyEvent* key) {
    const bool ctrl = key->modifiers() & Qt::ControlModifier;
    const QString field = ColumnFieldName(strGrid->currentColumn());
    switch (key->key()) {
        case Qt::Key_Insert:
            BtnAddClick();
            return true;
        case Qt::Key_F8:
            BtnDelClick();
            return true;
        case Qt::Key_F5:
            btnCopyClick();
            return false;
        case Qt::Key_F4:
            OpenFieldList(field, QString());
            return true;
        case Qt::Key_Delete:
            if (isPlaceField(field) || field == u"PK_ED_NAME"_s || field == u"PHYS_NAME"_s ||
                field == u"VAL_NAME"_s) {
                ClearCell();
                return true;
            }
            return false;
        case Qt::Key_C:
            if (ctrl) {
                CopyCell();
                return true;
            }
            return false;
        case Qt::Key_V:
            if (ctrl) {
                // The text is set aside while it is pasted, so that the cell editor does not paste it again.
                const QString text = ClipboardText()();
                SetClipboardText()(QString());
                const auto restore = ClipboardText();
                ClipboardText() = [text] { return text; };
                PasteClipboard();
                ClipboardText() = restore;
                SetClipboardText()(text);
                return true;
            }
            return false;
        case Qt::Key_Escape:
            if (MessageDlgText(QString(), u"Изменения не будут сохранены !!! Сохранить ?"_s, mtInformation,
                               mbmYesNo) == ButtonKindResult(bkYes))
                btnSaveAllClick();
            else
                btnCancelClick();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (Lines().Eof())
                return true;
            if (Lines().FieldText(field).trimmed().isEmpty() && OpenFieldList(field, QString()))
                return true;
            NextColumn();
            return true;
        default:
            return false;
    }
}

bool TfrmGoodInf::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && SBarPanels.size() == 3)
        if (auto* edit = qobject_cast<QLineEdit*>(watched); edit && DataEdits.contains(edit))
            SBarPanels[0]->setText(edit->toolTip());
    if (event->type() == QEvent::MouseButtonDblClick)
        if (auto* edit = qobject_cast<QLineEdit*>(watched); edit && DataEdits.contains(edit)) {
            const QString field = edit->objectName().mid(3).toUpper();
            if (field == u"DETAL"_s || isPlaceField(field) || field == u"PK_ED_NAME"_s ||
                field == u"PHYS_NAME"_s || field == u"VAL_NAME"_s) {
                dataEdited(edit);
                OpenFieldList(field, edit->objectName());
                return true;
            }
        }
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (auto* list = qobject_cast<QListWidget*>(watched); list && (list == LBDopEd || list == LBPlaceEd ||
                                                                   list == LBValEd)) {
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)
            return false;
        listKey(list, key);
        return true;
    }
    if (watched == strGrid)
        return gridKey(key);
    if (auto* edit = qobject_cast<QLineEdit*>(watched); edit && DataEdits.contains(edit)) {
        const QString field = edit->objectName().mid(3).toUpper();
        if (key->key() == Qt::Key_F8 || key->key() == Qt::Key_Insert || key->key() == Qt::Key_F5)
            return gridKey(key);
        if (key->key() == Qt::Key_F4) {
            OpenFieldList(field, edit->objectName());
            return true;
        }
        if (key->key() == Qt::Key_Delete && edit->isReadOnly()) {
            PutField(field, QString());
            if (const QString code = codeFieldOf(field); !code.isEmpty())
                PutField(code, QString());
            fillGrid();
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            dataEdited(edit);
            if (edit->property("gray").toBool())
                return true;
            if (Lines().FieldText(field).trimmed().isEmpty() && field != u"DETAL"_s &&
                OpenFieldList(field, edit->objectName()))
                return true;
            if (field == u"DETAL"_s && Lines().FieldText(field).trimmed().isEmpty())
                BuildDetal(true);
            // The next edit in tag order, round from the last, past gray and disabled ones.
            const int tag = edit->property("tag").toInt();
            for (int step = 1; step <= DataEdits.size(); ++step) {
                const int next = 100 + (tag - 100 + step) % int(DataEdits.size());
                for (QLineEdit* e : DataEdits)
                    if (e->property("tag").toInt() == next && e->isEnabled() && !e->property("gray").toBool()) {
                        e->setFocus();
                        return true;
                    }
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
