// Where a check error lands in the electronic copy: the copy table its ALIAS or its box points to, the
// record of the declaration's number (and goods item, page or payment), and the field; and writing a
// corrected value into that field by the field's type.
#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <memory>

class TSouz;
namespace vcl {
class Field;
}

// The copy tables in the order of the external-document list, as the checker's ALIAS names them.
inline const QString kCopyAliases = QStringLiteral(
    "|DECL|DOBLIST|?G47|GTDGB|GTDAVTO|GTDDKD|GTD40|GTD44|?GTD33|CARDTS| |?SLOTM|?MHC50|?INFO|GTDDDTEC|");

// The index of the copy table of an error (its ALIAS, its box GRAFA, its goods number); -1 for none.
int CopyTableIndex(const QString& alias, const QString& grafa, int goods);

// What an error record says of its place in the copy.
struct TErrorPlace {
    QString Alias, Grafa, Field;
    int Goods = 0;
    int Noborot = 0;
    QString G071, G072, G073;  // G072 as stored: YYYYMMDD
};

// The copy tables a report opened, by index; each is opened on first use (shared, writable, FoxPro-style,
// from the copy folder, when its file is there) and kept until the cache goes.
class TCopyTables {
  public:
    TCopyTables();
    ~TCopyTables();
    void SetFolder(const QString& folder) { folder_ = folder; }
    void SetNames(const QStringList& names) { names_ = names; }
    // The open table of the index, or none.
    TSouz* Table(int index);

  private:
    QString folder_;
    QStringList names_;
    std::map<int, std::unique_ptr<TSouz>> tables_;
};

// The field of the copy table, on the record the error refers to; none when the table, the record or the
// field is not there.
vcl::Field* FindCopyField(TCopyTables& tables, const TErrorPlace& place);

// Writes the value into the field of the current record (edit, post) by the field's type: whole numbers,
// numbers, dates or text; a text that is no such number or date writes nothing and cancels the edit.
// True when written.
bool WriteCopyValue(vcl::Field& field, const QString& value);
