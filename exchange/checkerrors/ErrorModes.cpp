/*
 * Maps each mode to its field names and its expression for the registration number, and reads the
 * settings that steer the report. The field sets are static, so the references handed out stay
 * valid. Where no settings object exists, the report mode is 2 and texts are replaced.
 */
#include "exchange/checkerrors/ErrorModes.h"

#include "core/base/ProgramPaths.h"
#include "core/data/EngineText.h"
#include "core/settings/Profile.h"
#include "core/settings/SetGroupsDecl.h"
#include "core/settings/SetGroupsPrint.h"
#include "core/settings/Settings.h"
#include "platform/xbase/expr/Literal.h"

using namespace Qt::Literals::StringLiterals;

const TErrorFields& ErrorFields(int mode) {
    static const TErrorFields dizov{u"VERNO"_s, u"NAME"_s,  u"TIP"_s,       u"REJIM"_s,
                                    u"TOVAR"_s, u"FIELD"_s, u"ERR_LEVEL"_s, u"MARKED"_s};
    static const TErrorFields tks{u"MUST"_s,   u"CONTENTS"_s, u"TYPE"_s,     QString(),
                                  u"NTOVAR"_s, u"BFIELD"_s,   u"ERRLEVEL"_s, u"IS_OK"_s};
    // Differs from mode 0 in the mark alone, which is KB here and MARKED there.
    static const TErrorFields dizov848{u"VERNO"_s, u"NAME"_s,  u"TIP"_s,       u"REJIM"_s,
                                       u"TOVAR"_s, u"FIELD"_s, u"ERR_LEVEL"_s, u"KB"_s};
    switch (mode) {
        case emDIZOV:
            return dizov;
        case emDIZOV_848:
            return dizov848;
        default:
            return tks;
    }
}

QString RegNumberExpression(int mode) {
    if (mode != emDIZOV_848)
        return u"ND"_s;
    // DTOS gives 5 March 2024 as "20240305", and the three pieces make "050324". An empty date
    // gives six blanks, so the parts after it keep their position.
    return uR"(G071+"/"+IIF(EMPTY(G072),SPACE(6),SUBSTR(DTOS(G072),7,2)+SUBSTR(DTOS(G072),5,2)+)"
           uR"(SUBSTR(DTOS(G072),3,2))+"/"+G073)"_s;
}

int ReportModeOf(const QString& repFormat) {
    return repFormat == u"1" ? emDIZOV_848 : emTKS;
}

int ReportMode() {
    TSettings* settings = Settings();
    return ReportModeOf(settings ? settings->SetRReport->RepFormat->Value : u"1"_s);
}

bool ErrorTextsReplaced() {
    TSettings* settings = Settings();
    return settings ? settings->SetGlobal->ErrSet->Value : true;
}

QString ErrorTablesPassword() {
    TProfile profile;
    profile.SetFileName(WorkDir + u"TALVIR.INI"_s);
    profile.SetSection(u"GtdAccess"_s);
    profile.SetEntry(u"ErrTablePassword"_s);
    profile.SetDefaultText(u"KEWITSO"_s);
    return profile.GetText();
}

// The text is converted before it is quoted, so the literal is built from the engine's own bytes.
QString XbaseLiteral(const QString& value) {
    return FromEngineText(xbase::xbaseLiteral(ToEngineText(value)));
}
