/*
 * Writes boxes into a shared table one record at a time. A caller opens the book, finds its
 * record, calls BeginRecord, fills the columns only if that returned true, and then posts; a
 * record left unposted is cancelled by the destructor.
 */
#include "model/declaration/ReferenceBook.h"

#include "core/base/ProgramPaths.h"
#include "core/data/CommonTables.h"
#include "core/data/OpenRetry.h"
#include "core/settings/SetGroupsDecl.h"
#include "core/settings/Settings.h"
#include "model/boxes/RefBoxFamily.h"
#include "model/tree/Value.h"

TReferenceBook::TReferenceBook(const QString& fileName, const QString& tag) : fileName_(fileName), tag_(tag) {
    table_.setExclusive(false);
    table_.setTableType(vcl::TableType::Cdx);
    table_.SetNormalName(SharedFolderPath + fileName);
}

TReferenceBook::~TReferenceBook() {
    try {
        // The unfinished record is cancelled before the close, so that closing has no pending edit
        // to deal with.
        if (table_.state() == vcl::DatasetState::Edit || table_.state() == vcl::DatasetState::Insert)
            table_.cancel();
        table_.close();
    } catch (...) {
        // Closing must not hide the error that ended the store.
    }
}

bool TReferenceBook::Open() {
    if (table_.OpenWithRetry() != orDone)
        return false;
    table_.setIndexName(tag_);
    return true;
}

bool TReferenceBook::BeginRecord(bool found, bool silent) {
    if (!found) {
        table_.append();
        return true;
    }
    // A silent store can add records but never changes a found one, and the question is not even
    // asked.
    if (silent || !AskOverwriteReference())
        return false;
    return table_.EditWithRetry() == orDone;
}

void TReferenceBook::Post() {
    // Outside an edit or insert this does nothing, so a call after a refused BeginRecord is
    // harmless.
    if (table_.state() == vcl::DatasetState::Edit || table_.state() == vcl::DatasetState::Insert)
        table_.post();
}

void SetFieldIfFilled(TSouz& table, const QString& column, const QString& text) {
    FillFieldIfEmpty(table, column, text, true);
}

void SetFieldIfFilledQuiet(TSouz& table, const QString& column, const QString& text) {
    try {
        SetFieldIfFilled(table, column, text);
    } catch (const std::exception&) {
        // One column the book refuses does not stop the others.
    }
}

void SetDateFieldIfDate(TSouz& table, const QString& column, const TValue* value, bool quiet) {
    const rtl::DateTime date = value->GetAsDate();
    vcl::Field* field = table.findField(column);
    // A date of 0 means the value holds no date, and the stored one is kept.
    if (date == 0 || !field)
        return;
    try {
        field->setAsDate(int64_t(date));
    } catch (const std::exception&) {
        if (!quiet)
            throw;
    }
}

bool SaveInDictOn() {
    const TSettings* settings = Settings();
    return !settings || settings->SetGlobal->SaveInDict->Value;
}
