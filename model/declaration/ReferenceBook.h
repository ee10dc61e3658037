// The store of a box into a reference book of the shared folder (organisations, persons): the book opened
// with the retry questions, a found record overwritten only after the user agrees and the record is
// locked, a new one appended otherwise, and the book closed however the store ends, an unfinished record
// dropped rather than written. Columns are written only from filled texts, so a blank box never erases
// what the book holds.
#pragma once

#include "core/data/Souz.h"

#include <QString>

class TValue;

class TReferenceBook {
  public:
    // fileName in the shared folder, ordered by tag once open.
    TReferenceBook(const QString& fileName, const QString& tag);
    ~TReferenceBook();
    TReferenceBook(const TReferenceBook&) = delete;
    TReferenceBook& operator=(const TReferenceBook&) = delete;

    // False when the user gave up on the retry questions.
    bool Open();
    // Readies the record to write: a found record (the current one) only when not silent, the user agrees
    // to overwrite it and it can be locked; otherwise a new record. False: nothing is to be written.
    bool BeginRecord(bool found, bool silent);
    // Posts the record being written.
    void Post();

    TSouz& Table() { return table_; }
    const QString& FileName() const { return fileName_; }

  private:
    TSouz table_;
    QString fileName_;
    QString tag_;
};

// Whether saving a document also stores its blocks silently into their books (on without settings).
bool SaveInDictOn();

// The column takes the text when the book has the column and the text is not blank.
void SetFieldIfFilled(TSouz& table, const QString& column, const QString& text);
// The same, a text the column refuses left out.
void SetFieldIfFilledQuiet(TSouz& table, const QString& column, const QString& text);
// The column takes the value's date when the value holds one and the book has the column.
void SetDateFieldIfDate(TSouz& table, const QString& column, const TValue* value, bool quiet);
