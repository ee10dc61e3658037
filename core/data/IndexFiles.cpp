/*
 * Deletes a table's index file by name and builds the fixed tag sets of the two catalogues. Both
 * builders pass their list to one helper, which works in the table's area and selects the earlier
 * area again, on an engine error too.
 */
#include "core/data/IndexFiles.h"
#include "platform/win/StoredPath.h"

#include "core/data/Souz.h"
#include "core/data/TableFiles.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"

#include <unistd.h>

#include <cerrno>

namespace {

struct TagDef {
    const char* name;
    const char* key;
};

void buildTags(TSouz& table, std::initializer_list<TagDef> tags) {
    const int previous = sx_Select(table.workArea());
    try {
        for (const TagDef& t : tags)
            sx_IndexTag({}, t.name, t.key, 0, false, {});
    } catch (...) {
        sx_Select(previous);
        throw;
    }
    sx_Select(previous);
}

}  // namespace

bool DeleteIndexFile(const TSouz& table, bool ntx) {
    const QString name = JoinNormalName(table.Folder(), table.FileName());
    const QString index = ntx ? NtxFileName(name) : CdxFileName(name);
    if (!TableFileExists(index))
        return true;
    // A file that disappears between the check above and this call gives ENOENT, which still
    // counts as success.
    return ::unlink(RealPath(index).toStdString().c_str()) == 0 || errno == ENOENT;
}

void BuildCatalogueTags(TSouz& table) {
    // STRZERO pads ORD to three digits, so 7 becomes 007 and sorts before 010.
    buildTags(table, {{"DBNAME", "STRZERO(ORD,3,0)+DBNAME"},
                      {"DBDESC", "DBDESC"},
                      {"TNVED", "TNVED"},
                      {"DBEXT", "DBEXT"},
                      {"DBNAMES", "DBNAME"},
                      {"PLACE", "PLACE"}});
}

void BuildIndexesTags(TSouz& table) {
    buildTags(table, {{"DBNAME", "DBNAME"}});
}
