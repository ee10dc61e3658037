/*
 * Builds a document window from page and menu tables, routes its events by name, opens the
 * reference books it needs and copies goods items out of a cargo declaration. An event reaches
 * RunHandler with a handler name that is looked up in Handlers at that moment; installGoodsMenu
 * fills the goods menu's part of that table. The book calls first try the replaceable functions
 * kept in one process-wide set. The hold classes at the end mark a document or window as busy
 * through the document state and FAutoSaving, which checkGoodsCode and confirmInsertGoods test
 * before they act.
 */
#include "ui/valuedocs/ValueDocView.h"

#include "core/base/ArchList.h"
#include "core/base/ProgramPaths.h"
#include "core/data/NsiTables.h"
#include "core/data/Souz.h"
#include "core/settings/SetGroupsDecl.h"
#include "core/settings/Settings.h"
#include "core/ui/AskOnce.h"
#include "core/ui/LTimer.h"
#include "core/ui/Status.h"
#include "model/documents/ArcAddition.h"
#include "ui/declaration/DclHandlers.h"
#include "ui/kit/Unwired.h"
#include "core/ui/ValueDialogs.h"
#include "model/declaration/DclMainInternal.h"
#include "model/tree/Value.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/ModalDialog.h"
#include "platform/vcl/StrHolder.h"
#include "ui/books/PersonCards.h"
#include "ui/books/Pickers.h"
#include "ui/books/Sprav.h"
#include "ui/declaration/DocType.h"
#include "ui/dialogs/GetGood.h"
#include "ui/docwindow/DocManager.h"
#include "ui/shell/ClassifierLink.h"
#include "ui/shell/DocumentOpening.h"
#include "ui/shell/MainFormTalvir.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

// The set is created on first use with all its functions empty. A function put in stays in force
// for every window until it is replaced or cleared.
TValueDocBooks& ValueDocBooks() {
    static TValueDocBooks books;
    return books;
}

QString RunValueDocBook(const TValueDocBookRequest& request) {
    if (ValueDocBooks().Book)
        return ValueDocBooks().Book(request);
    TfrmSprav sprav(QApplication::activeWindow());
    sprav.KeyField = request.KeyField;
    const QString resultField = request.ResultField.isEmpty() ? request.KeyField : request.ResultField;
    sprav.ResultFields = {resultField};
    QString result;
    QString unused;
    sprav.ExecuteEx(request.Caption, DbfDir + request.Table, request.KeyField, request.ScopeTop, request.ScopeBottom,
                    QString(), request.Position, unused, request.HelpContext, result);
    if (sprav.result() != rtl::mrOk)
        return {};
    // One result field was asked for, so the first value is the answer. An accepted book without
    // values gives the same empty text as a cancelled one, and a caller cannot tell the two apart.
    return (sprav.ResultValues.empty() ? QString() : sprav.ResultValues[0].toString()).trimmed();
}

// On the dialog's path chosen is written only after acceptance, so a cancelled choice leaves the
// caller's previous regime intact.
bool RunValueDocRegime(const QString& book, int helpContext, TRegimeNodeData& chosen) {
    if (ValueDocBooks().Regime)
        return ValueDocBooks().Regime(book, helpContext, chosen);
    TfrmDocType dialog(QApplication::activeWindow());
    dialog.setWindowTitle(u"Выбор таможенного режима"_s);
    dialog.TableName = book;
    dialog.SetHelpContext(helpContext);
    if (vcl::execDialog(dialog, {u"TfrmDocType"_s, dialog.windowTitle(), {}, {}, {}, {}}) != QDialog::Accepted)
        return false;
    chosen.Code = dialog.ChosenName;
    chosen.Info = dialog.ChosenInfo;
    chosen.Imex = dialog.ChosenImex;
    chosen.Rej1 = dialog.ChosenRej1;
    chosen.Rej2 = dialog.ChosenRej2;
    chosen.G13 = dialog.ChosenG13;
    chosen.Rej3 = dialog.ChosenRej3;
    return true;
}

// Unlike the other books this one has no dialog to fall back on: without a function set, the call
// is reported and counts as nothing chosen.
TArcDocument* ChooseArchivedDeclaration() {
    if (!ValueDocBooks().ArchiveDeclaration) {
        ReportUnwired(u"ValueDocBooks().ArchiveDeclaration"_s, true);
        return nullptr;
    }
    return ValueDocBooks().ArchiveDeclaration();
}

TValueDocView::TValueDocView(const QString& className, QWidget* parent) : TDocShowForm(parent, className) {}

void TValueDocView::RunHandler(const QString& name, const TDclEvent& event) {
    RunDclHandler(Handlers, name, event);
}

void TValueDocView::RunHandler(const QString& name, QObject* sender) {
    TDclEvent event;
    event.Sender = sender;
    RunHandler(name, event);
}

// Several controls may run the same handler, so repeats are dropped, but only in the returned
// copy.
QStringList TValueDocView::HandlerNames() const {
    QStringList names = handlerNames_;
    names.removeDuplicates();
    return names;
}

// A declaration without a place value counts as place 0 and so matches only a request for place 0.
// The result is the manager's own document, so the caller must not delete it.
TArcDocument* TValueDocView::ManagerDeclaration(int archiveNumber, int place) {
    TfrmDocMan* manager = FindDocManager();
    TArcDocument* source = manager ? manager->Source() : nullptr;
    if (!source || source->Kind() != 0 || !source->ArchNumber())
        return nullptr;
    if (source->ArchNumber()->GetAsInteger() != archiveNumber)
        return nullptr;
    const int sourcePlace = source->PlaceValue() ? source->PlaceValue()->GetAsInteger() : 0;
    return sourcePlace == place ? source : nullptr;
}

void TValueDocView::buildWindow(const TBoxPageRows* pages, size_t pageCount, const TBoxMenuRow* menus,
                                size_t menuCount) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* menuBar = new QMenuBar(this);
    menuBar->setObjectName(u"MainMenu"_s);
    layout->setMenuBar(menuBar);
    auto* speedBar = new QToolBar(this);
    speedBar->setObjectName(u"SpeedBar"_s);
    layout->addWidget(speedBar);
    // The pages' tabs, as the declaration window has them: a click turns the page as Ctrl+Tab does.
    auto* tabs = new QTabBar(this);
    tabs->setObjectName(u"tabPages"_s);
    tabs->setExpanding(false);
    tabs->setDrawBase(false);
    layout->addWidget(tabs);
    auto* notebook = new QStackedWidget(this);
    notebook->setObjectName(u"OvcNotebook"_s);
    layout->addWidget(notebook, 1);
    // Controls are tied to handler names, not to functions. The lookup happens when the event
    // fires, so Handlers may be filled or changed after the window is built.
    TBoxPageBuilder builder(this, [this](const QString& h, const TDclEvent& e) { RunHandler(h, e); });
    builder.BuildPages(notebook, pages, pageCount);
    builder.BuildMenus(menus, menuCount, menuBar);
    handlerNames_.append(builder.HandlerNames());
    LinkPageTabs(this, tabs, notebook);
    layout->addWidget(FStatusBar);
}

void TValueDocView::BuildToolbar() {
    // The inherited method runs first so that the orientation and size policy set below have the
    // last word.
    TDocShowForm::BuildToolbar();
    if (FSpeedBar) {
        FSpeedBar->setOrientation(Qt::Horizontal);
        FSpeedBar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
}

// The window owns the holder as its child, and the object name is the key by which holderLines
// finds it again.
TStrHolder* TValueDocView::addHolder(const QString& name, const QStringList& lines) {
    auto* h = new TStrHolder(this);
    h->setObjectName(name);
    h->SetStrings(lines);
    return h;
}

// An unknown name gives an empty list, from which QStringList::value reads empty texts instead of
// failing.
QStringList TValueDocView::holderLines(const QString& name) const {
    const auto* h = findChild<TStrHolder*>(name);
    return h ? h->Strings() : QStringList();
}

QAction* TValueDocView::action(const QString& name) const {
    if (auto* a = findChild<QAction*>(name))
        return a;
    // A submenu is represented by its menu action, so callers can treat it like a plain menu item.
    if (auto* menu = findChild<QMenu*>(name))
        return menu->menuAction();
    return nullptr;
}

QString TValueDocView::pickCommodityCode(TValue* code, bool exportFlag, TValue* additional) {
    if (!code)
        return {};
    if (FAutoSaveTimer)
        FAutoSaveTimer->stop();
    if (ValueDocBooks().CommodityCode) {
        ValueDocBooks().CommodityCode(code, exportFlag);
    } else if (TMainFormTalvir* main = ProgramMainWindow(); main && main->Classifier()) {
        // The callback is handed to the classifier and may run when this window is gone, so it
        // checks the guarded pointer before it touches code or binds controls.
        QPointer<TValueDocView> self(this);
        const auto shown = [self, code] {
            if (self)
                code->BindControls(self);
        };
        if (additional)
            main->Classifier()->SelectCommodityCodeFor(code, shown, additional);
        else
            main->Classifier()->SelectCommodityCode(code, shown);
    }
    // The timer starts a fresh full interval, and only if autosave is still switched on after the
    // choice.
    if (FAutoSaveTimer && AutoSaveOn())
        FAutoSaveTimer->start();
    // When nothing was picked this is the value's earlier text, which checkGoodsCode then puts in
    // place of what the user typed.
    return code->GetText();
}

QString TValueDocView::numberForDate(TValueDocNumbering rule, const QString& number, const QString& date,
                                     const QString& archiveText) {
    const TSettings* settings = Settings();
    const QString mask = settings && settings->SetConv->NDMask ? settings->SetConv->NDMask->Value : QString();
    // Missing settings leave the mask empty and the check program's date 0, which sorts before any
    // real date.
    const double checkProgram =
        settings && settings->SetGlobal->VerDizOv ? settings->SetGlobal->VerDizOv->GetAsFloat() : 0;
    return ValueDocNumberForDate(rule, number, date, mask, checkProgram, archiveText);
}

bool TValueDocView::choosePerson(TDCLEditForm& book, TDeclarantPerson& person) {
    // Starting from cancel means that a book which leaves the result untouched counts as no
    // choice.
    int result = rtl::mrCancel;
    if (ValueDocBooks().Persons)
        result = ValueDocBooks().Persons(book, person);
    else
        book.Execute(result, 0, person);
    return result == rtl::mrOk;
}

// Acts only on an idle document, so values set during a load or bind raise no questions. Trailing
// spaces are ignored for the checks alone: "123456789 " is looked up as nine characters, "1234"
// goes straight to the picker, and a blank text passes unchanged.
void TValueDocView::checkGoodsCode(const TDclEvent& event, TValue* code, bool exportFlag, TValue* additional,
                                   int firstLine) {
    const TArcDocument* doc = CurrentDocument();
    if (!doc || doc->GetState() != dsIdle || !event.NewValue)
        return;
    QString text = *event.NewValue;
    while (text.endsWith(u' '))
        text.chop(1);
    if (text.isEmpty())
        return;
    if (text.size() == 9) {
        bool found = false;
        // If the classifier table cannot be opened, found stays false and the user is asked as for
        // an unknown code.
        if (TSouz* table = OpenNsiTable(21, false); table && table->active()) {
            const QString index = table->indexName();
            table->setIndexName(u"KOD"_s);
            found = table->seek(text);
            // The table gets back the index it had before, so the lookup does not change the order
            // for its other users.
            table->setIndexName(index);
        }
        if (found)
            return;
        const QStringList lines = holderLines(u"StrHolder"_s);
        const int answer = rtl::ask(rtl::DlgKind::Warning, QString(), lines.value(firstLine) + u"\r"_s + lines.value(firstLine + 1),
                                    rtl::mbYes | rtl::mbNo | rtl::mbIgnore);
        // No refuses the edit through the event's Action flag, and Ignore returns with the typed
        // text as it is. Only Yes goes on to the picker.
        if (answer == rtl::mrNo) {
            if (event.Action)
                *event.Action = false;
            return;
        }
        if (answer != rtl::mrYes)
            return;
    }
    *event.NewValue = pickCommodityCode(code, exportFlag, additional);
}

int TValueDocView::takeDeclarationGoods(TArcDocument& doc, TArcAddition* current, int fillMode,
                                        const std::function<bool(int)>& taken, const QString& takenMessage) {
    if (!current)
        return 0;
    const int link = doc.ArchNumber() ? doc.ArchNumber()->GetAsInteger() : 0;
    const int place = doc.PlaceValue() ? doc.PlaceValue()->GetAsInteger() : 0;
    TArcDocument* manager = ManagerDeclaration(link, place);
    TSouz table;
    bool tableOpen = false;
    // The archive table is opened only when the document manager does not hold the linked
    // declaration, so exactly one of the two can serve as the source below.
    if (!manager) {
        TArchSlot slot;
        if (ArchiveSlots().GetSlot(1, slot) && !slot.ArchiveTable.isEmpty() &&
            QFileInfo::exists(ArchiveFolderPath + slot.ArchiveTable)) {
            table.setTableName(ArchiveFolderPath + slot.ArchiveTable);
            if (table.OpenWithRetry() == orDone) {
                tableOpen = true;
                if (const int order = table.tagOrder(u"NOM_P"_s); order > 0)
                    table.setActiveOrder(order);
            }
        }
    }
    // Closes the table on every return, including a cancelled choice. It is declared after the
    // table and so is destroyed before it.
    struct CloseTable {
        TSouz& t;
        bool& open;
        ~CloseTable() {
            if (open)
                t.close();
        }
    } closeTable{table, tableOpen};
    if (!manager && !tableOpen)
        return 0;
    ClearStatusText();
    // Takes down one level of a caller's hourglass so the choice shows the normal pointer. Qt
    // ignores a restore when no override is left, so the caller's own restore later does no harm.
    QApplication::restoreOverrideCursor();
    TGoodsChoiceInfo info;
    info.ArchiveNumber = link;
    info.Place = place;
    info.NumberField = u"FV32"_s;
    info.CodeField = u"FV33"_s;
    info.DescField = u"FV31DESC"_s;
    int chosen = 0;
    for (;;) {
        if (ValueDocBooks().Goods)
            chosen = ValueDocBooks().Goods(manager, manager ? nullptr : &table, info);
        else if (manager)
            chosen = ChooseGoodsItem(manager, info, 134);
        else
            chosen = ChooseGoodsItem(&table, info, 134);
        // Zero ends the loop before taken is asked. If item 3 is taken, the message appears and
        // the choice opens again; picking a free 5 then leaves the loop.
        if (chosen == 0 || !taken(chosen))
            break;
        rtl::ask(rtl::DlgKind::Error, QString(), takenMessage, rtl::mbOK);
    }
    if (chosen == 0)
        return 0;
    std::unique_ptr<TDclMainInternal> temporary;
    TArcDocument* source = manager;
    if (!source) {
        // The table's record through a temporary declaration.
        temporary = std::make_unique<TDclMainInternal>(0);
        temporary->SetState(dsLoading);
        temporary->ArchNumber()->SetAsInteger(link);
        temporary->TypeValue()->SetText(QString::number(fillMode));
        // Stepping one past the end appends an item. For chosen 3 the declaration grows until it
        // has three items, but only the third is loaded, so its position equals its goods number.
        while (temporary->ItemCount() < chosen)
            temporary->SetCurrentItem(temporary->ItemCount() + 1);
        TWorkAreaSet areas{};
        areas[1] = int16_t(table.workArea());
        if (TArcAddition* item = temporary->Item(chosen))
            item->LoadFromRecord(areas, 0, link, chosen, fillMode);
        temporary->SetState(dsIdle);
        source = temporary.get();
    }
    // The source may be the manager's own declaration, so its current item is noted and put back
    // after the copy.
    const int before = source->CurrentItemIndex();
    TConvertRequest request;
    request.Source = source;
    current->SetItemNumber(request, chosen);
    source->SetCurrentItem(before);
    return chosen;
}

void TValueDocView::installGoodsMenu(const std::function<void(int)>& deleteGoods,
                                     const std::function<void()>& newGoods) {
    // The prompt starts at the current item, accepts 1 to the item count and allows as many digits
    // as the count has: two for 12 items.
    const auto askNumber = [this](int& number) {
        const TArcDocument* doc = CurrentDocument();
        if (!doc)
            return false;
        number = doc->CurrentItemIndex();
        const int count = doc->ItemCount();
        return AskInteger(QString(), u"Ввод номера товара"_s, u"Номер"_s, 1, count, int(QString::number(count).size()),
                          number);
    };
    Handlers[u"mnuGoodDelCurrentClick"_s] = [this, deleteGoods](const TDclEvent&) {
        if (const TArcDocument* doc = CurrentDocument())
            deleteGoods(doc->CurrentItemIndex());
    };
    Handlers[u"mnuGoodDelNumberClick"_s] = [askNumber, deleteGoods](const TDclEvent&) {
        int number = 0;
        if (askNumber(number))
            deleteGoods(number);
    };
    Handlers[u"mnuGoodInsNumberClick"_s] = [this, askNumber](const TDclEvent&) {
        int number = 0;
        if (askNumber(number))
            InsertGoodsItem(number, false);
    };
    Handlers[u"mnuGoodInsBeforeClick"_s] = [this](const TDclEvent&) {
        if (const TArcDocument* doc = CurrentDocument())
            InsertGoodsItem(doc->CurrentItemIndex(), false);
    };
    // Going to an item the user picks, and an item taken over from another document of the kind.
    Handlers[u"mnuGoodGotoClick"_s] = [this](const TDclEvent&) { GoToGoods(0); };
    Handlers[u"mnuGoodInsOtherClick"_s] = [this](const TDclEvent&) {
        if (const TArcDocument* doc = CurrentDocument())
            AddGoodsFromArchive(doc->Kind());
    };
    Handlers[u"mnuGoodInsNewClick"_s] = [this, newGoods](const TDclEvent&) {
        if (!FGoodsCombo)
            return;
        {
            // The combo's signals are blocked so that selecting the last entry does not run its
            // change handler as well; newGoods is called once, explicitly, below.
            const QSignalBlocker block(FGoodsCombo);
            FGoodsCombo->setCurrentIndex(FGoodsCombo->count() - 1);
        }
        FocusBox(FGoodsCombo);
        newGoods();
    };
}

// Silent skips only the question. The document and FAutoSaving checks still apply, so an insertion
// is refused while a goods command holds the window.
bool TValueDocView::confirmInsertGoods(bool silent) const {
    if (!CurrentDocument() || FAutoSaving)
        return false;
    return silent || AskOnceEx(u"InsertGoodNumber"_s, u"Вы действительно желаете вставить товар"_s, 3,
                               rtl::mbYes | rtl::mbNo, {}, {}, false, u"Больше не спрашивать"_s) == rtl::mrYes;
}

void TValueDocView::finishGoodsCombo(QWidget* edited) {
    if (FGoodsCombo) {
        // Enabling comes first because a disabled widget cannot take the focus. The edited box, if
        // any, is focused last and so ends up with it.
        FGoodsCombo->setEnabled(true);
        FGoodsCombo->setFocus();
    }
    if (edited)
        FocusBox(edited);
}

bool TValueDocView::documentIdle() const {
    const TArcDocument* doc = CurrentDocument();
    return doc && doc->GetState() == dsIdle;
}

QString TValueDocView::eventText(const TDclEvent& event) {
    return event.NewValue ? *event.NewValue : QString();
}

// Holds may be nested, since each restores the state it found. The document is kept as a plain
// pointer and must outlive the hold.
TValueDocStateHold::TValueDocStateHold(TArcDocument* doc, uint8_t state)
    : doc_(doc), before_(doc ? doc->GetState() : 0) {
    if (doc_)
        doc_->SetState(state);
}

TValueDocStateHold::~TValueDocStateHold() {
    if (doc_)
        doc_->SetState(before_);
}

// The focused widget is recorded in the initializer list, before committing the editor and
// disabling the window can move the focus.
TGoodsCommandHold::TGoodsCommandHold(TValueDocView& window, bool insertion)
    : window_(window), focus_(QApplication::focusWidget()), insertion_(insertion) {
    window_.FAutoSaving = true;
    window_.CommitEditor(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (insertion_) {
        window_.setEnabled(false);
        window_.ShowStatusText(u" Обработка рабочих файлов ..."_s);
    }
}

TGoodsCommandHold::~TGoodsCommandHold() {
    QApplication::restoreOverrideCursor();
    if (insertion_) {
        window_.setEnabled(true);
        window_.ClearStatusText();
    }
    // The document is asked for again here, so one replaced during the command is also left idle,
    // whatever its state was before.
    if (TArcDocument* doc = window_.CurrentDocument())
        doc->SetState(dsIdle);
    // This must follow the enabling of the window, or the focus would not take. The guarded
    // pointer is null if the command destroyed the widget.
    if (focus_)
        focus_->setFocus();
    window_.FAutoSaving = false;
}

TGoodsComboHold::TGoodsComboHold(TValueDocView& window) : combo_(window.FGoodsCombo) {
    // The box is read before the commit closes the editor. A memo editor is committed too but
    // leaves Edited null.
    if (window.editorVisible())
        Edited = window.FLastEditedBox.data();
    if (window.editorVisible() || window.memoEditorVisible())
        window.CommitEditor(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (combo_)
        combo_->setEnabled(false);
}

TGoodsComboHold::~TGoodsComboHold() {
    if (combo_)
        combo_->setEnabled(true);
    QApplication::restoreOverrideCursor();
}
