// Record field lists: the current record of a work area read field by field into values held as text,
// and written into the current record of another area by field name, each value converted by the type
// of the target field. So a record moves between tables whose layouts differ: fields present in both
// are copied, the others are left.
#pragma once

#include "core/data/DataConverter.h"

#include <QChar>
#include <QString>

#include <memory>
#include <vector>

class QObject;

// One field of a record field list: the engine's field name, its type letter and the value.
struct TGetFieldType {
    QString Name;
    QChar Type;
    std::unique_ptr<TDATAConverter> Converter;
};
// The fields in the order of the table they were read from; the list owns its entries and their values.
using TRecordFieldList = std::vector<TGetFieldType>;

// Selects a work area for the span of a scope and the one selected before again when it ends, also
// when an error passes through.
class TSelectedArea {
  public:
    explicit TSelectedArea(int area);
    ~TSelectedArea();
    TSelectedArea(const TSelectedArea&) = delete;
    TSelectedArea& operator=(const TSelectedArea&) = delete;

  private:
    int previous_;
};

// The date of a stored "YYYYMMDD" text; 0 when it is none.
rtl::DateTime StoredDateValue(const QString& stored);

// Reads the current record of the area into the list. No list: one is made with an entry per field. A
// list given is reused as it is, so it must come from a table of the same layout. The progress window
// (may be none) hears how far the fields are read.
void ReadRecordFields(QObject* progressWindow, int workArea, std::unique_ptr<TRecordFieldList>& list);
// Writes the list into the current record of the area by field name; false when some entry names no
// field of the target (the other entries are written). A field the value does not fit is skipped.
bool WriteRecordFields(QObject* progressWindow, int workArea, const TRecordFieldList& list);
// WriteRecordFields, then frees the list and clears the reference.
bool WriteRecordFieldsAndFree(QObject* progressWindow, int workArea, std::unique_ptr<TRecordFieldList>& list);
// Blanks every field of the current record: blanks of the field's width in C, D, L and N fields, an
// empty memo in B, M and P fields. A field that refuses is skipped; always true.
bool BlankRecordFields(int workArea);
