// What the tests of the kinds' windows reached from the main window share: a kind's field list and
// working tables in the program's folders.
#pragma once

#include "core/base/ArchList.h"
#include "platform/xbase/Sx.h"
#include "support/RealProgram.h"

#include <QFile>
#include <QString>

#include <utility>

namespace windowstest {

// The field list of a kind in the program's DBF folder, one box described, found by the tag FIELD; and
// the kind's working tables in the work folder that the catalogue of the folders does not list (those it
// lists are made with it, in the structure it gives them).
inline void describeKind(const testsupport::ProgramFolders& folders, int kind, const QString& table) {
    ArchiveSlots().ClearSlots();
    ArchiveSlots().LoadSlots(StandardArchiveSlotLines());
    for (int t = 0; t < 7; ++t) {
        TArchSlot slot;
        if (ArchiveSlots().GetSlot(kind + t, slot) && !slot.WorkTable.isEmpty() &&
            !QFile::exists(folders.work(slot.WorkTable)))
            testsupport::makeDbfTable(folders.work(slot.WorkTable).toStdString(),
                                      {{"FKOD_ARC", 'C', 6}, {"FNOM_P", 'C', 6}, {"FSLKT", 'N', 2}});
    }
    const QString path = folders.program(QStringLiteral("DBF/") + table);
    testsupport::makeDbfTable(path.toStdString(),
                              {{"FIELD", 'C', 10},
                               {"VISNUM", 'C', 6},
                               {"VISNAME", 'C', 60},
                               {"TYPE", 'C', 1},
                               {"WIDTH", 'N', 3},
                               {"DEC", 'N', 2},
                               {"LOG_1", 'N', 2},
                               {"MOD_1", 'N', 4}},
                              {{"FV4", "4", "Отгрузочные спецификации", "C", "10", "0", "2", "3"}});
    // The goods items look their units of measure up.
    const QString units = folders.program(QStringLiteral("DBF/ED_IZM2.DBF"));
    testsupport::makeDbfTable(units.toStdString(),
                              {{"KOD", 'C', 3}, {"SOKR_NAME", 'C', 20}, {"NAME", 'C', 60}},
                              {{"166", "КГ", "КИЛОГРАММ"}});
    const int area = sx_WorkArea({});
    for (const auto& [file, tag] : {std::pair{path, "FIELD"}, std::pair{units, "KOD"}}) {
        sx_Use(file.toStdString(), "DESCRIBE", xbase::kOpenExclusive, xbase::kDriverCdx);
        sx_IndexTag({}, tag, tag, 0, false, {});
        sx_Close();
    }
    sx_Select(area);
}

}  // namespace windowstest
