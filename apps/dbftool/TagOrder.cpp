/*
 * Turns a textual order name into an order number of the current work area and selects it. The
 * name is first split into an index file and a tag, then the file is opened or the tag looked up
 * among the orders already there. A table must already be open in the current area.
 */
#include "apps/dbftool/TagOrder.h"

#include "platform/xbase/SxIndex.h"
#include "platform/xbase/WorkArea.h"
#include "platform/xbase/dbf/DbfError.h"
#include "platform/xbase/dbf/EngineFile.h"
#include "platform/xbase/dbf/Table.h"

#include <filesystem>

namespace dbftool {

namespace {

// Only `s` is folded to upper case, and only in its ASCII letters, so `suffix` must be given in
// upper case.
bool endsWithNoCase(const std::string& s, const std::string& suffix) {
    if (s.size() < suffix.size())
        return false;
    for (size_t i = 0; i < suffix.size(); ++i) {
        char c = s[s.size() - suffix.size() + i];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if (c != suffix[i])
            return false;
    }
    return true;
}

}  // namespace

void useTagOrder(const std::string& spec) {
    std::string file;
    std::string tag = spec;
    // A colon at position 1 is taken as a drive letter's, so "C:\VALUTA.NTX" goes on to the suffix
    // test, while "OTHER.CDX:NAME" splits at 9.
    if (const auto colon = spec.rfind(':'); colon != std::string::npos && colon > 1) {
        file = spec.substr(0, colon);
        tag = spec.substr(colon + 1);
    } else if (endsWithNoCase(spec, ".NTX") || endsWithNoCase(spec, ".CDX")) {
        file = spec;
        tag.clear();
    }
    int order = 0;
    if (!file.empty()) {
        const int count = sx_IndexOpen(file);
        // An NTX file holds one order: the last one opened.
        order = tag.empty() ? count : sx_TagArea(tag);
    } else {
        order = sx_TagArea(tag);
        // A Clipper table's tag is an index file of that name beside it, in whatever letter case.
        const xbase::Table& table = xbase::workAreas().current().table();
        // The neighbouring file is tried only after the tag lookup gives 0, so an order already
        // open wins.
        if (order == 0 && table.kind() == xbase::TableKind::Clipper) {
            const std::string beside = xbase::resolveFilePath(
                (std::filesystem::path(table.path()).parent_path() / (tag + ".NTX")).string());
            if (xbase::fileExists(beside))
                order = sx_IndexOpen(beside);
        }
    }
    // Zero must stop here: in xBase, order 0 means plain record order.
    if (order == 0)
        throw xbase::EngineError(xbase::kErrBadArgument, "Нет индекса \"" + spec + "\"");
    sx_SetOrder(order);
}

}  // namespace dbftool
