// Table and index catalogues for the maintenance tests, written in a line per record.
#pragma once

#include "TableTestSupport.h"

#include <string>
#include <vector>

namespace cataloguetest {

// One record of DBNAMES.DBF; the fields left out are blank.
struct Entry {
    std::string dbname;
    std::string place = "N";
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
