// A full-text index file as the program wrote it before its entries dropped their token positions: the
// same table, with the tokenizer's defaults.
#pragma once

#include <sqlite3.h>

#include <string>

namespace testsupport {

// Entries are given as SQL values, "(1, 'A'), (2, 'B')"; false when the file cannot be written.
inline bool writeEarlierFtsIndex(const std::string& path, const std::string& entries) {
    sqlite3* db = nullptr;
    const bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
                    sqlite3_exec(db,
                                 ("CREATE VIRTUAL TABLE ia USING fts5(name, tokenize='trigram');"
                                  "INSERT INTO ia(rowid, name) VALUES" +
                                  entries + ";")
                                     .c_str(),
                                 nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

}  // namespace testsupport
