// A description table as the interpreter walks it: its records read once per call, in the table's
// first order under the version filter it was opened with, each placed in its phase by RNUM.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/xbase/expr/Expression.h"

namespace converter {

enum class Phase {
    Before,  // RNUM below 0: once per document, before its source records
    Gate,    // 0: the record gate and preparation of each source record
    Field,   // 1 .. 7999999999: the fields of each result record
    After,   // 8000000000 up to 9000000000: after each result record
    Last,    // 9000000000 and above: after the document's last source record
};

// The phase of an RNUM value; RNUM runs beyond 32 bits.
Phase phaseOf(int64_t rnum);

struct DescriptionRecord {
    uint32_t recNo = 0;
    std::string fieldName;  // trimmed
    std::string prnt;       // trimmed
    std::string when;       // trimmed
    Phase phase = Phase::Field;
    bool docNum = false;
    // PRNT compiled on first use and kept for the whole call.
    std::optional<xbase::Expression> block;
};

struct Description {
    int area = 0;
    bool copyTable = false;  // no PRNT: the named source table's records are copied whole
    std::vector<DescriptionRecord> records;
};

// Reads the description table of the work area (its current order made the first, the filter kept).
Description readDescription(int area);

}  // namespace converter
