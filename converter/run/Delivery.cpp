/*
 * Carries each result file found in the work folder first to the shadow folder, if one is set, and
 * then to the target folder. The shadow comes first because delivery may move the file out of the
 * work folder. A file is moved whole when the target is being cleared out or has no such table;
 * otherwise its records are merged into the target's table after the old records of the same
 * documents are dropped. A failing shadow is passed over, while a failed open in the merge, or a
 * run that delivered nothing, ends the run with code 2.
 */
#include "converter/run/Delivery.h"

#include <algorithm>

#include "converter/lib/Files.h"
#include "converter/lib/Strings.h"
#include "converter/lib/Tables.h"
#include "converter/run/DocumentTables.h"
#include "converter/run/Failure.h"
#include "converter/runtime/SelectedArea.h"
#include "platform/win/FileOps.h"
#include "platform/win/PathResolver.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxExpr.h"
#include "platform/xbase/WorkArea.h"

namespace converter {
namespace {

// toShadow and merge open their tables under the same two aliases, so each closes both before it
// returns and the next result can use them again.
const char* const kWork = "CNVWORK";
const char* const kTarget = "CNVTARGET";

// Takes a bare file name without a folder. The last dot counts, so "A.B.DBF" gives "A.B".
std::string stemOf(const std::string& name) {
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// The letter case is ignored, and a name that is nothing but ".DBF" does not count as a table.
bool isTable(const std::string& name) {
    const std::string upper = upperAscii(name);
    return upper.size() > 4 && upper.compare(upper.size() - 4, 4, ".DBF") == 0;
}

// The memo files that go with a table, as far as they are there.
std::vector<std::string> companions(const std::string& folder, const std::string& table) {
    std::vector<std::string> found;
    for (const char* ext : {".DBT", ".FPT"}) {
        const std::string name = stemOf(table) + ext;
        if (fileExists(win::resolvePath(folder + name)))
            found.push_back(name);
    }
    return found;
}

// Every visible record of the work table appended to the open target, fields taken by name.
void appendWork(Library& lib, int work, int target) {
    // The loop's skip and end test act on the selected area, which must be the work table. The
    // target is therefore selected only inside the inner block, for the append, and the work area
    // is back before the next skip.
    SelectedArea source(work);
    for (sx_GoTop(); !sx_Eof(); sx_Skip(1)) {
        {
            SelectedArea to(target);
            if (!lib.runtime().appendRecord())
                throw xbase::EngineError(xbase::kErrRecordLocked, "APPEND");
        }
        copyFieldsByName(work, target);
    }
    SelectedArea to(target);
    sx_Commit();
}

// The target's document key: the first of the number fields it has, or the number's three parts.
std::string documentKey() {
    // The order decides: a table with both ND and G07 is keyed by ND.
    for (const char* field : {"ND", "GTD", "G07", "N_MDP"}) {
        if (sx_FieldNum(field))
            return field;
    }
    // DTOS turns the date into eight digits, year first, so the three parts join into one text of
    // fixed width that can be compared with a document number.
    if (sx_FieldNum("G071") && sx_FieldNum("G072") && sx_FieldNum("G073"))
        return "G071+DTOS(G072)+G073";
    return {};
}

// The target's records of the run's document numbers deleted, compared in code, and the table packed
// when any went.
void dropNumbers(const std::vector<std::string>& numbers) {
    // Works on the selected area, which must be the target opened exclusively, as packing
    // requires. Without a known key or without numbers the table is left untouched.
    const std::string key = documentKey();
    if (key.empty() || numbers.empty())
        return;
    // A plus sign marks the joined key, which has to be evaluated for each record; a plain name is
    // read as a field.
    const bool field = key.find('+') == std::string::npos;
    bool deleted = false;
    for (sx_GoTop(); !sx_Eof(); sx_Skip(1)) {
        const std::string value = field ? sx_GetString(key) : sx_EvalString(key);
        for (const std::string& n : numbers) {
            // Field values come with trailing blanks, so "123" is widened to "123     " for a
            // field of eight. A number longer than the value is not cut and so matches nothing.
            std::string padded = n;
            if (padded.size() < value.size())
                padded.resize(value.size(), ' ');
            if (padded == value) {
                sx_Delete();
                deleted = true;
                break;
            }
        }
    }
    if (deleted)
        sx_Pack();
}

// An existing shadow table gets the new records added without dropNumbers, so earlier records of
// the same document stay. A file not yet in the shadow is copied with its memos, and a file other
// than a table that is already there is left as it is.
void toShadow(Library& lib, const RunFolders& folders, const std::string& name) {
    const std::string work = folders.work();
    const std::string shadowTable = win::resolvePath(folders.shadow + name);
    try {
        if (isTable(name) && fileExists(shadowTable)) {
            int osCode = 0;
            if (openReporting(lib, folders.shadow + name, "WE", kTarget, osCode) &&
                openReporting(lib, work + name, "RS", kWork, osCode))
                appendWork(lib, xbase::workAreas().areaOf(kWork), xbase::workAreas().areaOf(kTarget));
        } else if (!fileExists(shadowTable)) {
            win::copyFile(win::resolvePath(work + name), shadowTable);
            for (const std::string& memo : companions(work, name))
                win::copyFile(win::resolvePath(work + memo), win::resolvePath(folders.shadow + memo));
        }
    } catch (const std::exception&) {
        // A shadow that fails takes nothing from the delivery.
    }
    // Closed after success and failure alike, because the delivery that follows moves the work
    // table or opens it again under the same alias.
    closeAlias(lib, kWork);
    closeAlias(lib, kTarget);
}

void moveWithMemos(Library& lib, const RunFolders& folders, const std::string& name) {
    const std::string work = folders.work();
    moveFile(lib, work + name, folders.to + name);
    if (isTable(name)) {
        for (const std::string& memo : companions(work, name))
            moveFile(lib, work + memo, folders.to + memo);
    }
}

// The order of steps matters: dropNumbers works on the selected area, so it runs while the target
// is the table just opened, before the work table is opened beside it.
void merge(Library& lib, const RunFolders& folders, const RunResults& results, const std::string& name) {
    int osCode = 0;
    if (!openReporting(lib, folders.to + name, "WE", kTarget, osCode)) {
        endRun(lib, oemText("Неудача при открытии файла "), 2, folders.to + name, osCode);
    }
    dropNumbers(results.numbers);
    if (!openReporting(lib, folders.work() + name, "RS", kWork, osCode)) {
        endRun(lib, oemText("Неудача при открытии файла "), 2, folders.work() + name, osCode);
    }
    appendWork(lib, xbase::workAreas().areaOf(kWork), xbase::workAreas().areaOf(kTarget));
    closeAlias(lib, kWork);
    closeAlias(lib, kTarget);
}

}  // namespace

void deliver(Library& lib, const RunFolders& folders, const RunResults& results) {
    bool moved = false;
    for (const std::string& name : results.names) {
        // A name without a work file is skipped. This also covers a memo that has already gone
        // along with its table.
        if (!fileExists(win::resolvePath(folders.work() + name)))
            continue;
        if (!folders.shadow.empty())
            toShadow(lib, folders, name);
        // With clearOut everything is moved. Without it, a table missing from the target is moved,
        // one already there is merged, and other files are left to their table.
        if (folders.clearOut || !isTable(name) || !fileExists(win::resolvePath(folders.to + name))) {
            if (!folders.clearOut && !isTable(name))
                continue;  // a memo file goes with its table
            moveWithMemos(lib, folders, name);
            moved = true;
        } else {
            merge(lib, folders, results, name);
        }
    }
    // With clearOut at least one file must have been moved. Otherwise an empty list of names
    // passes, and so does a list with at least one name present in the target, even if that file
    // was there before the run.
    const bool delivered =
        folders.clearOut ? moved
                         : results.names.empty() ||
                               std::any_of(results.names.begin(), results.names.end(), [&](const std::string& n) {
                                   return fileExists(win::resolvePath(folders.to + n));
                               });
    if (!delivered) {
        endRun(lib, oemText(
            "Не сконвертировано ни одного документа\r\nКонвертируемый документ заполнен некорректно ... "
            "Невозможно отнести документ к определенному таможенному режиму.Скорректируйте документ, указав "
            "таможенный режим!"),
               2);
    }
}

}  // namespace converter
