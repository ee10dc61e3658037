// Structure descriptions: the memo STRUCT of a table catalogue record gives a table's fields as lines
// of fixed columns (name 1-10, type 12, width 14-16, decimals 18-19, and from column 21 an optional
// xBase expression that fills the field when records move into a new table version). Here they are
// parsed, compared with a table on disk, made into a new empty table, and used to copy records.
#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

#include <functional>

class QObject;
class TSouz;

// The value tree has a field description of its own under the same name (the description of one archive
// field); the two meet in the programs that link both layers, so this one lives in a namespace of its own,
// inline so that its users still call it by its name.
inline namespace tables {

class TFieldDescription {
  public:
    TFieldDescription() = default;

    TSouz* Catalog = nullptr;  // positioned on the record described; not owned
    QString MemoFieldName = QStringLiteral("STRUCT");

    // Parses the description of the catalogue's current record: true when a field was read. A line
    // that is wrong raises ECheckStrError naming the catalogue record and the line; the lines before
    // it stay read.
    bool ReadStructure();
    void Clear();
    int Count() const { return static_cast<int>(names_.size()); }
    int Current() const { return current_; }
    void SetCurrent(int index);
    // The current field; with nothing loaded: empty name, type ' ', 0.
    QString FieldName() const;
    QChar FieldType() const;
    int FieldWidth() const;
    int FieldDecimals() const;
    QString FieldExpression() const;

    const QStringList& Names() const { return names_; }
    const QStringList& Expressions() const { return expressions_; }

    // Opens the table of a role of the catalogue record shared and compares it with the description:
    // 1 every described field is there with its type, width and decimals; -1 one differs or is missing;
    // otherwise the open result (2 not found, 3 busy, 4 database error, 5 other, -2 skipped as missing).
    int OpenAndCompare(TSouz& table, int role, QObject* progressWindow);
    // An empty FoxPro table of the described fields under a new temporary name: that name, or empty
    // when it could not be made (the user was told).
    QString CreateTable(QObject* progressWindow);

  private:
    [[noreturn]] void fail(int line, const QString& reason) const;
    [[noreturn]] void failField(int line, const QString& field, const QString& reason) const;
    int number(int index, const QStringList& list) const;

    bool loaded_ = false;
    int current_ = 0;
    QStringList names_;
    QStringList types_;
    QStringList widths_;
    QStringList decimals_;
    QStringList expressions_;
};

}  // namespace tables

// Called for every record copied into a new table version while `active` stays true: (its object, the
// new table, the old table, active), the new record current.
using TRecordConverter = std::function<void(QObject* object, TSouz& target, TSouz& source, bool& active)>;

// Copies every record of the source into new records of the target by field name (record field
// lists), each then given to the converter; the target is committed after each record.
void CopyTableRecords(TSouz& source, TSouz& target, const TRecordConverter& converter, QObject* object,
                      QObject* progressWindow);
// Fills the target's record (in edit or insert state) from the source's current record by the
// description: a field without expression copied when both tables have it, a field with one given the
// expression's value only while it is still empty. A field that fails is left as it is.
void CopyRecordFields(const TFieldDescription& description, TSouz& source, TSouz& target);
