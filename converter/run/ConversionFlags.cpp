/*
 * Turns numbered records of the settings mirror, and a few task and scheme options, into the
 * private variables and format versions that one conversion uses. setConversionFlags writes
 * variables, while formatVersions only answers a pair. Both compare records with lower-case
 * Russian words or fixed version texts, so the spelling in the settings matters.
 */
#include "converter/run/ConversionFlags.h"

#include <cstdlib>

#include "converter/lib/Dict.h"
#include "converter/lib/SettingsMirror.h"
#include "converter/lib/Strings.h"
#include "converter/run/TaskValues.h"
#include "converter/runtime/ErrorObject.h"

namespace converter {
namespace {

using xbase::Value;

// A text shorter than the prefix does not match, and an empty prefix matches everything.
bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The comparison is exact: "да" and "да, ..." count, "Да" does not, and neither does an empty
// record.
bool yes(Library& lib, int record) {
    return startsWith(mirrorRecord(lib, record), oemText("да"));
}

// Whether the converter option VERS_INTERPRET (the scheme's [COMMON], "Y" by default) begins with "Y".
bool interpreting(Library& lib) {
    const Value* options = lib.runtime().memvars().find("ACNVOPTIONS");
    const std::string text = options ? taskText(*options, "VERS_INTERPRET", "Y") : std::string("Y");
    return !text.empty() && (text[0] == 'Y' || text[0] == 'y');
}

bool isNumber(const std::string& text) {
    const std::string t = trimmed(text);
    if (t.empty())
        return false;
    char* end = nullptr;
    std::strtod(t.c_str(), &end);
    // The whole trimmed text must be a number: "2" passes, "2 шт" leaves strtod short of the end
    // and fails.
    return end && *end == '\0';
}

}  // namespace

void setConversionFlags(Library& lib, const Value& job) {
    Memvars& vars = lib.runtime().memvars();
    const auto flag = [&](const char* name, bool value) { vars.declarePrivate(name) = Value::boolean(value); };
    flag("ISPINN", true);
    flag("ISPLAT", false);
    for (const auto& [name, record] :
         {std::pair{"ISNAIMVAL", 25}, {"ISVALKOEF", 32}, {"ISCM_GR", 33}, {"GR_NOL_VYB", 44}, {"ISWRONG31", 45},
          {"IS_OSN", 67}, {"ISTOLIATTI", 74}, {"ISSUMUN", 75}, {"ISSD", 80}, {"ISINN", 88}, {"ISTIME", 92},
          {"ISGR7", 93}, {"ISPASPSDELK", 94}})
        flag(name, yes(lib, record));
    // Record 94 serves twice: its first two characters decide ISPASPSDELK above, and the third is
    // kept here. "да2" gives true and "2"; a shorter record gives empty text.
    const std::string r94 = mirrorRecord(lib, 94);
    vars.declarePrivate("NFORMPS") = Value::character(r94.size() > 2 ? r94.substr(2, 1) : std::string());
    flag("ISSECR", mirrorRecord(lib, 15) == "1");
    const std::string r117 = mirrorRecord(lib, 117);
    double copies = isNumber(r117) ? std::atof(trimmed(r117).c_str()) : 1;
    // Only 0 to 2 is accepted; "3", "-1", an empty record or a word all give 1.
    if (copies < 0 || copies > 2)
        copies = 1;
    vars.declarePrivate("NUM_DPL") = Value::numeric(copies);
    // On unless the record says "нет", so an empty record leaves it on, the opposite of the flags
    // read through yes().
    flag("ISOO", !startsWith(mirrorRecord(lib, 139), oemText("нет")));
    const std::string iz = taskText(job, "IZ_8_9", "1");
    vars.declarePrivate("IZ_8_9") = Value::numeric(std::atof(iz.c_str()));
    vars.declarePrivate("CTIME") = Value::character("");
    flag("LRKD", false);
    vars.declarePrivate("EQU") = Value::numeric(0);
    for (const char* sum : {"SUM3", "SUM4", "SUM5", "SUM6", "SUM7", "SUM8"})
        vars.declarePrivate(sum) = Value::numeric(0);
    vars.declarePrivate("ASUMMALL") = newList();
}

VersionPair formatVersions(Library& lib, const std::string& vers) {
    const std::string name = upperAscii(trimmed(vers));
    const bool interpret = interpreting(lib);
    if (name == "DIZOV") {
        const std::string r22 = mirrorRecord(lib, 22);
        if (!interpret)
            return {r22, oemText("БАЗ")};
        // Anything but 10.08 is treated as 10.07. "10.08" yields "08" from its fourth character
        // and so "908", with "907" as the second choice; otherwise both are "907".
        const std::string normal = startsWith(r22, "10.08") ? "10.08" : "10.07";
        return {"9" + normal.substr(3, 2), "907"};
    }
    if (name == "DELIV") {
        const std::string r87 = trimmed(mirrorRecord(lib, 87));
        if (!interpret)
            return {r87, {}};
        return {r87 == "3.2" ? "3.2" : "3.15", {}};
    }
    if (name == "VYVOZ")
        return {trimmed(mirrorRecord(lib, 67)), {}};
    // Both parts empty, so any() is false and no record is filtered out.
    return {};
}

}  // namespace converter

