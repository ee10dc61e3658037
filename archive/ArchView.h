// The archive browser "Выбор из архива документов": the one window through which a kind's saved documents
// are seen. Mode 0 lets a caller choose a document (to open, to fill a new one from, to take goods from),
// mode 1 is the archive service of one kind at a time, mode 2 the cargo declarations for the broker's
// book of operations. The window owns the kind's seven tables, shows table 1 as a grid or as a card with
// the document's goods under it, and follows the current record with its buttons, the goods, the rows of
// tables 3 and 7 and the ticks of the documents linked to a cargo declaration. The commands of the
// filters, the marking menus, the maintenance and the copies are hooks (ArchViewCommands) that their own
// parts fill.
#pragma once

#include "archive/layouts/CardLayouts.h"
#include "core/data/Souz.h"
#include "model/linkeddocs/Idents.h"
#include "ui/kit/HelpBtnForm.h"

#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <vector>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSplitter;
class QTableWidget;
class TArcAddition;
class TArchivGrid;
class TArchivModule;
class TDocs;
class TfrmAFilter;
class TfrmBrokOp;
class TfrmCheckStructure;
class TColumnInf;
namespace vcl {
class Field;
}
namespace win {
class RegistryIniFile;
}

class TfrmArchView;

// The window's commands that other parts build; an unset one reports the hole when the user reaches it.
struct TArchViewCommands {
    std::function<void(TfrmArchView&, QObject* sender)> SetFilterClick;
    std::function<void(TfrmArchView&, QObject* sender)> BookMenuClick;  // the items of "Выбор ГТД"
    std::function<void(TfrmArchView&, QObject* sender)>
        SelectMenuClick;  // the marking items of the grid menu
    std::function<void(TfrmArchView&, Qt::MouseButton, Qt::KeyboardModifiers, QPoint)> GridMouseDown;
    std::function<void(TfrmArchView&)> DeleteClick;
    std::function<void(TfrmArchView&)> PackClick;
    std::function<void(TfrmArchView&)> ClearClick;
    std::function<void(TfrmArchView&)> ProcessBrokerBook;
    std::function<void(TfrmArchView&)> BackupMoveClick;
    std::function<void(TfrmArchView&)> ImportClick;
    std::function<void(TfrmArchView&)> ExportClick;
};
TArchViewCommands& ArchViewCommands();

// The last caption given to a browser; the date-range command builds on it.
extern QString ArchiveCaption;

class TfrmArchView : public THelpBtnForm {
    Q_OBJECT
  public:
    explicit TfrmArchView(QWidget* owner = nullptr);
    ~TfrmArchView() override;

    // The answer of "&Новый".
    static constexpr int mrNewDocument = 9008;

    // Shown modally through the dialogs host: QDialog::Accepted for a document chosen, Rejected,
    // mrNewDocument.
    int ShowModal();
    void SetMode(int mode);
    void FillSourceTypes(bool allowLinked, bool allowFiles, bool reset);
    void OpenKindTables(int kind, const QString& folder = QString());
    void OpenWorkingKindTables(int kind);
    void ApplyMode();
    void SetDocKind(int kind);
    void RebuildDocKind() { SetDocKind(FDocType); }
    void ClearCardControls();
    void ShowGoods();
    const cards::TDocFields* LayoutOf(int group) const;
    void OnSelectDesign();
    void RecordChanged();
    void TableOpened();
    void MainTableBeforeClose();
    void ExpressionFieldText(vcl::Field& field, QString& text);
    void CloseTables();

    // Choosing and marking: the linked document opened, the book's filters, the count of documents shown,
    // the marking menu and the mouse.
    void clbListDocsDblClick();
    void mnuRegListClick(QObject* item);
    void mnuTimeSetClick();
    void mnuResetClick();
    void ApplyBookFilter();
    void UpdateChosenCount();
    void N1Click(QObject* item);
    void N3Click();
    void grdArchivMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint at);
    void grdArchivMouseUp();
    void grdArchivKeyUp(int key);
    void grdArchivGetBtnParams(TColumnInf* column, QFont& font, QColor& colour, bool& sortMarker);
    // Maintenance of the shown kind's tables (right 6).
    void bnDeleteClick();
    void DeleteLinkedDocuments(bool deleting);
    void bnPackClick();
    void bnClearClick();
    void reopenAfterMaintenance();
    // The documents marked (the current one when none is), in marking order, each with its documents of
    // the kinds of the external codes when it is a cargo declaration; the table stands where it stood.
    std::unique_ptr<TDocs> GatherMarkedDocuments(const std::vector<int>& linkedCodes);
    // The documents listed for the user to untick, under the caption, with the confirm button's
    // caption; QDialog::Accepted on confirm.
    int ShowDocumentList(const TDocs& docs, const QString& caption, const QString& confirm);
    // "Перенести в архив": the marked documents copied into the long-term archive.
    void mnuBakMoveClick();
    // "О&бработать": each marked declaration entered in the broker's book and written back.
    void ProcessBrokerBook();
    bool EnterMarkedInBrokerBook(int16_t descArea, TfrmBrokOp& book);
    // "Копировать в...." and "Экспорт": the marked documents with a declaration's linked ones copied into
    // the archive tables of another folder, each under a new number of that folder's counter.
    void mnuExportClick() { ExportDocuments(); }
    void ExportDocuments();
    // The kinds of the list (the browser's, then the linked kinds of its first entry) copied into the
    // folder (stored form, trailing ""); false when the copy ended before its last kind.
    bool CopyKindsToFolder(TDocs& docs, const QString& folder, TfrmCheckStructure& progress, TSouz& catalogue);
    // "Добавить из....." and "Импорт": the merge window on closed tables, the kind opened again after.
    void mnuImportClick();
    // The search (0) and filter (1) dialogs, made on first use; while one is busy the window keeps its
    // tables (no other archive or source, no closing).
    void SetFilterClick(QObject* sender);
    bool FilterBusy() const;
    void DetachFilterForms(bool forget);
    std::array<TfrmAFilter*, 2> FFilterForms{};
    // The restriction of a shared table to the shown kind, which every filter of the window keeps.
    QString KindFilter() const;
    double FDateFrom = 0, FDateTo = 0;
    QString FTimeFilter;
    // The bounds of FTimeFilter as date keys ("yyyymmdd"; empty: open), which the date index's scope
    // takes, and the order the list had before it went to that index (-1: it has not).
    QString FTimeLow, FTimeHigh;
    int FOrderBeforeRange = -1;
    void ApplyDateScope();
    bool FMouseDown = false;
    int FMouseCol = -1, FMouseInData = -1;

    // The registry-backed store of the placement and the column widths; the program's when not set.
    win::RegistryIniFile* SettingsStore = nullptr;
    win::RegistryIniFile* Store() const;
    // The registry section of a kind's column widths: "TfrmArchView\" + its archive file + "\Columns".
    static QString ColumnsSection(int kind);

    // The choice panel (modes 0 and 2).
    QWidget* Panel1 = nullptr;
    QLabel* lblCount = nullptr;
    QPushButton *btnPrev = nullptr, *btnNext = nullptr, *btnCancel = nullptr, *btnSelect = nullptr,
                *btnNew = nullptr;
    QGroupBox* grpSource = nullptr;
    QComboBox* cbSourceType = nullptr;
    QRadioButton *rbtnCard = nullptr, *rbtnTable = nullptr;
    QPushButton *btnSearch = nullptr, *SetFilter = nullptr, *btnHelp = nullptr, *btnBroker = nullptr;
    // The service panel (mode 1).
    QWidget* Panel2 = nullptr;
    QPushButton *btnPrev1 = nullptr, *btnNext1 = nullptr, *bnClose = nullptr, *bnDelete = nullptr;
    QComboBox* cbArchives = nullptr;
    QRadioButton *rbtnCardArchives = nullptr, *rbtnTableArchives = nullptr;
    QPushButton *bnSeek = nullptr, *BitBtn1 = nullptr, *bnHelp = nullptr, *btnArch = nullptr,
                *btnRec = nullptr;
    // The table view with the linked documents under it, and the card view with its goods.
    QWidget* pnlGrid = nullptr;
    TArchivGrid* grdArchiv = nullptr;
    QSplitter* SplitterLink = nullptr;
    QWidget* pnlLinkedDocs = nullptr;
    QListWidget* clbListDocs = nullptr;
    QWidget* pnlFields = nullptr;
    QScrollArea* ViewScrollBox = nullptr;
    QTableWidget* grdGood = nullptr;
    QSplitter* RxSplitter1 = nullptr;
    QMenu *mnuBroker = nullptr, *pmSelect = nullptr, *popArch = nullptr, *popRec = nullptr;
    QAction *mnuZAP = nullptr, *mnuBakMove = nullptr;
    TSouz szVar;

    uint8_t FMode = 0;
    int FDocType = 0;
    int FShownKind = -1;
    int FRequestedKind = 0;
    QString FKeyField;
    bool FBuildView = true;
    bool FMultiSelect = false;
    std::array<TSouz*, 7> FTables{};
    QList<uint32_t> FMarked;
    TIdentList FLinked;  // the documents already chosen or linked
    cards::TDocuments FDocuments;
    int FChosenItem = 0;
    uint32_t FAnchorRecNo = 0;
    // The six linked-document modules, paired with the items of clbListDocs: kinds 112, 14, 21, 42, 28, 84.
    std::array<TArchivModule*, 6> FLinkedModules{};
    static const std::array<int, 6> LinkedKinds;

    // The object of the current source item (a kind, or -2 / -3), of cbArchives while the service panel is
    // shown.
    int SelectedSourceObject() const;
    // Whether table 1 stands on its first or its last record in its order and scope.
    bool AtFirstRecord() const;
    bool AtLastRecord() const;

    // The folder the shown kind's tables were opened from (stored form, trailing "\").
    QString OpenedFolder() const { return openedFolder_; }
    void cbSourceTypeChange();
    void cbArchivesChange();

  protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

  private:
    void buildControls();
    void buildMenus();
    QWidget* buildChoicePanel();
    QWidget* buildServicePanel();
    void openKind(int kind, const QString& folder, bool working, const std::function<bool()>& open);
    void OnNavigatorClick(bool next);
    void btnHelpClick();
    void restorePlacement();
    void savePlacement();
    // "Выбрано N документов" for n documents; after the list was made again, from the grid's count.
    void showChosenCount(int n);
    void updateCountOfList();
    void linkedTicks();
    void scopeToDocument(TSouz& table, const QString& key);
    QString kindTitle(int kind) const;
    bool tableOpen() const;
    void grdArchivKeyDown(int& key, Qt::KeyboardModifiers shift);
    void grdArchivDblClick();
    void cellColors(uint32_t rec, bool deleted, bool selected, QColor& background, QColor& text);
    uint32_t neighbour(uint32_t rec, int direction) const;
    void moveCursor(int direction);
    bool isMarked(uint32_t rec) const { return FMarked.contains(rec); }
    void toggleMark(uint32_t rec);
    void repaintGrid();
    void readOldHeading(int kind, QStringList& old, bool& hadSection);
    // The grid's columns, each as its field and width, into the kind's registry section.
    void saveColumnWidths(int kind);
    QWidget* cardWidget() const;
    void runCommand(const char* name, const std::function<void(TfrmArchView&)>& command);

    QString openedFolder_;  // the folder the tables of the shown kind were opened from
    bool placementFromIni_ = false;
    // While the window is being shown for its modal run no pending events are let in: a command that
    // closed the window before its modal loop began would leave that loop waiting for good.
    bool showing_ = false;
};

// Lets the user choose a document of the kind (or of a kind linked to it when the caller's kind differs)
// in a new browser and one of its goods items, and loads that item into the addition; the assortment
// store is told the item's source. False on Cancel, without the kind's field-description table, or when
// no item was chosen.
bool LoadGoodsItemFromArchive(QWidget* owner, int kind, int callerKind, TArcAddition* addition, int fillMode);
