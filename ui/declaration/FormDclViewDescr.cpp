// The commands around the goods description of box 31 (the memo dbeFV31DESC and its popup) and the two
// sides of box 44.
#include "ui/declaration/FormDclViewBack.h"

#include "core/base/ProgramPaths.h"
#include "core/data/LTable.h"
#include "core/data/OpenRetry.h"
#include "core/settings/SetGroupsDecl.h"
#include "core/settings/Settings.h"
#include "core/ui/ExtMemo.h"
#include "core/ui/LTimer.h"
#include "core/ui/LimitMemo.h"
#include "model/boxes/BackRows.h"
#include "model/boxes/BackSideKinds.h"
#include "model/boxes/BackTransport.h"
#include "model/boxes/GoodData.h"
#include "model/boxes/GoodsDescription.h"
#include "model/declaration/AdditionList.h"
#include "model/declaration/DclMainInternal.h"
#include "model/documents/ArchivModule.h"
#include "model/tree/MemoValue.h"
#include "model/tree/Value.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Component.h"
#include "platform/win/IniFile.h"
#include "ui/declaration/FormDclView.h"
#include "ui/shell/ClassifierLink.h"
#include "ui/shell/MainFormTalvir.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QRadioButton>
#include <QTabWidget>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// The result is null in a window without this memo, so callers test it.
TExtMemo* descrMemo(const TFormDclView& form) {
    return form.findChild<TExtMemo*>(u"dbeFV31DESC"_s);
}

void descrRedraw(TFormDclView& form, TGraphParent* node) {
    if (node)
        node->BindControls(&form);
}

QAction* descrAction(const TFormDclView& form, const QString& name) {
    return form.findChild<QAction*>(name);
}

// A whole number within the range asked for until one is given; none when cancelled.
std::optional<int> askFontSize(int start) {
    // The title changes after a wrong entry, so that the repeated question shows why it came back.
    QString title = u"Размер шрифта поля"_s;
    QString value = QString::number(start);
    while (true) {
        const std::optional<QString> answer = rtl::questioner().input(
            {title, u"Введите Размер шрифта для этого поля (3..25)"_s, value, {}, false});
        // Cancelling is the only way out without a valid number, and the caller then leaves the
        // font alone.
        if (!answer)
            return std::nullopt;
        bool ok = false;
        const int n = answer->trimmed().toInt(&ok);
        if (ok && n >= 3 && n <= 25)
            return n;
        // The refused text is offered again for correction. Entries such as "2", "26" or "12.5"
        // come back here, while 3 and 25 are still accepted.
        title = u"Ошибка. Исправьтесь..."_s;
        value = *answer;
    }
}

// "Описание из оборота АВТО": the composed vehicle description into box 31.
void vehicleDescription(TFormDclView& form) {
    TAdditionList* goods = form.CurrentGoods();
    TDclMainInternal* dcl = form.Declaration();
    if (!goods || !dcl)
        return;
    const QString code = goods->Good()->Code()->GetText();
    std::optional<QString> text;
    // The vehicle rows held by the goods item take precedence over the table, which is used only
    // when the item has none.
    if (goods->CarBackSide() && goods->CarBackSide()->RowCount() > 0) {
        text = ComposeVehicleDescription(*goods->CarBackSide(), dcl->CurrentItemIndex(), code, -1, 3);
    } else if (TLTable* back = form.BackTable()) {
        text = ComposeVehicleDescription(*back, dcl->CurrentItemIndex(), code, -1, 3);
    }
    // When no text was composed, the present description stays; it is cleared only once there is
    // something to replace it.
    if (!text)
        return;
    TMemValue* desc = goods->Description()->GoodDesc();
    desc->Clear();
    // Line ends are made uniform before the split, or a carriage return would stay at the end of
    // each line. A closing line break leaves an empty last element, which is dropped: "A\r\nB\r\n"
    // becomes the two lines A and B.
    QString t = *text;
    t.replace(u"\r\n"_s, u"\n"_s);
    QStringList lines = t.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    desc->AssignLines(lines);
    descrRedraw(form, desc);
    TExtMemo* memo = descrMemo(form);
    // A negative value is an active limit, with its size as the absolute value. A missing memo or
    // property reads as 0, which means no limit, and the work ends after the redraw.
    const int maxLines = memo ? memo->property("MaxLines").toInt() : 0;
    const int maxLineSize = memo ? memo->property("MaxLineSize").toInt() : 0;
    if (!memo || !Settings() || !Settings()->SetSpecial->GTDMemoLimit->Value || maxLines >= 0)
        return;
    int longest = 0;
    // The loop works on copies, so cutting trailing spaces for the measurement does not change the
    // lines already assigned. "ABC  " counts as 3 characters.
    for (QString line : lines) {
        while (line.endsWith(u' '))
            line.chop(1);
        longest = std::max(longest, int(line.size()));
    }
    // With limits of -5 and -40, five lines of at most 40 characters fit and nothing more is done;
    // a sixth line or one of 41 characters goes on to the overflow handling. A line size limit of
    // 0 or more leaves the width unchecked.
    if (int(lines.size()) <= -maxLines && (maxLineSize >= 0 || longest <= -maxLineSize))
        return;
    // The box's editor takes the text, so that its overflow handling moves the surplus to the back side.
    QWidget* focused = form.CurrentControl();
    // An edit going on elsewhere is finished before the editor is opened on this memo.
    form.CommitEditor(false);
    form.ExtMemoClick(memo);
    // The change handler is called directly, because the text came from the program and not from
    // typing.
    if (form.FMemoEditor && form.FMemoEditor->OnChange)
        form.FMemoEditor->OnChange(form.FMemoEditor);
    // A user who was in another control gets it back, with the memo's editor committed first. If
    // the memo itself had the focus, its editor stays open.
    if (focused && focused != memo) {
        form.CommitEditor(false);
        form.RestoreFocus(focused);
    }
}

}  // namespace

std::function<void(TFormDclView&, TGoodData*)>& DclFullCodeSearch() {
    // The default search needs the main window and its classifier and does nothing without them.
    // The slot is returned by reference, so another search can be put in its place.
    static std::function<void(TFormDclView&, TGoodData*)> search = [](TFormDclView& form, TGoodData* good) {
        TMainFormTalvir* main = ProgramMainWindow();
        if (!main || !main->Classifier())
            return;
        // The completion callback keeps bare pointers to the window and the goods data, so both
        // must still exist when the search calls it.
        TFormDclView* f = &form;
        main->Classifier()->SearchCodeInBookFor(good->Code(), nullptr, [f, good] {
            descrRedraw(*f, good->CodeAdd());
            f->RunHandler(u"GR47HaveChanged"_s, nullptr);
        });
    };
    return search;
}

void AskFullCommodityCode(TFormDclView& form) {
    TAdditionList* goods = form.CurrentGoods();
    if (!goods)
        return;
    TGoodData* good = goods->Good();
    // Blank text counts as empty in both tests, since spaces are trimmed first.
    if (good->Code()->GetText().trimmed().isEmpty() || !good->CodeAdd()->GetText().trimmed().isEmpty())
        return;
    // Automatic saving is held while the search runs, so that it does not store the goods halfway
    // through the choice of a code.
    if (form.FAutoSaveTimer)
        form.FAutoSaveTimer->stop();
    DclFullCodeSearch()(form, good);
    // The timer starts again only if automatic saving is switched on at this point, not merely
    // because it was running before.
    if (form.FAutoSaveTimer && TDocShowForm::AutoSaveOn())
        form.FAutoSaveTimer->start();
    // This refresh follows the search whatever its outcome, so it also serves a replacement search
    // that does no redrawing of its own.
    descrRedraw(form, good->CodeAdd());
    form.RunHandler(u"GR47HaveChanged"_s, nullptr);
}

void InstallDescriptionCommands(TFormDclView& form) {
    TFormDclView* f = &form;
    if (auto* popup = form.findChild<QMenu*>(u"popFV31DESC"_s)) {
        // The state of the menu items is worked out each time the popup opens, because the goods
        // code and the vehicle rows may have changed since.
        QObject::connect(popup, &QMenu::aboutToShow, &form, [f] {
            TAdditionList* goods = f->CurrentGoods();
            // Both description commands need a code of exactly nine characters after trimming; a
            // shorter or longer one disables them.
            const bool full = goods && goods->Good()->Code()->GetText().trimmed().size() == 9;
            for (const QString& name : {u"mnuDescFromTnved"_s, u"mnuPK888"_s})
                if (QAction* a = descrAction(*f, name))
                    a->setEnabled(full);
            bool vehicle = false;
            const QAction* car = descrAction(*f, u"mnuG31Car"_s);
            TLTable* table = f->BackTable();
            if (goods && car && car->isVisible() && table) {
                TLTable& back = *table;
                // The table is left as it was found: it is opened only if closed, and closed again
                // only if it was opened here. Closing it regardless would take it away from
                // whoever had it open.
                const bool wasOpen = back.GetActive();
                if (wasOpen || back.OpenWithRetry() == orDone) {
                    // Vehicle lines count whether they are already in the table or so far only
                    // held by the goods item.
                    vehicle = AnyBackSideLines(back, f->Declaration()->CurrentItemIndex(), {3}) ||
                              (goods->CarBackSide() && goods->CarBackSide()->RowCount() > 0);
                    if (!wasOpen)
                        back.Close();
                }
            }
            if (QAction* a = descrAction(*f, u"mnuDescFromAvto"_s))
                a->setVisible(vehicle);
        });
        if (auto* memo = descrMemo(form)) {
            // The memo's built-in menu gives way to the popup only when that popup exists. The
            // signal gives the position relative to the memo, while the popup needs screen
            // coordinates, hence the mapping.
            memo->setContextMenuPolicy(Qt::CustomContextMenu);
            QObject::connect(memo, &QWidget::customContextMenuRequested, &form,
                             [memo, popup](const QPoint& at) { popup->popup(memo->mapToGlobal(at)); });
        }
    }
    // A change of the description asks nothing of the window.
    form.Handlers[u"dbeFV31DESCHaveChanged"_s] = [](const TDclEvent&) {};
    form.Handlers[u"mnuDescFromTnvedClick"_s] = [f](const TDclEvent&) {
        TAdditionList* goods = f->CurrentGoods();
        if (!goods)
            return;
        const QString code = goods->Good()->Code()->GetText(), add = goods->Good()->CodeAdd()->GetText();
        TGoodsDescription* gr31 = goods->Description();
        // A blank additional code selects the lookup by the goods code alone. The memo is redrawn
        // only if the description was actually filled.
        const bool filled = add.trimmed().isEmpty() ? gr31->CheckDescription(code, false)
                                                    : gr31->CheckDescriptionBy(code, add, false);
        if (filled)
            descrRedraw(*f, gr31->GoodDesc());
    };
    form.Handlers[u"mnuPK888Click"_s] = [f](const TDclEvent&) {
        TAdditionList* goods = f->CurrentGoods();
        if (!goods)
            return;
        QWidget* focused = f->CurrentControl();
        // Typed text is committed before the description is composed, so that a later commit of
        // the open editor does not put the old text over the new one.
        f->CommitEditor(false);
        const QString code = goods->Good()->Code()->GetText(), add = goods->Good()->CodeAdd()->GetText();
        TGoodsDescription* gr31 = goods->Description();
        const bool composed = add.trimmed().isEmpty() ? gr31->ComposeByRules(code, nullptr, false)
                                                      : gr31->ComposeByRulesAdd(code, add, false, nullptr);
        if (composed)
            descrRedraw(*f, gr31->GoodDesc());
        // The focus goes back whether or not a description was composed.
        f->RestoreFocus(focused);
    };
    form.Handlers[u"mnuDescFromAvtoClick"_s] = [f](const TDclEvent&) { vehicleDescription(*f); };
    form.Handlers[u"sbAvtoBackClick"_s] = [f](const TDclEvent& e) {
        f->CommitEditor(false);
        TExtMemo* memo = descrMemo(*f);
        // The lines shown are remembered before the back side opens and put back into the memo
        // afterwards, so the visit leaves the displayed description as it was.
        const QStringList shown = memo ? memo->Lines() : QStringList();
        // The menu item is passed as the sender, not the button, because the back-side command
        // takes the kind from the sender's tag.
        if (QAction* car = descrAction(*f, u"mnuG31Car"_s))
            OnBackClick(*f, car);
        if (memo)
            memo->SetLines(shown);
        // A checkable button would stay pressed after the click, so it is released once the back
        // side has been dealt with.
        if (auto* button = qobject_cast<QAbstractButton*>(e.Sender); button && button->isCheckable())
            button->setChecked(false);
    };
    form.Handlers[u"mnuChangeFontClick"_s] = [f](const TDclEvent&) {
        TExtMemo* memo = descrMemo(*f);
        if (!memo)
            return;
        const std::optional<int> size = askFontSize(memo->font().pointSize());
        if (!size)
            return;
        // Only the point size is changed in the copy; the family and style of the memo's font
        // remain.
        QFont font = memo->font();
        font.setPointSize(*size);
        memo->setFont(font);
        // The editor is used for other memos too, so its tag is compared with this memo's
        // component index. An editor open on another memo keeps its font.
        if (TLimitMemo* editor = f->FMemoEditor;
            editor && editor->isVisible() && vcl::tag(editor) == vcl::componentIndex(memo))
            editor->setFont(font);
        // The size is stored under the memo's name with ".Font.Size" added, and only after a valid
        // entry.
        win::IniFile ini(WorkDir + u"TALVIR.INI"_s);
        ini.writeString(u"TFormDclView"_s, memo->objectName() + u".Font.Size"_s, QString::number(*size));
    };
    form.Handlers[u"rbtnFaceBack44Click"_s] = [f](const TDclEvent&) {
        // Page 0 is the face and page 1 the back, so any state in which the face button is not
        // checked shows the back.
        auto* tabs = f->findChild<QTabWidget*>(u"pcG44"_s);
        auto* face = f->findChild<QRadioButton*>(u"rbtnFace44"_s);
        if (tabs && face)
            tabs->setCurrentIndex(face->isChecked() ? 0 : 1);
    };
    form.Handlers[u"dbeFV44DESC_HaveChanged"_s] = [f](const TDclEvent&) {
        auto* tabs = f->findChild<QTabWidget*>(u"pcG44"_s);
        auto* back = f->findChild<TExtMemo*>(u"dbeFV44DESC_"_s);
        if (!tabs || !back)
            return;
        // One line with something other than spaces is enough to give the back page its caption.
        // When the side is emptied the caption goes again, so the tab itself shows whether there
        // is text behind it.
        bool filled = false;
        for (const QString& line : back->Lines())
            filled = filled || !line.trimmed().isEmpty();
        tabs->setTabText(1, filled ? u"ОБОРОТ"_s : QString());
    };
}
