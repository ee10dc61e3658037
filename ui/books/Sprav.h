// The reference-book window: one DBF table browsed, searched, filtered, edited and picked from. A caller
// names the table, the columns (field and title), the key field and the fields it wants back, then runs
// it modally and reads the chosen key and values; it can also look a key up without showing itself
// (asking what to do when the key is missing) and write a record back. Filters are slots of xBase
// conditions, each on or off, joined with .and.; the user filter comes from the filter dialog and is
// remembered per table. Books found by a bare name are looked for in the program's folders in a fixed
// order. TGetRecordForm is the base of the one-record cards over a book's grid.
#pragma once

#include "ui/kit/GetForm.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QMenuBar;
class QStatusBar;
class QToolBar;
class QToolButton;
class QWidget;
class TApolloGrid;
class TSaveCondition;
class TSouz;
class TValue;
namespace win {
class RegistryIniFile;
}

// The folder of a table given by a bare name: the book's own folder when it holds the file, else the
// first of the program's DBF folder, the shared folder, APPS, the archive folder, the work folder and
// SAMPLES that does; empty when none. A name holding "\" is taken as a full path.
QString FindBookFile(const QString& bookFolder, const QString& fileName);

// A book window a picker owns for its life. The window may have a Qt parent too (for its placing); when
// that parent went first and took the window with it, the holder does not delete it again.
template <class T>
class TBookHolder {
  public:
    explicit TBookHolder(T* book) : book_(book) {}
    ~TBookHolder() { delete book_.data(); }
    TBookHolder(const TBookHolder&) = delete;
    TBookHolder& operator=(const TBookHolder&) = delete;
    T* get() const { return book_.data(); }
    T* operator->() const { return book_.data(); }
    T& operator*() const { return *book_; }

  private:
    QPointer<T> book_;
};

// The user filter's description as the per-user settings keep it, and back.
QString StoredFilterText(const QString& description);
QString FilterTextFromStore(const QString& stored);

class TfrmSprav : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmSprav(QWidget* owner = nullptr);
    ~TfrmSprav() override;

    // Caller's set-up.
    QStringList Columns;  // "FIELD=Title"
    QStringList ResultFields;
    std::vector<QVariant> ResultValues{QVariant()};
    std::vector<QVariant> StoreValues;
    QString KeyField;
    QString NameField;
    QString ChosenKey;
    QString InitialKey;
    QString NoIndexField;
    QString BookFolder;
    // Field name -> description "Title|..." (not owned); the columns when Columns is empty.
    const QList<QPair<QString, QString>>* FieldDescriptions = nullptr;
    // Field name -> value object that takes the field's text on a choice (not owned).
    const QList<QPair<QString, TValue*>>* Bindings = nullptr;
    // Filter slots: a condition and whether it is on.
    struct TFilterSlot {
        QString Condition;
        bool Active = false;
    };
    std::vector<TFilterSlot> Filters;
    QString UserFilterText;
    int UserFilterSlot = -1;
    bool FilterOn = false;
    bool SaveFilter = false;
    bool Opened = false;
    int LastKey = 0;
    bool DeletedHidden = false;
    // Off for books that have no supplied table to be refreshed from (the bank book).
    bool RenewAllowed = true;
    QString LayoutKey;
    std::function<void(TfrmSprav*)> OnFilterClick;
    // When set, replaces the insert action (books whose records are edited in a card).
    std::function<void(TfrmSprav*)> OnInsert;
    // Where the remembered positions and filters go; the program's registry-backed INI when unset.
    win::RegistryIniFile* SettingsStore = nullptr;

    TSouz* szBase = nullptr;
    TApolloGrid* grdBase = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QToolBar* tbChoice = nullptr;
    QToolBar* tbFind = nullptr;
    QToolBar* tbEdit = nullptr;
    QLineEdit* edtFind = nullptr;
    QComboBox* cbFindMode = nullptr;
    QToolButton* btnFind = nullptr;
    QToolButton* btnFilter = nullptr;
    QWidget* pnlFilter = nullptr;
    QCheckBox* cbFilter = nullptr;
    QMenuBar* mainMenu = nullptr;
    QMenu* mnChoice_Exit = nullptr;
    QMenu* mnEdit = nullptr;
    QAction* mnEditSplit = nullptr;
    QAction* acChoice = nullptr;
    QAction* acExit = nullptr;
    QAction* acEdit = nullptr;
    QAction* acHelp = nullptr;
    QAction* acInsert = nullptr;
    QAction* acDel = nullptr;
    QAction* acImport = nullptr;
    QAction* acRenew = nullptr;
    QAction* acPack = nullptr;
    QAction* acFilter = nullptr;
    QAction* acChangeFilter = nullptr;

    // The slot a check box controls, plus 1 (0: none).
    static int CheckTag(const QCheckBox* box);
    static void SetCheckTag(QCheckBox* box, int tag);

    virtual void UpdateActions();
    virtual void StoreChoice();
    virtual bool OpenBook(const QString& caption, const QString& tableName, const QString& indexName, int reserved,
                          bool exclusive, bool readOnly);
    virtual void Execute(const QString& keyValue, const QString& caption, const QString& tableName,
                         const QString& indexName, int reserved, QString& result);
    void ExecuteEx(const QString& caption, const QString& tableName, const QString& indexName,
                   const QString& scopeTop, const QString& scopeBottom, const QString& extraFilter,
                   const QString& keyValue, QString& nameValue, int reserved, QString& result);
    bool LookupOrChoose(QString& keyValue, const QString& caption, const QString& tableName,
                        const QString& keyField, bool seekFirst, bool askWhenMissing, int reserved);
    void StoreRecord(const QString& keyValue, const QString& tableName, const QString& keyField);

    void SetChoiceAllowed(bool value);
    bool GetChoiceAllowed() const { return choiceAllowed_; }
    void SetEditAllowed(bool value);
    bool GetEditAllowed() const { return editAllowed_; }
    bool IsReadOnlyBook() const { return !editAllowed_; }
    void SetEditMode(bool value);
    bool GetEditMode() const { return editMode_; }
    void SetFilterCaption(const QString& text);
    QString FilterCaption() const { return filterCaption_; }
    void SetFilter(const QString& condition) { SetFilterEx(condition, true); }
    void SetFilterEx(const QString& condition, bool active);
    void SetFilterOn(bool value);
    // Switches the check box's slot off (when it has one) and applies the filters again.
    void SwitchFilterSlotOff();
    // The active conditions joined and handed to the table; a condition it refuses raises
    // rtl::Exception "Invalid Query Expression".
    void ApplyFilters();
    QString ActiveCondition() const;
    // Adds a slot (or finds one of an equal condition); its number.
    int AddFilterSlot(const QString& condition, bool active);
    void FindNext(bool fromStart);
    // The user typing in the find box: the book moves to the first record whose value in the current
    // column (all columns with "По всем") begins with the text, as the grid's own search by typing does;
    // Enter in the box searches on from the current record (FindNext).
    void FindTyped(const QString& text);
    bool IsRecordVisible(uint32_t recNo);
    // For descendants' import: every record of a file the user picks handed to copyRecord(source, book);
    // an error is shown and stops the copy (records copied before stay).
    void ImportFromFile(const QString& title, const QString& fileFilter, const QString& tagName,
                        const std::function<void(TSouz& source, TSouz& book)>& copyRecord);
    // The same on a file already chosen.
    void ImportFromTable(const QString& storedPath, const QString& tagName,
                         const std::function<void(TSouz& source, TSouz& book)>& copyRecord);
    void CloseTable();

    // Action handlers.
    virtual void acChoiceExecute();
    void acExitExecute();
    void acEditExecute() { SetEditMode(!editMode_); }
    virtual void acInsertExecute();
    // Appends an empty record (preset by the function when given), posts it and inserts its grid row;
    // false when the table could not take it (the error shown).
    bool AppendRecord(const std::function<void(TSouz&)>& preset = {});
    void acDelExecute();
    void acPackExecute();
    void acRenewExecute();
    void acFilterExecute();
    void acChangeFilterExecute();
    // A filter check box clicked (the book's own when none is named): its slot flips.
    void cbFilterClick(QCheckBox* sender = nullptr);
    // Runs the filter dialog (tests answer it); the dialog's result and its state.
    std::function<int(class TfrmFilter& dialog)> RunFilterDialog;

    // What the form's showing and closing do (run by showEvent and done).
    virtual void FormShow();
    virtual void FormClose();

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* e) override;
    void done(int result) override;
    // Runs the window modally; the modal result.
    int ShowModalBook();
    QString tableFileName() const;
    QString registryKeyName() const;
    win::RegistryIniFile* settingsStore() const;

  private:
    void buildForm();
    void buildColumns();
    bool restorePosition();
    void refreshAround(uint32_t rec);
    // The column the find box searches: the grid's current one.
    QString findColumnName() const;

    bool choiceAllowed_ = true;
    bool editAllowed_ = false;
    bool editMode_ = false;
    QString filterCaption_;
    std::unique_ptr<TSaveCondition> layoutKeeper_;
    bool closing_ = false;
};

// A date edit's day as the program counts days (0: the edit's blank date, its minimum) and back.
int64_t DateEditDay(const class QDateEdit* edit);
void SetDateEditDay(class QDateEdit* edit, int64_t day);

// The base of one-record cards over a book's grid: "edt" + field name controls loaded from the grid's
// current record and stored back.
class TGetRecordForm : public TGetForm {
    Q_OBJECT
  public:
    explicit TGetRecordForm(QWidget* parent = nullptr) : TGetForm(parent) {}

    bool Modified = false;

    // Fills the controls from the empty position past the table's end; the table is left there.
    virtual void LoadBlank(TApolloGrid* grid);
    virtual void LoadFromRecord(TApolloGrid* grid);
    virtual void SaveToRecord(TApolloGrid* grid);
};
