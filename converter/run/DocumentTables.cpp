/*
 * Opens the description, result and link tables of a document under aliases made of a stem and a
 * number, such as PRN2, DST2 and LNK2. The opens go through openReporting, which turns a text
 * failure into false and an OS code, so that each caller chooses its own message and exit level.
 * createOut builds the result's structure from the description that prnOpen has filtered, or from
 * a source table that must already be open as SRC and its number. It puts the earlier selected
 * area back, while prnOpen and lnkOpen do not.
 */
#include "converter/run/DocumentTables.h"
#include "converter/run/Failure.h"
#include "converter/run/InterpretError.h"

#include <cctype>

#include "converter/lib/Files.h"
#include "converter/lib/Strings.h"
#include "converter/lib/Tables.h"
#include "converter/runtime/SelectedArea.h"
#include "platform/win/PathResolver.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxExpr.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/WorkArea.h"
#include "platform/xbase/expr/Literal.h"

namespace converter {
namespace {

using xbase::Value;

// The CDX file beside a table.
std::string cdxOf(const std::string& table) {
    // A dot counts only after the last separator: "DIR.1/LNK" has no extension and becomes
    // "DIR.1/LNK.CDX", not "DIR.CDX".
    const size_t dot = table.rfind('.');
    const size_t cut = table.find_last_of("\\/");
    const std::string stem = dot != std::string::npos && (cut == std::string::npos || dot > cut) ? table.substr(0, dot) : table;
    return stem + ".CDX";
}

// Sees only the records the current filter shows and moves the record pointer, so the caller has
// to go to the top again.
bool anyField() {
    for (sx_GoTop(); !sx_Eof(); sx_Skip(1)) {
        if (!trimmed(sx_GetString("FIELD_NAME")).empty())
            return true;
    }
    return false;
}

// The bars on both sides keep version 1 from being found inside "|11|", so VERS has to hold its
// versions between bars. Records with an empty VERS belong to every version.
void showVersion(const std::string& version) {
    sx_SetFilter("EMPTY(VERS) .OR. " + xbase::xbaseLiteral("|" + version + "|") + " $ VERS");
}

}  // namespace

bool openReporting(Library& lib, const std::string& file, const std::string& mode, const std::string& alias,
                   int& osCode) {
    osCode = 0;
    // A busy table still goes to the run's handler, so the opener retries; any other failure is answered.
    BreakingHandler breaking(lib);
    // Only TextFailure becomes an answer; other exceptions pass to the caller. When netUse itself
    // answers false, osCode stays 0.
    try {
        return netUse(lib, file, mode, -1, alias);
    } catch (const TextFailure& failure) {
        osCode = failure.error.osCode;
        return false;
    }
}

bool prnOpen(Library& lib, const std::string& file, const std::string& alias, const VersionPair& versions,
             int& osCode) {
    if (!openReporting(lib, file, "RS", alias, osCode))
        return false;
    // Order 0 is the physical order of the records, so createOut sees the fields in the sequence
    // in which they were entered in the table.
    sx_SetOrder(0);
    if (versions.any() && sx_FieldNum("VERS")) {
        showVersion(versions.first);
        // If no record shown for the first version names a field, the second version is tried, and
        // without a second one the filter is lifted. A named field with an empty VERS is enough to
        // keep the first version.
        if (sx_FieldNum("FIELD_NAME") && !anyField()) {
            if (!versions.second.empty())
                showVersion(versions.second);
            else
                sx_SetFilter("");
        }
    }
    // Setting a filter does not move the record pointer and anyField leaves it elsewhere, so the
    // first visible record has to be sought anew.
    sx_GoTop();
    return true;
}

void createOut(Library& lib, const std::string& description, const std::string& result, int n,
               const VersionPair& versions) {
    const int before = xbase::workAreas().selected();
    int osCode = 0;
    const std::string prn = "PRN" + std::to_string(n);
    // A description that does not open is reported at level 1, while the failures further down use
    // level 2.
    if (!prnOpen(lib, description, prn, versions, osCode))
        endRun(lib, oemText("Неудача открытия файла"), 1, description, osCode);
    // The structure: "k.*" in the first record copies source table k's, else one field a record.
    struct Field {
        std::string name, type;
        int width, decimals;
    };
    std::vector<Field> fields;
    int copyFrom = 0;
    const std::string first = sx_Eof() ? std::string() : trimmed(sx_GetString("FIELD_NAME"));
    const size_t star = first.find(".*");
    // "2.*" gives the digits "2" and copies the structure of SRC2. "2A.*" begins with a digit too
    // but fails the digit check and ends the run. A first name that begins with a letter takes the
    // other branch.
    if (!first.empty() && std::isdigit(static_cast<unsigned char>(first[0])) && star != std::string::npos) {
        const std::string cargo = "\r\n" + oemText("(запись ") + std::to_string(sx_RecNo()) + ": \"" + first + "\")";
        const std::string digits = first.substr(0, star);
        if (digits.find_first_not_of("0123456789") != std::string::npos)
            endRun(lib, oemText("Синтаксическая ошибка записи имени поля"), 2, description, 0, cargo);
        copyFrom = xbase::workAreas().areaOf("SRC" + std::to_string(std::stoi(digits)));
        if (copyFrom == 0)
            endRun(lib, oemText("Указанного в имени поля исходного файла для копирования структуры нет!"), 2,
                 description, 0, cargo);
    } else {
        // The fields are gathered before the file is created, because sx_CreateNew needs their
        // count and the description table must still be selected while they are read.
        for (sx_GoTop(); !sx_Eof(); sx_Skip(1)) {
            const std::string name = trimmed(sx_GetString("FIELD_NAME"));
            if (!name.empty())
                fields.push_back({name, trimmed(sx_GetString("FIELD_TYPE")), sx_GetInteger("FIELD_LEN"),
                                  sx_GetInteger("FIELD_DEC")});
        }
        sx_GoTop();
    }
    if (!result.empty()) {
        const std::string real = win::resolvePath(result);
        const std::string dst = "DST" + std::to_string(n);
        const std::string cargo = oemText("Ошибка при создании результирующего файла. Возможно, поврежден диск.");
        try {
            // A result file that is already there keeps its structure and records; only a missing
            // one is created.
            if (!fileExists(real)) {
                if (copyFrom) {
                    SelectedArea source(copyFrom);
                    sx_CopyStructure(real);
                } else {
                    sx_CreateNew(real, dst, xbase::kDriverCdx, static_cast<int>(fields.size()));
                    for (const Field& f : fields)
                        sx_CreateField(f.name, f.type, f.width, f.decimals);
                    sx_CreateExec();
                }
            }
        } catch (const xbase::EngineError& e) {
            endRun(lib, oemText(e.what()), 2, result, 0, cargo);
        }
        if (!openReporting(lib, result, "WE", dst, osCode))
            endRun(lib, oemText("Неудача открытия файла"), 2, result, osCode, cargo);
        sx_CloseIndexes();
    }
    xbase::workAreas().select(before);
}

void lnkOpen(Library& lib, const LinkTable& link, int n) {
    int osCode = 0;
    if (!openReporting(lib, link.file, "RS", "LNK" + std::to_string(n), osCode))
        endRun(lib, oemText("Неудача при открытии файла "), 2, link.file, osCode);
    // A named index file takes precedence, and the tag is then not looked at. Otherwise the tag,
    // "nom_p" by default, must exist, since order 0 means it was not found.
    if (!link.indexFile.empty()) {
        sx_IndexOpen(win::resolvePath(link.indexFile));
        return;
    }
    const std::string tag = link.tag.empty() ? std::string("nom_p") : link.tag;
    const int order = sx_TagArea(tag);
    if (order == 0)
        endRun(lib, oemText("Для файла связи нет тега \"") + tag + "\"!", 2, cdxOf(link.file));
    sx_SetOrder(order);
}

}  // namespace converter
