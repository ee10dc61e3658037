// The windows of the CMR, the TSD and the invoice share their goods page: a plain string grid "dbeFV32"
// whose row n the document's model writes from goods item n (row 0 holds the column titles), edited cell
// by cell in the window's own picture-field editor "cellEdit". A printable key or Enter on a cell opens
// the editor over it; leaving it writes the cell and the item's value of that column, Esc drops the edit.
// Insert, Delete and Down on the last row add and remove goods items within the count the document
// keeps. While the editor has the focus the window's message filter is off, so that the box navigation
// of the window does not take the editor's keys.
#pragma once

#include "platform/vcl/Application.h"
#include "ui/valuedocs/ValueDocView.h"

#include <QList>
#include <QStringList>

class QTableWidget;
class TArcAddition;
class TTransportDocument;
class TValue;
namespace vcl {
class PictureEdit;
}

// Whether a typed character opens the cell editor: its Windows-1251 code is 32 to 126 or 192 and above
// (the Cyrillic letters, but not "ё" and "Ё", which stand below them). A character the code page lacks
// opens nothing.
bool IsCellEditorKey(QChar c);

class TGoodsGridView : public TValueDocView {
    Q_OBJECT
  public:
    TGoodsGridView(const QString& className, QWidget* parent = nullptr);
    ~TGoodsGridView() override;

    // Keeps the document, then the base binding.
    void BindDocument(TArcDocSetOrOne* document) override;
    // A new document starts on sheet 1.
    void ChooseFillMode(QObject* argument) override;

    // Opens the cell editor over the grid's current cell with that cell's text (on), or hides it (off).
    void ShowCellEditor(bool on);
    // Unless the edit was cancelled, the editor's text without trailing blanks goes into the cell and into
    // the value of the cell's goods item that its column stands for; a text with a character the
    // document's tables cannot hold is refused with the reason and nothing is written. The editor is
    // closed in every case.
    void CommitCell();

    QTableWidget* GoodsGrid() const { return grid_; }
    vcl::PictureEdit* CellEdit() const { return cellEdit_; }
    bool CellEditing() const { return editing_; }
    TTransportDocument* TransportDocument() const { return transport_; }

  protected:
    // The grid made in the panel from the column list ("title;width;maximum length" a line, also kept
    // as the string holder "ColumnList") with the given row count, row 0 the titles; the first line of
    // the message list ("MessageList") is the question before a goods item is added.
    void makeGoodsGrid(QWidget* panel, const QStringList& columns, const QStringList& messages, int rows);
    // The value of the goods item that a column's text goes into; nullptr for a column that writes
    // nothing (the item number).
    virtual TValue* columnValue(TArcAddition* item, int column) const = 0;
    // The button's value by the button's name from its fifth character on: its country, when it belongs to
    // one, is chosen with the button's hint as caption. Whether a country was chosen.
    bool chooseCountryOfButton(QObject* button);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void gridEntered();
    // True when the key was the grid's to handle and is done with.
    bool gridKey(QKeyEvent* key);
    bool cellEditKey(QKeyEvent* key);
    void cellEditEntered();
    void cellEditLeft(Qt::FocusReason reason);
    // The row's goods item made current; nullptr when the row shows none.
    TArcAddition* itemOfRow(int row) const;
    bool itemIsEmpty(TArcAddition* item) const;
    int16_t workArea() const;
    // Down on the last row below the document's count: asks, and adds an item after the row on Yes.
    void offerNewItem(int row);
    // Insert: an item at the row; at the count only when the last item is empty, which then goes.
    void insertItemAt(int row);
    void deleteItemAt(int row);
    void rebindGoods(int row, int column);
    void takeMessageFilter();
    void giveMessageFilterBack();

    TTransportDocument* transport_ = nullptr;
    QTableWidget* grid_ = nullptr;
    vcl::PictureEdit* cellEdit_ = nullptr;
    QList<int> lengths_;
    QString addQuestion_;
    int editRow_ = -1;
    int editColumn_ = -1;
    bool editing_ = false;
    bool cancelled_ = false;
    vcl::Application::MessageFilter savedFilter_;
    bool filterTaken_ = false;
};
