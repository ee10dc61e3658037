// Rows filled from elsewhere: the stored rows of other transport boxes or other goods items offered as
// source lines, the vehicles of box 18 for box 33, the goods items chosen as copy targets or sources,
// the overflow of box 31's goods description into kind 15, the clipboard into one column, and the single
// box 29 row that the declaration form writes without the window.
#include "ui/backside/FrmBackGtd.h"

#include "core/data/LTable.h"
#include "core/data/Souz.h"
#include "core/settings/SetGroupsDecl.h"
#include "core/settings/Settings.h"
#include "core/ui/ChoiceDialogs.h"
#include "core/ui/frmErrorMessage.h"
#include "model/boxes/BackRows.h"
#include "model/boxes/BackTable.h"
#include "model/boxes/Custom.h"
#include "model/boxes/GoodsDescription.h"
#include "model/declaration/AdditionList.h"
#include "model/declaration/DclTypeDocument.h"
#include "model/documents/ArcDocument.h"
#include "model/tree/MemoValue.h"
#include "model/tree/Value.h"
#include "platform/rtl/DateTime.h"
#include "platform/vcl/ModalDialog.h"
#include "platform/widgets/ApolloGrid.h"
#include "platform/xbase/Sx.h"
#include "ui/backside/BackSideHooks.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// The back table's order, scope and record number put back when a walk over it ends.
class TBackTablePlace {
  public:
    // Takes the snapshot before the walk changes anything, so the guard has to be declared ahead
    // of the first SetScope or SetOrder call on the table.
    explicit TBackTablePlace(TLTable& table)
        : table_(table), order_(table.IndexOrd()), low_(table.GetScope(0)), high_(table.GetScope(1)),
          recNo_(table.RecNo()) {}
    // The order goes back before the scope because scope bounds are keys of an order. The record
    // comes last, so that the order and scope changes cannot move the table off it. A record
    // number of 0 means there was no record to return to.
    ~TBackTablePlace() {
        table_.SetOrder(order_);
        table_.SetScope(low_, high_);
        if (recNo_ > 0)
            table_.Go(recNo_);
    }
    // A copy would put the same place back a second time, perhaps after the table had moved on.
    TBackTablePlace(const TBackTablePlace&) = delete;
    TBackTablePlace& operator=(const TBackTablePlace&) = delete;

  private:
    // Held by reference, so the table must stay alive until the guard is destroyed.
    TLTable& table_;
    int order_;
    QString low_, high_;
    uint32_t recNo_;
};

// A record's values by name: a row record's lines, or the one value of a field record.
QHash<QString, QString> recordValues(TLTable& table) {
    QHash<QString, QString> values;
    const QString data = table.GetText(u"FIELD_DATA"_s);
    const QString name = table.GetTrimText(u"FIELD_NAME"_s);
    // The name "---" marks a record holding a whole row as "NAME;value" lines. Any other name
    // belongs to a record that carries one field, and its data is taken whole, semicolons and line
    // breaks included.
    if (name != u"---"_s) {
        values.insert(name, data);
        return values;
    }
    // Each line is cut at its first semicolon, so "G531;12;3" gives G531 the value "12;3". A line
    // without a semicolon, or one that starts with it, has no usable name and is dropped.
    for (const QString& line : data.split(QRegularExpression(u"\r\n|\r|\n"_s), Qt::SkipEmptyParts))
        if (const qsizetype at = line.indexOf(u';'); at > 0)
            values.insert(line.left(at), line.mid(at + 1));
    return values;
}

QString carnetOrDeclaration(const QString& number) {
    return IsCarnetNumber(number) ? u"МДП № "_s : u"ДКД № "_s;
}

// Empty text, text that is not a number, zero and negative numbers all give false, so a caption
// built with this test leaves out a field holding "0".
bool positiveNumber(const QString& text) {
    bool ok = false;
    const double x = text.trimmed().toDouble(&ok);
    return ok && x > 0;
}

// Where the long-text split may cut.
bool isSplitSeparator(QChar c) {
    return QStringView(u" ,-:.;)?!").contains(c);
}

// The part of the remainder that fits `width`: up to the last separator within it, or the first `width`
// characters when there is none. A blank at the cut is dropped; any other separator stays with the part.
QString takePart(QString& remainder, int width) {
    // `width` must be at least 1, because the caller loops until the remainder is empty. With
    // width 8, "steel bolt, M8" gives "steel" and leaves "bolt, M8", which the next call returns
    // whole. With width 10, "steel,bolts" gives "steel," and leaves "bolts".
    if (remainder.size() <= width) {
        QString all = remainder;
        remainder.clear();
        return all;
    }
    // The text is longer than `width` here, so the search runs back from index width - 1 and the
    // separator found last in the window wins.
    qsizetype cut = -1;
    for (qsizetype i = std::min<qsizetype>(width, remainder.size()) - 1; i >= 0; --i)
        if (isSplitSeparator(remainder[i])) {
            cut = i;
            break;
        }
    QString part;
    if (cut < 0) {
        part = remainder.left(width);
        remainder = remainder.mid(width);
    } else {
        part = remainder.left(remainder[cut] == u' ' ? cut : cut + 1);
        // The separator itself is skipped in the remainder in both cases: it was either a dropped
        // blank or has already gone into the part.
        remainder = remainder.mid(cut + 1);
    }
    return part;
}

// Line breaks become blanks first, so blanks on both sides of a break merge with it: "a \r\n b"
// ends as "a b". Only the pair "\r\n" is replaced; a lone "\n" stays in the text.
QString collapseBlanks(QString text) {
    text.replace(u"\r\n"_s, u" "_s);
    text.replace(QRegularExpression(u" {2,}"_s), u" "_s);
    return text;
}

}  // namespace

// Returns a reference to one shared function object, so assigning to the result replaces the
// clipboard source for later calls. It may also be set to an empty function, which
// PasteFromClipboard checks for before calling.
std::function<QString()>& BackSideClipboardText() {
    static std::function<QString()> source = [] {
        const QClipboard* clipboard = QGuiApplication::clipboard();
        return clipboard ? clipboard->text() : QString();
    };
    return source;
}

// Builds the caption under which a stored row is offered as a source. An empty result means the
// row has nothing worth showing, and ListSourceRows then leaves it out. A name missing from `v`
// reads as empty text.
QString TFrmBackGtd::sourceLine(int kind, const QHash<QString, QString>& v) const {
    const auto value = [&v](const QString& name) { return v.value(name).trimmed(); };
    QString line;
    switch (kind) {
        case 0:
        case 1:
        case 8: {
            // The box number is padded to two digits, so 5 shows as "05". This heading alone makes
            // the line non-empty, so rows of these kinds are offered even when they have no
            // vehicle number or document.
            line = u"Графа "_s + u"%1"_s.arg(BackSideKind(kind).box, 2, 10, QChar(u'0'));
            if (!value(u"NTRANS"_s).isEmpty())
                line += u"; № ТС "_s + value(u"NTRANS"_s);
            if (const QString doc = value(u"G531"_s); !doc.isEmpty())
                line += u"; "_s + carnetOrDeclaration(doc) + doc;
            break;
        }
        case 3:
            line = value(u"MODEL"_s);
            if (!value(u"ID"_s).isEmpty())
                line += u" Идент. № "_s + value(u"ID"_s);
            break;
        case 6: {
            // The date is shortened to six digits: "15.03.2024" loses its dots to become
            // "15032024", and removing two characters at position 4 leaves "150324". An empty date
            // is replaced by six blanks to keep the parts aligned.
            QString date = value(u"G40_2"_s);
            date.remove(u'.');
            if (date.size() == 8)
                date.remove(4, 2);
            if (date.isEmpty())
                date = QString(6, u' ');
            line = value(u"G40_1"_s) + u'/' + date + u'/' + value(u"G40_3"_s);
            // This is exactly what three empty parts produce, so a row without any of them is not
            // offered.
            if (line == u"/      /"_s)
                line.clear();
            break;
        }
        case 7:
        case 11:
        case 13: {
            // Kind 11 keeps the same three values under names starting with K instead of G.
            const QString p = kind == 11 ? u"K"_s : u"G"_s;
            // The first part is padded with blanks and the second with zeros, so "1" and "7" show
            // as " 1.07 | ". Three empty values therefore give "  .00 | ", the text tested below
            // to drop an empty row.
            line = value(p + u"4401"_s).rightJustified(2, u' ') + u'.' + value(p + u"4402"_s).rightJustified(2, u'0') +
                   u" | "_s + value(p + u"442"_s);
            if (line == u"  .00 | "_s)
                line.clear();
            break;
        }
        case 9:
            line = value(u"G531"_s);
            break;
        case 16:
            line = u"Графа"_s + value(u"NGR"_s) + u':';
            if (!value(u"NTRANS"_s).isEmpty())
                line += u" ТС № "_s + value(u"NTRANS"_s);
            // Tested as a number and not just for emptiness, so a stored zero does not appear in
            // the caption as a document number.
            if (positiveNumber(value(u"G3321"_s)))
                line += u" ДКД/МДП № "_s + value(u"G3321"_s);
            if (positiveNumber(value(u"G442"_s)))
                line += u" ТД № "_s + value(u"G442"_s);
            break;
        default:
            break;
    }
    return line;
}

// Collects candidate rows as a caption plus the number of the row's first record; FillFromOther
// later goes back to that record. With `otherKinds` the rows come from other boxes of the
// declaration, otherwise from the same kind in the goods items listed in CopySourceList. A closed
// table gives an empty list.
QList<TSourceRow> TFrmBackGtd::ListSourceRows(bool otherKinds) {
    QList<TSourceRow> rows;
    if (!backTable_ || !backTable_->GetActive())
        return rows;
    TLTable& back = *backTable_;
    TBackTablePlace place(back);
    // The old bounds belong to the previous order, so they are cleared before switching to GRAFA,
    // whose keys BackRowKey builds.
    back.SetScope(QString(), QString());
    back.SetOrder(back.TagArea(u"GRAFA"_s));
    QList<std::pair<int, int>> keys;  // kind, goods
    if (otherKinds) {
        // Kinds 0 and 1 are looked up under goods number 0. The current kind is left out, so a box
        // is not offered its own rows. Kind 16 also gets the kind 9 rows of the current goods
        // item.
        for (const int k : {0, 1})
            if (k != kind_)
                keys << std::pair{k, 0};
        if (kind_ == 16)
            keys << std::pair{9, goodsNumber_};
    } else {
        for (const int goods : CopySourceList)
            keys << std::pair{kind_, goods};
    }
    for (const auto& [kind, goods] : keys) {
        const QString key = BackRowKey(goods, kind);
        // The same key as both bounds limits the walk to the records of one kind and one goods
        // number.
        back.SetScope(key, key);
        // A row may be a run of field records: its values are gathered up to its last record.
        QHash<QString, QString> values;
        // Zero means that no row is being gathered, which works because table records are numbered
        // from 1.
        uint32_t first = 0;
        // Closes the row gathered so far and clears the state for the next one. The clearing
        // happens even when the caption is empty, otherwise the values of a skipped row would leak
        // into the one after it.
        const auto flush = [&, kind = kind, goods = goods] {
            if (first == 0)
                return;
            QString line = sourceLine(kind, values);
            if (!line.isEmpty()) {
                if (kind == 9)
                    line = u"Графа 33: "_s + line;
                // The goods prefix, such as "Товар 3: ", is added just for kinds stored per goods
                // item.
                const int owner = BackSideKind(kind).perGoods ? goods : 0;
                if (owner != 0)
                    line = u"Товар "_s + QString::number(owner) + u": "_s + line;
                rows << TSourceRow{line, first};
            }
            values.clear();
            first = 0;
        };
        for (back.GoTop(); !back.Eof(); back.Skip(1)) {
            if (back.IsDeleted())
                continue;
            if (first == 0)
                first = back.RecNo();
            // Values merge into the row gathered so far; if a name occurs twice in a run, the
            // later record wins.
            values.insert(recordValues(back));
            if (back.GetLogical(u"FIELD_LAST"_s))
                flush();
        }
        // Picks up a run that ended without a FIELD_LAST mark. If the last record had the mark,
        // `first` is already 0 and nothing is added twice.
        flush();
    }
    return rows;
}

// Walks the kind 0 rows of goods number 0 and gathers one vehicle from each run of records up to
// FIELD_LAST, in table order. The table's previous place is restored on return.
QList<T1821For33> TFrmBackGtd::ListBox18Vehicles() {
    QList<T1821For33> vehicles;
    if (!backTable_ || !backTable_->GetActive())
        return vehicles;
    TLTable& back = *backTable_;
    TBackTablePlace place(back);
    back.SetScope(QString(), QString());
    back.SetOrder(back.TagArea(u"GRAFA"_s));
    const QString key = BackRowKey(0, 0);
    back.SetScope(key, key);
    T1821For33 vehicle;
    // A vehicle without a number is dropped, and the structure is reset either way so that its
    // document or sequence does not pass to the next vehicle. Box is not assigned in this walk, so
    // the caption shows the structure's default.
    const auto finish = [&vehicles](T1821For33& v) {
        if (!v.Number.trimmed().isEmpty()) {
            v.Line = u"Графа "_s + QString::number(v.Box) + u"; № ТС "_s + v.Number.trimmed();
            if (!v.Document.trimmed().isEmpty())
                v.Line += u"; "_s + carnetOrDeclaration(v.Document.trimmed()) + v.Document.trimmed();
            vehicles << v;
        }
        v = T1821For33();
    };
    for (back.GoTop(); !back.Eof(); back.Skip(1)) {
        if (back.IsDeleted())
            continue;
        const QHash<QString, QString> values = recordValues(back);
        // The names are tested with contains because a field record carries one value: reading all
        // three from each record would blank those already gathered.
        if (values.contains(u"NTRANS"_s))
            vehicle.Number = values.value(u"NTRANS"_s).trimmed();
        if (values.contains(u"G534"_s)) {
            bool ok = false;
            const int n = values.value(u"G534"_s).trimmed().toInt(&ok);
            // Text that is not a whole number leaves the sequence at its default instead of
            // overwriting it with 0.
            if (ok)
                vehicle.Sequence = n;
        }
        if (values.contains(u"G531"_s))
            vehicle.Document = values.value(u"G531"_s).trimmed();
        if (back.GetLogical(u"FIELD_LAST"_s))
            finish(vehicle);
    }
    // Adds a last vehicle whose records lack the FIELD_LAST mark. After a marked record the
    // structure has just been reset, so its empty number makes this call do nothing.
    finish(vehicle);
    return vehicles;
}

// --- the goods choice -----------------------------------------------------------------------------------

class TGoodsChoiceDialog : public QDialog {
  public:
    // The dialog reports through its result code, which ChooseGoods switches on: 1 takes the
    // ticked items, 5 the current item, 8 all items, and Escape gives 2, which falls to the branch
    // that changes nothing. The current-item button exists just for choosing targets.
    TGoodsChoiceDialog(bool targets, const QList<int>& numbers, const QList<int>& checked, QWidget* parent)
        : QDialog(parent) {
        setObjectName(u"GoodsChoice"_s);
        auto* layout = new QVBoxLayout(this);
        if (targets) {
            auto* current = new QPushButton(u"Текущий товар"_s, this);
            current->setObjectName(u"btnCurrentGoods"_s);
            layout->addWidget(current);
            connect(current, &QPushButton::clicked, this, [this] { done(5); });
        }
        list = new QListWidget(this);
        list->setObjectName(u"clbGoods"_s);
        for (const int n : numbers) {
            auto* item = new QListWidgetItem(u"  "_s + QString::number(n), list);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(checked.contains(n) ? Qt::Checked : Qt::Unchecked);
            // The number is kept as item data, so ChooseGoods reads it back without parsing the
            // indented caption.
            item->setData(Qt::UserRole, n);
        }
        if (list->count() > 0)
            list->setCurrentRow(0);
        layout->addWidget(list);
        auto* ok = new QPushButton(u"OK"_s, this);
        ok->setObjectName(u"btnOk"_s);
        auto* all = new QPushButton(u"Все товары"_s, this);
        all->setObjectName(u"btnAllGoods"_s);
        layout->addWidget(ok);
        layout->addWidget(all);
        connect(ok, &QPushButton::clicked, this, [this] { done(1); });
        connect(all, &QPushButton::clicked, this, [this] { done(8); });
        // The list has the keyboard focus in normal use, so its keys are caught here before it
        // handles them itself.
        list->installEventFilter(this);
    }
    // Enter is OK, Esc closes, the space bar ticks the current goods item.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->modifiers() == Qt::NoModifier) {
                if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                    done(1);
                    return true;
                }
                if (key->key() == Qt::Key_Escape) {
                    done(2);
                    return true;
                }
                // Returning true keeps the key from the list, whose own handling of the space bar
                // would toggle the box back.
                if (key->key() == Qt::Key_Space && list->currentItem()) {
                    QListWidgetItem* item = list->currentItem();
                    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
                    return true;
                }
            }
        }
        return QDialog::eventFilter(watched, event);
    }
    // Public because ChooseGoods reads the ticks after the dialog has closed.
    QListWidget* list;
};

// Edits GoodsList when choosing targets and CopySourceList when choosing sources, and returns a
// summary of the choice. The target list starts with the current goods item, while the source list
// leaves it out, since an item is not a source for itself.
QString TFrmBackGtd::ChooseGoods(bool targets) {
    QList<int>& edited = targets ? GoodsList : CopySourceList;
    QList<int> numbers;
    const int count = document_ ? document_->ItemCount() : 0;
    for (int n = 1; n <= count; ++n) {
        if (n == goodsNumber_)
            continue;
        // As a source, a goods item is offered only if ReadBackSideLines finds lines of the
        // current kind in it. Targets are not checked, since they may be empty.
        if (!targets && (!backTable_ || !ReadBackSideLines(*backTable_, n, kind_, false, nullptr, false)))
            continue;
        numbers << n;
    }
    // With nothing to offer, the dialog is skipped and the result stays at 5, which resets the
    // edited list to the current item for targets and to empty for sources.
    int result = 5;
    QList<int> checked;
    if (numbers.isEmpty()) {
        ShowMessageForm(u"Копирование данных из другого товара"_s, mtInformation,
                        {u"Не найдено исходных данных для копирования."_s}, ButtonMask(bkOk));
    } else {
        TGoodsChoiceDialog dialog(targets, numbers, edited, this);
        // As wide as the goods entry with its button, 160 pixels below the caption.
        const int captionHeight = dialog.style()->pixelMetric(QStyle::PM_TitleBarHeight);
        dialog.resize(std::max(ediBackCopy->width() + spBackCopy->width(), 120), captionHeight + 160);
        vcl::DialogRecord record;
        record.sort = u"GoodsChoice"_s;
        for (const int n : numbers)
            record.items << QString::number(n);
        result = vcl::execDialog(dialog, record);
        for (int i = 0; i < dialog.list->count(); ++i)
            if (dialog.list->item(i)->checkState() == Qt::Checked)
                checked << dialog.list->item(i)->data(Qt::UserRole).toInt();
    }
    QString summary;
    switch (result) {
        case 1:
            // With four goods items, the second one current and 1 and 3 ticked, GoodsList becomes
            // 2, 1, 3 and the summary reads "1, 3". Ticking 1, 3 and 4 gives "Все товары"; ticking
            // none gives "Текущий товар". The summary does not name the current item.
            edited = targets ? QList<int>{goodsNumber_} : QList<int>{};
            edited << checked;
            if (checked.size() == numbers.size())
                summary = u"Все товары"_s;
            else if (edited.size() < 2 && (targets || edited.isEmpty()))
                summary = u"Текущий товар"_s;
            else {
                QStringList texts;
                for (const int n : checked)
                    texts << QString::number(n);
                summary = texts.join(u", "_s);
            }
            break;
        case 5:
            edited = targets ? QList<int>{goodsNumber_} : QList<int>{};
            summary = u"Текущий товар"_s;
            break;
        case 8:
            edited = targets ? QList<int>{goodsNumber_} : QList<int>{};
            edited << numbers;
            summary = u"Все товары"_s;
            break;
        default:
            // Any other result is a cancel: the edited list keeps its earlier contents and the
            // entry's text is returned unchanged.
            return ediBackCopy->text();
    }
    if (targets)
        ediBackCopy->setText(summary);
    return summary;
}

// --- filling rows --------------------------------------------------------------------------------------

void TFrmBackGtd::writeSourceValue(const QString& field, const QString& value) {
    // A name the temporary table does not have, or a blank value, is skipped. Callers can
    // therefore offer each column in turn, and a value already set in the new row is not wiped by
    // an empty source.
    vcl::Field* f = szTemp->findField(field);
    if (!f || value.trimmed().isEmpty())
        return;
    if (f->dataType() == 'D') {
        // A ten-character date loses the first two digits of its year before conversion:
        // "15.03.2024" becomes "15.03.24". Text that still does not convert leaves the column as
        // it was.
        QString text = value.trimmed();
        if (text.size() == 10)
            text.remove(6, 2);
        rtl::DateTime date = 0;
        if (rtl::tryStrToDate(text, date))
            f->setAsDate(int64_t(date));
        return;
    }
    try {
        f->setAsString(f->dataType() == 'M' ? value.left(3072) : value);
    } catch (const vcl::DatabaseError&) {
        // A value the column refuses stays out, as a date that does not convert.
    }
}

// The sender decides the source. The copy button asks for goods items, or for kind 15 hands over
// to the goods description; btnGr1821 reads boxes 18 and 21. Rows are always added to the
// temporary table szTemp, and the back table itself is only read here.
void TFrmBackGtd::FillFromOther(QObject* sender) {
    if (sender == sbtnCopyFrom && kind_ == 15) {
        FillFromGoodsDescription();
        return;
    }
    if (sender == sbtnCopyFrom) {
        // A cancelled choice leaves CopySourceList as it was, so it matters that each fill empties
        // the list at its end: an old selection would otherwise be taken as a new one.
        ChooseGoods(false);
        if (CopySourceList.isEmpty())
            return;
    }
    const bool fromButton = sender == btnGr1821;
    if (fromButton && kind_ == 9 && szTemp->recordCount() > 0) {
        // The two custom buttons answer -1 and -2 in the order given: -1 clears the existing rows
        // first, -2 keeps them and adds to them. Any other answer ends the fill with nothing
        // changed.
        const int answer = ShowMessageFormFmt(u"Перенос 18/21 гр. в 33"_s, mtConfirmation,
                                              {u"В обороте гр. 33 уже есть данные"_s}, {bkCustom, bkCustom, bkCancel},
                                              1, 0, {u"О&чистить"_s, u"&Продолжить"_s});
        if (answer != -1 && answer != -2)
            return;
        if (answer == -1) {
            // The grid is detached while the table is emptied, so that it does not draw rows that
            // are being removed.
            grdTemp->SetTable(nullptr);
            szTemp->zap();
            grdTemp->SetTable(szTemp);
        }
    }
    // Box 33 takes prepared vehicle records from ListBox18Vehicles; all other cases copy stored
    // rows column by column.
    const bool vehicles = fromButton && kind_ == 9;
    QList<T1821For33> cars;
    QList<TSourceRow> sources;
    QStringList items;
    if (vehicles) {
        cars = ListBox18Vehicles();
        for (const T1821For33& v : cars)
            items << v.Line;
    } else {
        sources = ListSourceRows(fromButton);
        for (const TSourceRow& r : sources)
            items << r.Line;
    }
    // The picked values are indexes into `items`, which was filled in step with `cars` or
    // `sources`. Sorting or filtering one without the other would copy the wrong rows.
    QList<int> picked;
    if (!items.isEmpty()) {
        const int result = AskChoice(u"Выберите номер ТС"_s, items, 0, nullptr, &picked);
        if (result < 0)
            picked.clear();
    }
    uint32_t firstAdded = 0;
    if (!picked.isEmpty()) {
        szTemp->disableControls();
        try {
            const TSettings* settings = Settings();
            const bool copyNumbers = settings && settings->SetSpecial->CopyNTransTo53->Value;
            // Columns that are not carried into kind 8. The vehicle number NTRANS is an exception
            // and is copied when the CopyNTransTo53 setting is on.
            static const QStringList box53Skipped =
                u"VIDTRANS|NTRANS|G19|G212|G29|G511|G511D|G512|G512D|G533|GC3|DMODIFY|GC5"_s.split(u'|');
            for (const int index : picked) {
                if (vehicles) {
                    const T1821For33& v = cars.value(index);
                    szTemp->append();
                    writeSourceValue(u"NGR"_s, QString::number(v.Box).rightJustified(2, u' '));
                    writeSourceValue(u"NTRANS"_s, v.Number);
                    // A sequence of 0 is passed as empty text, which writeSourceValue skips, so
                    // the column is left unset instead of showing 0.
                    writeSourceValue(u"G3321"_s, v.Sequence ? QString::number(v.Sequence) : QString());
                    writeSourceValue(u"G531"_s, v.Document);
                    szTemp->post();
                    if (firstAdded == 0)
                        firstAdded = szTemp->recNo();
                    continue;
                }
                backTable_->Go(sources.value(index).Record);
                const QString data = backTable_->GetText(u"FIELD_DATA"_s);
                if (data.isEmpty())
                    continue;
                szTemp->append();
                // Set before the columns are copied, so it acts as a default: a non-empty G4401 in
                // the source replaces it, and a blank one leaves it alone.
                if (kind_ == 16)
                    writeSourceValue(u"G4401"_s, u"2"_s);
                for (int i = 0; i < szTemp->fieldCount(); ++i) {
                    const QString name = szTemp->field(i)->fieldName();
                    if (kind_ == 8 && box53Skipped.contains(name) && !(name == u"NTRANS"_s && copyNumbers))
                        continue;
                    writeSourceValue(name, ExtractLineValue(data, name));
                }
                szTemp->post();
            }
        } catch (...) {
            // Display updates must be switched on again before the exception leaves, and the
            // source list emptied, just as after a successful fill.
            szTemp->enableControls();
            CopySourceList.clear();
            throw;
        }
        szTemp->enableControls();
    }
    CopySourceList.clear();
    refreshGrid(firstAdded != 0 ? firstAdded : 1);
    if (!memBackPrint->isHidden())
        RefreshBackPrint(false, false);
}

// Moves the part of the goods description that does not fit the main field into rows with NGR 31
// and TYP_NGR 01. The overflow is computed first, the text of the stored kind 5 record is added to
// it, and the user is then asked about any description rows already present.
void TFrmBackGtd::FillFromGoodsDescription() {
    auto* item = document_ ? dynamic_cast<TAdditionList*>(document_->CurrentItem()) : nullptr;
    // Remembered now because the helpers below walk the whole table and leave the cursor
    // elsewhere.
    const uint32_t at = szTemp->recNo();
    const auto hasDescriptionRow = [this] {
        for (szTemp->first(); !szTemp->eof(); szTemp->next())
            if (szTemp->fieldByName(u"TYP_NGR"_s).asString().trimmed() == u"01"_s)
                return true;
        return false;
    };
    const auto deleteDescriptionRows = [this] {
        bool any = false;
        for (szTemp->first(); !szTemp->eof(); szTemp->next())
            if (szTemp->fieldByName(u"TYP_NGR"_s).asString().trimmed() == u"01"_s) {
                // Rows are deleted during the walk and packed once after it, so the table is not
                // renumbered while it is being stepped through.
                szTemp->deleteRecord();
                any = true;
            }
        if (any) {
            packTemp();
        }
    };
    // Switched off before the first walk so that the grid does not follow the cursor; both the
    // normal end and the catch block switch it on again.
    szTemp->disableControls();
    const bool existing = hasDescriptionRow();
    QString description;
    if (item && item->Description() && item->Description()->GoodDesc())
        description = item->Description()->GoodDesc()->GetText();
    // Blanks are collapsed before measuring, so the limit of 250 counts the collapsed text and not
    // the line breaks and padding as typed.
    description = collapseBlanks(description);
    QString remainder;
    if (description.size() >= 250) {
        qsizetype cut = -1;
        // The main field keeps the text up to the last separator in its first 250 characters. If
        // that separator is at index 243, the overflow starts at 244; without any separator it
        // starts at 250.
        for (qsizetype i = 249; i >= 0; --i)
            if (isSplitSeparator(description[i])) {
                cut = i;
                break;
            }
        remainder = description.mid(cut < 0 ? 250 : cut + 1);
    }
    if (backTable_ && backTable_->GetActive()) {
        TBackTablePlace place(*backTable_);
        backTable_->SetScope(QString(), QString());
        backTable_->SetOrder(backTable_->TagArea(u"GRAFA"_s));
        const QString key = BackRowKey(goodsNumber_, 5);
        backTable_->SetScope(key, key);
        backTable_->GoTop();
        // A deleted record can still be in scope, so the first live one is looked for. Its text
        // joins the overflow even when the description itself is short enough for the main field.
        while (!backTable_->Eof() && backTable_->IsDeleted())
            backTable_->Skip(1);
        if (!backTable_->Eof()) {
            remainder += u' ' + backTable_->GetText(u"FIELD_DATA"_s);
            remainder = collapseBlanks(remainder).trimmed();
        }
    }
    remainder = remainder.trimmed();
    try {
        if (!remainder.isEmpty()) {
            int answer = 2;  // Добавить
            // The answer is negated so that the custom buttons become 1 for replace and 2 for add,
            // matching the default of 2 used when there are no old rows. Any other answer writes
            // nothing and keeps the old rows.
            if (existing)
                answer = -ShowMessageFormFmt(QString(), mtConfirmation,
                                             {u"В файле уже имеется описание товара."_s, u"Удалить старое?"_s},
                                             {bkCustom, bkCustom, bkCancel}, 0, 0, {u"Заменить"_s, u"Добавить"_s});
            if (answer == 1)
                deleteDescriptionRows();
            if (answer == 1 || answer == 2) {
                const int width = FieldOf(u"TEXT1"_s) ? FieldOf(u"TEXT1"_s)->Width : 50;
                const int width2 = FieldOf(u"TEXT2"_s) ? FieldOf(u"TEXT2"_s)->Width : 50;
                // Each turn fills one row, TEXT1 first and then TEXT2 if text is left. With both
                // widths at 50 a row holds at most 100 characters, so an overflow of 120 needs at
                // least two rows.
                while (!remainder.isEmpty()) {
                    szTemp->append();
                    szTemp->fieldByName(u"NGR"_s).setAsString(u"31"_s);
                    szTemp->fieldByName(u"TYP_NGR"_s).setAsString(u"01"_s);
                    szTemp->fieldByName(u"TEXT1"_s).setAsString(takePart(remainder, width));
                    if (!remainder.isEmpty())
                        szTemp->fieldByName(u"TEXT2"_s).setAsString(takePart(remainder, width2));
                    szTemp->fieldByName(u"SKIP_PRT"_s).setAsBoolean(true);
                    szTemp->post();
                }
            }
        } else if (!existing) {
            // There is no overflow and there are no old rows, so the user is just told that
            // nothing was moved. If old rows do exist, the next branch offers to delete them.
            ShowMessageForm(QString(), mtWarning,
                            {u"Описание товара умещается в основом поле (DCLTOVAR.G31_1)"_s, u"Переноса данных не было"_s},
                            ButtonMask(bkOk));
        } else if (ShowMessageForm(QString(), mtWarning,
                                   {u"Описание товара умещается в основом поле (DCLTOVAR.G31_1)"_s,
                                    u"Удалить имеющиеся записи с описанием товара?"_s},
                                   mbmYesNo) == 6) {
            deleteDescriptionRows();
        }
    } catch (...) {
        szTemp->enableControls();
        throw;
    }
    szTemp->enableControls();
    const uint32_t n = szTemp->recordCount();
    // The old position may lie past the end after a deletion: position 5 with three rows left
    // becomes 3. An empty table passes 0.
    refreshGrid(n > 0 ? std::clamp<uint32_t>(at, 1, n) : 0);
    if (!memBackPrint->isHidden())
        RefreshBackPrint(false, false);
}

// Writes the clipboard's lines one below another into the column under the cursor, starting at the
// current row and adding rows when the lines run past the last one. For kind 7 the row found by
// FindCertificationRow is refused as a starting point.
void TFrmBackGtd::PasteFromClipboard() {
    if (kind_ == 7 && szTemp->recordCount() > 0 && FindCertificationRow() == int(szTemp->recNo())) {
        ShowMessageForm(QString(), mtInformation, {u"Для текущей строки данные операции запрещены."_s},
                        ButtonMask(bkOk));
        return;
    }
    const int column = grdTemp->Col() - 1;
    TColumnInf* info = grdTemp->Columns().ColumnInfAt(std::max(column, 0));
    const QString field = info ? info->ColumnName : QString();
    if (field.isEmpty() || !szTemp->findField(field))
        return;
    const bool hasRows = szTemp->recordCount() > 0;
    int answer;
    if (hasRows)
        answer = ShowMessageFormFmt(u"Импорт данных в поле %1"_s.arg(field), mtConfirmation,
                                    {u"\"Продолжить\" - заменить значение поля на данные из буфера обмена Windows"_s,
                                     u"\"Добавить\" - добавить новые записи на основе последней и буфера обмена Windows"_s,
                                     u"\"Отмена\" - прервать работу"_s},
                                    {bkCustom, bkCustom, bkCancel}, 0, 0, {u"&Продолжить"_s, u"Доб&авить"_s});
    else
        answer = ShowMessageFormFmt(u"Импорт данных в поле %1"_s.arg(field), mtConfirmation,
                                    {u"\"Продолжить\" - скопировать данные из буфера обмена Windows"_s,
                                     u"\"Отмена\" - прервать работу"_s},
                                    {bkCustom, bkCancel}, 0, 0, {u"&Продолжить"_s});
    if (answer != -1 && answer != -2)
        return;
    // Adding makes a new row for each line and leaves existing rows alone. Continuing overwrites
    // downward from the current row first.
    const bool add = answer == -2;
    const QString text = BackSideClipboardText() ? BackSideClipboardText()() : QString();
    int written = 0, added = 0;
    if (!text.isEmpty()) {
        QStringList lines = text.split(QRegularExpression(u"\r\n|\r|\n"_s));
        // Text that ends with a line break splits into one extra empty entry, which is dropped:
        // "A\r\nB\r\n" gives two lines. Empty lines in the middle are kept and write an empty
        // value to their row.
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        QByteArray pattern;
        bool patternTaken = false;
        uint32_t position = hasRows ? szTemp->recNo() : 1;
        {
            TControlsOff quiet(*szTemp);
            for (const QString& line : lines) {
                // With three rows, the cursor on row 2 and four lines, rows 2 and 3 are
                // overwritten and rows 4 and 5 added. The closing message then reports two
                // replaced values and two new records.
                if (position > szTemp->recordCount() || add) {
                    if (szTemp->recordCount() > 0 && !patternTaken) {
                        szTemp->last();
                        // The last row is copied once, before the first append, and serves as the
                        // model for all rows added in this paste. An empty table has no model, so
                        // its first row starts blank and becomes the model if a second one is
                        // needed.
                        pattern = szTemp->recordBuffer();
                        patternTaken = true;
                    }
                    CommonVehicleKind();
                    const bool skip = newRowSkipFlag();
                    szTemp->append();
                    szTemp->post();
                    ++added;
                    szTemp->last();
                    szTemp->edit();
                    if (!pattern.isEmpty())
                        szTemp->putRecordBuffer(pattern);
                    // Must follow putRecordBuffer, which would otherwise leave the new row with
                    // the model's print flag.
                    szTemp->fieldByName(u"SKIP_PRT"_s).setAsBoolean(skip);
                    szTemp->post();
                    position = szTemp->recNo();
                }
                szTemp->go(position);
                szTemp->edit();
                try {
                    szTemp->fieldByName(field).setAsString(line);
                    szTemp->post();
                    ++written;
                } catch (const vcl::DatabaseError&) {
                    // A value the column refuses is cancelled, but the position still moves on, so
                    // the following lines stay matched to their rows. A row added for the refused
                    // line remains, with the model's value in that column.
                    szTemp->cancel();
                }
                ++position;
            }
        }
        refreshGrid();
    }
    if (!memBackPrint->isHidden())
        RefreshBackPrint(false, false);
    if (written > 0)
        ShowMessageForm(QString(), mtInformation,
                        {u"Заменено %1 значений; добавлено %2 записей"_s.arg(std::max(0, written - added)).arg(added)},
                        ButtonMask(bkOk));
    else
        ShowMessageForm(QString(), mtInformation, {u"Замены не было"_s}, ButtonMask(bkOk));
}

// Works on a table that is already open or opens it for the duration of the call, and closes it
// only in the second case. Old rows of `kind` are removed if asked; a new row is written just for
// kind 2, so any other kind can at most delete.
void WriteBox29Row(TArcDocument* document, TLTable& back, bool deleteFirst, int kind, int goods) {
    const bool wasOpen = back.GetActive();
    const int order = wasOpen ? back.IndexOrd() : 0;
    if (!wasOpen) {
        // Exclusive, as the editor opens it: the rows are deleted and appended without record locks.
        const bool translate = back.NeedTranslate;
        const uint16_t mode = back.OpenMode;
        back.NeedTranslate = false;
        back.OpenMode = 2;
        const int outcome = back.OpenWithRetry();
        // Both settings are changed for this one open and put back whatever the outcome, so later
        // users of the table object see their own values. If opening fails, the function returns
        // without writing or reporting anything.
        back.NeedTranslate = translate;
        back.OpenMode = mode;
        if (outcome != orDone)
            return;
    }
    if (!EnsureBackSideTags(back)) {
        // A table the caller had open is left open, here and in the other exits.
        if (!wasOpen)
            back.Close();
        return;
    }
    try {
        if (deleteFirst)
            DeleteBackRowsOfKind(back, goods, kind);
        if (kind == 2) {
            QString code;
            // The code stays empty if the document is of another type or has no box 29 value; the
            // row is still written, with an empty G29.
            if (auto* dcl = dynamic_cast<TDclTypeDocument*>(document); dcl && dcl->tzGR29 && dcl->tzGR29->Code())
                code = dcl->tzGR29->Code()->GetText().trimmed();
            const QString block = SetLineValue(QString(), u"G29"_s, code);
            back.AppendBlank();
            if (document)
                WriteBackRowKeysOfTable(back, kind, goods, *document);
            // The "---" name and the FIELD_LAST mark make this single record a complete row, which
            // is how recordValues and the walks above recognise one.
            back.Replace(u"FIELD_NAME"_s, xbase::kReplaceText, u"---"_s);
            back.Replace(u"FIELD_DATA"_s, xbase::kReplaceMemo, block);
            back.Replace(u"FIELD_LAST"_s, xbase::kReplaceLogical, true);
            // Guarded because a table may lack this column.
            if (back.FieldNum(u"SKIP_PRT"_s) > 0)
                back.Replace(u"SKIP_PRT"_s, xbase::kReplaceLogical, true);
            back.Commit();
        }
    } catch (...) {
        if (!wasOpen)
            back.Close();
        throw;
    }
    if (!wasOpen) {
        back.Close();
    } else {
        // The caller gets its order back, but the scope is cleared, not restored, and the record
        // position may have changed. A caller in the middle of a scoped walk has to set its scope
        // again.
        back.SetScope(QString(), QString());
        back.SetOrder(order);
    }
}
