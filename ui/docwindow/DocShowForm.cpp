/*
 * Runs the life of one document editing window: it takes over a document, dresses and fills the
 * controls, passes focus and mouse events to the box being edited, and lets the document go at the
 * end. A document is bound by BindDocument, shown by ShowDocument, and read again by
 * ReloadDocument when the fill mode changes. document_ may be a set or a single document, so the
 * code reaches the document in work through CurrentDocument. While a window is active it holds the
 * application's message filter, the help file and the shared rate date, and on losing activation
 * it gives back the first two.
 */
#include "ui/docwindow/DocShowForm.h"

#include "core/base/ArchList.h"
#include "core/base/CommonRoutines.h"
#include "core/base/DocKinds.h"
#include "core/base/ProgramPaths.h"
#include "core/data/Souz.h"
#include "core/settings/Settings.h"
#include "core/ui/ArrowButton.h"
#include "core/ui/AskOnce.h"
#include "core/ui/ChoiceDialog.h"
#include "core/ui/ExtCheckBox.h"
#include "core/ui/ExtLabelVar.h"
#include "core/ui/ExtMemo.h"
#include "core/ui/FormFont.h"
#include "core/ui/LTimer.h"
#include "core/ui/LimitMemo.h"
#include "core/ui/MessageDialogEx.h"
#include "core/ui/Status.h"
#include "model/boxes/BackTable.h"
#include "model/declaration/DclTypeDocument.h"
#include "model/documents/ArcAddition.h"
#include "model/documents/ValKurs.h"
#include "model/documents/Valute.h"
#include "model/tree/Binding.h"
#include "model/tree/GraphMain.h"
#include "model/tree/Value.h"
#include "platform/rtl/DateTime.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/MaskedEdit.h"
#include "platform/vcl/ModalDialog.h"
#include "platform/win/IniFile.h"
#include "ui/docwindow/DocKindForms.h"
#include "ui/docwindow/DocManager.h"
#include "ui/docwindow/DocPickers.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>

using namespace Qt::Literals::StringLiterals;

const QString kRecalcTamStKey = u"RecalcTamSt"_s;
// Key under which prepareRateDate asks AskOnce to show its warning about currency rates older than
// today.
const QString kOldValutaKey = u"OldValutaForNewDoc"_s;

namespace {

// The list is built on first use and holds raw pointers in the order the windows were created. A
// window therefore has to take itself out, through leaveOpenWindows or its destructor, before its
// memory goes.
QList<TDocShowForm*>& liveDocWindows() {
    static QList<TDocShowForm*> windows;
    return windows;
}

// The position of an entry is its code: ChoosePrevDocKind stores the 1-based place as two digits,
// so "Письмо", the eighth, is saved as "08". Inserting or reordering entries would change the
// meaning of values already stored in documents.
const QStringList& prevDocKindEntries() {
    static const QStringList entries{u"Грузовая таможенная декларация"_s,
                                     u"Документ контроля доставки"_s,
                                     u"Книжка международного дорожного перевозчика"_s,
                                     u"Таможенный приходный ордер"_s,
                                     u"Протокол о нарушении таможенных правил"_s,
                                     u"Заявление на ответственное хранение"_s,
                                     u"Акт приема / передачи"_s,
                                     u"Письмо"_s,
                                     u"Краткая декларация"_s,
                                     u"Временная декларация"_s};
    return entries;
}

// Counts as off while there are no settings yet, so memos then wrap their text as usual.
bool memoLimitSetting() {
    return Settings() && SettingOn(Settings()->SetSpecial->GTDMemoLimit);
}

bool isInputEvent(QEvent::Type type) {
    switch (type) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            return true;
        default:
            return false;
    }
}

// The memo's line limits as the window keeps them on the memo: negative limits are enforced only with
// the setting GTDMemoLimit on.
int docMemoLimit(const QObject* memo, const char* name) {
    // A property that was never set reads as an invalid QVariant, whose toInt() gives 0, so 0
    // stands for "no limit".
    return memo->property(name).toInt();
}

}  // namespace

// Holds the enter handler that a combo had before installComboHandlers wrapped it. As a child of
// the combo it is deleted together with it.
TSaveEvents::TSaveEvents(QObject* combo) : QObject(combo) {
    setObjectName(u"_INNERCTRL"_s);
}

TDocShowForm::TDocShowForm(QWidget* parent, const QString& className)
    : THelpBtnForm(parent), className_(className) {
    // Closing only hides the window; the object and its document stay until someone deletes the
    // window.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Set before the window is ever shown: changing the flags of a shown window hides it.
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowSystemMenuHint);
    FStatusBar = new TStatus(this);
    FStatusBar->setObjectName(u"_StatusBar"_s);
    FStatusBar->SetShowKeys(false);
    FAutoSaveTimer = new TLTimer(this);
    FAutoSaveTimer->stop();
    FAutoSaveTimer->SetLInterval(AutoSaveInterval());
    FAutoSaveTimer->OnTimer = [this](TLTimer*) { AutoSaveTimerTick(); };
    auto* table = new TSouz(this);
    table->setObjectName(u"_FieldDesc"_s);
    // This table's work area is what ReloadDocument passes to LoadDocument; the table is a child
    // of the window and goes with it.
    FFieldDescTable = table;
    makeEditors();
    // The two editors are watched so that eventFilter can handle their non-left mouse presses and
    // recolour them as the focus comes and goes.
    FEditor->installEventFilter(this);
    FMemoEditor->installEventFilter(this);
    ApplyAppFont(this);
    liveDocWindows().append(this);
}

// alive_ is cleared first because the message filter installed by InstallHooks shares that flag. A
// QPointer to the window turns null only in the base destructors, so without the flag the filter
// could call into a half-destroyed window.
TDocShowForm::~TDocShowForm() {
    *alive_ = false;
    // The page handlers go first: the controls' last focus events, sent while the widgets are taken
    // down, must not reach a window that is no longer one.
    delete findChild<QObject*>(u"_PageHooks"_s, Qt::FindDirectChildrenOnly);
    // From here on a broadcast no longer finds this window, whatever the steps below set off.
    liveDocWindows().removeAll(this);
    // Gives the application's filter and help file back if the window is destroyed while still
    // active; after a normal deactivation it does nothing.
    RemoveHooks();
    // The currency items go before the document that rates them.
    eurItem_.reset();
    usdItem_.reset();
    nationalItem_.reset();
    FEurItem = FUsdItem = FNationalCurrencyItem = nullptr;
    // A declaration the document manager holds as its source stays with the manager.
    const TfrmDocMan* manager = FindDocManager();
    // The document counts as held when the flag says so, or when the manager's source is the very
    // document in work and the window's kind is 0. Deleting it then would leave the manager with a
    // dangling pointer.
    const bool held = managerHoldsDocument_ || (manager && CurrentDocument() &&
                                                manager->Source() == CurrentDocument() && FDocKind == 0);
    // A document of the window's own is announced to the release hook while it is still whole,
    // then deleted. A held one lives on and only has to drop its link to this form.
    if (document_ && !held) {
        if (DocumentReleaseHook())
            DocumentReleaseHook()(document_);
        delete document_;
    } else if (document_)
        document_->ForgetBoundForm();
    document_ = nullptr;
}

QString TDocShowForm::ClassName() const {
    return className_.isEmpty() ? QString::fromLatin1(metaObject()->className()) : className_;
}

// The list of wrongly named labels gathered by checkBoxLabels, or an empty string when it found
// none.
QString TDocShowForm::DesignCheckMessage() const {
    return designCheck_;
}

// --- The operations of the slots -----------------------------------------------------------------------

std::function<void(TArcDocSetOrOne* document)>& DocumentReleaseHook() {
    // The hook is returned by reference, so a caller installs one by assigning to the result. An
    // empty function means no hook, which is why the callers test it before the call.
    static std::function<void(TArcDocSetOrOne*)> hook;
    return hook;
}

// Lets the document go while the window stays. The hook runs first, while the document is still
// intact, and the currency items go before the document that rates them. The remembered goods item
// and value are cleared with it, since later code such as ApplyFillMode looks at currentValue_.
void TDocShowForm::ReleaseDocument() {
    if (document_ && DocumentReleaseHook())
        DocumentReleaseHook()(document_);
    eurItem_.reset();
    usdItem_.reset();
    nationalItem_.reset();
    FEurItem = FUsdItem = FNationalCurrencyItem = nullptr;
    delete document_;
    document_ = nullptr;
    currentGoodsItem_ = nullptr;
    currentValue_ = nullptr;
}

void TDocShowForm::ShowCheckErrors(bool) {}

void TDocShowForm::ResetLayout() {}

void TDocShowForm::RebindNode(TGraphParent* node) {
    if (node)
        node->BindControls(this);
}

bool TDocShowForm::AllowValue(TGraphParent*) {
    return true;
}

void TDocShowForm::FocusWindow() {
    activateWindow();
    setFocus();
}

// Ends the opening: the saved place is applied before show(), so the window does not jump, and the
// focus goes to the first box. With AutoSave on, a first copy is written to the working tables at
// once, and the timer starts only after that has succeeded.
void TDocShowForm::ShowDocument() {
    FNavigating = false;
    // Takes off one level of override cursor, left by the opening; with none set Qt ignores the
    // call.
    QApplication::restoreOverrideCursor();
    UpdateCaption();
    RestorePlacement();
    show();
    GoToNextBox(1, false);
    FocusWindow();
    const bool autoSave = Settings() && SettingOn(Settings()->SetGlobal->AutoSave);
    if (autoSave) {
        // Noted before CommitEditor and the saving, which may move the focus, so that it can be
        // given back on both ways out.
        QWidget* control = CurrentControl();
        CommitEditor(false);
        // While this is set the message filter swallows keys, clicks and the wheel for this
        // window, so the document cannot change halfway through the save.
        FAutoSaving = true;
        try {
            SaveToWorkTables();
        } catch (...) {
            // Without this reset a failed save would leave the window deaf to input; the exception
            // itself goes on to the caller.
            FAutoSaving = false;
            RestoreFocus(control);
            throw;
        }
        FAutoSaving = false;
        RestoreFocus(control);
        FAutoSaveTimer->start();
    }
}

void TDocShowForm::RefreshView() {}

void TDocShowForm::AfterOpen() {
    FOpened = true;
}

// Attaches a document to the window. The currency items are made first, then the controls are
// emptied and coloured, and only then are the grid events attached and the rate date filled in.
// With no current document only document_ and the help file are set.
void TDocShowForm::BindDocument(TArcDocSetOrOne* document) {
    document_ = document;
    TArcDocument* current = CurrentDocument();
    // Chosen before the early return, so the window has a help file even without a document, by
    // its own kind.
    FHelpFile = HelpFileOfKind(document ? document->Kind() : FDocKind);
    if (!current)
        return;
    // The guard is a named object and lives to the end of the function, so the steps below all run
    // inside the binding state, not just the next line.
    const TDocStateScope binding(*current, dsBinding, current->GetState());
    ValKurs().RateDate = current->RateDate();
    const QStringList noFields{QString(), QString(), QString(), QString(), QString()};
    // The window's currency items are rated at the document's date, which the cache's date in use
    // follows while this window is active.
    usdItem_ = std::make_unique<TValute>(u"FUsdItem"_s, nullptr, noFields, 0);
    eurItem_ = std::make_unique<TValute>(u"FEurItem"_s, nullptr, noFields, 0);
    nationalItem_ = std::make_unique<TValute>(u"FNationalCurrencyItem"_s, nullptr, noFields, 0);
    // 840 and 978 are the ISO 4217 numeric codes of the US dollar and the euro; the national
    // currency's code comes from NationalCurrencyCode().
    usdItem_->Code()->SetText(u"840"_s);
    eurItem_->Code()->SetText(u"978"_s);
    nationalItem_->Code()->SetText(NationalCurrencyCode());
    FUsdItem = usdItem_.get();
    FEurItem = eurItem_.get();
    FNationalCurrencyItem = nationalItem_.get();
    // Read from the document without going through SetFillMode, which would reload it.
    FFillMode = current->ReadTypeCode(0);
    // A back-side box reached from a check list opens the editor its document model set for it.
    current->OnEditBackTable = [](TGraphTable* table) {
        if (auto* back = dynamic_cast<TBackTable*>(table); back && back->OnEdit)
            back->OnEdit(back);
    };
    PrepareControls();
    AttachGridEvents();
    prepareRateDate(current);
    ApplyFonts();
}

bool TDocShowForm::CanInsertGoods() {
    return true;
}

int TDocShowForm::ConfirmClose(int&, TValue*&) {
    return rtl::mrYes;
}

bool TDocShowForm::CanSaveToArchive(int) {
    return true;
}

// An unchanged mode returns at once, which spares a full reload of the document.
void TDocShowForm::SetFillMode(int mode) {
    if (mode == FFillMode)
        return;
    FFillMode = mode;
    ApplyFillMode();
}

void TDocShowForm::FillModeChanged() {}

// Writes the new mode into the document, reloads it and binds the controls afresh. Pending text in
// the cell editor is committed first, because the reload would otherwise overtake it.
void TDocShowForm::ApplyFillMode() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Puts the cursor back on each way out, including the early return without a document and an
    // exception from the reload.
    struct Cursor {
        ~Cursor() { QApplication::restoreOverrideCursor(); }
    } cursor;
    TValue* rememberedValue = currentValue_;
    // A QPointer, since the rebinding may destroy the control; it then reads as null and the focus
    // falls back to the first box.
    QPointer<QWidget> rememberedControl = CurrentControl();
    CommitEditor(false);
    TArcDocument* current = CurrentDocument();
    if (!current)
        return;
    {
        // The type is written under dsBinding and the former state put back straight after, so the
        // reload below already runs in the state the document had before.
        const uint8_t before = current->GetState();
        current->SetState(dsBinding);
        current->TypeValue()->SetText(QString::number(FFillMode));
        current->SetState(before);
    }
    ReloadDocument(false);
    FillModeChanged();
    current->BindControls(this);
    // Kinds with 0 goods per sheet have no goods item to bind, so only the header was bound above.
    if (GoodsPerSheet(current->Kind()) != 0)
        current->BindCurrentItem(this);
    RefreshView();
    // Editability is asked only of a plain TValue: typeid compares the exact class, so an object
    // of a derived class counts as editable whatever GetEditable says. No remembered value counts
    // as editable too.
    const bool editable =
        !rememberedValue || typeid(*rememberedValue) != typeid(TValue) || rememberedValue->GetEditable();
    // The old control gets the focus back only if it still exists, is visible along its whole
    // parent chain and can be edited. Otherwise the first box is taken, but not before AfterOpen,
    // as ShowDocument does that step during the opening.
    if (rememberedControl && vcl::visibleInChain(rememberedControl) && editable)
        RestoreFocus(rememberedControl);
    else if (FOpened)
        GoToNextBox(1, false);
}

bool TDocShowForm::AllowChange(QObject*, QObject*) {
    return true;
}

int TDocShowForm::GoodsPageState() {
    return 1;
}

void TDocShowForm::RateChanged(const QString&) {}

void TDocShowForm::ShowCheckResult(const QString&) {}

bool TDocShowForm::InsertGoodsItem(int, bool) {
    return false;
}

// --- The document ---------------------------------------------------------------------------------------

TArcDocument* TDocShowForm::CurrentDocument() const {
    // A set answers with its document in work, a single document with itself. With document_ null
    // both casts give null, so callers have to test the result.
    if (auto* set = dynamic_cast<TArcDocSet*>(document_))
        return set->CurrentDocument();
    return dynamic_cast<TArcDocument*>(document_);
}

// For a set, a change in any of its documents counts, not just in the one shown.
bool TDocShowForm::IsDocumentModified() const {
    if (auto* set = dynamic_cast<TArcDocSet*>(document_))
        return set->AnyModified();
    const TArcDocument* doc = CurrentDocument();
    return doc && doc->Modified();
}

TArchivModule* TDocShowForm::DocArchivModule() const {
    const TArcDocument* doc = CurrentDocument();
    return doc ? doc->ArchivModule() : nullptr;
}

// For archive number 125 the caption ends in "(архивный номер 125)"; number 0 or a missing key
// value gives "новый документ". The leading "(*) " marks unsaved changes, so the caption has to be
// rebuilt when that state changes.
void TDocShowForm::UpdateCaption() {
    TArchSlot slot;
    ArchiveSlots().GetSlot(FDocKind, slot);
    const TArcDocument* doc = CurrentDocument();
    const int number = doc && doc->KeyValue() ? doc->KeyValue()->GetAsInteger() : 0;
    QString caption = u"Редактирование документа <"_s + slot.Title + u"> ("_s +
                      (number != 0 ? u"архивный номер "_s + QString::number(number) : u"новый документ"_s) +
                      u")"_s;
    if (IsDocumentModified())
        caption.prepend(u"(*) "_s);
    setWindowTitle(caption);
}

void TDocShowForm::ShowStatusText(const QString& text) {
    FStatusBar->SetCaption(text);
}

void TDocShowForm::ClearStatusText() {
    FStatusBar->SetCaption(QString());
}

void TDocShowForm::ShowSavingStatus() {
    ShowStatusText(u" Сохранение временных файлов ..."_s);
}

// Reads the document again from its working tables' description, either the whole set or just the
// current document. FNavigating stays set for the duration, and the goods item that was current is
// selected again afterwards.
void TDocShowForm::ReloadDocument(bool allDocuments) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FNavigating = true;
    ShowSavingStatus();
    TArcDocument* current = CurrentDocument();
    // Remembered before loading; 0 means there was no current document or no item, and then
    // nothing is reselected.
    const int item = current ? current->CurrentItemIndex() : 0;
    // Its destructor undoes the status text, the navigating flag and the cursor even when a load
    // throws.
    struct Restore {
        TDocShowForm* form;
        TArcDocument* doc;
        int item;
        ~Restore() {
            // The reload may leave fewer goods: with item 5 remembered and 3 items left, the
            // selection is not touched.
            if (doc && item > 0 && item <= doc->ItemCount())
                doc->SetCurrentItem(item);
            form->ClearStatusText();
            form->FNavigating = false;
            QApplication::restoreOverrideCursor();
        }
    } restore{this, current, item};
    const auto descArea = int16_t(FFieldDescTable->workArea());
    // Has to stay alive over the loop below, so that the loads of a set fall within one cache's
    // lifetime.
    const TDescriptionReadCache descriptions;
    // Documents of a set are numbered from 1. Without allDocuments, or with a single document,
    // only the current one is loaded.
    if (auto* set = dynamic_cast<TArcDocSet*>(document_); set && allDocuments) {
        for (int n = 1; n <= set->DocumentCount(); ++n)
            set->Document(n)->LoadDocument(nullptr, descArea, false);
    } else if (current) {
        current->LoadDocument(nullptr, descArea, false);
    }
}

// Offers the list with the value's present code preselected. A cancelled choice, or one outside 1
// to 10, leaves the value alone.
void TDocShowForm::ChoosePrevDocKind(TValue* value) {
    if (!value)
        return;
    const int chosen = ChoiceDialog(false, u"Тип документа"_s, QString(), prevDocKindEntries(), false,
                                    value->GetAsInteger());
    if (chosen < 1 || chosen > prevDocKindEntries().size())
        return;
    // Padded to two digits: choice 3 becomes "03", choice 10 stays "10".
    value->SetText(QStringLiteral("%1").arg(chosen, 2, 10, QChar(u'0')));
    RebindNode(value);
}

// Returns which button closed the dialog: mrOk, mrCancel, or mrAll for "..." and F4, by which the
// caller learns that a list is wanted. text goes in as the first content and is replaced for mrOk
// and mrAll only, so a cancelled dialog leaves it unchanged.
int TDocShowForm::InputBoxNumber(const QString& caption, const QString& label, int length, QString& text) {
    QDialog dialog(this);
    dialog.setObjectName(u"InputBoxNumber"_s);
    dialog.setWindowTitle(caption);
    dialog.setFixedSize(280, 160);
    QFont f = dialog.font();
    if (!AppFont.isEmpty())
        f.setFamily(AppFont);
    f.setPointSize(8);
    dialog.setFont(f);
    auto* layout = new QVBoxLayout(&dialog);
    auto* prompt = new QLabel(label, &dialog);
    layout->addWidget(prompt);
    auto* row = new QHBoxLayout;
    auto* edit = new QLineEdit(&dialog);
    edit->setObjectName(u"edNumber"_s);
    edit->setMaxLength(length);
    edit->setText(text);
    row->addWidget(edit);
    auto* list = new QPushButton(u"..."_s, &dialog);
    list->setObjectName(u"btnList"_s);
    list->setToolTip(u"Пролистать"_s);
    list->setShortcut(QKeySequence(Qt::Key_F4));
    row->addWidget(list);
    layout->addLayout(row);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch();
    auto* ok = new QPushButton(u"OK"_s, &dialog);
    auto* cancel = new QPushButton(u"Cancel"_s, &dialog);
    for (QPushButton* b : {ok, cancel}) {
        b->setFixedSize(77, 27);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    layout->addLayout(buttons);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, [&dialog] { dialog.done(rtl::mrOk); });
    QObject::connect(cancel, &QPushButton::clicked, &dialog, [&dialog] { dialog.done(rtl::mrCancel); });
    QObject::connect(list, &QPushButton::clicked, &dialog, [&dialog] { dialog.done(rtl::mrAll); });
    const int result =
        vcl::execDialog(dialog, {u"InputBoxNumber"_s, caption, label, {u"OK"_s, u"Cancel"_s}, {}, {}});
    if (result == rtl::mrOk || result == rtl::mrAll)
        text = edit->text();
    return result;
}

// The window's place in TALVIR.INI under its class name, kept once it was saved.
void TDocShowForm::RestorePlacement() {
    if (WorkDir.isEmpty())
        return;
    const win::IniFile ini(WorkDir + u"TALVIR.INI"_s);
    const QString section = ClassName();
    // Without the mark that SavePlacement writes, the window keeps the place it already has,
    // centred by Loaded.
    if (ini.readString(section, u"Saved"_s, QString()) != u"1")
        return;
    // A key that is missing or is not a number falls back to the window's present measure, so a
    // damaged entry spoils only that one coordinate.
    const auto number = [&](const QString& key, int fallback) {
        bool ok = false;
        const int v = ini.readString(section, key, QString()).toInt(&ok);
        return ok ? v : fallback;
    };
    setGeometry(number(u"Left"_s, x()), number(u"Top"_s, y()), number(u"Width"_s, width()),
                number(u"Height"_s, height()));
}

void TDocShowForm::SavePlacement() {
    if (WorkDir.isEmpty())
        return;
    try {
        win::IniFile ini(WorkDir + u"TALVIR.INI"_s);
        const QString section = ClassName();
        const QRect g = geometry();
        ini.writeString(section, u"Left"_s, QString::number(g.x()));
        ini.writeString(section, u"Top"_s, QString::number(g.y()));
        ini.writeString(section, u"Width"_s, QString::number(g.width()));
        ini.writeString(section, u"Height"_s, QString::number(g.height()));
        // Written last: if the first save ever breaks off earlier, the mark is missing and
        // RestorePlacement ignores the incomplete entries.
        ini.writeString(section, u"Saved"_s, u"1"_s);
    } catch (const win::IniError&) {
        // A settings file that refuses the write keeps the old place; closing goes on.
    }
}

// --- Notices and their deferral -------------------------------------------------------------------------

void TDocShowForm::BeginNotifyDeferral() {
    // Deferrals nest: two calls need two EndNotifyDeferral calls, or one with force, before the
    // notices are delivered.
    ++updateLock_;
}

void TDocShowForm::EndNotifyDeferral(bool force) {
    // force drops all nested levels at once. Without it a surplus call leaves the counter at 0 and
    // does not push it below, so the next deferral still works.
    if (force)
        updateLock_ = 0;
    else if (updateLock_ > 0)
        --updateLock_;
    if (updateLock_ == 0)
        deliverDeferred();
}

void TDocShowForm::deliverDeferred() {
    // The lock is tested on each round because a handler may begin a deferral of its own; the
    // notices left then wait for its end.
    while (!deferredNotes_.isEmpty() && updateLock_ == 0) {
        // Taken out before it is handled, so a handler that comes back to this loop does not
        // deliver the same notice twice.
        const QString note = deferredNotes_.takeFirst();
        // A notice is kept as code, bar, text and is split at the first bar, so the text may hold
        // bars itself: "7|a|b" gives code 7 and text "a|b".
        const qsizetype bar = note.indexOf(u'|');
        HandleNotification(note.left(bar).toInt(), note.mid(bar + 1));
    }
}

void TDocShowForm::Notify(int code, const QString& text) {
    HandleNotification(code, text);
}

// Returns a copy, so a caller's loop is not disturbed when windows come or go meanwhile. The
// pointers in it do not notice a deletion.
QList<TDocShowForm*> DocumentWindows() {
    return liveDocWindows();
}

// Takes the window off the list ahead of its destruction; the destructor's own removal then finds
// nothing to remove.
void TDocShowForm::leaveOpenWindows() {
    liveDocWindows().removeAll(this);
}

void BroadcastNotification(int code, const QString& text, TDocShowForm* except) {
    // Walks a copy made of QPointers: a handler may close and delete other windows, whose entries
    // then read as null and are skipped.
    for (const QPointer<TDocShowForm>& window :
         QList<QPointer<TDocShowForm>>(liveDocWindows().begin(), liveDocWindows().end()))
        if (window && window != except)
            window->Notify(code, text);
}

// --- Controls -------------------------------------------------------------------------------------------

void TDocShowForm::Loaded() {
    // The set-up runs once, however often Loaded is called. A second pass would connect the combo
    // signals twice and wrap the enter handlers again.
    if (!docShowLoaded_) {
        docShowLoaded_ = true;
        FHelpFile.clear();
        FGoodsCombo = nullptr;
        FNotebook = nullptr;
        FSpeedBar = nullptr;
        FMainMenu = nullptr;
        FOpened = false;
        FNoBoxNotes = false;
        FPageFocus.clear();
        // Has to follow the resets above, since it is what sets FGoodsCombo.
        installComboHandlers();
        for (QObject* o : findChildren<QObject*>()) {
            // The notebook is the form's own page stack, not the one inside a tab widget.
            if (auto* stack = qobject_cast<QStackedWidget*>(o);
                stack && !FNotebook && !qobject_cast<QTabWidget*>(stack->parentWidget())) {
                // The first stack found becomes the notebook, and FPageFocus gets one empty entry
                // per page, so that it can be indexed by page number.
                FNotebook = stack;
                for (int i = 0; i < stack->count(); ++i)
                    FPageFocus.append(nullptr);
            } else if (auto* bar = qobject_cast<QToolBar*>(o); bar && !FSpeedBar) {
                FSpeedBar = bar;
            } else if (auto* menu = qobject_cast<QMenuBar*>(o); menu && !FMainMenu) {
                FMainMenu = menu;
            } else if (auto* scroll = qobject_cast<QScrollArea*>(o)) {
                scroll->horizontalScrollBar()->setTracking(true);
                scroll->verticalScrollBar()->setTracking(true);
                scroll->horizontalScrollBar()->setValue(0);
                scroll->verticalScrollBar()->setValue(0);
            }
        }
        // Must come before the document is bound, because PrepareControls decides on word wrapping
        // by these limits.
        loadMemoLimits();
        installPageHandlers();
        // Only a starting position: RestorePlacement, called from ShowDocument, overrides it once
        // a place has been saved.
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect r = frameGeometry();
            r.moveCenter(screen->availableGeometry().center());
            move(r.topLeft());
        }
        FClosing = false;
        for (const char* name : {"mnuDebug0", "mnuDebug"})
            if (auto* item = vcl::findComponentAs<QAction>(this, QString::fromLatin1(name)))
                item->setVisible(false);
        checkBoxLabels();
        // Picker buttons the form gave no handler of their own choose their picker by the box item.
        ConnectBoxButtons(*this);
    }
    THelpBtnForm::Loaded();
}

// The tag sorts the combos: a negative one is left alone, 0 marks the goods combo and a positive
// one a switch. The event filter is what keeps the wheel from turning them and what runs their
// enter handlers.
void TDocShowForm::installComboHandlers() {
    for (QComboBox* combo : findChildren<QComboBox*>()) {
        const int tag = vcl::tag(combo);
        if (tag < 0)
            continue;
        combo->installEventFilter(this);
        // The form's own handler is moved into a helper object and called after BoxEnter, so it
        // already finds the previous box committed and currentValue_ set to this combo's value.
        if (auto own = onEnter_.value(combo)) {
            auto* held = new TSaveEvents(combo);
            held->Event = std::move(own);
            onEnter_[combo] = [this, combo, held](QObject* sender) {
                BoxEnter(combo);
                if (held->Event)
                    held->Event(sender);
            };
        }
        if (tag == 0) {
            FGoodsCombo = combo;
            // currentIndexChanged is also sent when code changes the index, so filling the combo
            // or selecting an item reaches GoodsComboChange as well.
            QObject::connect(combo, &QComboBox::currentIndexChanged, this, [this] { GoodsComboChange(); });
        } else if (!combo->property("_OwnChange").toBool()) {
            // A combo with the _OwnChange property set handles its changes itself and gets no
            // connection from the window.
            QObject::connect(combo, &QComboBox::currentIndexChanged, this,
                             [this, combo] { SwitchComboChange(combo); });
        }
    }
}

// A handler given to a combo before Loaded is wrapped so that BoxEnter runs first; one given later
// replaces that wrapper. Calling this twice does no harm to the filter, as Qt keeps a filter
// object installed once.
void TDocShowForm::SetOnEnter(QWidget* box, std::function<void(QObject*)> handler) {
    if (!box)
        return;
    onEnter_[box] = std::move(handler);
    box->installEventFilter(this);
}

// Makes a box the current one. The box left behind is committed first, and if that is refused the
// current value and the last edited box stay as they were.
void TDocShowForm::BoxEnter(QWidget* box) {
    if (!box || !CommitEditor(false))
        return;
    // The box's object name without its three-letter prefix is the value's name: "dbeX1" looks for
    // "X1". When nothing of type TValue is found, currentValue_ becomes null.
    if (TArcDocument* doc = CurrentDocument())
        currentValue_ = dynamic_cast<TValue*>(doc->FindValue(box->objectName().mid(3), 3));
    FLastEditedBox = box;
    if (auto* check = qobject_cast<QCheckBox*>(box)) {
        captionCheckBox(check);
        colourBoundLabels(box, true);
    }
}

// A check box without a caption gets a blank one, which its focus mark frames.
void TDocShowForm::captionCheckBox(QCheckBox* check) {
    if (check->text().isEmpty())
        check->setText(u" "_s);
}

// The labels that name a check box as their focus control show whether it has the focus.
void TDocShowForm::colourBoundLabels(QWidget* check, bool active) {
    for (TExtLabelVar* label : findChildren<TExtLabelVar*>())
        if (label->FocusControl() == check)
            label->SetFontColor(palette().color(active ? QPalette::Highlight : QPalette::WindowText));
}

// Sees the events of the watched boxes before they do; returning true keeps an event from the box.
// Focus events are acted on but passed on, because the widgets need them for their own focus
// state.
bool TDocShowForm::eventFilter(QObject* watched, QEvent* event) {
    // A combo box never turns over under the wheel, also while another window is active and the window's
    // own message hook is off: the wheel scrolls the page (over the goods combo it would offer a new
    // goods item).
    if (event->type() == QEvent::Wheel && qobject_cast<QComboBox*>(watched)) {
        wheelMessage(static_cast<QWidget*>(watched), static_cast<QWheelEvent*>(event));
        return true;
    }
    if (event->type() == QEvent::FocusIn) {
        // A registered handler takes precedence; the plain BoxEnter is for check boxes that
        // PrepareControls marked with _DocClick and that have no handler.
        if (const auto handler = onEnter_.value(watched))
            handler(watched);
        else if (auto* check = qobject_cast<QCheckBox*>(watched);
                 check && check->property("_DocClick").toBool())
            BoxEnter(check);
    }
    if (event->type() == QEvent::FocusOut)
        if (auto* check = qobject_cast<QCheckBox*>(watched); check && check->property("_DocClick").toBool()) {
            captionCheckBox(check);
            colourBoundLabels(check, false);
        }
    // A press of any other button on a value control or an editor goes to BoxMouseDown alone and
    // is not seen by the widget.
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton &&
        (qobject_cast<TExtValueControl*>(watched) || watched == FEditor || watched == FMemoEditor)) {
        BoxMouseDown(watched, static_cast<QMouseEvent*>(event));
        return true;
    }
    // A left press on a memo first goes to BoxMouseDown and then to ExtMemoClick, while a label
    // goes straight to its click handler. Both are consumed afterwards.
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (qobject_cast<TExtMemo*>(watched))
            BoxMouseDown(watched, static_cast<QMouseEvent*>(event));
        if (qobject_cast<TExtLabelVar*>(watched)) {
            MyExtLabelClick(watched);
            return true;
        }
        if (qobject_cast<TExtMemo*>(watched)) {
            ExtMemoClick(watched);
            return true;
        }
    }
    if ((watched == FEditor || watched == FMemoEditor) &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        auto* editor = static_cast<QWidget*>(watched);
        QPalette p = editor->palette();
        // The editor turns cyan when it loses the focus while FNoBoxNotes is set; in the other
        // cases it takes the window's base colour back.
        const bool aqua = event->type() == QEvent::FocusOut && FNoBoxNotes;
        p.setColor(QPalette::Base, aqua ? QColor(Qt::cyan) : palette().color(QPalette::Base));
        editor->setPalette(p);
    }
    return THelpBtnForm::eventFilter(watched, event);
}

// Reads the line limits from the window's section of the settings file and stores them negated: a
// count of 5 and a size of 40 become MaxLines -5 and MaxLineSize -40. The size is looked up only
// when the count is a positive number, so a size alone has no effect.
void TDocShowForm::loadMemoLimits() {
    if (WorkDir.isEmpty())
        return;
    const win::IniFile ini(WorkDir + u"TALVIR.INI"_s);
    const QString section = ClassName();
    for (TExtMemo* memo : findChildren<TExtMemo*>()) {
        const QString count =
            ini.readString(section, memo->objectName() + u"_LinesCount"_s, QString()).trimmed();
        bool ok = false;
        const int n = count.toInt(&ok);
        if (count.isEmpty() || !ok || n <= 0)
            continue;
        memo->setProperty("MaxLines", -n);
        const int size =
            ini.readString(section, memo->objectName() + u"_LineSize"_s, QString()).trimmed().toInt();
        if (size > 0)
            memo->setProperty("MaxLineSize", -size);
    }
}

// Boxes are found by their object name with three letters cut off, so a value label must begin
// with "dbe" in any case of letters. Names that do not are kept for DesignCheckMessage and shown
// in a message during loading.
void TDocShowForm::checkBoxLabels() {
    QStringList odd;
    for (TExtLabelVar* label : findChildren<TExtLabelVar*>())
        if (!label->objectName().startsWith(u"dbe"_s, Qt::CaseInsensitive))
            odd.append(label->objectName());
    if (odd.isEmpty())
        return;
    designCheck_ = u"ExtLabels:\r\n\r\n"_s + odd.join(u"\r\n"_s);
    rtl::ask(rtl::DlgKind::Information, QString(), designCheck_, rtl::mbOK);
}

// Brings the controls to a common look and empties them before a document fills them. It runs on
// each binding, so what it installs must stand being repeated.
void TDocShowForm::PrepareControls() {
    for (QWidget* w : findChildren<QWidget*>()) {
        ApplyAppFont(w);
        if (auto* label = qobject_cast<TExtLabelVar*>(w)) {
            label->SetFontColor(Qt::blue);
            label->SetColor(Qt::white);
            label->SetWordWrap(false);
            label->setCursor(Qt::IBeamCursor);
            label->installEventFilter(this);
            // The shown text is emptied with its events suppressed: binding fills it afresh.
            auto change = std::move(label->OnChange);
            auto haveChanged = std::move(label->OnHaveChanged);
            auto validate = std::move(label->OnValidate);
            label->OnChange = nullptr;
            label->OnHaveChanged = nullptr;
            label->OnValidate = nullptr;
            label->SetTextValue(QString());
            label->OnChange = std::move(change);
            label->OnHaveChanged = std::move(haveChanged);
            label->OnValidate = std::move(validate);
        } else if (auto* memo = qobject_cast<TExtMemo*>(w)) {
            memo->SetColor(Qt::white);
            QPalette p = memo->palette();
            p.setColor(QPalette::WindowText, Qt::blue);
            memo->setPalette(p);
            memo->setCursor(Qt::IBeamCursor);
            memo->installEventFilter(this);
            // The handler is set aside while the memo is emptied, so that clearing it is not taken
            // for an edit of the document.
            auto haveChanged = std::move(memo->OnHaveChanged);
            memo->OnHaveChanged = nullptr;
            memo->SetLines({});
            memo->OnHaveChanged = std::move(haveChanged);
            // Wrapping is turned off only when the setting is on, a line count is set and the line
            // size is negative. With -5 and -40 the memo does not wrap; with -5 and no size it
            // does.
            const bool limited = memoLimitSetting() && docMemoLimit(memo, "MaxLines") != 0 &&
                                 docMemoLimit(memo, "MaxLineSize") < 0;
            memo->SetWordWrap(!limited);
        } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
            if (check->objectName().startsWith(u"dbe"_s, Qt::CaseInsensitive)) {
                check->setToolTip(QString());
                // The property stops a second binding from connecting the click again, which would
                // run CheckBoxClick twice per click. It is also the mark by which eventFilter
                // recognises these boxes.
                if (!check->property("_DocClick").toBool()) {
                    check->setProperty("_DocClick", true);
                    check->installEventFilter(this);
                    QObject::connect(check, &QCheckBox::clicked, this,
                                     [this, check] { CheckBoxClick(check); });
                }
            }
        } else if (qobject_cast<QLabel*>(w) &&
                   QString::fromLatin1(w->metaObject()->className()) == u"QLabel") {
            // Reached by plain QLabel objects only: the class name is compared exactly, so derived
            // labels keep their own colour.
            QPalette p = w->palette();
            p.setColor(QPalette::WindowText, Qt::black);
            w->setPalette(p);
        }
    }
}

// Gives a document without a rate date the date that GetUsdDate returns for today. A date already
// present is kept, and a result of 0 leaves the document undated.
void TDocShowForm::prepareRateDate(TArcDocument* document) {
    TValue* rateDate = document->RateDateValue();
    if (!rateDate || rateDate->GetAsDate() != 0)
        return;
    const rtl::DateTime latest = ValKurs().GetUsdDate(rtl::currentDate());
    if (latest == 0)
        return;
    // The warning appears only for rates behind today: on the 16th with rates of the 14th the user
    // is told, and the document is then dated the 14th.
    if (rtl::currentDate() > latest)
        AskOnce(kOldValutaKey,
                u"Внимание!\rДокумент составлен с учетом курсов валют на "_s +
                    rtl::formatDateTime(u"dd.mm.yyyy"_s, latest) + u" г.;"_s +
                    u"\rВозможно, требуется пополнение валюты..."_s,
                mdtWarning, rtl::mbOK, {}, {}, false, u"Больше не выдавать это сообщение"_s);
    rateDate->SetAsDate(latest);
}

// --- Focus and editing, as far as the window's base knows them ----------------------------------------

TGridBox* TDocShowForm::GridBoxByName(const QString& name) {
    TArcDocument* doc = CurrentDocument();
    if (!doc || name.trimmed().isEmpty())
        return nullptr;
    TGraphTable* table = nullptr;
    // The current goods item is searched first, so a table there hides a header table of the same
    // name.
    if (TArcAddition* item = doc->CurrentItem())
        table = dynamic_cast<TGraphTable*>(item->FindValue(name, 3));
    if (!table)
        table = dynamic_cast<TGraphTable*>(doc->FindHeaderValue(name, 3));
    if (!table)
        return nullptr;
    // One grid box is kept per table and made on first request. The map owns it, so callers must
    // not delete the returned pointer.
    std::unique_ptr<TDocGridBox>& box = gridBoxes_[table];
    if (!box)
        box = std::make_unique<TDocGridBox>(table);
    return box.get();
}

QWidget* TDocShowForm::CellEditor() const {
    return FEditor;
}

bool TDocShowForm::ChoosePaymentMethod(const QString& current, int kind, bool allowClearing,
                                       QString& result) {
    return PickPaymentKind(current, kind, result, allowClearing);
}

QAction* TDocShowForm::MenuItemWithShortcut(const QKeySequence& shortcut) const {
    // Hidden or disabled actions and those that open a submenu are passed over, so a shortcut does
    // not set off a command the user could not choose.
    for (QAction* action : findChildren<QAction*>())
        if (action->shortcut() == shortcut && action->isVisible() && action->isEnabled() && !action->menu())
            return action;
    return nullptr;
}

// --- Activation and the application's hooks ------------------------------------------------------------

void TDocShowForm::AttachTools() {
    RetargetCalculators(nullptr);
}

// Puts the window's filter in front of the application's. Repeated activations do nothing until
// RemoveHooks has run, otherwise the filter would save itself as the previous one and call itself
// without end.
void TDocShowForm::InstallHooks() {
    if (hooksInstalled_)
        return;
    hooksInstalled_ = true;
    if (auto* app = vcl::Application::instance()) {
        QPointer<TDocShowForm> self(this);
        // The filter captures a QPointer and the shared alive_ flag instead of relying on this,
        // because it may still be called while the window is being destroyed.
        auto previous = app->setMessageFilter([self, alive = alive_](QObject* receiver, QEvent* event) {
            if (!*alive)
                return false;
            // A running autosave or long command takes no input on the window.
            if (self && self->FAutoSaving && isInputEvent(event->type()) && receiver->isWidgetType() &&
                (receiver == self || self->isAncestorOf(static_cast<QWidget*>(receiver))))
                return true;
            // AppMessage is asked only while the window is active; events it does not take go on
            // to the filter that was there before.
            if (self && self->isActiveWindow() && self->AppMessage(receiver, event))
                return true;
            return self && self->savedMessageFilter_ ? self->savedMessageFilter_(receiver, event) : false;
        });
        if (!messageFilterSaved_) {
            savedMessageFilter_ = std::move(previous);
            messageFilterSaved_ = true;
        }
    }
    // Taken only while still empty, so later activations keep the help file noted first and do not
    // replace it.
    if (FSavedHelpFile.isEmpty())
        FSavedHelpFile =
            QApplication::instance() ? QApplication::instance()->property("HelpFile").toString() : QString();
    if (document_ && QApplication::instance())
        QApplication::instance()->setProperty("HelpFile", FHelpFile);
}

// Without the guard a late call, such as the destructor's after a deactivation, would overwrite
// the filter that another window has installed since.
void TDocShowForm::RemoveHooks() {
    if (!hooksInstalled_)
        return;
    hooksInstalled_ = false;
    if (auto* app = vcl::Application::instance(); app && messageFilterSaved_) {
        app->setMessageFilter(savedMessageFilter_);
        savedMessageFilter_ = nullptr;
        messageFilterSaved_ = false;
    }
    if (QApplication::instance())
        QApplication::instance()->setProperty("HelpFile", FSavedHelpFile);
}

void TDocShowForm::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange) {
        // Qt sends the same event for gaining and losing activation, so the present state decides
        // which way to go.
        if (isActiveWindow()) {
            SetHelpCursorMode(0);
            AttachTools();
            BroadcastNotification(ncOtherWindowActive, QString(), this);
            // The rate date is shared by all windows, so each one sets its own document's date
            // again on becoming active; otherwise sums would be rated at the date of the window
            // used before.
            if (const TArcDocument* doc = CurrentDocument())
                ValKurs().RateDate = const_cast<TArcDocument*>(doc)->RateDate();
            InstallHooks();
        } else {
            RemoveHooks();
            SetHelpCursorMode(0);
        }
    }
    THelpBtnForm::changeEvent(event);
}

bool TDocShowForm::event(QEvent* event) {
    // The event posted by PostMoveOn arrives here once the code that posted it has returned to the
    // event loop.
    if (event->type() == QEvent::Type(kMoveOnEvent)) {
        MemoOverflowMoveOn(static_cast<TMoveOnEvent*>(event)->Param);
        return true;
    }
    return THelpBtnForm::event(event);
}

// Queued and not called directly, so the memo editor can finish its own event before the focus
// leaves it. Qt takes ownership of a posted event and deletes it, so it must be created with new.
void TDocShowForm::PostMoveOn(int param) {
    QCoreApplication::postEvent(this, new TMoveOnEvent(param));
}

void TDocShowForm::MemoOverflowMoveOn(int param) {
    // The memo editor overflowed and was handled: the focus goes on to the next box.
    if (param == 1)
        GoToNextBox(1, false);
}
