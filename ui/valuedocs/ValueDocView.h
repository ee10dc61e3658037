// What the windows of the customs value declarations and of the correction form share beyond the
// document window: pages, menus and string lists built from tables, every event reaching a named slot,
// the books they open behind replaceable calls (tests answer them as a user of the book would), and the
// link of a goods item to a goods item of a cargo declaration.
#pragma once

#include "ui/declaration/BoxPages.h"
#include "ui/docwindow/DocShowForm.h"
#include "ui/valuedocs/ValueDocRules.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class TDCLEditForm;
struct TRegimeNodeData;
class TGr14Form;
class TStrHolder;
struct TDeclarantPerson;
struct TGoodsChoiceInfo;
namespace vcl {
class TableDataset;
}

// A reference book opened over a table of the reference folder.
struct TValueDocBookRequest {
    QString Table;        // file name in the reference folder
    QString Caption;
    QString KeyField;     // the index and the column the answer comes from
    QString ResultField;  // empty: the key field
    QString ScopeTop;     // both empty: the whole table
    QString ScopeBottom;
    QString Position;     // the key to stand on first
    int HelpContext = 0;
};

// The books and choices the windows open. Each member, when set, stands in for the real dialog.
struct TValueDocBooks {
    // The answer of the book; empty when nothing was chosen.
    std::function<QString(const TValueDocBookRequest&)> Book;
    std::function<int(TGr14Form& picker, const QString& inn)> Declarants;
    std::function<int(TDCLEditForm& book, TDeclarantPerson& person)> Persons;
    // The goods choice of a cargo declaration, over its model or its archive goods table: the goods
    // number, 0 when cancelled.
    std::function<int(TArcDocument* document, vcl::TableDataset* table, const TGoodsChoiceInfo& info)> Goods;
    // The archive list's choice of one cargo declaration, loaded; nullptr when none was chosen. The caller
    // owns it.
    std::function<TArcDocument*()> ArchiveDeclaration;
    // The commodity code choice for a value (export or not): whether the value took a code.
    std::function<bool(TValue* code, bool exportFlag)> CommodityCode;
    // The regime choice over a regime book: whether a leaf was chosen, with its fields.
    std::function<bool(const QString& book, int helpContext, TRegimeNodeData& chosen)> Regime;
};
TValueDocBooks& ValueDocBooks();

QString RunValueDocBook(const TValueDocBookRequest& request);
bool RunValueDocRegime(const QString& book, int helpContext, TRegimeNodeData& chosen);
// The archive list's choice of a cargo declaration (ArchiveDeclaration), loaded; the caller owns it.
// nullptr when none was chosen, it did not load, or the program set no list (reported).
TArcDocument* ChooseArchivedDeclaration();

class TValueDocView : public TDocShowForm {
    Q_OBJECT
    friend class TGoodsComboHold;

  public:
    TValueDocView(const QString& className, QWidget* parent = nullptr);

    // The slots of the window's handlers by name; RunHandler runs one (nothing when empty).
    QHash<QString, TDclHandler> Handlers;
    void RunHandler(const QString& name, const TDclEvent& event);
    void RunHandler(const QString& name, QObject* sender);
    // Every handler name a control, menu item or event of the window runs.
    QStringList HandlerNames() const;

    // The declaration the window's goods come from when the document manager holds it: its source
    // when that is a cargo declaration of the archive number and place.
    static TArcDocument* ManagerDeclaration(int archiveNumber, int place);

  protected:
    // The speed bar is one row under the menu, the pages taking the rest of the window.
    void BuildToolbar() override;
    // The menu bar "MainMenu", the speed bar, the notebook "OvcNotebook" with the pages, the status bar,
    // the menus and popups.
    void buildWindow(const TBoxPageRows* pages, size_t pageCount, const TBoxMenuRow* menus, size_t menuCount);
    TStrHolder* addHolder(const QString& name, const QStringList& lines);
    QStringList holderLines(const QString& name) const;
    QAction* action(const QString& name) const;
    // A goods code typed into its box (the change event): a code of 9 characters missing from the
    // classifier asks whether to pick one (Yes), refuse it (No) or keep it (Ignore); any other length is
    // picked. The question is two lines of "StrHolder" from firstLine.
    void checkGoodsCode(const TDclEvent& event, TValue* code, bool exportFlag, TValue* additional = nullptr,
                        int firstLine = 0);
    // The commodity code choice for the value (with the item's additional code when given), the autosave
    // held meanwhile; the value's text after it.
    QString pickCommodityCode(TValue* code, bool exportFlag, TValue* additional = nullptr);
    // The document number for a new date by the rule, under the number mask and the check program's date
    // of the settings (see ValueDocNumberForDate): a null text when the number stays.
    static QString numberForDate(TValueDocNumbering rule, const QString& number, const QString& date,
                                 const QString& archiveText);
    // The declarants' persons book over the book given: whether a person was chosen into person.
    bool choosePerson(TDCLEditForm& book, TDeclarantPerson& person);
    // The goods item of the linked declaration (FKOD_ARC and FMESTO of the document) for the current goods
    // item: from the document manager's declaration when it is that one, else from the archive's goods
    // table through a temporary declaration of the fill mode. A number another item carries (taken) is
    // refused with the message and the choice offered again. The chosen number, 0 when none (or no
    // source); with one, the item has taken the declaration item's data.
    int takeDeclarationGoods(TArcDocument& doc, TArcAddition* current, int fillMode,
                             const std::function<bool(int)>& taken, const QString& takenMessage);
    // The handlers of the goods menu: go to an item, delete the current or a numbered item, insert before
    // the current or a numbered one, a new one after all (the combo's "Новый" entry, then newGoods), or
    // one from another document of the kind.
    void installGoodsMenu(const std::function<void(int)>& deleteGoods, const std::function<void()>& newGoods);
    // A goods item may be inserted: no other goods command runs, and the user agrees unless silent.
    bool confirmInsertGoods(bool silent) const;
    // The goods combo after its change: enabled and focused, the box that was edited focused again.
    void finishGoodsCombo(QWidget* edited);
    // Whether the document is idle (no load, bind or save running).
    bool documentIdle() const;
    // The text of a value label's change event ('new' when the event carries none).
    static QString eventText(const TDclEvent& event);

    QStringList handlerNames_;
};

// Holds a document in a state for a stretch of code, the old one back on every way out.
class TValueDocStateHold {
  public:
    TValueDocStateHold(TArcDocument* doc, uint8_t state);
    ~TValueDocStateHold();
    TValueDocStateHold(const TValueDocStateHold&) = delete;
    TValueDocStateHold& operator=(const TValueDocStateHold&) = delete;

  private:
    TArcDocument* doc_;
    uint8_t before_;
};

// A goods command's busy state: FAutoSaving set (no autosave and no second goods command meanwhile), the
// focused control remembered, the box editor committed and the hourglass shown; an insertion also
// disables the window and shows " Обработка рабочих файлов ...". All undone on every way out, the
// document idle again.
class TGoodsCommandHold {
  public:
    TGoodsCommandHold(TValueDocView& window, bool insertion);
    ~TGoodsCommandHold();
    TGoodsCommandHold(const TGoodsCommandHold&) = delete;
    TGoodsCommandHold& operator=(const TGoodsCommandHold&) = delete;

  private:
    TValueDocView& window_;
    QPointer<QWidget> focus_;
    bool insertion_;
};

// The goods combo's change under way: the box editor committed, the combo disabled under the hourglass
// until the end; the box that was being edited.
class TGoodsComboHold {
  public:
    explicit TGoodsComboHold(TValueDocView& window);
    ~TGoodsComboHold();
    TGoodsComboHold(const TGoodsComboHold&) = delete;
    TGoodsComboHold& operator=(const TGoodsComboHold&) = delete;
    QWidget* Edited = nullptr;

  private:
    QPointer<QWidget> combo_;
};

// The windows join the window factory under their class names; a correction form's back side learns the
// corrected declaration's goods number of its item.
void InstallValueDocForms();
