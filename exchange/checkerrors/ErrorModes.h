// The three layouts of the checker's ERRORS.DBF (the modes) and what each calls its fields: the
// inspector's check program (0), the processing centre's (1) and the inspector's newer one (2, whose
// records carry the declaration's number in G071, G072 and G073). Also the settings that choose the
// report's mode and open the program's own message tables.
#pragma once

#include <QString>

inline constexpr int emDIZOV = 0;
inline constexpr int emTKS = 1;
inline constexpr int emDIZOV_848 = 2;

// The fields that play each role in a mode; Rejim is empty where the mode has none.
struct TErrorFields {
    QString Verno;     // the correct value
    QString Name;      // the text of the error
    QString Tip;       // the type
    QString Rejim;     // the regime
    QString Tovar;     // the goods number
    QString Field;     // the field in error
    QString ErrLevel;  // the error level
    QString Marked;    // the corrected mark
};

// Modes outside 0..2 are taken as mode 1.
const TErrorFields& ErrorFields(int mode);

// The declaration's registration number of a record, for tables without an ND field.
QString RegNumberExpression(int mode);

// "1" selects mode 2, any other value mode 1.
int ReportModeOf(const QString& repFormat);
// The report mode of the setting "RepFormat" (section "Fonts"), whose default "1" gives mode 2.
int ReportMode();

// Whether the checker's placeholders are replaced by the program's own texts (setting "ErrSet").
bool ErrorTextsReplaced();

// The password of ERR_MSG.DBF and ERR_TXT.DBF in the program's DBF folder: the key "ErrTablePassword"
// of the section "GtdAccess" of TALVIR.INI, "KEWITSO" when it is missing. A secret: never shown or
// written to the log.
QString ErrorTablesPassword();

// The value as an xBase literal (ErrorModes.cpp) for the filters and conditions built from the checker's
// data: a value holding a quote stays inside its literal.
QString XbaseLiteral(const QString& value);
