// The field catalogue of the goods assortment: the fields of its three memory tables (the lines, the
// print layout of one goods item, the rows of the print preview), each with its xBase type, width and
// decimals, and the 18 columns of the assortment editor with caption, field, shown flag, width and
// read-only flag. Values live in the memory tables as texts; the catalogue puts a text into a field's
// own form (texts cut to the width, integers and numbers in their plain text with the point).
#pragma once

#include <QList>
#include <QString>

class TMemTable;

struct TMyField {
    QString Name;
    char Type = 'C';  // C text, N number
    int Width = 0;
    int Decimals = 0;
};

struct TMyColumn {
    QString Caption;
    int Field = 0;  // position among the line fields
    int Shown = 1;
    int Width = 60;
    bool ReadOnly = false;
};

class TMyFields {
  public:
    static constexpr int LineFieldCount = 27;
    static constexpr int ColumnCount = 18;
    enum Kind { kLines = 1, kLayout = 2, kPrintRows = 3 };

    // The last two flags come from the goods item's unit boxes and change nothing here.
    explicit TMyFields(bool markingLocked = false, bool = false, bool = false);

    bool MarkingLocked() const { return markingLocked_; }
    const QList<TMyField>& Fields(int kind) const;
    // The field of that name among a kind's fields; nullptr when it has none.
    const TMyField* Find(int kind, const QString& name) const;
    QList<TMyColumn> Columns;
    // The column's line field name.
    QString ColumnField(int column) const;
    // The column of a line field; -1 when the field is no column.
    int ColumnOf(const QString& field) const;
    // Read-only as the editor needs it: the marking too when it is locked.
    bool ColumnReadOnly(int column) const;

    // The text in the field's own form: a text cut to its width; a number as the memory field shows it
    // ("" for an empty one, whole for an integer field). A text that is no number raises
    // rtl::ConvertError.
    static QString FieldText(const TMyField& field, const QString& text);
    // Puts text into the table's current record by the kind's field of that name; a name the table or
    // the kind lacks is passed over.
    void SetText(TMemTable& table, int kind, const QString& name, const QString& text) const;

  private:
    bool markingLocked_;
};
