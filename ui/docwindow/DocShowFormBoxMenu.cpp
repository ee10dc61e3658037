// The box menu of the document window: a right click on a box offers the clipboard, the box's reference
// book and the copies between boxes, goods items and documents, by the box's menu context; a control's
// own popup menu is appended for that click.
#include "ui/docwindow/DocShowForm.h"

#include "core/base/ArchList.h"
#include "core/settings/Settings.h"
#include "core/text/IntList.h"
#include "core/ui/ChoiceDialogs.h"
#include "core/ui/ColumnsGrid.h"
#include "model/boxes/BackTransport.h"
#include "model/documents/BackMemValue.h"
#include "model/tree/GraphTable.h"
#include "model/tree/SpravValue.h"
#include "platform/vcl/Component.h"
#include "core/ui/ExtLabelVar.h"
#include "core/ui/ExtMemo.h"
#include "core/ui/LimitMemo.h"
#include "model/documents/ArcAddition.h"
#include "model/tree/Value.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/MaskedEdit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

using namespace Qt::Literals::StringLiterals;

namespace {

// The count doubles as the index of the first item appended from a control's own menu, and it
// sizes both the caption table and the command table, so a new fixed item has to be entered in
// both.
constexpr int kBoxMenuItems = 12;

}  // namespace

// Bit t of a mask stands for the item tagged t, its place in the captions of PrepareBoxMenu.
// Context 1 gives 0x021F, bits 0 to 4 and 9: the four clipboard items and the adding to the
// reference book. Context 5 gives 0x028F, bits 0 to 3, 7 and 9, so the copy into box 21 stands in
// place of the reference book items.
int TDocShowForm::BoxMenuMask(int context) {
    static const int masks[] = {0x020F, 0x021F, 0x023F, 0x022F, 0x020F, 0x028F, 0x02AF, 0x032F};
    // A context without a mask offers the clipboard items, as context 0.
    if (context < 0 || context >= int(std::size(masks)))
        return masks[0];
    return masks[context];
}

// The range test comes before the shift, so a negative tag, as the appended items have, hides its
// item instead of shifting by a negative count. An item without the property reads as tag 0 and
// follows the first bit.
void TDocShowForm::SetBoxMenuMask(QMenu* menu, int mask) {
    if (!menu)
        return;
    for (QAction* item : menu->actions()) {
        const int tag = item->property("tag").toInt();
        item->setVisible(tag >= 0 && tag <= 15 && (mask & (1 << tag)) != 0);
    }
}

// The fixed items are built on first use and kept. Every later call drops what the previous click
// appended, works out the mask anew and appends the items of the control's own menu, if it has
// one.
void TDocShowForm::PrepareBoxMenu(int menuContext, QWidget* control) {
    if (!FBoxMenu) {
        FBoxMenu = new QMenu(this);
        FBoxMenu->setObjectName(u"BoxMenu"_s);
        const QString captions[kBoxMenuItems] = {u"Копировать"_s,
                                                 u"Вырезать"_s,
                                                 u"Вставить"_s,
                                                 u"Очистить"_s,
                                                 u"Добавить в справочник"_s,
                                                 u"Вызвать справочник"_s,
                                                 QString(),
                                                 u"Копировать в 21 графу"_s,
                                                 u"Копировать в 26 графу"_s,
                                                 QString(),
                                                 u"Копировать на другие товары"_s,
                                                 u"Ограничение размеров МЕМО"_s};
        void (TDocShowForm::*const commands[kBoxMenuItems])() = {
            &TDocShowForm::BoxCopy,         &TDocShowForm::BoxCut,           &TDocShowForm::BoxPaste,
            &TDocShowForm::BoxClear,        &TDocShowForm::BoxAddToReference, &TDocShowForm::BoxOpenReference,
            nullptr,                        &TDocShowForm::CopyBox18To21,    &TDocShowForm::CopyBox25To26,
            nullptr,                        &TDocShowForm::CopyBoxToOthers,  &TDocShowForm::SetMemoLimits};
        for (int t = 0; t < kBoxMenuItems; ++t) {
            QAction* item = FBoxMenu->addAction(captions[t]);
            // The tag is the item's index and ties caption, command and mask bit together; moving
            // an item means moving its bit in BoxMenuMask and in the masks below.
            item->setProperty("tag", t);
            item->setVisible(t != 9);
            // Items 6 and 9 have neither caption nor command, so nothing is connected to them.
            if (const auto command = commands[t])
                connect(item, &QAction::triggered, this, [this, command] { (this->*command)(); });
        }
    }
    const QList<QAction*> items = FBoxMenu->actions();
    // What lies past the fixed items came from the previous click. The list is a copy taken
    // beforehand, so the indexes hold while actions leave the menu, and deleting an action also
    // ends its connection to the old source.
    for (int i = kBoxMenuItems; i < items.size(); ++i) {
        FBoxMenu->removeAction(items[i]);
        delete items[i];
    }
    // Bit 9 is dropped for every context, and bit 10 comes back below when there is somewhere else
    // to copy to. Context 2 starts as 0x023F, becomes 0x003F here and 0x043F when several is true.
    int mask = BoxMenuMask(menuContext) & ~((1 << 9) | (1 << 10));
    if (dynamic_cast<TValue*>(EditedValue())) {
        bool several = false;
        // A value inside a goods item can go to the document's other items, so the items are
        // counted; another value can go to the other documents of the set. CopyBoxToOthers chooses
        // its targets along the same split.
        if (EditedValue()->GetAddition()) {
            const TArcDocument* doc = CurrentDocument();
            several = doc && doc->ItemCount() > 1;
        } else if (const auto* set = dynamic_cast<TArcDocSet*>(Document())) {
            several = set->DocumentCount() > 1;
        }
        if (several)
            mask |= 1 << 10;
    }
    if (qobject_cast<TExtMemo*>(control) && Settings() && SettingOn(Settings()->SetSpecial->GTDMemoLimit))
        mask |= 1 << 11;
    SetBoxMenuMask(FBoxMenu, mask);
    FBoxMenu->setProperty("PopupComponent", QVariant::fromValue<QObject*>(control));
    // A control's own popup menu is its property "PopupMenu".
    QMenu* own = control ? qobject_cast<QMenu*>(control->property("PopupMenu").value<QObject*>()) : nullptr;
    if (own) {
        // The own items are appended after the mask has been applied, since their negative tags
        // would make it hide them.
        FBoxMenu->addSeparator()->setProperty("tag", -1000);
        // The own menu is not shown itself, so its signal is sent by hand: handlers that update
        // its items on opening run before visibility and enabled state are copied.
        emit own->aboutToShow();
        const QList<QAction*> ownItems = own->actions();
        for (int i = 0; i < ownItems.size(); ++i) {
            QAction* source = ownItems[i];
            QAction* item = FBoxMenu->addAction(source->text());
            item->setProperty("tag", -1 - i);
            item->setVisible(source->isVisible());
            item->setEnabled(source->isEnabled());
            // The copy passes its click on to the source action, so whatever is connected there
            // runs as if the own menu had been used.
            connect(item, &QAction::triggered, source, &QAction::trigger);
        }
    }
}

// The goods description box is a special case: a left click on it makes the memo editor read-only,
// a left click on another memo makes it writable again, and a right click on it brings no menu.
void TDocShowForm::BoxMouseDown(QObject* sender, QMouseEvent* event) {
    const bool goodsDescription = sender && sender->objectName().compare(u"dbeFV31DESC"_s, Qt::CaseInsensitive) == 0;
    if (event->button() == Qt::LeftButton) {
        if (qobject_cast<TExtMemo*>(sender) && FMemoEditor)
            FMemoEditor->setReadOnly(goodsDescription);
        return;
    }
    if (event->button() != Qt::RightButton || goodsDescription)
        return;
    const QPoint at = event->globalPosition().toPoint();
    auto* control = qobject_cast<QWidget*>(sender);
    if (auto* box = qobject_cast<TExtValueControl*>(sender)) {
        // Focusing comes before the menu is prepared: it lays the editor over the box and sets the
        // current value, on which the menu's commands then work.
        RestoreFocus(box);
        PrepareBoxMenu(box->MenuContext(), box);
    } else if ((sender == FEditor || sender == FMemoEditor) && editedBox_) {
        // The editor covers its box and receives the click in its place, so the menu is prepared
        // for the box beneath.
        auto* box = qobject_cast<TExtValueControl*>(editedBox_.data());
        PrepareBoxMenu(box ? box->MenuContext() : 0, editedBox_);
    } else if (qobject_cast<TColumnsGrid*>(sender)) {
        PrepareBoxMenu(0, control);
        // 0x5 has bits 0 and 2, so a column grid gets copy and paste alone. Appended items are
        // hidden here as well, their tags being negative.
        SetBoxMenuMask(FBoxMenu, 0x5);
    } else if (qobject_cast<QLineEdit*>(sender)) {
        // An edit serving a box names it by its tag; one inside a draw grid serves the grid's table.
        auto* served = qobject_cast<TExtValueControl*>(vcl::component(this, vcl::tag(control)));
        auto* grid = qobject_cast<TDrawGrid*>(control->parentWidget());
        if (served)
            PrepareBoxMenu(served->MenuContext(), served);
        else if (const TGraphTable* table = grid ? TableOfGrid(grid) : nullptr)
            PrepareBoxMenu(std::max(table->GetMenuContext(), 0), grid);
        else
            PrepareBoxMenu(0, nullptr);
    } else {
        return;
    }
    // The call returns at once; the chosen command runs later, from its action's signal.
    FBoxMenu->popup(at);
}

// The column grid the box menu was opened on, else the one that has the focus.
TColumnsGrid* TDocShowForm::boxMenuGrid() const {
    // The stored component stays in the property after the menu has closed, so it counts only
    // while the menu is on screen.
    QObject* popupFor = FBoxMenu && FBoxMenu->isVisible() ? FBoxMenu->property("PopupComponent").value<QObject*>() : nullptr;
    if (auto* grid = qobject_cast<TColumnsGrid*>(popupFor))
        return grid;
    return qobject_cast<TColumnsGrid*>(QApplication::focusWidget());
}

// The open box editor gives its whole value, selected or not, while a plain edit gives its
// selection.
void TDocShowForm::BoxCopy() {
    if (TColumnsGrid* grid = boxMenuGrid())
        CopyGridRows(grid);
    else if (editorVisible())
        QApplication::clipboard()->setText(FEditor->value());
    else if (auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
        QApplication::clipboard()->setText(edit->selectedText());
}

void TDocShowForm::BoxCut() {
    if (editorVisible())
        FEditor->cut();
    else if (auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
        edit->cut();
}

void TDocShowForm::BoxPaste() {
    if (TColumnsGrid* grid = boxMenuGrid())
        PasteGridRows(grid);
    else if (editorVisible())
        FEditor->paste();
    else if (auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
        edit->paste();
}

void TDocShowForm::BoxClear() {
    if (editorVisible()) {
        if (!FEditor->value().isEmpty()) {
            FEditor->setValue(QString());
            // CommitEditor hands a draw grid's cell text over only when the editor is marked as
            // modified, so a cleared cell needs the mark.
            FEditor->setModified(true);
        }
    } else if (auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget()); edit && !edit->text().trimmed().isEmpty()) {
        edit->clear();
        edit->setModified(true);
    }
}

// The value is found by the control's name without its first three characters: "dbeFV31DESC" looks
// for "FV31DESC".
void TDocShowForm::BoxAddToReference() {
    QWidget* control = CurrentControl();
    TArcDocument* doc = CurrentDocument();
    if (!control || !doc)
        return;
    auto* value = doc->FindValue(control->objectName().mid(3), 0);
    if (!value)
        return;
    // The commit comes first so that the reference book receives what stands in the editor; if the
    // box refuses its content, nothing is stored. The commit closes the editor, and RestoreFocus
    // opens it again.
    if (CommitEditor(false))
        value->StoreInReference(0);
    RestoreFocus(control);
}

// Acts as Alt+Down pressed in the open editor, so menu and keyboard share one way into the
// reference book.
void TDocShowForm::BoxOpenReference() {
    if (editorVisible() || memoEditorVisible()) {
        int key = Qt::Key_Down;
        EditorKeyDown(editorVisible() ? static_cast<QObject*>(FEditor) : static_cast<QObject*>(FMemoEditor), key,
                      Qt::AltModifier);
    }
}

// Copies amount, description and code one by one. With FillSmGraph on, the description becomes a
// pointer to box 18 instead of a copy, and the memo of box 21, where there is one, is emptied in
// either case.
void TDocShowForm::CopyBox18To21() {
    auto* dcl = dynamic_cast<TDclTypeDocument*>(CurrentDocument());
    if (FDocKind != 0 || FAutoSaving || !dcl || !dcl->tzGR18 || !dcl->tzGR21)
        return;
    TTransport* from = dcl->tzGR18;
    TTransport* to = dcl->tzGR21;
    to->Amount->Assign(from->Amount);
    if (Settings() && SettingOn(Settings()->SetSpecial->FillSmGraph))
        to->Descript->SetText(u"СМ.ГРАФУ 18"_s);
    else
        to->Descript->Assign(from->Descript);
    to->CCode->Assign(from->CCode);
    RebindNode(to);
    if (dcl->tzGR21BMemo) {
        dcl->tzGR21BMemo->Clear();
        RebindNode(dcl->tzGR21BMemo);
    }
}

// The copy runs the other way from CopyBox18To21: from tzGR21 into tzGR18, and for the CodeVid
// part alone.
void TDocShowForm::CopyBox25To26() {
    auto* dcl = dynamic_cast<TDclTypeDocument*>(CurrentDocument());
    if (FDocKind != 0 || FAutoSaving || !dcl || !dcl->tzGR18 || !dcl->tzGR21)
        return;
    dcl->tzGR18->CodeVid->Assign(dcl->tzGR21->CodeVid);
    RebindNode(dcl->tzGR18->CodeVid);
}

// Makes one row of the choice list. Number 7 gives the prefix "Товар 007: ", 11 characters, before
// the description.
QString BoxCopyGoodsLine(int number, const QString& description) {
    QString line = QString::asprintf("Товар %3.3d: ", number) + description;
    // The pair goes first, so that one line break becomes one blank and not two.
    line.replace(u"\r\n"_s, u" "_s);
    line.replace(u'\r', u' ');
    line.replace(u'\n', u' ');
    constexpr int kWidth = 60;
    if (line.size() <= kWidth)
        return line;
    // Wrapped after the last blank, tab or hyphen within the width, else at the width; the first line stays.
    qsizetype cut = -1;
    // With the last blank at index 47, the first 48 characters stay and "..." follows, 51 in all.
    for (qsizetype i = kWidth - 1; i > 0; --i)
        if (line[i] == u' ' || line[i] == u'\t' || line[i] == u'-') {
            cut = i;
            break;
        }
    return (cut < 0 ? line.left(kWidth) : line.left(cut + 1)) + u"..."_s;
}

// Collects the possible targets, lets the user choose among them, commits the open editor and then
// copies. The targets are borrowed pointers that stay owned by their document or set.
void TDocShowForm::CopyBoxToOthers() {
    const auto refuse = [](const QString& why) {
        rtl::ask(rtl::DlgKind::Warning, QString(), u"Извините, но копирование этого поля не реализовано...("_s + why + u")"_s,
                 rtl::mbOK);
    };
    TValue* value = currentValue_;
    if (!value) {
        refuse(u"3843"_s);
        return;
    }
    QList<TGraphParent*> targets;
    QStringList lines;
    QString title;
    TArcDocument* doc = CurrentDocument();
    if (TGraphParent* ownItem = value->GetAddition(); ownItem && doc) {
        for (int n = 1; n <= doc->ItemCount(); ++n) {
            TArcAddition* item = doc->Item(n);
            if (!item || item == ownItem)
                continue;
            // Targets and lines grow together, so a row number of the list is an index into
            // targets, not a goods number: with four items and item 2 as the source, row 1 is item
            // 3.
            targets << item;
            lines << BoxCopyGoodsLine(n, item->GoodsDescription());
        }
        title = u"Выберите товары для копирования"_s;
    } else if (auto* set = dynamic_cast<TArcDocSet*>(Document())) {
        for (int n = 1; n <= set->DocumentCount(); ++n) {
            TArcDocument* other = set->Document(n);
            if (!other || other == doc)
                continue;
            targets << other;
            lines << QStringLiteral("%1 №%2").arg(ArchiveSlotName(other->Kind())).arg(n, 3, 10, QChar(u'0'));
        }
        title = u"Выберите документ(ы) для копирования"_s;
    } else {
        return;
    }
    if (targets.isEmpty())
        return;
    // The open editor keeps its modified mark across the list.
    const bool modified = editorVisible() ? FEditor->isModified() : memoEditorVisible() && FMemoEditor->document()->isModified();
    QList<int> chosen;
    const int answer = AskChoice(title, lines, 0, nullptr, &chosen);
    if (editorVisible())
        FEditor->setModified(modified);
    else if (memoEditorVisible())
        FMemoEditor->document()->setModified(modified);
    if (answer < 0 || chosen.isEmpty())
        return;
    // The editor's text must be in the value before it is copied. Keeping the editor open also
    // keeps the current value; a box with invalid content stops the copy.
    if (!CommitEditor(true))
        return;
    TIntList indexes;
    for (int i : chosen)
        indexes.Add(i);
    try {
        value->CopyToDocuments(targets, &indexes);
    } catch (const TCorrectDocumErr& e) {
        refuse(e.message());
    }
}
