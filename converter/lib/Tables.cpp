/*
 * Opens, indexes, closes and walks tables for the descriptions, and moves field values between
 * them. Opening goes through netUse, which records each table it opens in the Library's registry
 * under its upper-case alias; closeAlias removes the entry, and the SX_ routines about name and
 * mode read it. Most other routines work on the engine's selected area, so a caller must select
 * the right one first or use the variants that take an alias. Opening and appending share one
 * retry scheme: clear networkError, try, and wait only if the error handler has set the flag.
 */
#include "converter/lib/Tables.h"
#include "converter/runtime/SelectedArea.h"
#include "converter/lib/Strings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "converter/lib/Dict.h"
#include "converter/lib/Files.h"
#include "converter/runtime/Args.h"
#include "converter/runtime/AreaContext.h"
#include "converter/runtime/ErrorObject.h"
#include "converter/runtime/WildMask.h"
#include "platform/win/PathResolver.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxExpr.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/WorkArea.h"
#include "platform/xbase/expr/FieldDecode.h"

namespace converter {
namespace {

using xbase::FunctionCall;
using xbase::Value;
using xbase::ValueType;

bool hasExtension(const std::string& path) {
    return namePart(path).find('.') != std::string::npos;
}

// The real file of a stored table name, ".dbf" added when it has no extension.
std::string tableFile(const std::string& file) {
    return win::resolvePath(hasExtension(file) ? file : file + ".DBF");
}

// The second letter is tested first, so an E there means exclusive whatever the first letter is.
// "WE" opens exclusively, "RS" read-only, and "WS" or an empty mode shared.
int openModeOf(const std::string& mode) {
    if (mode.size() > 1 && (mode[1] == 'E' || mode[1] == 'e'))
        return xbase::kOpenExclusive;
    if (!mode.empty() && (mode[0] == 'R' || mode[0] == 'r'))
        return xbase::kOpenReadOnly;
    return xbase::kOpenShared;
}

// Any name but SIXNTX, the empty one included, means the CDX driver.
int driverOf(const std::string& driver) {
    return upperAscii(driver) == "SIXNTX" ? xbase::kDriverNtx : xbase::kDriverCdx;
}

// Modification time in nanoseconds; 0 for a file that is not there.
long long modified(const std::string& real) {
    struct stat st{};
    if (::stat(real.c_str(), &st) != 0)
        return 0;
    // Nanoseconds are kept so that a table and an index written within the same second can still
    // be told apart by age.
    return static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
}

// An index name with a folder in it is resolved as it stands; a bare name is placed in the table's
// folder, so "a.cdx" for "/data/t.dbf" becomes "/data/a.cdx".
std::string besideTable(const std::string& tableReal, const std::string& index) {
    if (index.find_first_of("\\/") != std::string::npos)
        return win::resolvePath(index);
    const size_t p = tableReal.rfind('/');
    return win::resolvePath((p == std::string::npos ? std::string() : tableReal.substr(0, p + 1)) + index);
}

// Whether the index file opens in the selected area and holds the tag with the key.
bool indexHolds(const std::string& indexReal, const IndexWanted& w) {
    if (!fileExists(indexReal))
        return false;
    try {
        sx_IndexOpen(indexReal);
    } catch (const xbase::EngineError&) {
        // An index the engine refuses to open counts as one without the tag, so netUseInd rebuilds
        // it instead of failing.
        return false;
    }
    const int order = sx_TagArea(w.tag);
    if (order == 0)
        return false;
    // On success the index stays open with this order set; netUseInd depends on the open index
    // when nothing has to be rebuilt. Keys are compared without regard to ASCII case, but a
    // difference in blanks still counts as another key.
    sx_SetOrder(order);
    return upperAscii(sx_IndexKey()) == upperAscii(w.key);
}

// Reports through fatal with exit code 1 and does not return, so the callers go on without a check
// after it.
[[noreturn]] void endOfRun(Library& lib, const std::string& description, const std::string& file) {
    ErrorObject e;
    e.description = oemText(description);
    e.fileName = file;
    lib.fatal(e, 1);
}

}  // namespace

bool netUse(Library& lib, const std::string& file, std::string mode, double retrySeconds, std::string alias,
            const std::string& driver) {
    mode = upperAscii(mode.empty() ? std::string("WS") : mode);
    // Applied before the open and before the registry entry, so both see the changed mode: "WS"
    // becomes "WE".
    if (lib.exclusiveAll && mode.size() > 1 && mode[1] == 'S')
        mode[1] = 'E';
    // The default alias is the file name up to its first dot, cut to ten characters:
    // "customers2024.dbf" gives CUSTOMERS2. Two long names that begin alike therefore share one
    // alias.
    if (alias.empty()) {
        std::string stem = namePart(file);
        stem = stem.substr(0, stem.find('.'));
        alias = stem.substr(0, 10);
    }
    alias = upperAscii(alias);
    // An alias already in use is only selected; the file, mode and driver asked for are not
    // compared with those of the open table.
    if (const int open = xbase::workAreas().areaOf(alias)) {
        xbase::workAreas().select(open);
        return true;
    }
    const std::string real = tableFile(file);
    // A negative time means the library's setting. Zero sets no limit: the loop below then goes on
    // for as long as networkError is set after each try.
    const double retry = retrySeconds < 0 ? lib.retrySeconds : retrySeconds;
    const double start = lib.clock().seconds();
    for (;;) {
        // Cleared before every try, so that a set flag after a failure belongs to this try and not
        // to an earlier one.
        lib.networkError = false;
        if (lib.runtime().openTable(real, alias, openModeOf(mode), driverOf(driver)) > 0) {
            lib.openTables[alias] = OpenTable{upperAscii(hasExtension(real) ? real : real + ".DBF"), mode};
            return true;
        }
        // Only failures that the handler marked as a network error are worth waiting for; any
        // other ends at once. With 5 seconds and tries that take no time, the waits of 0.3 reach
        // 5.1 before the 18th try, which is the last.
        if (!lib.networkError || (retry > 0 && lib.clock().seconds() - start >= retry))
            return false;
        lib.clock().sleep(0.3);
    }
}

// Opens the table, checks each wanted index for age and tag, and rebuilds those that fail. A
// rebuild closes the table, opens it exclusively, creates the tags, then opens it again in its
// earlier mode. A false answer after the first open leaves the table closed.
bool netUseInd(Library& lib, const std::string& file, const std::string& mode, double retrySeconds,
               const std::string& alias, const std::vector<IndexWanted>& indexes) {
    if (!netUse(lib, file, mode, retrySeconds, alias))
        return false;
    xbase::WorkArea& area = xbase::workAreas().current();
    // The alias and path are copied because the area they come from is closed before the rebuild,
    // and both are needed afterwards.
    const std::string name = area.alias();
    const std::string tableReal = area.table().path();
    std::vector<std::pair<std::string, const IndexWanted*>> rebuild;
    for (const IndexWanted& w : indexes) {
        const std::string real = besideTable(tableReal, w.file);
        // A missing index has time 0 and so counts as older than the table. Equal times pass. The
        // age is tested first, so an outdated index is not even opened.
        if (modified(real) < modified(tableReal) || !indexHolds(real, w))
            rebuild.emplace_back(real, &w);
    }
    if (rebuild.empty())
        return true;
    // Rebuilding needs the table to itself.
    const std::string used = lib.openTables.count(name) ? lib.openTables[name].mode : std::string("WS");
    // The mode had to be read before this call, which erases the registry entry that holds it.
    closeAlias(lib, name);
    // Every file is removed before the first tag is built; entries may name the same file, and
    // removing it between two builds would lose the tag just made.
    for (const auto& [real, w] : rebuild)
        ::unlink(real.c_str());
    if (!netUse(lib, file, "WE", retrySeconds, name))
        return false;
    for (const auto& [real, w] : rebuild)
        sx_IndexTag(real, w->tag, w->key, 0, false, "");
    closeAlias(lib, name);
    if (!netUse(lib, file, used, retrySeconds, name))
        return false;
    // All wanted indexes are opened, not just the rebuilt ones, because closing the table closed
    // the others with it.
    for (const IndexWanted& w : indexes)
        sx_IndexOpen(besideTable(tableReal, w.file));
    return true;
}

// An alias that is not open is no error: nothing is closed, and a leftover registry entry is still
// dropped.
void closeAlias(Library& lib, const std::string& alias) {
    const std::string a = upperAscii(alias);
    if (const int area = xbase::workAreas().areaOf(a))
        xbase::workAreas().close(area);
    lib.openTables.erase(a);
}

// Aliases are compared in upper case on both sides, and an empty list closes every table. Each
// alias is copied before its area is closed.
void closeAllBut(Library& lib, const std::vector<std::string>& keep) {
    for (xbase::WorkArea* area : xbase::workAreas().all()) {
        const std::string a = upperAscii(area->alias());
        if (std::find_if(keep.begin(), keep.end(), [&](const std::string& k) { return upperAscii(k) == a; }) ==
            keep.end())
            closeAlias(lib, a);
    }
}

void copyFieldsByName(int fromArea, int toArea) {
    // All values are read before any is written, since the field calls work on the selected area
    // and the source and target take turns at being it.
    std::vector<std::pair<std::string, Value>> values;
    {
        SelectedArea from(fromArea);
        AreaContext& ctx = areaContext(xbase::workAreas().current());
        for (int i = 1; i <= sx_FieldCount(); ++i) {
            Value v;
            xbase::decodeField(ctx, *ctx.findField(sx_FieldName(i)), v);
            values.emplace_back(sx_FieldName(i), v);
        }
    }
    SelectedArea to(toArea);
    // Fields are matched by name and not by place; one that the target lacks is skipped.
    // sx_FieldNum counts from 1 and putFieldValue from 0, so the target's field 5 is written as 4.
    for (const auto& [name, v] : values)
        if (const int n = sx_FieldNum(name))
            putFieldValue(n - 1, v);
}

void registerTableFunctions(Library& lib) {
    xbase::FunctionTable& t = lib.runtime().functions();
    Runtime& rt = lib.runtime();
    // An argument left out becomes an empty text, which netUse takes as a request for its own
    // default mode, alias or driver.
    const auto text = [](const FunctionCall& c, int i) { return given(c, i) ? c.text(i) : std::string(); };
    t.add("NETUSE", 1, 8, [&lib, text](FunctionCall& c) {
        c.result.setLogical(netUse(lib, nameFromText(c.text(0)), text(c, 1), given(c, 2) ? c.number(2) : -1, text(c, 3), text(c, 6)));
    }, 'L');
    // NETUSEIND(file, mode, retry, alias, index files, tags, keys): lists of the same length.
    t.add("NETUSEIND", 7, 7, [&lib, text](FunctionCall& c) {
        std::vector<IndexWanted> wanted;
        const auto& files = c.arg(4).array->items;
        for (size_t i = 0; i < files.size(); ++i) {
            // The list of files sets the count; a shorter list of tags or keys makes at() throw
            // before any table is opened.
            wanted.push_back({files[i].text, c.arg(5).array->items.at(i).text, c.arg(6).array->items.at(i).text});
        }
        c.result.setLogical(netUseInd(lib, nameFromText(c.text(0)), text(c, 1), given(c, 2) ? c.number(2) : -1, text(c, 3), wanted));
    }, 'L');
    // Accepts a list of aliases, an area number or a single alias. A number with no open area
    // closes nothing.
    t.add("OPTCLOSE", 1, 2, [&lib](FunctionCall& c) {
        const Value& what = c.arg(0);
        if (what.type == ValueType::Array) {
            for (const Value& a : what.array->items)
                closeAlias(lib, a.text);
        } else if (what.type == ValueType::Numeric) {
            if (xbase::WorkArea* area = xbase::workAreas().find(c.integer(0)))
                closeAlias(lib, area->alias());
        } else {
            closeAlias(lib, c.text(0));
        }
        c.result.setNil();
    });
    // Without an argument the list of tables to keep is empty, so all are closed.
    t.add("DBALLCLOSE", 0, 1, [&lib](FunctionCall& c) {
        std::vector<std::string> keep;
        if (given(c, 0))
            for (const Value& a : c.arg(0).array->items)
                keep.push_back(a.text);
        closeAllBut(lib, keep);
        c.result.setNil();
    });
    // OPENWITHINDEX(table, folder, alias, index file, index folder, -, mode, check date, driver, tag).
    t.add("OPENWITHINDEX", 4, 10, [&lib, text](FunctionCall& c) {
        const std::string table = nameFromText(c.text(0));
        const std::string folder = nameFromText(text(c, 1));
        const std::string shown = folder + "\\" + table;
        const std::string indexName = nameFromText(c.text(3));
        // The index is looked for in the table's folder unless an index folder is given.
        const std::string index =
            win::resolvePath((given(c, 4) ? nameFromText(c.text(4)) + "\\" : folder + "\\") + indexName);
        const std::string tableReal = tableFile(folder + "\\" + table);
        const bool checkDate = !given(c, 7) || c.logical(7);
        // Unlike NETUSEIND, this routine does not rebuild: a missing index ends the run, and so
        // does one older than its table unless the date check is turned off. Both are tested
        // before the table is opened.
        if (!fileExists(index) || (checkDate && modified(index) < modified(tableReal)))
            endOfRun(lib, "Некорректен или неактуален индекс для БД " + shown, indexName);
        // A table that cannot be opened is answered with false and left to the caller, while index
        // trouble ends the run.
        if (!netUse(lib, folder + "\\" + table, given(c, 6) ? c.text(6) : "WS", -1, text(c, 2), text(c, 8))) {
            c.result.setLogical(false);
            return;
        }
        sx_IndexOpen(index);
        if (given(c, 9)) {
            const int order = sx_TagArea(c.text(9));
            if (order == 0)
                endOfRun(lib, "Не найден тег " + c.text(9) + " для БД " + shown, indexName);
            sx_SetOrder(order);
        }
        c.result.setLogical(true);
    }, 'L');
    // Follows the same retry rule as netUse: only a failure that set networkError is tried again,
    // and a time of 0 sets no limit.
    t.add("ADDREC", 0, 2, [&lib, &rt](FunctionCall& c) {
        const double retry = given(c, 0) ? c.number(0) : lib.retrySeconds;
        const double start = lib.clock().seconds();
        for (;;) {
            lib.networkError = false;
            if (rt.appendRecord()) {
                c.result.setLogical(true);
                return;
            }
            if (!lib.networkError || (retry > 0 && lib.clock().seconds() - start >= retry)) {
                c.result.setLogical(false);
                return;
            }
            lib.clock().sleep(0.3);
        }
    }, 'L');
    // The registry's entry of the selected area; nullptr for an area the opener did not open.
    const auto registered = [&lib]() -> const OpenTable* {
        xbase::WorkArea* a = xbase::workAreas().find(xbase::workAreas().selected());
        if (!a)
            return nullptr;
        // The pointer leads into the registry and is valid only until the entry is erased, so
        // callers read it at once and do not keep it.
        const auto it = lib.openTables.find(upperAscii(a->alias()));
        return it == lib.openTables.end() ? nullptr : &it->second;
    };
    const auto tableName = [registered](FunctionCall& c) {
        const OpenTable* o = registered();
        c.result.setCharacter(o ? o->path : std::string());
    };
    t.add("SX_TABLENAME", 0, 0, tableName, 'C');
    t.add("TABLENAME", 0, 0, tableName, 'C');
    // Answers from the mode recorded at opening; an area that is not in the registry gives false
    // here and in SX_ISREADONLY alike.
    t.add("SX_ISSHARED", 0, 0, [registered](FunctionCall& c) {
        const OpenTable* o = registered();
        c.result.setLogical(o && o->mode.size() > 1 && o->mode[1] == 'S');
    }, 'L');
    t.add("SX_ISREADONLY", 0, 0, [registered](FunctionCall& c) {
        const OpenTable* o = registered();
        c.result.setLogical(o && !o->mode.empty() && o->mode[0] == 'R');
    }, 'L');
    // Scopes and keys of the current order; values as text in the table's bytes.
    t.add("SX_SETSCOPE", 1, 2, [](FunctionCall& c) {
        const bool bottom = c.integer(0) == 1;
        // sx_SetScope takes both ends together, so the end that is not being changed is read and
        // passed back. With the scope "A" to "M", a call with 1 and "Z" answers "M" and leaves "A"
        // to "Z"; without a value that end becomes empty.
        std::string top = sx_GetScope(xbase::kScopeTop), low = sx_GetScope(xbase::kScopeBottom);
        const std::string value = given(c, 1) ? c.text(1) : std::string();
        c.result.setCharacter(bottom ? low : top);
        (bottom ? low : top) = value;
        sx_SetScope(top, low);
    }, 'C');
    t.add("SX_CLRSCOPE", 0, 1, [](FunctionCall& c) {
        std::string top = sx_GetScope(xbase::kScopeTop), low = sx_GetScope(xbase::kScopeBottom);
        // 0 clears the top, 1 the bottom, and no argument both.
        if (!given(c, 0) || c.integer(0) == 0)
            top.clear();
        if (!given(c, 0) || c.integer(0) == 1)
            low.clear();
        sx_SetScope(top, low);
        c.result.setNil();
    });
    t.add("ISDBT", 0, 0, [](FunctionCall& c) {
        const xbase::Table& table = xbase::workAreas().current().table();
        c.result.setLogical(std::any_of(table.fields().begin(), table.fields().end(),
                                        [](const xbase::FieldDef& f) { return f.isMemo(); }));
    }, 'L');
    t.add("SX_KEYCOUNT", 0, 0, [](FunctionCall& c) { c.result.setNumeric(sx_Count()); }, 'N');
    // SX_KEYNO: the current record's place among the visible records of the order, 0 at end of file.
    t.add("SX_KEYNO", 0, 0, [](FunctionCall& c) {
        if (sx_Eof()) {
            c.result.setNumeric(0);
            return;
        }
        const uint32_t here = sx_RecNo();
        double n = 0;
        // The place is found by walking from the top, so the cost grows with it. If the order
        // shows records 7, 3 and 9, record 3 gives 2. The walk moves the table, hence the return
        // to the record afterwards.
        for (sx_GoTop(); !sx_Eof(); sx_Skip(1)) {
            ++n;
            if (sx_RecNo() == here)
                break;
        }
        sx_Go(here);
        c.result.setNumeric(n);
    }, 'N');
    // DB_EVAL(accumulator, step, while, for, scope top, scope bottom): the step block on each record
    // of the area (within the scope) for which `for` holds, while `while` holds; each block gets the
    // accumulator and the interpreter's five parameters (_1 .. _5 of the text that calls it, NIL here),
    // and the step's value is the new accumulator.
    t.add("DB_EVAL", 2, 6, [](FunctionCall& c) {
        // The old scope is saved before it is changed, both to put it back later and to fill in an
        // end the caller left out.
        const std::string top = sx_GetScope(xbase::kScopeTop), bottom = sx_GetScope(xbase::kScopeBottom);
        const bool scoped = given(c, 4) || given(c, 5);
        if (scoped)
            sx_SetScope(given(c, 4) ? c.text(4) : top, given(c, 5) ? c.text(5) : bottom);
        Value args[6];
        args[0] = c.arg(0);
        // A condition left out holds for every record; a block that returns anything but a logical
        // true counts as false.
        const auto holds = [&](int i) {
            if (!given(c, i))
                return true;
            Value r;
            xbase::callBlock(c.arg(i), args, 6, c.context, r);
            return r.type == ValueType::Logical && r.logical;
        };
        try {
            // A failing `while` ends the walk, whereas a failing `for` only skips the record.
            // Starting from 0 with a step that adds an amount, records of 5 and 7 give 12. The
            // table stays where the walk stopped.
            for (sx_GoTop(); !sx_Eof() && holds(2); sx_Skip(1)) {
                if (holds(3)) {
                    Value r;
                    xbase::callBlock(c.arg(1), args, 6, c.context, r);
                    args[0] = r;
                }
            }
        } catch (...) {
            // A block may throw in the middle of the walk; without this the narrowed scope would
            // stay on the table for whoever uses it next.
            if (scoped)
                sx_SetScope(top, bottom);
            throw;
        }
        if (scoped)
            sx_SetScope(top, bottom);
        c.result = args[0];
    });
    t.add("SX_KEYDATA", 0, 0, [](FunctionCall& c) { c.result.setCharacter(sx_KeyData()); }, 'C');
    // SX_WILDSEEK(mask, [continue]): the next record in the order whose key matches the mask.
    t.add("SX_WILDSEEK", 1, 2, [](FunctionCall& c) {
        std::string mask = c.text(0);
        // Continuing steps off the current record first, or the previous match would be found
        // again. A new search starts at the top, and one that finds nothing leaves the table at
        // end of file.
        if (given(c, 1) && c.logical(1))
            sx_Skip(1);
        else
            sx_GoTop();
        for (; !sx_Eof(); sx_Skip(1)) {
            std::string key = sx_KeyData();
            // Trailing blanks are cut so that the mask is compared with the key's text and not
            // with its padding.
            while (!key.empty() && key.back() == ' ')
                key.pop_back();
            if (matchesWildMask(mask, key)) {
                c.result.setLogical(true);
                return;
            }
        }
        c.result.setLogical(false);
    }, 'L');
    t.add("SX_RLOCK", 0, 1, [](FunctionCall& c) { c.result.setLogical(sx_Rlock(given(c, 0) ? c.integer(0) : sx_RecNo())); },
          'L');
    t.add("SX_AUTOOPEN", 0, 1, [&lib](FunctionCall& c) {
        // The old setting is answered, so it must be read before the new one is stored.
        c.result.setLogical(lib.autoOpen);
        if (given(c, 0))
            lib.autoOpen = c.logical(0);
    }, 'L');
    t.add("SX_MEMOEXT", 0, 1, [](FunctionCall& c) { c.result.setCharacter(".FPT"); }, 'C');
    // Fields of the selected area by name and by position.
    t.add("NULLRECORD", 0, 0, [](FunctionCall& c) {
        for (int i = 1; i <= sx_FieldCount(); ++i) {
            const std::string name = sx_FieldName(i);
            const Value blank = [&] {
                // The first letter of the field type picks the blank value: zero for the numeric
                // kinds, an empty date, false, and an empty text for all others.
                const char type = sx_FieldType(name)[0];
                if (type == 'N' || type == 'F' || type == 'I' || type == 'B' || type == 'Y')
                    return Value::numeric(0);
                if (type == 'D')
                    return Value::date(0);
                if (type == 'L')
                    return Value::boolean(false);
                return Value::character("");
            }();
            putFieldValue(i - 1, blank);
        }
        c.result.setNil();
    });
    t.add("FIELDGETALL", 0, 0, [](FunctionCall& c) {
        AreaContext& ctx = areaContext(xbase::workAreas().current());
        Value list = newList();
        for (int i = 1; i <= sx_FieldCount(); ++i) {
            Value v;
            xbase::decodeField(ctx, *ctx.findField(sx_FieldName(i)), v);
            list.array->items.push_back(v);
        }
        c.result = list;
    });
    t.add("FIELDPUTALL", 1, 1, [](FunctionCall& c) {
        const auto& items = c.arg(0).array->items;
        // Stops at the shorter of the two: surplus values are ignored, and fields beyond the list
        // keep what they hold.
        for (int i = 1; i <= sx_FieldCount() && i <= static_cast<int>(items.size()); ++i)
            putFieldValue(i - 1, items[static_cast<size_t>(i) - 1]);
        c.result.setNil();
    });
    const auto fieldVal = [](FunctionCall& c, const std::string& name, const Value& fallback) {
        const int n = sx_FieldNum(name);
        // The fallback answers only for a field the table does not have; an empty field returns
        // its own empty value.
        if (n == 0) {
            c.result = fallback;
            return;
        }
        AreaContext& ctx = areaContext(xbase::workAreas().current());
        xbase::decodeField(ctx, *ctx.findField(name), c.result);
    };
    const auto fieldPVal = [](FunctionCall& c, const std::string& name, const Value& value) {
        const int n = sx_FieldNum(name);
        // The answer tells whether the field exists, and is set before the write.
        c.result.setLogical(n != 0);
        if (n == 0)
            return;
        // In a shared table the record is locked before it is written; the other open modes skip
        // the lock.
        const bool shared = xbase::workAreas().current().table().mode() == xbase::OpenMode::Shared;
        if (shared)
            sx_Rlock(sx_RecNo());
        putFieldValue(n - 1, value);
    };
    // The same two in a given area (its alias first).
    const auto areaOf = [](const std::string& alias) {
        // An unknown alias throws instead of returning 0, so no caller goes on to select an area
        // that does not exist.
        const int area = xbase::workAreas().areaOf(alias);
        if (area == 0)
            throw xbase::EngineError(xbase::kErrNoTable, "Нет открытой таблицы " + alias);
        return area;
    };
    const auto inArea = [areaOf](const std::string& alias, const std::function<void()>& body) {
        // The area is selected only while the body runs. The body is called before this returns,
        // which is why the callers' lambdas may capture by reference.
        SelectedArea selected(areaOf(alias));
        body();
    };
    t.add("FIELDVAL", 1, 2, [fieldVal](FunctionCall& c) { fieldVal(c, c.text(0), c.has(1) ? c.arg(1) : Value()); });
    t.add("FIELDPVAL", 2, 2, [fieldPVal](FunctionCall& c) { fieldPVal(c, c.text(0), c.arg(1)); }, 'L');
    t.add("FLDVAL", 2, 3, [fieldVal, inArea](FunctionCall& c) {
        inArea(c.text(0), [&] { fieldVal(c, c.text(1), c.has(2) ? c.arg(2) : Value()); });
    });
    t.add("FLDPVAL", 3, 3, [fieldPVal, inArea](FunctionCall& c) {
        inArea(c.text(0), [&] { fieldPVal(c, c.text(1), c.arg(2)); });
    }, 'L');
    // _FIELDREPL(from alias, to alias): the fields of one record copied by name into the other's.
    t.add("_FIELDREPL", 2, 2, [areaOf](FunctionCall& c) {
        // Both aliases are looked up before any field is read, so an unknown one throws with
        // nothing copied.
        copyFieldsByName(areaOf(c.text(0)), areaOf(c.text(1)));
        c.result.setNil();
    });
}

}  // namespace converter
