/*
 * Ties the boxes of the declaration window to the rows kept for them on the document's back side.
 * InstallBackHandlers fills the window's handler slots, and most of those handlers end in
 * OnBackClick, which takes the kind of back side from the sender's tag. For kind 5 it runs the
 * goods description dialog and writes the result to the back table and to box 31 itself; other
 * kinds go to a replaceable editor, after which the boxes concerned are bound again. Rows the
 * model holds for a box must reach the back table before the editor opens. The table is opened
 * only for the length of a command, and a table that was already open is left open.
 */
#include "ui/declaration/FormDclViewBack.h"

#include "core/data/LTable.h"
#include "core/data/OpenRetry.h"
#include "core/data/MyGlobalValues.h"
#include "core/settings/SetGroupsDocs.h"
#include "core/settings/Settings.h"
#include "core/ui/ExtMemo.h"
#include "model/boxes/BackRows.h"
#include "model/boxes/BackSideKinds.h"
#include "model/boxes/BackTable.h"
#include "model/boxes/Back44Table.h"
#include "model/boxes/BackTransport.h"
#include "model/boxes/Custom.h"
#include "model/boxes/GoodData.h"
#include "model/boxes/GoodsDescription.h"
#include "model/boxes/Rejim.h"
#include "model/boxes/Units.h"
#include "model/declaration/AdditionList.h"
#include "model/declaration/DclMainInternal.h"
#include "model/declaration/InfoDoc.h"
#include "model/declaration/InfoLine.h"
#include "model/documents/AmountValue.h"
#include "model/documents/ArchivModule.h"
#include "model/documents/BackMemValue.h"
#include "model/tree/MemoValue.h"
#include "model/tree/Value.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Component.h"
#include "platform/xbase/Sx.h"
#include "refdata/assortment/MyGlobal.h"
#include "ui/backside/FrmBackGtd.h"
#include "ui/declaration/FormDclView.h"
#include "ui/declaration/GoodDescr.h"
#include "ui/docwindow/DocShowForm.h"
#include "platform/vcl/ModalDialog.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

int backArchiveNumber(const TDclMainInternal* dcl) {
    return dcl && dcl->ArchNumber() ? dcl->ArchNumber()->GetAsInteger() : 0;
}

// The help context travels as a dynamic property of the control. A control the window does not
// have, or one without the property, gives 0.
int backHelpOf(const TFormDclView& form, const QString& control) {
    const QObject* w = form.findChild<QObject*>(control);
    return w ? w->property("HelpContext").toInt() : 0;
}

QAction* backAction(const TFormDclView& form, const QString& name) {
    return form.findChild<QAction*>(name);
}

// Runs a back side through its menu item, not by a bare kind, because OnBackClick reads the kind
// from the item and refuses a hidden or disabled one. Buttons and box entries therefore obey the
// same visibility as the menu. A name the window does not have does nothing.
void clickBackItem(TFormDclView& form, const QString& name) {
    if (QAction* item = backAction(form, name))
        OnBackClick(form, item);
}

// The visibility of the menu item is itself the sign that the goods item has a car back side.
// OnBackClick hides the item after kind 3 when nothing calls for it any more, and this answer
// changes with it.
bool carItemShown(const TFormDclView& form) {
    const QAction* car = backAction(form, u"mnuG31Car"_s);
    return car && car->isVisible();
}

// The back table opened for a command (with the open protocol's retries) and put back as it was. Shared,
// it lets others read the same file while the command holds it: the goods description window counts
// the item's assortment from the file itself.
struct TBackTableUse {
    TLTable* table = nullptr;
    // True only when this object opened the table, which is what entitles it to close it.
    bool opened = false;
    explicit TBackTableUse(TLTable* t) : table(t) {}
    bool open(bool shared = false) {
        if (!table)
            return false;
        // A table somebody else has open is used as it stands: the shared mode is not applied, and
        // opened stays false so that the destructor leaves it open.
        if (table->GetActive())
            return true;
        table->NeedTranslate = false;
        // The open mode is changed for this one opening only. It is put back before the outcome is
        // tested, so a failed opening leaves the table's own mode in place too.
        const uint16_t mode = table->OpenMode;
        if (shared)
            table->OpenMode = 0;
        const int outcome = table->OpenWithRetry();
        table->OpenMode = mode;
        if (outcome != orDone)
            return false;
        opened = true;
        return true;
    }
    // Closes on every way out, early returns and exceptions included. Code that closes the table
    // sooner must clear opened, as goodsDescriptionRoad does, or it would be closed twice.
    ~TBackTableUse() {
        if (opened && table)
            table->Close();
    }
    // A copy would close the same table a second time.
    TBackTableUse(const TBackTableUse&) = delete;
    TBackTableUse& operator=(const TBackTableUse&) = delete;
};

// The record of a goods item's description (kind 5) in the open back table; false when there is none.
bool seekDescriptionRow(TLTable& table, int goods) {
    if (!EnsureBackSideTags(table))
        return false;
    // Seek and KeyData work on the current order, so the GRAFA tag has to be selected before the
    // key is looked up.
    table.SetOrder(table.TagArea(u"GRAFA"_s));
    const QString key = BackRowKey(goods, 5);
    if (!table.Seek(key))
        return false;
    // Seek may land on a deleted row while a live one with the same key follows. The walk skips
    // deleted rows and stops at the first key with another beginning. On success the table stands
    // on the row found, and the callers read or write it there without seeking again.
    while (!table.Eof() && table.KeyData().startsWith(key)) {
        if (!table.IsDeleted())
            return true;
        table.Skip(1);
    }
    return false;
}

// The description of box 31 ends with "см. на обороте" exactly while the goods item has a printed
// description on the back side.
void markBackReference(TMemValue* desc, bool described) {
    if (!desc)
        return;
    QStringList lines = desc->Lines();
    if (!lines.isEmpty()) {
        QString last = lines.last();
        // Only the last line is examined, in any letter case, and everything from the reference on
        // is cut. "Яблоки, см. на обороте" becomes "Яблоки, ", then loses the blank and the comma
        // and ends as "Яблоки".
        const qsizetype at = last.toUpper().indexOf(u"СМ. НА ОБОР"_s);
        if (at >= 0) {
            last = last.left(at);
            while (!last.isEmpty() && last.back().isSpace())
                last.chop(1);
            if (last.endsWith(u','))
                last.chop(1);
            // A line that held nothing but the reference is removed, so that no empty line stays
            // behind in the box.
            if (last.trimmed().isEmpty())
                lines.removeLast();
            else
                lines.last() = last;
        }
    }
    if (described) {
        // Without settings the reference is written in lower case.
        const bool upper = Settings() && Settings()->Documents && Settings()->Documents->UpperCase->Value;
        const QString reference = u"с"_s + u"м. на обороте"_s;
        lines << (upper ? reference.toUpper() : reference);
    }
    // The reference was first removed and then added again, so an unchanged state gives the same
    // lines as before. Comparing them keeps the description from being marked as modified for
    // nothing.
    if (lines != desc->Lines()) {
        desc->AssignLines(lines);
        desc->SetModified(true);
    }
}

// A total of exactly "0" means there is nothing to take over, and the value already in the box
// stays. The comparison is on the text, not on the number.
void writeTotal(TValue* value, const QString& total) {
    if (!value || total == u"0"_s)
        return;
    value->SetText(total);
    value->SetModified(true);
}

// Writes the amount only, and only while the unit lets something be edited; the unit itself is not
// touched.
void writeUnitTotal(TEdIzm* unit, const QString& total) {
    if (!unit || total == u"0"_s || !unit->AnyEditable())
        return;
    writeTotal(unit->Amount(), total);
}

// The totals the assortment window returned, into the goods item.
void takeAssortmentTotals(TFormDclView& form, TAdditionList* goods, const TfrmGoodDescr& dialog) {
    TGoodsDescription* gr31 = goods->Description();
    // The window's box handlers stay quiet while the program sets the values.
    TArcDocument& doc = *goods->Document();
    const TDocStateScope loading(doc, dsLoading, doc.GetState());
    writeTotal(gr31->PlacesAmount(), dialog.TotalPlaces);
    // writeTotal holds back only "0", so an empty package kind has to be stopped here or it would
    // blank the box.
    if (!dialog.FirstPlaceKind.isEmpty())
        writeTotal(gr31->PackagesKind(), dialog.FirstPlaceKind);
    writeUnitTotal(gr31->PhizVolume(), dialog.TotalPhys);
    writeUnitTotal(gr31->AddEdIzm(), dialog.TotalDop);
    writeTotal(goods->Gross(), dialog.TotalBrutto);
    writeTotal(goods->Net(), dialog.TotalNetto);
    // In fill modes 11 and 39 the total cost belongs to the current entry of the production price;
    // in the others it goes to box 42. Without a current entry the cost is not written anywhere.
    const int mode = form.FFillMode;
    if (mode == 11 || mode == 39) {
        if (TCustomPrice* prod = goods->ProductionPrice(); prod && prod->Current())
            writeTotal(prod->Current()->SummaVal(), dialog.TotalCost);
    } else {
        writeTotal(goods->Price42(), dialog.TotalCost);
    }
    // The values were set in the model, so the controls have to be bound to them again. The
    // loading state still holds here, as its scope lasts to the end of the function.
    form.RebindNode(gr31);
    form.RebindNode(goods->Gross());
    form.RebindNode(goods->Net());
    form.RebindNode(goods->Price42());
    form.RebindNode(goods->ProductionPrice());
}

// Kind 5: the description dialog over the current goods item.
void goodsDescriptionRoad(TFormDclView& form) {
    TDclMainInternal* dcl = form.Declaration();
    TAdditionList* goods = form.CurrentGoods();
    if (!dcl || !goods)
        return;
    QWidget* focused = form.CurrentControl();
    // Done before the codes and the box 31 lines are read from the model for the dialog.
    form.CommitEditor(false);
    const int current = dcl->CurrentItemIndex();
    const int archive = backArchiveNumber(dcl);
    TfrmGoodDescr dialog(&form);
    const TMyGlobalValues& store = MyGlobal();
    // The folder name is joined without a separator, so WorkDir has to end with one.
    dialog.RefDir = store.WorkDir + u"DBF"_s;
    dialog.WorkDir = store.WorkDir;
    dialog.ArchiveDir = store.ArchiveFolder;
    dialog.DocCode = archive;
    dialog.GoodsNum = current;
    dialog.GoodsItem = goods;
    dialog.GoodsCode = goods->Good()->Code()->GetText();
    dialog.AddCode = goods->Good()->CodeAdd()->GetText();
    dialog.IsCar = carItemShown(form);
    dialog.Document = dcl;
    dialog.EditedGoods = current;
    TBackTableUse back(form.BackTable());
    // The common ending of the normal and the failed way. The table is closed and its flag cleared
    // before the assortment is saved and counted and the focus goes back to the control that had
    // it. The assortment is saved for declarations of kind 0 only.
    const auto finish = [&] {
        back.table && back.opened ? back.table->Close() : void();
        back.opened = false;
        if (dcl->Kind() == 0)
            ProgramMyGlobal().SaveItems(archive, current, dialog.AssortmentChanged, dialog.WidthsChanged);
        RefreshAssortmentCount(form);
        form.RestoreFocus(focused);
    };
    try {
        // A table that cannot be opened does not stop the dialog: it runs without one, and the
        // face of box 31 and the totals can still be taken over. Only the back rows and the
        // reference to them are then left alone.
        const bool tableOpen = back.open(true);
        dialog.BackTable = tableOpen ? back.table : nullptr;
        // A text prepared in the window goes before the stored row and serves once: it is cleared
        // here, so the next opening reads the row again.
        if (form.FBackSideText) {
            dialog.SetDescription(*form.FBackSideText, true);
            form.FBackSideText.reset();
        } else if (tableOpen && seekDescriptionRow(*back.table, current)) {
            dialog.SetDescription(back.table->GetText(u"FIELD_DATA"_s), false);
        }
        dialog.SetCustomsName(goods->Description()->GoodDesc()->Lines());
        // The typed-ahead characters are handed over and emptied in one step, so they cannot be
        // passed to a later dialog.
        dialog.TypedAhead = std::exchange(form.FTypedAhead, QString());
        if (DclGoodsDescriptionDialog()(dialog) == 1) {
            if (dialog.TakeOver)
                takeAssortmentTotals(form, goods, dialog);
            // The current item is always written, once and first, whether or not the dialog lists
            // it. With current item 3 and a list of 1, 3, 5 the order becomes 3, 1, 5.
            QList<int> targets = dialog.GoodsList;
            targets.removeAll(current);
            targets.prepend(current);
            // The new face lines go in before the loop below, because markBackReference works on
            // the lines it finds there; assigned later, they would overwrite the reference.
            if (dialog.FaceChanged()) {
                TMemValue* desc = goods->Description()->GoodDesc();
                desc->AssignLines(dialog.CustomsNameLines());
                desc->SetModified(true);
                form.RebindNode(desc);
            }
            // Trailing blank lines are dropped. A description of blank lines alone becomes an
            // empty text, which takes the reference off box 31 in the loop below.
            QStringList lines = dialog.DescriptionLines();
            while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
                lines.removeLast();
            const QString text = lines.join(u"\r\n"_s);
            QStringList refused;
            if (tableOpen) {
                TLTable& table = *back.table;
                for (int number : targets) {
                    if (seekDescriptionRow(table, number)) {
                        // A row locked by another user is passed over together with its box 31
                        // reference, so the two keep agreeing. Its number is gathered for the
                        // warning, and the remaining items are still written.
                        if (!table.LockRecord(table.RecNo())) {
                            refused << QString::number(number);
                            continue;
                        }
                    } else {
                        // A new row needs its keys and its field name before the text, since
                        // seekDescriptionRow finds it by the key for kind 5.
                        table.AppendBlank();
                        WriteBackRowKeysOfTable(table, 5, number, *dcl);
                        table.Replace(u"FIELD_NAME"_s, xbase::kReplaceText, u"GOODDESC"_s);
                        table.Replace(u"FIELD_LAST"_s, xbase::kReplaceLogical, true);
                    }
                    table.Replace(u"FIELD_DATA"_s, xbase::kReplaceMemo, text);
                    // Committed item by item, so a refusal further on does not undo the rows
                    // already written.
                    table.Commit();
                    if (auto* item = dynamic_cast<TAdditionList*>(dcl->Item(number))) {
                        markBackReference(item->Description()->GoodDesc(), !text.trimmed().isEmpty());
                        // The window shows the current item only, so the other items change in the
                        // model without being bound.
                        if (number == current)
                            form.RebindNode(item->Description()->GoodDesc());
                    }
                }
            }
            dcl->SetModified(true);
            if (!refused.isEmpty())
                rtl::ask(rtl::DlgKind::Warning, QString(),
                         u"Описание не записано для товара № "_s + refused.join(u", "_s) +
                             u": запись занята другим пользователем."_s,
                         rtl::mbOK);
        } else if (dialog.AssortmentChanged) {
            // The assortment can have changed even though the dialog was not accepted, and the
            // declaration then still counts as modified.
            dcl->SetModified(true);
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

// Box 40 shows nothing: every value of its line is blank.
bool line40Blank(const TInfoLine* line) {
    // A missing line counts as blank, and missing values within a line are passed over.
    if (!line)
        return true;
    for (const TValue* value : line->Items())
        if (value && !value->GetText().trimmed().isEmpty())
            return false;
    return true;
}

// More than one vehicle in box 18 or 21 of a declaration and no rows on their back side yet.
void transportEntered(TFormDclView& form, int kind) {
    TDclMainInternal* dcl = form.Declaration();
    if (!dcl || dcl->Kind() != 0)
        return;
    // The kind here is that of the back side, 0 for box 18 and 1 for box 21. It has nothing to do
    // with the declaration's own kind tested above.
    TTransport* box = kind == 0 ? dcl->tzGR18 : dcl->tzGR21;
    if (!box || box->Amount->GetAsInteger() <= 1)
        return;
    TLTable* back = form.BackTable();
    // The rows are looked up under goods number 0, since transport belongs to the whole document.
    // Without a back table the question is still put.
    if (back && AnyBackSideLines(*back, 0, {kind}))
        return;
    if (rtl::ask(rtl::DlgKind::Confirmation, QString(),
                 u"Вы указали количество транспортных средств больше одного.\rЗаполнить транспорт на обороте?"_s,
                 rtl::mbYes | rtl::mbNo) == rtl::mrYes)
        clickBackItem(form, kind == 0 ? u"mnuG18"_s : u"mnuG21"_s);
}

}  // namespace

// Returns a reference to one function object for the whole program, so assigning to it replaces
// the editor for every window. The result must be nonzero when rows were saved: OnBackClick binds
// the boxes again only then.
std::function<uint8_t(TFormDclView&, uint8_t, int)>& DclBackSideEditor() {
    static std::function<uint8_t(TFormDclView&, uint8_t, int)> editor =
        [](TFormDclView& form, uint8_t kind, int help) { return form.EditBackSide(kind, help, nullptr); };
    return editor;
}

// Replaceable in the same way as the editor above. goodsDescriptionRoad takes a result of 1 as
// acceptance and any other as cancelling.
std::function<int(TfrmGoodDescr&)>& DclGoodsDescriptionDialog() {
    static std::function<int(TfrmGoodDescr&)> run = [](TfrmGoodDescr& dialog) { return dialog.Run(); };
    return run;
}

// Loads the current goods item's assortment and shows its count; a negative answer is shown as 0.
// Without the label or a declaration nothing is loaded.
void RefreshAssortmentCount(TFormDclView& form) {
    auto* label = form.findChild<QLabel*>(u"LnumAssortiment"_s);
    TDclMainInternal* dcl = form.Declaration();
    if (!label || !dcl)
        return;
    const int count = ProgramMyGlobal().LoadItems(backArchiveNumber(dcl), dcl->CurrentItemIndex());
    label->setText(QString::number(std::max(0, count)) + u" наим."_s);
}

void OnBackClick(TFormDclView& form, QObject* sender) {
    TDclMainInternal* dcl = form.Declaration();
    if (!dcl)
        return;
    // Comes before the sender is tested, so a call without a sender only loads the current item's
    // assortment.
    ProgramMyGlobal().LoadItems(backArchiveNumber(dcl), dcl->CurrentItemIndex());
    if (!sender)
        return;
    // The test concerns menu items only; any other sender goes on with its own tag.
    if (auto* item = qobject_cast<QAction*>(sender); item && (!item->isVisible() || !item->isEnabled()))
        return;
    const int kind = vcl::tag(sender);
    // Lowers the flag on every way out, including an exception from a dialog. It ends as false
    // whatever it was before.
    struct TAutoSavingHold {
        bool& flag;
        ~TAutoSavingHold() { flag = false; }
    } hold{form.FAutoSaving};
    form.FAutoSaving = true;
    TAdditionList* goods = form.CurrentGoods();
    // The description has a dialog and a way of writing of its own, so it leaves before the common
    // editor.
    if (kind == 5) {
        goodsDescriptionRoad(form);
        return;
    }
    int help = 0;
    // The rows the model keeps for the box go into the back table first, so the editor shows them.
    TBackTable* first = nullptr;
    switch (kind) {
        case 2: help = backHelpOf(form, u"dbeFV29A"_s); break;
        case 4: help = backHelpOf(form, u"dbeFV31B"_s); break;
        case 6: help = backHelpOf(form, u"dbeFV40"_s); break;
        case 9: help = backHelpOf(form, u"dbeFV332"_s); break;
        case 7:
            help = backHelpOf(form, u"dbeFV44DESC"_s);
            first = goods ? goods->Back44() : nullptr;
            break;
        case 0:
            help = backHelpOf(form, u"dbeFV18A"_s);
            first = dcl->tzGR18Back;
            break;
        case 1:
            help = backHelpOf(form, u"dbeFV21A"_s);
            first = dcl->tzGR21Back;
            break;
        case 8:
            help = backHelpOf(form, u"dbeFV53A"_s);
            first = dcl->tzGR53BackSite;
            break;
        default: break;
    }
    // These are the kinds with rows in the model. The table is closed again at the end of this
    // block, before the editor starts. If it cannot be opened the command ends here, even when the
    // model has no rows to put in.
    if (kind == 0 || kind == 1 || kind == 7 || kind == 8) {
        TBackTableUse back(form.BackTable());
        if (!back.open())
            return;
        if (first)
            first->SaveToArchive(back.table->WorkArea());
    }
    const uint8_t saved = DclBackSideEditor()(form, uint8_t(kind), help);
    // Handled before the saved test, because the car side may turn out empty without anything
    // being saved. The item and its panel are hidden only when there are no back rows, no car
    // table rows and the goods code is not a vehicle's. A hook that is not set counts as no rows.
    if (kind == 3) {
        const bool rows = form.HasBackRows && form.HasBackRows(3);
        const bool table = form.HasCarTableRows && form.HasCarTableRows();
        if (!rows && !table && goods && !goods->Good()->IsVehicleCode()) {
            if (QAction* car = backAction(form, u"mnuG31Car"_s))
                car->setVisible(false);
            if (auto* panel = form.findChild<QWidget*>(u"pnlCARBACKM"_s))
                panel->hide();
        }
        return;
    }
    if (!saved)
        return;
    switch (kind) {
        case 2: {
            // Box 29 is bound under the binding state, which ends with this case.
            const TDocStateScope binding(*dcl, dsBinding, dcl->GetState());
            form.RebindNode(dcl->tzGR29);
            break;
        }
        case 4:
            if (goods) {
                form.RebindNode(goods->Description()->Containers());
                form.RebindNode(goods->Description()->ContNumbers());
            }
            break;
        case 6:
            if (goods)
                form.RebindNode(goods->Line40());
            break;
        case 7:
            if (goods) {
                form.RebindNode(goods->Memo44());
                form.RebindNode(goods->Docs44());
            }
            break;
        case 9:
            if (goods)
                form.RebindNode(goods->Good()->Data());
            break;
        // A change to any of the three transport sides binds boxes 18, 19, 21 and 53 together.
        case 0:
        case 1:
        case 8:
            form.RebindNode(dcl->tzGR18);
            form.RebindNode(dcl->tzGR19);
            form.RebindNode(dcl->tzGR21);
            form.RebindNode(dcl->tzGR53);
            break;
        default: break;
    }
}

// Keeps the certification row in step with the goods code. It acts only on an import whose box 1
// code is 40, and leaves the range flag as it was otherwise.
void UpdateCertificationRow(TFormDclView& form) {
    TDclMainInternal* dcl = form.Declaration();
    TAdditionList* goods = form.CurrentGoods();
    if (!dcl || !goods || !dcl->IsImport() || dcl->tzGR01->RCode()->GetText().trimmed() != u"40"_s)
        return;
    // Set before the back table is asked for, so the flag is renewed even when there is no table
    // to write to.
    form.GoodsCodeRangeFlag = goods->Good()->InCertifRange();
    TLTable* back = form.BackTable();
    if (!back)
        return;
    // The editor is made for its synchronising method only and is not run as a window. The preset
    // points into the window's own text, which is not cleared here, unlike in
    // goodsDescriptionRoad.
    TFrmBackGtd editor;
    const QString* preset = form.FBackSideText ? &*form.FBackSideText : nullptr;
    editor.SyncCertificationRow(form.GoodsCodeRangeFlag, nullptr, preset, backHelpOf(form, u"dbeFV44DESC"_s),
                                *back, dcl);
}

// Fills the slots by name, replacing whatever a slot held before. The handlers keep a plain
// pointer to the window, so they must not be copied to anything that outlives it.
void InstallBackHandlers(TFormDclView& form) {
    TFormDclView* f = &form;
    form.Handlers[u"OnBackClick"_s] = [f](const TDclEvent& e) { OnBackClick(*f, e.Sender); };
    // The main menu's "Оборот" offers the back sides of the popup.
    form.Handlers[u"mnuBackClick"_s] = [f](const TDclEvent& e) {
        // Filled at the first opening only. Both menus share the same action objects, so hiding or
        // disabling an item in the popup shows here too.
        auto* menu = qobject_cast<QMenu*>(e.Sender);
        auto* list = f->findChild<QMenu*>(u"mnuBackList"_s);
        if (menu && list && menu->actions().isEmpty())
            menu->addActions(list->actions());
    };
    form.Handlers[u"abtnGR18Click"_s] = [f](const TDclEvent&) { clickBackItem(*f, u"mnuG18"_s); };
    form.Handlers[u"abtnGR21Click"_s] = [f](const TDclEvent&) { clickBackItem(*f, u"mnuG21"_s); };
    form.Handlers[u"abtnShowDescrClick"_s] = [f](const TDclEvent&) { clickBackItem(*f, u"mnuG31Good"_s); };
    form.Handlers[u"mnuEditBackClick"_s] = [f](const TDclEvent&) { clickBackItem(*f, u"mnuG31Good"_s); };
    form.Handlers[u"abtnAssortimentClick"_s] = [f](const TDclEvent&) {
        // Set before the click, since the dialog runs inside it.
        MyGlobal().OpenAssortmentAtOnce = true;
        clickBackItem(*f, u"mnuG31Good"_s);
    };
    form.Handlers[u"btnGR47Click"_s] = [](const TDclEvent&) { ProgramMyGlobal().LoadFromBackRows(); };
    // Entering a box whose content lives on the back side.
    form.Handlers[u"dbeFV18Enter"_s] = [f](const TDclEvent& e) {
        // Several controls share this handler and are told apart by name. The box 53 button opens
        // its back side at once, while boxes 18 and 21 go through the question about several
        // vehicles.
        const QString name = e.Sender ? e.Sender->objectName() : QString();
        if (name == u"abtnFV53"_s)
            clickBackItem(*f, u"mnuG53"_s);
        else if (name == u"dbeFV18A"_s || name == u"dbeFV21A"_s)
            transportEntered(*f, name == u"dbeFV18A"_s ? 0 : 1);
    };
    form.Handlers[u"dbeFV40Enter"_s] = [f](const TDclEvent& e) {
        // Entry events that come while the window is not visible must not open a dialog. After
        // that the button always asks for the back side, and the box itself only while its line is
        // blank.
        if (!f->isVisible())
            return;
        TAdditionList* goods = f->CurrentGoods();
        const bool button = e.Sender && e.Sender->objectName() == u"abtnFV40"_s;
        if (button || (goods && line40Blank(goods->Line40())))
            clickBackItem(*f, u"mnuG40"_s);
    };
    form.SetOnEnter(form.findChild<QWidget*>(u"dbeFV31B"_s), [f](QObject*) {
        TDclMainInternal* dcl = f->Declaration();
        // The container side opens by itself only when box 19 holds "1" and the item has no rows
        // of kind 4 yet, so later entries leave the user in the box.
        const bool rows = f->HasBackRows && f->HasBackRows(4);
        if (dcl && !rows && dcl->tzGR19->GetText().trimmed() == u"1"_s)
            clickBackItem(*f, u"mnuG31Cont"_s);
    });
    form.Handlers[u"dbeFV31DESCEnter"_s] = [f](const TDclEvent&) {
        TAdditionList* goods = f->CurrentGoods();
        // Goods codes beginning with 871690 are left out even when the car item is shown.
        if (!goods || !carItemShown(*f) || goods->Good()->Code()->GetText().startsWith(u"871690"_s))
            return;
        const bool rows = f->HasBackRows && f->HasBackRows(3);
        const bool table = f->HasCarTableRows && f->HasCarTableRows();
        // The question is dropped only when both the back rows and the car table are filled; with
        // just one of them it is put again at each entry.
        if (rows && table)
            return;
        if (rtl::ask(rtl::DlgKind::Confirmation, u"Заполнить оборотную сторону?"_s,
                     u"Рекомендуем сначала заполнить данные об автомобилях на обороте. В этом случае количество "
                     u"товара в доп. и физ. единицах и суммарная мощность, а также описание товара будет "
                     u"сформировано автоматически.\rВ дальнейшем Вы сможете откорректировать описание товара."_s,
                     rtl::mbYes | rtl::mbNo) == rtl::mrYes)
            clickBackItem(*f, u"mnuG31Car"_s);
    };
    form.Handlers[u"dbeFV50MHCEnter"_s] = [f](const TDclEvent& e) {
        // A click on the arrow button opens the back side every time, whereas entering the box
        // opens it only while there are no rows of kind 14.
        const bool arrow = qobject_cast<QAbstractButton*>(e.Sender) != nullptr;
        QAction* item = backAction(*f, u"mnuG50MHC"_s);
        if (item && item->isVisible() && (arrow || !(f->HasBackRows && f->HasBackRows(14))))
            OnBackClick(*f, item);
    };
    // Every page change refreshes the count; the goods page asks for the full code.
    if (auto* notebook = form.findChild<QStackedWidget*>(u"OvcNotebook"_s))
        QObject::connect(notebook, &QStackedWidget::currentChanged, &form, [f](int page) {
            RefreshAssortmentCount(*f);
            if (page == 1)
                AskFullCommodityCode(*f);
        });
    InstallDescriptionCommands(form);
}
