// Table and index catalogues for the maintenance tests, written in a line per record.
#pragma once

#include "TableTestSupport.h"

#include <string>
#include <utility>
#include <vector>

namespace cataloguetest {

// One record of DBNAMES.DBF; the fields left out are blank.
struct Entry {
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

void makeCatalogue(const std::string& path, const std::vector<Entry>& entries);
void makeIndexes(const std::string& path, const std::vector<Tag>& tags);

// A structure line: name, type, width and decimals in their columns, then the expression.
std::string line(const std::string& name, char type, int width, int decimals = 0,
                 const std::string& expression = {});

}  // namespace cataloguetest
