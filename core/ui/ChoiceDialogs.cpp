/*
 * Runs three list dialogs: picking from a list, putting a list in order and ticking items.
 * AskChoice and AskOrderedChoice both fill a TfrmGetCombo, adapt its buttons and panels, size it
 * with fitToItems and then call run(), which reports the pressed button through closedWith_.
 * AskCheckList uses the simpler TfrmCkListDlg, whose buttons end the dialog with their own codes.
 * The caller's selection, order or marks are changed only when the dialog is confirmed.
 */
#include "core/ui/ChoiceDialogs.h"

#include "core/base/ProgramPaths.h"
#include "core/text/TextEdit.h"
#include "platform/vcl/DialogsHost.h"
#include "platform/vcl/ModalDialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The dynamic property that holds a button's result code; escapeButton and the check-list dialog
// read it back.
const char* const kResult = "choiceResult";
constexpr int kDescriptionHeight = 103;
constexpr int kHintSlack = 10;

// An item wider than the list's client width less 10 gets its full text as hint.
void updateLongItemHints(QListWidget* list) {
    // With a client width of 200 the room is 190, so a text 195 wide gets a hint. A text that fits
    // has its old hint cleared, which matters after the list has grown wider.
    const QFontMetrics fm(list->font());
    const int room = list->viewport()->width() - kHintSlack;
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem* item = list->item(i);
        item->setToolTip(fm.horizontalAdvance(item->text()) > room ? item->text() : QString());
    }
}

// Keeps the hints of a list's long items up to date with the list's width.
class LongItemHints : public QObject {
  public:
    explicit LongItemHints(QListWidget* list) : QObject(list), list_(list) {
        // The filter sits on the viewport because its width is the one measured. The object is a
        // child of the list and goes away with it.
        list->viewport()->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Resize || e->type() == QEvent::Show)
            updateLongItemHints(list_);
        return QObject::eventFilter(watched, e);
    }

  private:
    QListWidget* list_;
};

QPushButton* makeButton(const QString& caption, int result, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setProperty(kResult, result);
    // Without auto-default, a button that merely has the focus does not take over Enter from the
    // default button.
    b->setAutoDefault(false);
    return b;
}

QStringList visibleCaptions(const QWidget* panel) {
    QStringList out;
    for (const QPushButton* b : panel->findChildren<QPushButton*>()) {
        // isVisibleTo() asks whether the button would show with its window. isVisible() would be
        // false for every button here, as the dialog is not on screen yet.
        if (b->isVisibleTo(panel->window()))
            out << vcl::plainCaption(b->text());
    }
    return out;
}

QStringList listTexts(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

void centreHorizontally(QWidget* w) {
    // Only x changes; on a 1920-pixel area starting at 0, a window 400 wide moves to 760.
    if (const QScreen* screen = QApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        w->move(area.left() + (area.width() - w->width()) / 2, w->y());
    }
}

// The window grows to show the widest item and the rows it should.
void fitToItems(TfrmGetCombo& d) {
    QListWidget* list = d.ComboBox1;
    const QFontMetrics fm(list->font());
    int widest = 0;
    for (int i = 0; i < list->count(); ++i)
        widest = std::max(widest, fm.horizontalAdvance(list->item(i)->text()));
    // Up to seven items get a row each, longer lists get eight rows and scroll, and an empty list
    // still gets one.
    const int rows = list->count() > 7 ? 8 : std::max(list->count(), 1);
    list->setMinimumHeight(int(std::lround(rows * fm.height() * 1.2)) + 2 * list->frameWidth());
    list->setMinimumWidth(widest + 2 * list->frameWidth() + 24);
    // The size has to be settled before centring, which uses the window's width.
    d.adjustSize();
    centreHorizontally(&d);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------

TfrmGetCombo::TfrmGetCombo(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmGetCombo"));
    setModal(true);
    if (!AppFont.isEmpty())
        setFont(QFont(AppFont, font().pointSize()));

    ComboBox1 = new QListWidget(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // Lets the dialog see the list's keys before the list does, so that Ctrl with an arrow can
    // move an item.
    ComboBox1->installEventFilter(this);
    new LongItemHints(ComboBox1);

    pnlMove = new QWidget(this);
    auto* move = new QVBoxLayout(pnlMove);
    move->addStretch();
    sbtnMoveUp = new QToolButton(pnlMove);
    sbtnMoveUp->setObjectName(QStringLiteral("sbtnMoveUp"));
    sbtnMoveUp->setArrowType(Qt::UpArrow);
    sbtnMoveDown = new QToolButton(pnlMove);
    sbtnMoveDown->setObjectName(QStringLiteral("sbtnMoveDown"));
    sbtnMoveDown->setArrowType(Qt::DownArrow);
    move->addWidget(sbtnMoveUp);
    move->addSpacing(4);  // 2 pixels above and 2 below the middle of the panel
    move->addWidget(sbtnMoveDown);
    move->addStretch();
    // The arrows and the description stay hidden until AskOrderedChoice shows them.
    pnlMove->hide();
    connect(sbtnMoveUp, &QToolButton::clicked, this, [this] { MoveCurrent(-1); });
    connect(sbtnMoveDown, &QToolButton::clicked, this, [this] { MoveCurrent(1); });

    memGood = new QPlainTextEdit(this);
    memGood->setObjectName(QStringLiteral("memGood"));
    memGood->setReadOnly(true);
    memGood->setFixedHeight(kDescriptionHeight);
    memGood->hide();

    pnlButtons = new QWidget(this);
    auto* buttons = new QHBoxLayout(pnlButtons);
    buttons->setSpacing(5);
    btnOk = AddResultButton(vcl::buttonCaption(rtl::mbOK), rtl::mrOk);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setToolTip(QStringLiteral("Выбрать"));
    btnOk->setDefault(true);
    btnCancel = AddResultButton(vcl::buttonCaption(rtl::mbCancel), rtl::mrCancel);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setToolTip(QStringLiteral("Отказ от выбора"));
    btnAll = new QPushButton(QStringLiteral("&Все"), pnlButtons);
    btnAll->setObjectName(QStringLiteral("btnAll"));
    btnAll->setToolTip(QStringLiteral("Отметить все"));
    btnAll->setAutoDefault(false);
    btnAll->hide();
    // This button marks rows and leaves the dialog open, so it has no result code and is not made
    // by AddResultButton.
    connect(btnAll, &QPushButton::clicked, ComboBox1, &QListWidget::selectAll);
    // Comes after all the buttons are made, since it lays out whatever the panel holds at that
    // moment.
    PlaceButtons();

    auto* top = new QHBoxLayout;
    top->addWidget(ComboBox1, 1);
    top->addWidget(pnlMove);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(memGood);
    layout->addWidget(pnlButtons);
}

void TfrmGetCombo::SetItems(const QStringList& items, int start) {
    ComboBox1->clear();
    ComboBox1->addItems(items);
    // A start outside the list falls back to row 0; an empty list is left without a current row.
    if (!items.isEmpty())
        ComboBox1->setCurrentRow(start >= 0 && start < items.size() ? start : 0);
}

void TfrmGetCombo::MoveCurrent(int step) {
    const int from = ComboBox1->currentRow();
    const int to = from + step;
    // Covers a list with no current row, where from is -1, and a move past either end: from row 2
    // of three, a step of 1 gives 3 and nothing happens.
    if (from < 0 || to < 0 || to >= ComboBox1->count())
        return;
    // takeItem() hands the item over and insertItem() gives it back to the list. The current row
    // is set again so that repeated presses keep moving the same item.
    QListWidgetItem* item = ComboBox1->takeItem(from);
    ComboBox1->insertItem(to, item);
    ComboBox1->setCurrentRow(to);
}

void TfrmGetCombo::PlaceButtons() {
    auto* layout = static_cast<QHBoxLayout*>(pnlButtons->layout());
    // Deleting the layout items removes the old stretches and places but not the buttons, which
    // belong to the panel. They are then added again between two stretches, so the row stays
    // centred.
    while (QLayoutItem* item = layout->takeAt(0))
        delete item;
    layout->addStretch();
    for (QPushButton* b : pnlButtons->findChildren<QPushButton*>())
        layout->addWidget(b);
    layout->addStretch();
}

void TfrmGetCombo::UpdateLongItemHints() {
    updateLongItemHints(ComboBox1);
}

bool TfrmGetCombo::eventFilter(QObject* watched, QEvent* e) {
    if (watched == ComboBox1 && e->type() == QEvent::KeyPress && reorderByKey_) {
        auto* key = static_cast<QKeyEvent*>(e);
        // The modifiers have to be exactly Ctrl. Returning true keeps the list from handling the
        // arrow as well.
        if (key->modifiers() == Qt::ControlModifier &&
            (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            MoveCurrent(key->key() == Qt::Key_Up ? -1 : 1);
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

QPushButton* TfrmGetCombo::AddResultButton(const QString& caption, int result) {
    QPushButton* b = makeButton(caption, result, pnlButtons);
    connect(b, &QPushButton::clicked, this, [this, result] {
        // accept() gives the same code for every button, so the button's own result is kept here
        // for run() to return.
        closedWith_ = result;
        accept();
    });
    return b;
}

int TfrmGetCombo::run() {
    // Preset to Cancel, so closing the window without a button counts as cancelling.
    closedWith_ = rtl::mrCancel;
    vcl::execDialog(*this, {QStringLiteral("choice"), windowTitle(), QString(), visibleCaptions(pnlButtons),
                            QString(), listTexts(ComboBox1)});
    return closedWith_;
}

// ---------------------------------------------------------------------------------------------------------

namespace {

// The caller's buttons in place of the standard ones. Escape presses the first with result 2 or 7.
void makeCallerButtons(TfrmGetCombo& d, const QStringList& entries) {
    // Deleting the standard buttons takes them out of the panel, so PlaceButtons lays out only the
    // caller's. The pointers are cleared because the dialog lives on after them.
    delete d.btnOk;
    delete d.btnCancel;
    delete d.btnAll;
    d.btnOk = d.btnCancel = d.btnAll = nullptr;
    QList<QPushButton*> made;
    int widest = 0;
    const QFontMetrics fm(d.font());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QString& entry = entries[i];
        const qsizetype bar = entry.indexOf(u'|');
        const QString caption = bar < 0 ? entry : entry.mid(bar + 1);
        bool isNumber = false;
        // "6|Да" gives result 6 and caption "Да". An entry without a bar is tried as a number
        // whole and is also the caption, so "Да" alone has no number and takes its result from its
        // position.
        int result = entry.left(bar < 0 ? entry.size() : bar).trimmed().toInt(&isNumber);
        if (!isNumber)
            result = i == 0 ? AskChoiceFirstEntry : -int(i);
        QPushButton* b = d.AddResultButton(caption, result);
        b->setObjectName(QStringLiteral("btn%1").arg(i));
        if (result == rtl::mrOk || result == rtl::mrYes)
            b->setDefault(true);
        made << b;
        widest = std::max(widest, fm.horizontalAdvance(vcl::plainCaption(caption)));
    }
    // A second pass, because the common width depends on the widest caption of all.
    for (QPushButton* b : made)
        b->setMinimumWidth(fm.horizontalAdvance(QStringLiteral("WW")) + widest + 10);
    d.PlaceButtons();
}

QPushButton* escapeButton(const TfrmGetCombo& d) {
    for (QPushButton* b : d.pnlButtons->findChildren<QPushButton*>()) {
        const int r = b->property(kResult).toInt();
        if (b->property(kResult).isValid() && (r == rtl::mrCancel || r == rtl::mrNo))
            return b;
    }
    return nullptr;
}

// Escape presses the window's Escape button, and does nothing when there is none.
class EscapePresses : public QObject {
  public:
    EscapePresses(TfrmGetCombo& d) : QObject(&d), d_(d) { d.installEventFilter(this); }

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == &d_ && e->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(e);
            if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
                // The button is looked up at the time of the key press, so the filter works with
                // standard and caller's buttons alike. Returning true even without a button keeps
                // QDialog from closing on Escape by itself.
                if (QPushButton* b = escapeButton(d_))
                    b->click();
                return true;
            }
        }
        return false;
    }

  private:
    TfrmGetCombo& d_;
};

}  // namespace

int AskChoice(const QString& caption, const QStringList& items, int startIndex, const QStringList* buttons,
              QList<int>* selection) {
    TfrmGetCombo d(QApplication::activeWindow());
    d.setWindowTitle(caption);
    d.SetItems(items, startIndex);
    // The All button is shown only with the standard buttons; makeCallerButtons has deleted it and
    // cleared its pointer.
    if (buttons)
        makeCallerButtons(d, *buttons);
    else if (selection)
        d.btnAll->show();
    new EscapePresses(d);

    if (selection) {
        d.ComboBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
        d.ComboBox1->clearSelection();
        // With nothing preselected the current row is selected, so OK pressed at once returns that
        // row.
        if (selection->isEmpty() && d.ComboBox1->currentItem())
            d.ComboBox1->currentItem()->setSelected(true);
        for (int i : *selection) {
            // item() gives null for an index outside the list, so such entries are skipped.
            if (QListWidgetItem* item = d.ComboBox1->item(i))
                item->setSelected(true);
        }
    }
    fitToItems(d);

    const int result = d.run();
    // Only OK yields a row counted from 0 and rewrites the selection, in row order.
    if (result == rtl::mrOk) {
        if (selection) {
            selection->clear();
            for (int i = 0; i < d.ComboBox1->count(); ++i) {
                if (d.ComboBox1->item(i)->isSelected())
                    selection->append(i);
            }
        }
        return d.ComboBox1->currentRow();
    }
    // Other results come back negative so that they cannot pass for a row: Cancel, 2, becomes -2,
    // and a result already negative is returned as it is.
    return result < 0 ? result : -result;
}

// ---------------------------------------------------------------------------------------------------------

QStringList GoodsDescriptionLines(const TGoodsDescriptions* goods, int item, const QString& descField) {
    QStringList lines;
    if (goods && !descField.isEmpty()) {
        // The field itself wins when it has a value; otherwise its continuations are tried, so
        // "TEXT" leads to "TEXTC", "TEXTD" and "TEXTE", and blank ones are dropped.
        if (const std::optional<QString> text = goods->ValueText(item, descField)) {
            QString one = RemoveEmptyLines(*text);
            // The pair goes first, so that one line break becomes one space and not two.
            one.replace(QStringLiteral("\r\n"), QStringLiteral(" "))
                .replace(u'\r', u' ')
                .replace(u'\n', u' ');
            lines << one;
        } else {
            for (const char* suffix : {"C", "D", "E"}) {
                const std::optional<QString> part = goods->ValueText(item, descField + QLatin1String(suffix));
                if (part && !part->trimmed().isEmpty())
                    lines << *part;
            }
        }
    }
    // Reached with no goods, no field name or only blank parts. A value found under the plain
    // field name counts as a line even when blank.
    if (lines.isEmpty())
        lines << QStringLiteral("Нет описания товара");
    return lines;
}

bool AskOrderedChoice(const QString& caption, QStringList& items, int startIndex, const QString& descField,
                      const TGoodsDescriptions* goods) {
    TfrmGetCombo d(QApplication::activeWindow());
    d.setWindowTitle(caption);
    d.SetItems(items, startIndex);
    d.SetReorderByKey(true);
    new EscapePresses(d);
    d.pnlMove->show();
    d.memGood->show();
    // The description is filled when a row is clicked; until then the box is empty.
    QObject::connect(
        d.ComboBox1, &QListWidget::itemClicked, &d, [&d, goods, descField](QListWidgetItem* item) {
            const QStringList lines = GoodsDescriptionLines(goods, d.ComboBox1->row(item), descField);
            d.memGood->setPlainText(lines.join(u'\n'));
            d.memGood->setVerticalScrollBarPolicy(lines.size() > 7 ? Qt::ScrollBarAlwaysOn
                                                                   : Qt::ScrollBarAlwaysOff);
        });
    fitToItems(d);
    // The list is also made tall enough for both arrow buttons beside it, which matters with one
    // or two items. The window is then sized again, as fitToItems ran before this minimum was set.
    d.ComboBox1->setMinimumHeight(
        std::max(d.ComboBox1->minimumHeight(), 2 * d.sbtnMoveUp->sizeHint().height() + 12));
    d.adjustSize();

    // Any way out but OK leaves the caller's list in its old order.
    if (d.run() != rtl::mrOk)
        return false;
    items = listTexts(d.ComboBox1);
    return true;
}

// ---------------------------------------------------------------------------------------------------------

TfrmCkListDlg::TfrmCkListDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmCkListDlg"));
    setModal(true);
    clbList = new QListWidget(this);
    clbList->setObjectName(QStringLiteral("clbList"));
    new LongItemHints(clbList);
    btnOk = makeButton(vcl::buttonCaption(rtl::mbOK), rtl::mrOk, this);
    btnOk->setDefault(true);
    btnCancel = makeButton(vcl::buttonCaption(rtl::mbCancel), rtl::mrCancel, this);
    btnAll = makeButton(QStringLiteral("&Все"), rtl::mrAll, this);
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* b : {btnOk, btnCancel, btnAll}) {
        row->addWidget(b);
        // The code is read once, when the button is connected, and passed straight to done(), so
        // the dialog's result is the button's own.
        connect(b, &QPushButton::clicked, this, [this, r = b->property(kResult).toInt()] { done(r); });
    }
    row->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(clbList, 1);
    layout->addLayout(row);
}

int AskCheckList(const QString& caption, const QStringList& items, QString& marks) {
    TfrmCkListDlg d(QApplication::activeWindow());
    d.setWindowTitle(caption);
    for (qsizetype i = 0; i < items.size(); ++i) {
        auto* item = new QListWidgetItem(items[i], d.clbList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Marks hold one character per item, and "1" means ticked. With "1 1" and four items, the
        // first and third start ticked; the fourth lies past the end and starts clear.
        item->setCheckState(i < marks.size() && marks[i] == u'1' ? Qt::Checked : Qt::Unchecked);
    }
    if (items.size() < 2)
        d.btnAll->hide();
    QStringList captions;
    for (QPushButton* b : {d.btnOk, d.btnCancel, d.btnAll}) {
        if (b->isVisibleTo(&d))
            captions << vcl::plainCaption(b->text());
    }
    // The close box and Escape answer Cancel.
    int result =
        vcl::execDialog(d, {QStringLiteral("choice"), caption, QString(), captions, QString(), items});
    // Rejected is Qt's own code and not one of the buttons' results, so it is turned into Cancel
    // before the result is used.
    if (result == QDialog::Rejected)
        result = rtl::mrCancel;
    if (result == rtl::mrOk) {
        // The marks are rebuilt to the number of items, with a space for each unticked one, so a
        // string that came in too short or too long leaves with the right length.
        marks = QString(items.size(), u' ');
        for (int i = 0; i < d.clbList->count(); ++i) {
            if (d.clbList->item(i)->checkState() == Qt::Checked)
                marks[i] = u'1';
        }
    } else if (result == rtl::mrAll) {
        // All marks every item whatever its box shows. Cancel reaches neither branch and leaves
        // the marks as they were.
        marks = QString(items.size(), u'1');
    }
    return result;
}
