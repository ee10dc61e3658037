// The program-wide holder of the goods assortment being edited. It keeps the current goods item's
// assortment lines, its print layout (the printed widths of the assortment table's columns) and the
// rows of the print preview in memory tables, loads them from and saves them to the rows of the work
// folder's USERBACK.DBF (box 31, FSTATUS "DESC" for a line and "SIZE" for the layout, each value a
// "name;value" line of FIELD_DATA), and collects from the box 44 rows the document groups that box 47's
// calculation reads. The values the models read are those of TMyGlobalValues below it; ProgramMyGlobal()
// makes the one holder and installs it for them.
#pragma once

#include "core/data/MyGlobalValues.h"
#include "refdata/assortment/MyFields.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TMemTable;

class TMyGlobal : public TMyGlobalValues {
  public:
    TMyGlobal();
    ~TMyGlobal() override;
    TMyGlobal(const TMyGlobal&) = delete;
    TMyGlobal& operator=(const TMyGlobal&) = delete;

    TMyFields Fields;
    // The goods item last loaded; each load replaces the tables, so a reference taken from them lasts
    // until the next load.
    TMemTable& Lines() const { return *lines_; }
    TMemTable& Layout() const { return *layout_; }
    TMemTable& PrintRows() const { return *printRows_; }

    // Box44Groups from the box 44 document rows of USERBACK.DBF in the work folder (the folder given is
    // not consulted). A goods number, box number or G4401 value that is no whole number raises
    // rtl::ConvertError.
    void LoadFromBackRows(const QString& folder = QString());
    // The G4480ET, G44S and G441A values of a box 44 row that describes a customs document, or false.
    static bool ParseBox44Text(const QString& text, QString& first, QString& second, QString& third);

    // Lines and Layout (and an empty PrintRows) of the goods item; nothing is read for a negative
    // document code. A failing read is reported and keeps the tables of the last good load.
    void LoadTables(int docCode, int goodsNum);
    // LoadTables, then the number of lines; -3 after a report when the load raised an error.
    int LoadItems(int docCode, int goodsNum);
    // Writes the lines (only when they changed; with a reserve copy) and always the layout. A goods
    // number below 1 is asked for first. False when the assortment could not be saved in full: the
    // user has been told, and told where its reserve copy is.
    bool SaveItems(int docCode, int goodsNum, bool linesChanged, bool layoutChanged);
    // PrintRows anew from Lines.
    void BuildPrintRows(int docCode, int goodsNum);
    // Gives the table the fields of a kind (TMyFields::kLines, kLayout, kPrintRows); it becomes empty.
    void DefineFields(TMemTable& table, int kind) const;
    // The rest of the first line that begins with the field's name and ";"; empty when there is none.
    static QString ValueOf(const QString& field, const QStringList& lines);

    // The goods number dialog (TfrmGetNumTov), installed by the program: the number given, or 0 when none
    // was.
    static std::function<int()>& AskGoodsNumber();

  private:
    QString userBackPath() const;
    QString storedText(const TMemTable& table, int kind, bool lineHead) const;

    std::unique_ptr<TMemTable> lines_;
    std::unique_ptr<TMemTable> layout_;
    std::unique_ptr<TMemTable> printRows_;
};

// The program's holder, made on first use and installed as MyGlobal() (keeping the values set so far).
TMyGlobal& ProgramMyGlobal();
