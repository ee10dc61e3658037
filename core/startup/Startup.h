// The program body: everything from the start of the process until the message loop runs, and again
// after it ends. It fixes the program's folders and the work folder (also when the program runs from a
// read-only medium), takes the work folder's single-instance lock, logs the user in, checks the settings
// file, makes the main window and the shared windows in their fixed order, runs the loop and, at the
// end, releases the lock and saves the settings. Each step leaves a marker in the trace log.
// A refused start removes the lock file it made and ends without making any window.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace win {
class RegistryIniFile;
}

// The windows of the layers above that the program body makes, in order.
struct TProgramForms {
    // The main window first (it becomes the main form; the loop ends when it closes), then the shared
    // data modules and dialogs in their order.
    std::function<std::vector<std::unique_ptr<QObject>>()> CreateForms;
    // The long-operation window, made after the others.
    std::function<std::unique_ptr<QObject>()> CreateLongProcess;
    // The main window's print-program installation step.
    std::function<void(QObject* mainForm)> InstallPrintProgram;
};

// The program body; arguments without the program's own name. Answers the process's exit code.
int RunApplication(const QStringList& arguments, const TProgramForms& forms);

// Fixes the program paths, takes the lock, logs in, checks the settings file; false refuses the start.
bool InitApplication(const QStringList& arguments);
// The work folder (stored form, trailing "\"), or sets StartStopped.
QString ChooseWorkDir(const QStringList& arguments);
// The work folder when the program runs from a read-only medium.
bool ChooseCdWorkDir(QString& folder);
// Instance lock, the question after a bad end, login, lock file.
bool CreateSessionLock();
// Registry-backed INI, first-run copy of the settings file, font key, common folder, toolbar section.
bool CheckSettingsFile(QObject* owner);
// Releases the lock and saves the settings; errors of the settings are passed over.
void ShutdownApplication();

// The program's registry-backed INI (remembered answers, window layouts); null before the settings
// check made it.
win::RegistryIniFile* ProgramRegIni();
// Whether a folder lies on a file system mounted read-only.
bool IsReadOnlyMedium(const QString& storedFolder);
// WorkDir + "TALVIR.BLK" on this machine.
QString SessionLockFileName();
// Removes the folders "SAVE-XXXXXX" in a folder (stored form): saves once copied the tables there before
// they wrote, and a program that died in a save left its copy behind. Saves now go back through the
// engine's journal, so such a folder is only left over. The start does it for the archive and the work
// folders.
void RemoveOldSaveCopies(const QString& storedFolder);

// How long a busy table is tried again, unasked, before the busy question: [Main] BusyWait of the
// settings file, in milliseconds (2000 when absent). A value that is no whole number of milliseconds is
// reported and the default kept.
void ReadBusyFileWait(const QString& storedSettingsFile);

// Set when the system asked the program to end (SIGTERM, SIGINT, SIGHUP): the loop ends as when the
// main window closes, without the question, and the shutdown runs.
bool TerminationRequested();
