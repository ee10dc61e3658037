// The program's folders and process-wide flags. Start-up writes them once (the settings window later
// changes the two settings-backed folders); every part of the program reads them. Folders are kept as the
// program stores paths: "\" separators and a trailing "\", so that "DBF\" and the like are appended as
// everywhere else; RealPath (platform/win/StoredPath.h) turns one into a path of this machine.
#pragma once

#include <QString>

#include <cstdint>

extern QString ProgramDir;         // folder of the executable
extern QString DbfDir;             // ProgramDir + "DBF\": reference tables shipped with the program
extern QString WorkDir;            // the work folder
extern QString PrinterDir;         // WorkDir + "PRINTER\"
extern QString SamplesDir;         // ProgramDir + "SAMPLES\"
extern QString AppsDir;            // ProgramDir + "APPS\": outside programs
extern QString ArchiveFolderPath;  // the archive folder (setting ArchDir)
extern QString SharedFolderPath;   // the common-files folder (setting SharedDir)
extern QString AppFont;            // font of the forms built at run time (setting AplFont)
extern QString StartFolder;        // the current folder when the program started

// Bit 0 is set at start; bit 5 means tracing is on. The main window owns bits 2, 6 and 7.
extern uint8_t ModeFlags;
inline constexpr uint8_t mfStarted = 0x01;
inline constexpr uint8_t mfTracing = 0x20;
inline bool TracingOn() {
    return (ModeFlags & mfTracing) != 0;
}

extern bool CdMode;         // the program runs from a read-only medium
extern bool StartStopped;   // the start was refused: no window is made
extern bool AskBeforeExit;  // the main window asks before it closes

// The executable's full path on this machine; found from the process when not set.
QString ExeName();
void SetExeName(const QString& path);
