// The table and index catalogues of the base maintenance (DBNAMES.DBF, INDEXES.DBF) for tests, written
// in a line per record.
#pragma once

#include "support/DbfTables.h"

#include <cstdio>

#include <string>
#include <utility>
#include <vector>

namespace cataloguetest {

// One record of DBNAMES.DBF; the fields left out are blank.
struct Entry {
    // Only the table name is required. Callers set the members without a parameter on the finished
    // object, before it goes into the list.
    Entry(std::string name, std::string where = "N", std::string sub = {}, std::string description = {})
        : dbname(std::move(name)),
          place(std::move(where)),
          subdir(std::move(sub)),
          structure(std::move(description)) {}
    std::string dbname;
    std::string place;
    std::string subdir;
    std::string structure;  // the STRUCT memo
    std::string userfile;
    bool useronly = false;
    std::string backfile;
    bool createnull = false;
    std::string driver;
    // The extension goes into its own column, so dbname is given without it.
    std::string dbext = "DBF";
    std::string prog;
};

// One record of INDEXES.DBF.
struct Tag {
    Tag(std::string table, std::string tag, std::string expression, std::string forCondition = {},
        bool isUnique = false)
        : dbname(std::move(table)),
          tagname(std::move(tag)),
          key(std::move(expression)),
          condition(std::move(forCondition)),
          unique(isUnique) {}
    std::string dbname;
    std::string tagname;
    std::string key;
    std::string condition;
    bool unique = false;
};

// ORD is numbered from 1 in the order of the entries, so that order matters to a test that reads
// it. An empty list still creates the table, just without records.
inline void makeCatalogue(const std::string& path, const std::vector<Entry>& entries) {
    std::vector<std::vector<std::string>> rows;
    int ord = 0;
    // makeDbfTable pairs cells with fields by position alone: a cell added or dropped here needs
    // the same change in the field list below, or later values land in the wrong columns. TNVED,
    // DEFAULT and CMP_TAG stay blank and TRANSLATE is false for every table.
    for (const Entry& e : entries)
        rows.push_back({std::to_string(++ord), e.dbname, e.dbext, "Таблица " + e.dbname, "", e.place,
                        e.subdir, e.userfile, e.useronly ? "T" : "F", e.backfile, e.createnull ? "T" : "F",
                        "F", e.structure, e.prog, e.driver, "", ""});
    testsupport::makeDbfTable(path,
                              {{"ORD", 'N', 3},
                               {"DBNAME", 'C', 8},
                               {"DBEXT", 'C', 3},
                               {"DBDESC", 'C', 30},
                               {"TNVED", 'C', 10},
                               {"PLACE", 'C', 1},
                               {"SUBDIR", 'C', 20},
                               {"USERFILE", 'C', 8},
                               {"USERONLY", 'L', 1},
                               {"BACKFILE", 'C', 8},
                               {"CREATENULL", 'L', 1},
                               {"TRANSLATE", 'L', 1},
                               {"STRUCT", 'M', 10},
                               {"PROG", 'C', 1},
                               {"DRIVER", 'C', 3},
                               {"DEFAULT", 'C', 8},
                               {"CMP_TAG", 'C', 10}},
                              rows);
}

// Records keep the order of the list and have no number of their own. A tag without a condition
// gets a blank INDFOR. Key and condition each have 100 characters of room.
inline void makeIndexes(const std::string& path, const std::vector<Tag>& tags) {
    std::vector<std::vector<std::string>> rows;
    for (const Tag& t : tags)
        rows.push_back({t.dbname, t.tagname, t.key, t.condition, t.unique ? "T" : "F", "F"});
    testsupport::makeDbfTable(path,
                              {{"DBNAME", 'C', 8},
                               {"TAGNAME", 'C', 10},
                               {"INDEXP", 'C', 100},
                               {"INDFOR", 'C', 100},
                               {"INDUNIQUE", 'L', 1},
                               {"TRANSLATE", 'L', 1}},
                              rows);
}

// Builds one line of fixed columns, closed by CR LF so that lines can simply be joined. For "KOD",
// 'C' and 10 it gives the name padded to ten characters, then "C 010 00"; an expression follows
// after one more space.
inline std::string line(const std::string& name, char type, int width, int decimals = 0,
                        const std::string& expression = {}) {
    // The fixed part takes 19 characters for a name of up to ten. The expression is added to the
    // string afterwards, so its length is not bound by this buffer.
    char text[32];
    std::snprintf(text, sizeof text, "%-10s %c %03d %02d", name.c_str(), type, width, decimals);
    std::string s = text;
    if (!expression.empty())
        s += " " + expression;
    return s + "\r\n";
}

}  // namespace cataloguetest
