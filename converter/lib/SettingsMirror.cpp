// PROV_VORARO: the main program's settings mirror (voraro.dbf of the user folder), read once per run,
// looked up by record number. The main program writes it in the Windows code page; the texts the
// converter compares it with are CP866, so the cache holds CP866.
#include "converter/lib/SettingsMirror.h"
#include "converter/lib/Strings.h"
#include "converter/runtime/Args.h"
#include "platform/win/CodePage.h"
#include "platform/win/PathResolver.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/WorkArea.h"

namespace converter {
namespace {

using xbase::FunctionCall;
using xbase::Value;

void readMirror(Library& lib) {
    // Set before the open is tried, so a missing voraro.dbf is not tried again in the run: the
    // cache stays empty and lookups find no text.
    lib.mirrorRead = true;
    lib.mirror.clear();
    const int before = xbase::workAreas().selected();
    int area = xbase::workAreas().areaOf("VORARO");
    // A VORARO area that is already open is borrowed and must stay open; only an area opened here
    // is closed at the end.
    const bool openedHere = area == 0;
    if (openedHere) {
        std::string folder = lib.userFolder;
        if (!folder.empty() && folder.back() != '\\' && folder.back() != '/')
            folder += '\\';
        area = lib.runtime().openTable(win::resolvePath(folder + "voraro.dbf"), "VORARO", xbase::kOpenReadOnly,
                                       xbase::kDriverCdx);
        if (area == 0)
            return;
    }
    xbase::workAreas().select(area);
    // Records are pushed in the order walked from record 1, which is what lets record n be found
    // at index n - 1.
    for (sx_Go(1); !sx_Eof() && sx_RecNo() > 0; sx_Skip(1)) {
        const std::string text = rtrimmed(sx_GetString("ZNACHENIE"));
        lib.mirror.push_back(win::recode(text, win::CodePage::Cp1251, win::CodePage::Cp866));
        if (sx_RecNo() >= sx_RecCount())
            break;
    }
    if (openedHere)
        xbase::workAreas().close(area);
    xbase::workAreas().select(before);
}

}  // namespace

std::string mirrorRecord(Library& lib, int n) {
    if (!lib.mirrorRead)
        readMirror(lib);
    // Records count from 1: n = 1 reads mirror[0], while 0, a negative number or one past the end
    // gives an empty text.
    return n >= 1 && n <= static_cast<int>(lib.mirror.size()) ? lib.mirror[static_cast<size_t>(n) - 1] : std::string();
}

void registerMirrorFunctions(Library& lib) {
    lib.runtime().functions().add("PROV_VORARO", 0, 5, [&lib](FunctionCall& c) {
        if (!lib.mirrorRead)
            readMirror(lib);
        if (!given(c, 0)) {
            c.result.setNil();
            return;
        }
        const int n = c.integer(0);
        const std::string text = n >= 1 && n <= static_cast<int>(lib.mirror.size()) ? lib.mirror[n - 1] : std::string();
        Value result = Value::character(text);
        // With a second argument the call is a comparison: equal gives the third argument,
        // anything else the fourth, and NIL stands in for one left out. Cached texts have lost
        // their trailing blanks, so the argument loses its own too.
        if (given(c, 1)) {
            const bool equal = c.arg(1).type == xbase::ValueType::Character && rtrimmed(c.text(1)) == text;
            result = equal ? (c.has(2) ? c.arg(2) : Value()) : (c.has(3) ? c.arg(3) : Value());
        } else if (c.has(3) && text.empty()) {
            // With nothing to compare, the fourth argument is the default for an empty or absent
            // record.
            result = c.arg(3);
        }
        // The block receives the value chosen so far, and what it returns replaces that value.
        if (given(c, 4))
            xbase::callBlock(c.arg(4), &result, 1, c.context, result);
        c.result = result;
    });
}

}  // namespace converter
