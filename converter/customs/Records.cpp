// CNVADDREC: every record the conversion appends carries the run's stamp.
#include "converter/customs/Customs.h"
#include "converter/runtime/SelectedArea.h"
#include "converter/runtime/Args.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/WorkArea.h"

namespace converter {

bool cnvAddRec(Library& lib, int area) {
    Runtime& rt = lib.runtime();
    if (!xbase::workAreas().find(area))
        throw xbase::FunctionError(xbase::ExprErrorKind::UnknownAlias, "нет открытой таблицы для записи");
    SelectedArea selected(area);
    const bool added = rt.appendRecord();
    {
        if (added) {
            xbase::Value& counter = rt.memvars().assign("NZP");
            counter.setNumeric((counter.type == xbase::ValueType::Numeric ? counter.number : 0) + 1);
            const xbase::Value* start = rt.memvars().find("DSTART");
            const xbase::Value* time = rt.memvars().find("TSTART");
            for (const char* name : {"DMODIFY", "MODIFIED_D", "DATEMODI"}) {
                if (start && sx_FieldNum(name))
                    putFieldValue(sx_FieldNum(name) - 1, *start);
            }
            if (time && sx_FieldNum("TMODIFY"))
                putFieldValue(sx_FieldNum("TMODIFY") - 1, *time);
            if (sx_FieldNum("NZP"))
                putFieldValue(sx_FieldNum("NZP") - 1, counter);
        }
    }
    return added;
}

void registerRecordFunctions(Library& lib) {
    // CNVADDREC([area]): a blank record in the area (an alias or a number; the selected one by
    // default), stamped with the run's start date and time (DSTART, TSTART) and the next NZP.
    lib.runtime().functions().add("CNVADDREC", 0, 1, [&lib](xbase::FunctionCall& c) {
        int area = xbase::workAreas().selected();
        if (given(c, 0))
            area = c.arg(0).type == xbase::ValueType::Numeric ? c.integer(0) : xbase::workAreas().areaOf(c.text(0));
        c.result.setLogical(cnvAddRec(lib, area));
    }, 'L');
}

}  // namespace converter
