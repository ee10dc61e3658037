// The goods assortment editor "Описание товара": the lines of one goods item of a cargo declaration in
// a grid over the holder's lines table, with a data-entry panel of one edit a field, running totals,
// new, copy and delete of lines, emptying, extra costs or discount spread over the costs, reserve copies
// brought back, and the print layout. The editor changes the holder's tables in memory only; the caller
// saves them afterwards (TMyGlobal::SaveItems) by its results.
#pragma once

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTableWidget;
class QTableWidgetItem;
class QWidget;
class TAdditionList;
class TMemTable;
class TMyData;
class TMyFields;
class TMyGlobal;
class TMyIniFile;

class TfrmGoodInf : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmGoodInf(QWidget* owner = nullptr, TMyGlobal* holder = nullptr);
    ~TfrmGoodInf() override;

    // Inputs.
    TAdditionList* GoodsItem = nullptr;
    QString GoodsCode;
    QString AddCode;
    QString RefDir;
    QString UserDir;
    int DocCode = 0;
    int GoodsNum = 0;

    // Results.
    bool SaveStarted = false;
    bool SaveDone = false;
    bool SingleNameOnFace = false;
    bool AssortmentChanged = false;
    bool WidthsChanged = false;
    QString TotalPlaces, FirstPlaceKind, TotalPhys, TotalDop, TotalNetto, TotalBrutto, TotalCost;

    // The print preview after Сохранить: (editor, the 18 shown flags, goods number, document code) ->
    // whether widths were changed. The shown-fields dialog: the 18 flags to change -> saved.
    using PreviewHook = std::function<bool(TfrmGoodInf&, const QList<int>&, int, int)>;
    using ShownFieldsHook = std::function<bool(TfrmGoodInf&, QList<int>&)>;
    static PreviewHook& Preview();
    static ShownFieldsHook& ShownFields();

    // The clipboard's text, read and written; Qt's clipboard unless a test puts its own.
    static std::function<QString()>& ClipboardText();
    static std::function<void(const QString&)>& SetClipboardText();

    // Entry aids.
    // Writes a text into a field of the current line by that field's rule; false when it does not fit.
    bool SetFieldText(const QString& field, const QString& text);
    void ClearCell();
    void CopyCell();
    void PasteClipboard();
    void CopyAllTable();
    void CopyDown();
    void ClearColumnBelow();
    void BuildDetal(bool fromEdit);
    // The lists at a data edit (its name) or at the grid (an empty name).
    void ShowUnitList(const QString& field, const QString& codeField, const QString& atEdit);
    void ShowPlaceList(const QString& field, const QString& codeField, const QString& atEdit);
    void ShowCurrencyList(const QString& field, const QString& codeField, const QString& atEdit);
    // The list of an empty field's Enter; false when the field has none.
    bool OpenFieldList(const QString& field, const QString& atEdit);
    void NextColumn();

    // Commands.
    void BtnAddClick();
    void btnCopyClick();
    void BtnDelClick();
    void SpeedButton1Click();
    void btnDopDiscountClick();
    // Spreads a percentage and an amount over the costs, added as extra costs or subtracted as a discount.
    void ApplyDiscount(double percent, double amount, bool extraCosts);
    void btnFromFileClick();
    void btnSaveAllClick();
    void btnCancelClick();
    void btnSetClick();
    void CalcTotals();
    void RefreshStatusBar();

    // The grid's row and column of the lines table; the field of a grid column.
    int CurrentLine() const;
    void GoLine(int line);
    QString ColumnFieldName(int gridColumn) const;
    // Writes a text into a field of the current line in the field's form; false when it does not fit.
    bool PutField(const QString& field, const QString& text);
    TMemTable& Lines() const;
    TMyGlobal& Holder() const { return *holder_; }
    TMyFields& Catalogue() const { return *fields_; }
    TMyData& References() const { return *data_; }
    bool MarkingLocked() const { return markingLocked_; }

    QTableWidget* strGrid = nullptr;
    QPushButton *BtnAdd = nullptr, *btnCopy = nullptr, *BtnDel = nullptr, *BtnFromBuf = nullptr,
                *btnToBuf = nullptr, *btnSaveAll = nullptr, *btnCancel = nullptr, *SpeedButton1 = nullptr,
                *btnDopDiscount = nullptr, *btnFromFile = nullptr, *btnSet = nullptr, *btnCalc = nullptr;
    QCheckBox *ChkMove = nullptr, *CBShowFormEdit = nullptr;
    QWidget* pnlCalc = nullptr;
    QLabel *LPlace = nullptr, *LPhys = nullptr, *LDop = nullptr, *LNetto = nullptr, *LBrutto = nullptr,
           *LCost = nullptr;
    QStatusBar* SBar = nullptr;
    QList<QLabel*> SBarPanels;
    QWidget* Pnl100 = nullptr;
    QList<QLineEdit*> DataEdits;
    QLabel* DBTnum = nullptr;
    class QListWidget *LBDopEd = nullptr, *LBPlaceEd = nullptr, *LBValEd = nullptr;

  protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

  private:
    void prepare();
    void newLine();
    // Deletes the current line and renumbers those after it; the position it had.
    int removeCurrentLine();
    void buildColumns(bool useLayout);
    void fillGrid();
    void readColumnWidths();
    void colourEntryEdits();
    void markStale();
    void showEntryPanel(bool on);
    void cellEdited(QTableWidgetItem* item);
    void dataEdited(QLineEdit* edit);
    void refreshEdits();
    void makeLists();
    void openList(QListWidget* list, const QString& field, const QString& codeField, const QString& atEdit);
    void listKey(QListWidget* list, class QKeyEvent* key);
    void listChosen(QListWidget* list);
    bool gridKey(QKeyEvent* key);
    QString codeFieldOf(const QString& field) const;

    TMyGlobal* holder_;
    std::unique_ptr<TMyFields> fields_;
    std::unique_ptr<TMyData> data_;
    std::unique_ptr<TMyIniFile> ini_;
    bool prepared_ = false;
    bool markingLocked_ = false;
    bool dopUnitFixed_ = false;
    QString fixedDopUnit_;
    bool filling_ = false;
    bool entryShown_ = true;
    // The open list: the field it fills, its code field, where the focus goes back, the typed prefix.
    QString listField_, listCodeField_, listReturn_, listPrefix_;
};
