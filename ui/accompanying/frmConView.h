// The editor window of the sea bill of lading ("Коносамент", kind 203). The bill shows twice: in Russian
// on the page "Внутренний" and in the foreign language on "Внешний". A translation dictionary (the book
// TRANSLAT: a Russian expression RUS and its foreign equivalent NOT_RUS) fills a foreign box from its
// Russian one, and remembers what the user types into a foreign box for the Russian text beside it. The
// goods show in two grids of one row per item and a blank row for a new one; the places, weights and
// amount are summed into their totals, which are written in words.
#pragma once

#include "ui/valuedocs/ValueDocView.h"

class TColumnsGrid;
class TConAddition;
class TConInternal;
class TCountry;
class TfrmSprav;
class TUnknownColumn;
namespace win {
class RegistryIniFile;
}

class TfrmConView : public TValueDocView {
    Q_OBJECT
  public:
    explicit TfrmConView(QWidget* parent = nullptr);
    ~TfrmConView() override;

    void BindDocument(TArcDocSetOrOne* document) override;
    // A new bill is an export.
    void ChooseFillMode(QObject* argument) override;
    // The direction's radio button; a bill without an archive number then has every Russian box and goods
    // value translated.
    void RefreshView() override;
    // The base menu, and for a label or memo box the item "Изменить шрифт".
    void PrepareBoxMenu(int menuContext, QWidget* control) override;
    // The designed size and column widths.
    void ResetLayout() override;

    TConInternal* Bill() const { return con_; }
    TColumnsGrid* RussianGrid() const { return russianGrid_; }
    TColumnsGrid* ForeignGrid() const { return foreignGrid_; }
    TfrmSprav* Dictionary() const { return dictionary_; }

    // The foreign counterpart (the value of the name without the final "_" in the same owner) takes the
    // dictionary's equivalent of the Russian value's text, when the dictionary holds exactly that text.
    // Whether the counterpart was filled.
    bool Translate(TValue* russian, TGraphParent* owner);
    // The foreign value's text goes into the dictionary for the text of its Russian value (the name with
    // "_"), replacing what the dictionary held for it; nothing for an empty Russian text.
    void Remember(TValue* foreign, TGraphParent* owner);

    // The designed size of the window.
    static QSize DesignedSize();
    // Where the layout is kept between runs; the program's registry-backed INI when unset.
    win::RegistryIniFile* LayoutStore = nullptr;

  protected:
    // The grids' rows for the items, and the layout kept from the last closing.
    void showEvent(QShowEvent* event) override;

  private:
    void buildLayout();
    void buildGrids();
    void installHandlers();
    TValue* boxValue(QObject* box) const;
    void directionClicked(QObject* button);
    void chooseSender();
    void chooseReceiver();
    void chooseCountry(QObject* button);
    void chooseUnit();
    void unitChanged();
    void openDictionary();
    // The words of a total: places, net, gross weight or the amount.
    void writeWords(TValue* total);
    void translateAll();

    // The goods grids (frmConViewGoods.cpp).
    void setupGrid(TColumnsGrid* grid, bool russian);
    void resetRows();
    void redrawGrids();
    TConAddition* itemOfRow(int rowData) const;
    void cellText(int rowData, const TUnknownColumn* column, QString& text) const;
    void cellEdited(int rowData, const TUnknownColumn* column, const QString& text);
    void gridKey(TColumnsGrid* grid, int& key, Qt::KeyboardModifiers shift);
    void rowMoved(int from, int to);
    // The total of a summed column counted again, rebound and written in words.
    void recount(const QString& column);

    TConInternal* con_ = nullptr;
    TfrmSprav* dictionary_ = nullptr;
    TColumnsGrid* russianGrid_ = nullptr;
    TColumnsGrid* foreignGrid_ = nullptr;
    // Set while a translation writes a foreign value, whose change is then not remembered.
    bool translating_ = false;
};
