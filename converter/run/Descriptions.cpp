/*
 * Reads a description table into memory, one record for each visible row, and gives each its phase
 * from RNUM, so that the rows can be walked without going back to the table.
 */
#include "converter/run/Descriptions.h"

#include <cmath>

#include "converter/lib/Strings.h"
#include "converter/runtime/SelectedArea.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"

namespace converter {

Phase phaseOf(int64_t rnum) {
    if (rnum < 0)
        return Phase::Before;
    if (rnum == 0)
        return Phase::Gate;
    if (rnum < 8000000000LL)
        return Phase::Field;
    if (rnum < 9000000000LL)
        return Phase::After;
    return Phase::Last;
}

namespace {

// A field the table lacks reads as empty, just like a blank one.
std::string text(const char* field) {
    return sx_FieldNum(field) ? trimmed(sx_GetString(field)) : std::string();
}

// DOCNUM is a logical flag or a text mark: set when it is true or not blank.
bool docNumMark() {
    if (!sx_FieldNum("DOCNUM"))
        return false;
    const std::string type = sx_FieldType("DOCNUM");
    if (!type.empty() && type[0] == 'L')
        return sx_GetLogical("DOCNUM");
    return !trimmed(sx_GetString("DOCNUM")).empty();
}

}  // namespace

Description readDescription(int area) {
    SelectedArea selected(area);
    Description d;
    d.area = area;
    d.copyTable = sx_FieldNum("PRNT") == 0;
    const bool phased = sx_FieldNum("RNUM") != 0;
    // Without a first tag the order already in force is kept.
    if (sx_IndexOrd() != 1 && !sx_TagName(1).empty())
        sx_SetOrder(1);
    for (sx_GoTop(); !sx_Eof(); sx_Skip(1)) {
        DescriptionRecord r;
        r.recNo = sx_RecNo();
        r.fieldName = text("FIELD_NAME");
        r.prnt = text("PRNT");
        r.when = text("WHEN");
        r.docNum = docNumMark();
        // RNUM is read as a double, which holds ten-digit whole numbers exactly, and rounded to
        // the nearest one. A table without RNUM leaves its records in Phase::Field.
        if (phased)
            r.phase = phaseOf(static_cast<int64_t>(std::llround(sx_GetDouble("RNUM"))));
        d.records.push_back(std::move(r));
    }
    sx_GoTop();
    return d;
}

}  // namespace converter
