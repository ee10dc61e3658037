// Loading the checker's errors for a report or a document window's error panel: the checker's ERRORS.DBF
// of a copy folder is checked (it opens, it has the error level of the mode), made into the working
// table (ErrorTables.h), and the checker's version, the declaration list and the notes table are filled.
#pragma once

#include <QString>

#include <functional>

class QComboBox;
class QLabel;
class TApolloGrid;
class TSouz;

inline const QString kAllDeclarations = QStringLiteral("Все декларации");

struct TErrorLoad {
    int Mode = 2;
    QString CopyFolder;
    bool CheckProgram = false;  // the inspector's check program ("Контроль ГТД"), not the centre's
    QString SelectedDecl;       // the registration number to show first; blank for all
    TSouz* Working = nullptr;   // the error table; required
    TSouz* Explanation = nullptr;
    TSouz* Notes = nullptr;  // pointed at ERRPRIM.DBF when the folder has one
    TApolloGrid* Grid = nullptr;
    QComboBox* DeclList = nullptr;
    std::function<void()> DeclListChanged;  // run once the list is filled
    QLabel* VersionLabel = nullptr;
};

struct TLoadedErrors {
    QString WorkFile;  // the working file's stored name (see PrepareErrors)
    QString CopyFolder;
    QString Version;
    int CriticalLevel = 0;
};

// False when ERRORS.DBF does not open or lacks the error level of the mode, the user having been told;
// the engine's selected area is as it was. The preparation's failures pass on (ECheckErrors and the
// others of PrepareErrors).
bool LoadErrors(const TErrorLoad& load, TLoadedErrors& loaded);

// The distinct registration numbers of the real errors of the open table, in record order (the ND field,
// or the mode's expression when the table has none).
QStringList DeclarationNumbers(TSouz& table, int mode);
