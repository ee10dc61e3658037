// The back-side editor: a modal window over the stored rows of one back-side kind of one goods item, one
// additional sheet or the whole document. The rows are copied into a temporary table of the window's own,
// edited in a grid (row commands) and in a field panel built from the kind's field list, and on OK
// carried over to the front of the document and written back. OpenBackSideEditor is the only road in.
#pragma once

#include "model/boxes/BackSideKinds.h"
#include "ui/kit/GetForm.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QSplitter;
class QTemporaryDir;
class QToolButton;
class TApolloGrid;
class TInfoLine;
class TArcDocument;
class TLTable;
class TMemValue;
class TSouz;
namespace vcl {
class Field;
class PictureEdit;
}

// One vehicle of box 18 offered to box 33.
struct T1821For33 {
    int Box = 18;
    QString Number;
    int Sequence = 0;
    QString Document;
    QString Line;  // what the choice shows
};

// One stored row offered as a source: its display line and its back-table record.
struct TSourceRow {
    QString Line;
    uint32_t Record = 0;
};

class TFrmBackGtd;

// The temporary table's controls hear nothing for a step; its end, also by an error, tells them the data
// changed.
class TControlsOff {
  public:
    explicit TControlsOff(TSouz& table);
    ~TControlsOff();
    TControlsOff(const TControlsOff&) = delete;
    TControlsOff& operator=(const TControlsOff&) = delete;

  private:
    TSouz& table_;
};

class TFrmBackGtd : public TGetForm {
    Q_OBJECT
  public:
    explicit TFrmBackGtd(QWidget* parent = nullptr);
    ~TFrmBackGtd() override;

    // --- opening (the steps of OpenBackSideEditor before the window is shown) ---
    // Keeps the document and reads its regime code.
    void BindDocument(TArcDocument* document);
    // Box, letter and key goods number from the kind; the allowed modes and the starting mode.
    void SetKind();
    // 0 the row grid, 1 the field panel; nothing when the mode is not allowed.
    void SetMode(int mode);
    // The kind's field list parsed into FieldList.
    void BuildFieldList();
    // Everything up to showing: caption, buttons, the temporary table with the rows loaded. False when
    // the back table does not open (nothing to show); the temporary table that cannot be created raises.
    bool PrepareEditor(TArcDocument* document, TLTable& backTable, int goodsNumber, const QString* presetText,
                       int kind);
    // The back table's state put back after the window: closed when the window opened it, else its order.
    void ReleaseBackTable();

    // --- the row list (grid mode) ---
    void New();
    void Edit();
    void Save();
    void Ignore();
    void Copy();
    void Delete();
    void MoveRow(bool up);
    void Sort();
    void ToggleSkipPrint();
    void DeleteEmptyRows();
    // The record number of kind 7's protected row, -1 when there is none; 0 for every other kind.
    int FindCertificationRow();
    void RefreshBackPrint(bool force, bool silent);
    void SetSkipPrintQuietly(bool value);
    // The command buttons and the record readout after a change of the current record.
    void UpdateCommands();
    // The vehicle kind shared by the transport rows: "00" when they differ, the default when none.
    QString CommonVehicleKind();

    // --- filling rows from elsewhere ---
    // The stored rows of the transport boxes (otherKinds) or of the copy-source goods items.
    QList<TSourceRow> ListSourceRows(bool otherKinds);
    QList<T1821For33> ListBox18Vehicles();
    // The goods choice for the copy targets (GoodsList) or sources (CopySourceList); the summary text.
    QString ChooseGoods(bool targets);
    // btnGr1821 (F2) and the copy-from button.
    void FillFromOther(QObject* sender);
    // Kind 15: the overflow of box 31's goods description.
    void FillFromGoodsDescription();
    // Shift+Insert and btnPaste: the clipboard's lines into the grid's current column.
    void PasteFromClipboard();

    // --- the save ---
    // The kinds to save: the edited one, the copy targets the user accepts, boxes 26 and 25 with 18 and
    // 21; ascending.
    QList<int> AskCopyTargets();

    // --- box 44 rows ---
    void NewBox44Row(int documentKind);
    void EditBox44Row(int documentKind);
    // The box 44 documents dialog on the current row or a new one; a row it found no document for is
    // offered for deletion.
    void RunBox44Dialog(int documentKind, bool edit);
    // Kind 7: only the fields of the row's category are shown; false.
    bool ApplyBox44Layout(int row, int subrow);
    void ShowBox44Fields(const QString& mask, int subrow, int row);
    // The certification-obligation row of the current goods item added (required) or removed, and the
    // box 44 rows saved, without showing the window.
    void SyncCertificationRow(bool required, QList<int>* goodsList, const QString* presetText, int helpContext,
                              TLTable& back, TArcDocument* document);

    // --- the pickers of the field panel ---
    // The handler of every picker button "abtn" + field.
    void PickerButtonClick(QObject* sender);
    // The chosen box 44 line category, 0 or less when cancelled.
    int ChooseBox44Line(const QString& caption, int current);

    // --- the field panel of one row ---
    void LoadRowIntoPanel();
    void StoreRowFromPanel();
    void FieldExit(QWidget* control);
    // Greys fields and changes captions by the row's values.
    void Prepare();
    void RefreshControls() override { Prepare(); }
    // The row commands' keys in grid mode; the others go to the field navigation.
    void HandleNavigationKey(QKeyEvent* key, bool& handled) override;
    // The grid column's edit mask for a field; builds the field's panel at the running position.
    QString AddFieldPanel(int& top, const TAvailField& field);

    // --- composed texts and the transfer to the front ---
    // One printed line per row (record numbers in FrontRecords and BackRecords), into both lists and
    // into FrontLines and BackLines.
    void ComposeBox44Lines(QStringList& backLines, QStringList& frontLines);
    // Carries the kind's rows over to the front of the document; false only for the box 44 kinds when no
    // goods item was rebuilt.
    bool TransferToFront(int kind);
    // The box 44 line of the current goods item's block for a line and subline; none for others.
    TInfoLine* InfoLineOf(int line, int subline) const;

    // --- what the window holds ---
    int Kind() const { return kind_; }
    int GoodsNumber() const { return goodsNumber_; }
    int Box() const { return box_; }
    QChar Letter() const { return letter_; }
    int Mode() const { return mode_; }
    bool ModeAllowed(int mode) const { return allowedModes_.contains(mode); }
    TArcDocument* Document() const { return document_; }
    TLTable* BackTable() const { return backTable_; }
    TSouz* Temp() const { return szTemp; }
    const TAvailField* FieldOf(const QString& name) const;
    QString TempFileName() const { return tempFileName_; }
    int RegimeCode() const { return regimeCode_; }
    bool CorrectionForm() const;
    // The goods number of the corrected declaration (value correction form); 0 when unknown.
    int CorrectedGoodsNumber = 0;

    std::vector<TAvailField> FieldList;
    QList<int> GoodsList;        // the goods numbers the edit applies to; the first is the window's own
    QList<int> CopySourceList;   // the goods items whose rows are copied in
    QList<int> KindsToSave;
    bool Loaded = false;          // rows were read from the back table
    bool SideChosen = false;      // the user decided which rows go on the front
    bool CopyFrom = true;         // copying rows from other goods is allowed
    QString DefaultVehicleKind;   // at most 2 characters
    QString CommonKind;           // the last CommonVehicleKind, at most 2 characters
    QString DefaultContainer;     // 1 character
    QString PresetText;
    bool HasPresetText = false;
    TMemValue* PrintedImage = nullptr;  // the document's memo memBackPrint shows and edits
    bool PrintedImageFlag = false;      // every post refreshes the printed image
    bool PrintedImageEdited = false;    // the user changed memBackPrint
    QStringList FrontLines;
    QStringList BackLines;
    QList<uint32_t> FrontRecords;       // record numbers of the front lines
    QList<uint32_t> BackRecords;

    // --- the form's controls ---
    QWidget* pnlTop = nullptr;
    QToolButton* sbtnCopyFrom = nullptr;
    QLabel* lblCopyFrom = nullptr;
    QLabel* lbCopy = nullptr;
    QCheckBox* chkCopy = nullptr;
    QLineEdit* ediBackCopy = nullptr;
    QToolButton* spBackCopy = nullptr;
    QCheckBox* cbSKIP_PRT = nullptr;
    QCheckBox* cbSortG44 = nullptr;
    QLabel* lb_SortG44 = nullptr;
    QPushButton* btnSort = nullptr;
    QWidget* pnlStatus = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* lblRecord = nullptr;
    QWidget* pnlGrid = nullptr;
    TApolloGrid* grdTemp = nullptr;
    QWidget* pnlMoveRec = nullptr;
    QPushButton* btnUp = nullptr;
    QPushButton* btnDown = nullptr;
    QSplitter* splGrid = nullptr;
    QPlainTextEdit* memBackPrint = nullptr;
    QLabel* lblBackPrint = nullptr;
    QMenu* mnuPopupGrd = nullptr;
    QAction* mnuSkip_Prt = nullptr;
    QAction* mnuCreateBackPrint = nullptr;
    QWidget* pnlButtons = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnNew = nullptr;
    QPushButton* btnEdit = nullptr;
    QPushButton* btnDouble = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnGr1821 = nullptr;
    QPushButton* btnPaste = nullptr;
    QWidget* pnlFields = nullptr;
    QScrollArea* sbFields = nullptr;
    QWidget* pnlForm = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnIgnore = nullptr;
    TSouz* szTemp = nullptr;

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildControls();
    void createTempTable();
    void loadRows();
    void buildPanel();
    void clearPanel();
    void setupGridColumns();
    void writeTempValue(const QString& field, const QString& value, const QString& rowName);
    bool handleGridKey(QKeyEvent* event);
    QWidget* panelControl(const QString& prefix, const QString& name) const;
    void greyField(const QString& name, bool grey);
    bool isEmptyRow();
    void swapRecords(uint32_t a, uint32_t b);
    // The grid shown again on the target record (0: the current one).
    void refreshGrid(uint32_t target = 0);
    void askStoredDates();
    bool transferBox44(int kind);
    QString sourceLine(int kind, const QHash<QString, QString>& values) const;
    void writeSourceValue(const QString& field, const QString& value);
    void prepareBox44();
    // The skip-print flag a new row starts with, by kind and the rows there are.
    bool newRowSkipFlag() const;
    void packTemp();
    void setCaption(const QString& labelName, const QString& text);
    void restoreCaptions();

    TArcDocument* document_ = nullptr;
    TLTable* backTable_ = nullptr;
    bool backOpenedHere_ = false;
    bool backWasTranslating_ = true;
    uint16_t backOpenMode_ = 0;
    int backOrder_ = 0;
    int kind_ = 0;
    int goodsNumber_ = 0;
    int box_ = 0;
    QChar letter_ = u'*';
    QList<int> allowedModes_;
    int mode_ = 0;
    int regimeCode_ = 0;
    QString savedDateFormat_;
    std::unique_ptr<QTemporaryDir> tempDir_;
    QString tempFileName_;
    bool quiet_ = false;
    QPointer<QWidget> firstControl_;
    QPointer<QWidget> lastFocused_;
    QPointer<QPlainTextEdit> memoControl_;
    QStringList droppedDates_;
    QHash<QString, QString> savedCaptions_;
};

// Opens the back-side editor of a kind for a goods item (or sheet), shows it modally and, on OK, saves
// the rows; the result of the save, 0 when cancelled or when the window did not open. On OK the
// goods list, when given, receives the goods numbers the edit was applied to.
uint8_t OpenBackSideEditor(TArcDocument* document, TLTable& backTable, int goodsNumber, const QString* presetText,
                           int helpContext, const QString& helpFile, QList<int>* goodsList, int kind);

// The nodes a back-side save changed bound to the form's controls, first to last, and the document's
// queue emptied (without a form they are only dropped from it).
void BindRedisplayQueue(TArcDocument* document, QObject* form);

// A temporary table column's text as the rows store it: numbers in their shortest form with "." whatever
// the locale (empty for none), dates in the short date format, other texts without trailing blanks.
QString RowFieldText(const vcl::Field* field);

// A field panel entry's text, numbers read and written as numbers ("." or "," as the separator; empty
// for none), other texts as they stand.
QString PanelEntryText(vcl::PictureEdit* entry);
void SetPanelEntryText(vcl::PictureEdit* entry, const QString& text);

// The entry picture of a field in the panel (empty: none) and whether a text field keeps its blanks;
// the edit mask of its grid column.
QString BackFieldPicture(const TAvailField& field, bool upperCase, bool* keepBlanks = nullptr);
QString BackGridMask(const TAvailField& field);

// The printed reference of one previous document of box 40 from a row's kind code, customs office code,
// goods number, document number and date.
QString ComposeBox40Text(const QString& kindCode, const QString& officeCode, const QString& goodsNumber,
                         const QString& number, const QString& date);
// -1, 0 or 1: the numbers each text begins with compared.
int CompareLeadingNumbers(const QString& a, const QString& b);

// The clipboard text the import reads; the program's clipboard unless a test puts another source.
std::function<QString()>& BackSideClipboardText();

// The single box 29 row of kind 2 written from the document's box 29 office, the kind's stored rows
// deleted first when asked; the back table opened exclusively when closed and closed again, else its
// order put back. Nothing is written when the table does not open.
void WriteBox29Row(TArcDocument* document, TLTable& back, bool deleteFirst, int kind, int goods);

// The document kind book ("Выберите тип документа") keyed by KOD on the preset code, with the filter and,
// when number is not 0, that number as its range; the chosen code (empty when none) and the result field.
QString PickDocumentKind(const QString& book, const QString& preset, const QString& resultField, QString& code,
                         const QString& filter, int number, QString& name);
