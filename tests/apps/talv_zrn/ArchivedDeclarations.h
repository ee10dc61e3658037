// Cargo declarations put into the program's archive under their numbers, with the archive's orders.
#pragma once

#include "platform/xbase/Sx.h"
#include "support/ArchiveModuleTags.h"
#include "support/RealProgram.h"

#include <initializer_list>
#include <string_view>

namespace testsupport {

// Adds the module tags, then opens ARCHIV.DBF exclusively and appends one record for each number,
// filling FKOD_ARC alone. Numbers already in the table are not looked for, so a second call with
// the defaults appends 000001 to 000003 again. The caller's work area is selected again last.
inline void archiveDeclarations(const ProgramFolders& folders,
                                std::initializer_list<const char*> numbers = {"000001", "000002", "000003"}) {
    const std::string archive = folders.program(QStringLiteral("ARCHIV")).toStdString();
    addModuleTags(archive, 0);
    const int area = sx_WorkArea({});
    sx_Use(archive + "/ARCHIV.DBF", "DECLS", xbase::kOpenExclusive, xbase::kDriverCdx);
    for (const char* number : numbers) {
        sx_AppendBlank();
        sx_Replace("FKOD_ARC", xbase::kReplaceText, std::string_view(number));
    }
    sx_Commit();
    sx_Close();
    sx_Select(area);
}

}  // namespace testsupport
