// What a table tells the code that keeps things derived from it (indexes) up to date. The table calls
// its observers around every change of its file; an observer that throws from beforeWrite stops the
// write, and the record stays as it was.
#pragma once

#include <cstdint>
#include <string_view>

namespace xbase {

class Table;

class TableObserver {
  public:
    virtual ~TableObserver() = default;

    // A record already in the file is about to be rewritten (a field change, delete, recall, a whole
    // record put); both views hold whole records, deleted flag included.
    virtual void beforeWrite(Table&, uint32_t /*recNo*/, std::string_view /*oldRecord*/,
                             std::string_view /*newRecord*/) {}
    virtual void afterWrite(Table&, uint32_t /*recNo*/, std::string_view /*oldRecord*/,
                            std::string_view /*newRecord*/) {}
    // A new record was added with these bytes. In shared mode it is in the file; in exclusive mode it
    // may reach the file later, at the next commit (the table reads it back as added all the same).
    virtual void afterAppend(Table&, uint32_t /*recNo*/, std::string_view /*record*/) {}
    // Deleted records were removed and the rest renumbered.
    virtual void afterPack(Table&) {}
    // Every record was removed.
    virtual void afterZap(Table&) {}
    // Another process changed the file (records appended, or the record read again under a lock
    // differed from the copy held here); derived data may have to be read again.
    virtual void afterReread(Table&) {}
    // The table is being closed; the observer must not use it afterwards.
    virtual void tableClosing(Table&) {}
};

}  // namespace xbase
