// The base window of every document editor. A subclass brings its pages of boxes (value labels named
// "dbe" + the value's field name, memos, grids, check boxes, combo boxes), its menu and its toolbar; this
// class adds what all editors share: the binding of a document model to those boxes, the three currency
// items rated at the document's date, the fill mode, the caption, the notices between editor windows and
// their deferral while a window is being filled, and the hooks it puts on the application while active.
#pragma once

#include "model/declaration/DclTypeDocument.h"
#include "model/documents/ArcDocument.h"
#include "model/tree/DocShowFormLink.h"
#include "ui/docwindow/DocGridBox.h"
#include "ui/kit/HelpBtnForm.h"

#include <QEvent>
#include <QHash>
#include <QKeySequence>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QMenu;
class QPainter;
class QLabel;
class QMenuBar;
class QMouseEvent;
class QMoveEvent;
class QWheelEvent;
class QScrollArea;
class QStackedWidget;
class QToolBar;
class QToolButton;
class TArchivModule;
class TLTimer;
class TMainFormTalvir;
class TSouz;
class TStatus;
class TValute;
class TExtLabelVar;
class TfrmPltLink;
class TExtMemo;
class TLimitMemo;
class TColumnsGrid;
class TUnknownColumn;
struct TCellEditorHandlers;
namespace vcl {
class PictureEdit;
}

// What the picture editor is loaded with for a box label: the text (without the mask's literals for a
// masked text box) and whether overtyping is forced.
struct TEditorLoad {
    QString Text;
    bool Overtype = false;
    bool WithoutLiterals = false;
};
TEditorLoad EditorTextOfLabel(int dataType, const QString& mask, const QString& text);
// The text a value takes from the editor's content by data type; masked text boxes whose open places
// are blank store an empty text.
QString ValueTextOfEditor(int dataType, const QString& mask, const QString& content, const QString& withoutLiterals);
// The text a grid cell takes from the editor laid over it: whole numbers trimmed, real numbers normalised,
// dates as DD.MM.YYYY.
QString GridCellTextOfEditor(int dataType, const QString& content);

// Holds a combo box's own enter handler while the window's runs first; named "_INNERCTRL", owned by the
// combo box.
class TSaveEvents : public QObject {
  public:
    explicit TSaveEvents(QObject* combo);
    std::function<void(QObject* sender)> Event;
};

// Notice codes between editor windows.
inline constexpr int ncRatesChanged = 0;
inline constexpr int ncOtherWindowActive = 1;
inline constexpr int ncRefresh = 2;

// The event the window posts to itself (2024, as the message it stands for) after it handled an overflow
// of the memo editor, so that the focus moves on once the editor's own handling is over.
inline constexpr int kMoveOnEvent = 2024;
class TMoveOnEvent : public QEvent {
  public:
    explicit TMoveOnEvent(int param) : QEvent(QEvent::Type(kMoveOnEvent)), Param(param) {}
    int Param;
};

class TDocShowForm : public THelpBtnForm,
                     public TDocShowFormLink,
                     public TDocItemHolder,
                     public TBackSideEditor {
    Q_OBJECT
  public:
    // className names the window's class as stored settings know it (TALVIR.INI sections, help); empty
    // takes the C++ class name.
    explicit TDocShowForm(QWidget* parent = nullptr, const QString& className = QString());
    ~TDocShowForm() override;

    QString ClassName() const;
    // Sets up what the subclass made (once), as the window's factory does before binding.
    void PrepareForm() { Loaded(); }

    // The 28 operations every editor may override, in their slot order.
    virtual void ReleaseDocument();
    virtual void ShowCheckErrors(bool show);
    virtual void ResetLayout();
    virtual void RebindNode(TGraphParent* node);
    // A column grid's cell editor for a column: the base makes it by the field's type (CreateCellEditor).
    virtual void SetupCellEditor(TColumnsGrid* grid, TUnknownColumn* column, QWidget*& editor,
                                 TCellEditorHandlers& handlers);
    virtual bool AllowValue(TGraphParent* node);
    virtual void FocusWindow();
    virtual void ShowDocument();
    virtual void RefreshView();
    virtual void AfterOpen();
    virtual void MyExtLabelClick(QObject* sender);
    virtual void ExtMemoClick(QObject* sender);
    virtual void BindDocument(TArcDocSetOrOne* document);
    virtual bool CanInsertGoods();
    virtual void HandleNotification(int code, const QString& text);
    virtual void GoToBoxByNumber(bool noPrompt);
    // 6 close (saving when modified), 5 close with a required entry declined, 7 stay.
    virtual int ConfirmClose(int& action, TValue*& focusValue);
    virtual bool CanSaveToArchive(int argument);
    virtual void SetFillMode(int mode);
    virtual void FillModeChanged();
    virtual void ApplyFillMode();
    // Lets the user choose the fill mode of a new document and applies it; leaving it 0 cancels.
    virtual void ChooseFillMode(QObject* argument) = 0;
    virtual bool AllowChange(QObject* first, QObject* second);
    virtual void PrepareBoxMenu(int menuContext, QWidget* control);
    virtual int GoodsPageState();
    virtual void RateChanged(const QString& currencyCode);
    virtual void ShowCheckResult(const QString& text);
    virtual bool InsertGoodsItem(int position, bool silent);

    // The common menu commands and toolbar buttons, added to the form's main menu and toolbar; the
    // working-tables write; the fonts (a hook until the fonts are built).
    virtual void BuildMenuItems();
    virtual void BuildToolbar();
    // Writes the document into its working tables; whether it wrote.
    virtual bool SaveToWorkTables();
    virtual void ApplyFonts();

    // The document, or the current document of a bound set; nullptr when none.
    TArcDocument* CurrentDocument() const;
    TArcDocSetOrOne* Document() const { return document_; }
    bool IsDocumentModified() const;
    // The archive module of the current document; nullptr when none.
    TArchivModule* DocArchivModule() const;
    void UpdateCaption();
    void ShowStatusText(const QString& text);
    void ClearStatusText();
    void ShowSavingStatus();

    // While the deferral is raised, notices are queued ("code|text", once each) and delivered in order
    // when it is ended down to 0 (force: at once, whatever the count).
    void BeginNotifyDeferral();
    void EndNotifyDeferral(bool force);
    int NotifyDeferral() const { return updateLock_; }
    const QStringList& DeferredNotes() const { return deferredNotes_; }
    // A notice from outside (the main window's broadcast reaches it by name): queued while deferred,
    // else handled; none while closing.
    Q_INVOKABLE void Notify(int code, const QString& text);

    // Loads the document again through the field-description table; the goods item stays current.
    void ReloadDocument(bool allDocuments);
    // The entries "01" to "10" of previous document kinds, written into the value.
    void ChoosePrevDocKind(TValue* value);
    // A small modal entry: 1 OK, 2 Cancel, 8 the list button (also F4); text in and out.
    int InputBoxNumber(const QString& caption, const QString& label, int length, QString& text);

    // TDocShowFormLink and the grid window.
    TValue* EditedValue() const override { return currentValue_; }
    void ForgetEditedValue() { currentValue_ = nullptr; }
    QWidget* CurrentControl() const override;
    void RestoreFocus(QWidget* control) override;
    void SetupGridColumns(TDrawGrid* grid, TGraphTable* table) override;
    TGraphParent* CurrentItem() const override { return currentGoodsItem_; }
    // The table of the current goods item, else of the header, stored under the name.
    TGridBox* GridBoxByName(const QString& name) override;
    bool CommitEditor(bool keepOpen) override;
    QWidget* CellEditor() const override;
    bool ChoosePaymentMethod(const QString& current, int kind, bool allowClearing, QString& result) override;
    QAction* MenuItemWithShortcut(const QKeySequence& shortcut) const override;
    QString ChooseCurrencyCode(const QString& code) override;
    // Direction 1 next box, -1 previous, 2 and -2 the first box of the next or previous box number.
    void GoToNextBox(int direction, bool fromEnter) override;
    void FocusBox(QWidget* control) override;

    // TDocItemHolder.
    TGraphParent* CurrentGoodsItem() const override { return currentGoodsItem_; }
    void SetCurrentGoodsItem(TGraphParent* item) override { currentGoodsItem_ = item; }
    void FillGoodsCombo() override;

    // Fields the window's parts share.
    int FDocKind = 0;
    int FDocVariant = 0;
    int FFillMode = 0;
    bool FOpened = false;
    bool FClosing = false;
    bool FBusy = false;
    // While the electronic copy runs: its waits let the user's clicks through, and a close then would free
    // the window under the command still using it.
    bool FCopyRunning = false;
    bool FPrinting = false;
    bool FAutoSaving = false;
    bool FNavigating = false;
    bool FNoBoxNotes = false;
    bool FArchiveUpdatePending = false;
    QString FHelpFile;
    QString FSavedHelpFile;
    TSouz* FFieldDescTable = nullptr;
    QComboBox* FGoodsCombo = nullptr;
    QStackedWidget* FNotebook = nullptr;
    QToolBar* FSpeedBar = nullptr;
    QMenuBar* FMainMenu = nullptr;
    QList<QPointer<QWidget>> FPageFocus;
    TStatus* FStatusBar = nullptr;
    TLTimer* FAutoSaveTimer = nullptr;
    TValute* FEurItem = nullptr;
    TValute* FUsdItem = nullptr;
    TValute* FNationalCurrencyItem = nullptr;
    TValute* FExtraCurrencyItem = nullptr;
    QPointer<QWidget> FLastEditedBox;
    // The streamed close handler, run by the close protocol.
    std::function<void(int& action)> FInheritedOnClose;
    std::function<void(QObject* sender)> FGoodsComboOnChange;
    // A box's own enter handler; a combo box's is moved under it into its "_INNERCTRL" holder once the
    // window is set up, the window's box entry running first.
    void SetOnEnter(QWidget* box, std::function<void(QObject* sender)> handler);
    // The box editors: clicking a label or memo lays the window's editor over it; CommitEditor writes it
    // back. The notebook page holding a control, -1 when none.
    int PageOfControl(QWidget* control) const;
    // A value changed elsewhere while its editor is open: the editor is loaded again, then the box's
    // own handler runs.
    void BoxValueChanged(TExtLabelVar* label);
    // The open picture editor shows its box's stored value again, as before any key (Esc).
    void RestoreEditedBox();
    void CheckBoxClick(QObject* sender);
    // A switch's combo box (tag above 0) sets its option; a combo box with a change handler of its own
    // says so with the property "_OwnChange" and is left to it.
    void SwitchComboChange(QComboBox* combo);
    // Copies a goods item's value into the other goods items by its copy mode.
    void CopyValueToAllGoods(TValue* value);
    // Enter in an empty box opens its picker; true when one was opened.
    bool AutoPickOnEnter();
    void ShowBoxNote(QWidget* box);
    void CloseBoxNote();
    // The save into the archive: mode 1 the Save command, 6 the closing; the archive number written
    // (above 0), -999 nothing written (go on), -1000 cancelled or not started.
    int SaveDocuments(TArcDocSetOrOne* document, int mode, bool ask, bool force, bool& closing,
                      bool& pendingUpdate);
    // Writes one document under its number (code 0) or a new one (-1) with box 7 composed anew; its
    // archive number after the write, and the record number of its main record when asked for; -1000
    // when the model's own question made the user give the store up.
    int StoreDocument(TArcDocument* document, TArchivModule& module, int writeCode,
                      uint32_t* headerRecNo = nullptr);
    // The save question's answer (a modal result or one of the program's own).
    virtual int AskSaveQuestion(int number, bool closing, bool notLast, bool conditional);
    // Prints the document (working tables first, the sheets printed marked); the print bridge's result,
    // 0 when nothing was printed, also during a print or an autosave.
    virtual int PrintDocument(int mode);
    // Posts the move-on event; its handling moves the focus to the next box for parameter 1.
    void PostMoveOn(int param);
    virtual void MemoOverflowMoveOn(int param);
    // The command dispatcher of the menu items and buttons by their tag: nothing while busy, only the
    // print, e-copy, close and calculator commands for a conditional number ("Усл"); the codes a window
    // does not know go to RunCommand.
    void CommandClick(int tag);
    virtual void RunCommand(int tag);
    // The electronic copy (6), its local (15) and remote (16) check and the secondary send (18).
    void ElectronicCopyCommand(int tag);
    // The print form "TD2"'s options before printing the whole document or the current goods item's
    // sheet; false when an option file could not be written (its error shown).
    bool SetAllSheetsPrintOptions();
    bool SetCurrentSheetPrintOptions();
    // A payment order of the record was released: the linked payments window, if open, links it.
    Q_INVOKABLE void AddLinkedPayment(int kind, int record);
    QPointer<TfrmPltLink> FPaymentLinks;
    // The communications button (tag 12) of the toolbar.
    QToolButton* FCommButton = nullptr;
    // A cargo declaration window renews the main window's conditional-declaration mark from box 7 after
    // an electronic copy: true when the mark is set. Other windows have none.
    virtual bool RenewConditionalMark() { return false; }
    // 1 shown, 0 hidden, -1 not added: the common commands by kind, rights and settings.
    int CommandVisibility(int tag) const;
    // The back-side editor of a kind for the current goods item (kind 12: the sheet holding it), with the
    // prepared text once; the editor's result, 0 when nothing was saved or the kind has no back side.
    // The goods list, when given, receives the goods numbers the rows went to.
    uint8_t EditBackSide(uint8_t kind, int helpContext, QList<int>* goodsList);
    // The declaration model's back-side boxes: true when the editor saved.
    bool EditBackSide(int side, int helpContext) override;
    // The goods order command: the user puts the goods items in another order; a real change renumbers
    // them and their back-side rows and marks the document modified.
    void ChangeGoodsOrder();
    // The text the next opening of the back-side editor starts its row with (an overflowing box).
    std::optional<QString> FBackSideText;
    // The text of the key that opened a box's own editor in its place (box 31's goods description): that
    // editor takes it as typed, so the key is not lost.
    QString FTypedAhead;
    // The window shows a conditional number ("Усл") as it was when shown.
    bool HasUnchangedConditionalNumber() const;
    // The Save command; false after an invalid box or a cancelled save.
    virtual bool SaveCommand(bool ask, bool force);
    void AutoSaveTimerTick();
    // The autosave interval of the setting AutoSaveTime, in milliseconds.
    static int AutoSaveInterval();
    // The setting AutoSave is on.
    static bool AutoSaveOn();
    // The close protocol; false keeps the window open.
    bool FormClose();
    QWidget* FCloseButton = nullptr;
    QAction* FCloseMenuItem = nullptr;
    // Picks a date for a date box; the pickers fill it.
    virtual void PickDate(TValue* value);
    vcl::PictureEdit* FEditor = nullptr;
    TLimitMemo* FMemoEditor = nullptr;
    std::function<void(QWidget* box)> FOnBeforeBoxEdit;
    int FSavedScrollH = 0;
    int FSavedScrollV = 0;
    QPointer<QScrollArea> FSavedScrollBox;
    // The goods combo's selection changed: its own handler runs.
    virtual void GoodsComboChange();
    // The messages of the design check at construction ("ExtLabels:"), shown once.
    QString DesignCheckMessage() const;

    // Navigation. The application's message hook while the window is active: true when handled.
    bool AppMessage(QObject* receiver, QEvent* event);
    void EditorKeyDown(QObject* sender, int& key, Qt::KeyboardModifiers shift);
    // Whether the active control takes part in box navigation; nextBoxMessage for the window's own
    // next-box message, which the memo editor also takes.
    bool IsNavigable(bool nextBoxMessage = false) const;
    // 0 to 3: the box's editing state, 3 when it got the focus.
    int GoToField(const QString& fieldName, bool quiet, bool force);
    int FLastKey = 0;
    Qt::KeyboardModifiers FLastShift;
    // Called once (with nullptr) when a move is about to focus a box, then cleared.
    std::function<void(QObject*)> FOnWrapOnce;
    // Goods items were removed: the next move frees them.
    bool FRemovedItemsPending = false;

    // The box menu: twelve items tagged 0 to 11, then the control's own items (tags -1 - i).
    QMenu* FBoxMenu = nullptr;
    void BoxMouseDown(QObject* sender, QMouseEvent* event);
    // The items of a menu context (bit t: the item of tag t); an unknown context offers those of 0.
    static int BoxMenuMask(int context);
    static void SetBoxMenuMask(QMenu* menu, int mask);
    void BoxCopy();
    void BoxCut();
    void BoxPaste();
    void BoxClear();
    void BoxAddToReference();
    void BoxOpenReference();
    void CopyBox18To21();
    void CopyBox25To26();
    void CopyBoxToOthers();
    virtual void SetMemoLimits();
    TColumnsGrid* boxMenuGrid() const;

    // Table boxes in grids: a column grid named "dbe" + a table's field name shows the table through
    // these events, which the window gives every such grid that has none of its own when a document is
    // bound. Row r counts the data rows from 0; r equal to the filled row count is the entry row.
    TGraphTable* TableOfGrid(const TDrawGrid* grid) const;
    void SyncGridRows(TDrawGrid* grid, TGraphTable* table);
    void AttachGridEvents();
    void CreateCellEditor(TColumnsGrid* grid, TUnknownColumn* column, QWidget*& editor, TCellEditorHandlers& handlers);
    void GridEnter(TColumnsGrid* grid);
    void GridGetCellText(const TColumnsGrid* grid, int row, QString& text, TUnknownColumn* column);
    void GridSetCellText(TColumnsGrid* grid, int row, const QString& text, TUnknownColumn* column);
    void GridSortText(TColumnsGrid* grid, int row, QString& text);
    void GridRowMoved(TColumnsGrid* grid, int from, int to);
    void GridSetMark(TColumnsGrid* grid, int row, bool& value);
    void GridGetMark(TColumnsGrid* grid, int row, bool& marked);
    void GridKeyDown(TColumnsGrid* grid, int& key, Qt::KeyboardModifiers shift);
    // The clipboard text of the marked rows (else of the current row), and its rows typed into the
    // entry row of a grid of the same class.
    void CopyGridRows(TColumnsGrid* grid);
    void PasteGridRows(TColumnsGrid* grid);
    QPointer<QWidget> FCurrentGrid;
    // The table box of the grid last entered; cleared with the editor as the current value is.
    TGraphTable* FCurrentTable = nullptr;

    // Fonts of the window's boxes, kept per window class in the registry settings.
    void ChooseWindowFont();
    void ChooseBoxFont(QObject* sender);

    // Pages, scrolling, splitters and the back-side popup: the handlers the window puts on the form's
    // controls once it is loaded. Turning a page runs the page events: before (it may refuse), after.
    static QScrollArea* ScrollBoxOf(QObject* control);
    // The combo box a control is or is the edit of; nullptr when none.
    static QComboBox* ComboOfControl(QWidget* control);
    bool TurnNotebookPage(int index);
    void NotebookPageChanging(QObject* sender, int newIndex, bool& allow);
    void NotebookPageChanged(QObject* sender, int index);
    // The box to focus on a page, searched from the edited box's order number; nullptr when none.
    QWidget* FirstBoxOfPage(int page, bool descending);
    void EditorEnter(QObject* sender);
    void EditorExit(QObject* sender);
    // Marks a focused check box with a frame 2 pixels around it; a second call takes it away.
    void InvertCheckBoxFrame(QWidget* check);
    // A plain label's click runs its panel's click handler.
    void LabelClick(QObject* sender);
    void SetOnClick(QWidget* panel, std::function<void(QObject* sender)> handler);
    QHash<QObject*, std::function<void(QObject*)>> FPanelClicks;
    void ScrollBoxWheelDown(QObject* sender, Qt::KeyboardModifiers shift, const QPoint& at, bool& handled);
    void ScrollBoxWheelUp(QObject* sender, Qt::KeyboardModifiers shift, const QPoint& at, bool& handled);
    void SplitterCanResize(QObject* sender, int& newSize, bool& accept);
    void SplitterMoved(QObject* sender);
    void SideSplitterMoved(QObject* sender);
    int FSplitterTop = 0;
    // Closes the gap below the visible children of a panel (a negative gap grows it).
    void ShrinkToFit(QWidget* control);
    // The control's hint in the aqua hint window under it (setting ViewBlueHint); nullptr shows the last.
    void ShowBoxHint(QWidget* control);
    QLabel* FHintWindow = nullptr;
    QPointer<QWidget> FHintControl;
    QAction* FBackMenuItem = nullptr;
    QMenu* FBackPopup = nullptr;
    void BackMenuClick();
    // The heading item "mnuBackCaption" is measured, coloured and drawn by the window; false for others.
    bool BackMenuItemParams(QAction* item, QColor& background, QFont& font, QColor& fontColor) const;
    bool BackMenuMeasureItem(QAction* item, int& height, int& width) const;
    bool BackMenuDrawItem(QPainter* painter, QAction* item, const QRect& rect) const;
    // The first back-side command of the kind that is visible, enabled and does something; nullptr.
    QAction* BackCommandOfKind(int kind) const override;

    // Goods items: the combo (nullptr: FGoodsCombo) lists them; n 0 lets the user choose.
    void FillGoodsCombo(QComboBox* combo);
    // Set by a window whose goods combo appends on "Новый" without asking: the base's question and its
    // limit of 100 items are left to the window's own change handler.
    bool FAppendsGoodsUnasked = false;
    // Item `number` appended: its entry "  - N -" put before "Новый" and selected.
    void AddGoodsComboEntry(int number);
    // Item `deleted` deleted from a document now holding `count` items: the entry before "Новый" goes
    // unless it is the only one; the number shown afterwards (the deleted one, or the last when it lay
    // past the end) is selected and answered.
    int DropGoodsComboEntry(int deleted, int count);
    void GoToGoods(int n);
    void AddGoodsFromArchive(int sourceKind);

    // Box text limits: the memo editor's overflow and the editors' options for the entered box.
    int MemoLimitExceeded(TLimitMemo* memo);
    int GoodsDescLimitExceeded(TLimitMemo* memo);
    void PrepareEditorForBox(QWidget* editor);

  protected:
    // Once the subclass has made its controls: the goods combo, notebook, toolbar, menu, memo limits and
    // handlers; then the base form's own set-up (at each showing).
    void Loaded() override;
    // The controls a freshly bound document starts from: fonts, colours, handlers, empty texts.
    void PrepareControls();
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The window's part of entering a check box or combo box: the open editor committed, the box's
    // value current and the box the last edited; a check box's labels take the active colour.
    virtual void BoxEnter(QWidget* box);
    void colourBoundLabels(QWidget* check, bool active);
    void captionCheckBox(QCheckBox* check);
    void closeEvent(QCloseEvent* event) override;
    // Esc is a key of the boxes (it undoes an edit); the window closes only through its close commands,
    // never as a dialog answered by Esc.
    void reject() override;
    // The communications bar follows a window whose communications button is down.
    void moveEvent(QMoveEvent* event) override;

    void RestorePlacement();
    void SavePlacement();
    void InstallHooks();
    void RemoveHooks();
    virtual void AttachTools();

    TArcDocSetOrOne* document_ = nullptr;
    TValue* currentValue_ = nullptr;
    TGraphParent* currentGoodsItem_ = nullptr;

    bool editorVisible() const;
    bool memoEditorVisible() const;

  private:
    friend class TDocShowFormTestAccess;
    void installPageHandlers();
    void prepareBackMenu();
    QWidget* firstBoxOfPage(int page, bool descending, int start);
    void wheelScroll(QObject* sender, Qt::KeyboardModifiers shift, int direction, bool& handled);
    // The message filter's part of the wheel: true when the window took it.
    bool wheelMessage(QWidget* target, QWheelEvent* wheel);
    void liftMemoLimits();
    bool carrySurplusToBackSide();
    QWidget* boxOfEditor(QWidget* editor) const;
    void makeEditors();
    int saveOneDocument(TArcDocument* document, bool ask, bool force, int& answer, bool notLast, bool& closing);
    // A write into the archive failed: the document goes into the user files and the user hears why
    // and where it is. False when the user files could not be written either.
    bool TellArchiveWriteFailed(const std::exception& e);
    // The document manager took the closed declaration over as its source.
    bool managerHoldsDocument_ = false;
    bool closeAllowed_ = false;
    void loadEditor(TExtLabelVar* label);
    void placeEditorCaret(TExtLabelVar* label);
    QPointer<QWidget> editedBox_;
    std::function<void(TExtLabelVar*)> savedValueHook_;
    std::function<void(TExtMemo*)> savedMemoHook_;
    QList<QChar> userChars_;
    void deliverDeferred();
    // A window its close protocol let go is no longer one of the open windows, though it lives on until
    // its deferred delete: none finds it again, shows it again or tells it anything.
    void leaveOpenWindows();
    void loadMemoLimits();
    void checkBoxLabels();
    void installComboHandlers();
    void prepareRateDate(TArcDocument* document);
    std::unique_ptr<TValute>& currencyItem(int which);

    QString className_;
    bool docShowLoaded_ = false;
    int updateLock_ = 0;
    QStringList deferredNotes_;
    bool hooksInstalled_ = false;
    // Cleared first thing in the destructor: the application's message filter may still be ours while
    // the widget base destroys the children, and the window must not be reached then.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::function<bool(QObject*, QEvent*)> savedMessageFilter_;
    bool messageFilterSaved_ = false;
    // The grid boxes handed out, one per table: a table gone leaves its box unused until a table takes
    // its place.
    std::map<const TGraphTable*, std::unique_ptr<TDocGridBox>> gridBoxes_;
    std::unique_ptr<TValute> eurItem_;
    std::unique_ptr<TValute> usdItem_;
    std::unique_ptr<TValute> nationalItem_;
    QString designCheck_;
    QHash<QObject*, std::function<void(QObject*)>> onEnter_;
};

// One step of a move inside a draw grid showing a table of that many filled rows: after Up or Down
// (without shift keys) the row above or below, else the previous (-1) or next (1) cell, wrapping to the
// row before or after; false when the move leaves the grid.
bool DrawGridStep(TDrawGrid* grid, int filledRows, int direction, int lastKey, Qt::KeyboardModifiers lastShift);

// A line of the goods item list of the copy to other goods items: "Товар %3.3d: " and the description on
// one line, cut at 60 characters with "..." when longer.
QString BoxCopyGoodsLine(int number, const QString& description);

// The declaration form's command (a menu item or a picker button) that Ctrl alone runs in a box; empty
// for a box without one.
QString CtrlBoxCommand(const QString& box);

// A command's shortcut field: "C" Ctrl, then "S" Shift, then "F" and the key number or a virtual-key
// code ("119" is F8).
QKeySequence CommandShortcut(const QString& field);

// The highest order number the fill mode gives a field of the document: its box count. Of its goods
// items only the current one counts, as the search by order number finds no other.
int HighestBoxOrder(const TArcDocument* doc);

// The program's main window among the top windows; nullptr when there is none (tests, start-up).
TMainFormTalvir* ProgramMainWindow();
// The value holding a document's registration number in its header: FSREG_NOM for the value
// declarations (kinds 21 and 28), box 7 (FV7) for the others; nullptr when the kind has none.
TValue* DocumentNumberValue(TArcDocument* document);

// Set while the program is shut down for an update or a restart: closing windows save nothing then.
bool& ProgramShuttingDown();
// The user has confirmed closing the program and its main window is closing the windows (the main
// window's Closing): they go without questions of their own, yet still save as at any other close.
bool ProgramTerminating();

// Told of a window's document just before the window frees it, so that whoever refers to it (the
// electronic-copy viewer) lets go first. Unset: nobody refers to a window's document.
std::function<void(TArcDocSetOrOne* document)>& DocumentReleaseHook();

// Every editor window open now, in the order they were made.
QList<TDocShowForm*> DocumentWindows();
// Hands a notice to every editor window but one (nullptr: all).
void BroadcastNotification(int code, const QString& text, TDocShowForm* except);

// The sheet of a kind's printed form that holds goods item Goods (the main sheet 1); 0 for a kind without
// goods sheets or a window showing no goods page (GoodsPageState -1).
int BackSideSheetNumber(uint8_t docKind, int goods, int goodsPageState);

// The texts of the window's parts for a test to answer: the rates question and the old-rates message.
extern const QString kRecalcTamStKey;
extern const QString kOldValutaKey;
