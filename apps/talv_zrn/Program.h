// talv_zrn's wiring: every hook, factory and command table that the program's layers fill, installed in
// one place, and the program body run over the program's own windows. main calls both; the program's
// tests call the same two, so that what they start is the program as it ships.
#pragma once

#include <QStringList>

// Installs the program's wiring. Each call installs the same again, so a test process may call it before
// every run.
void InstallProgram();

// The program body (start-up, message loop, shutdown) with the program's windows, on the arguments
// without the program's own name; answers the process's exit code. Needs the application object, the
// dialogs host, InstallProgram, and the program's path (SetExeName), whose folder is the program folder.
int RunProgram(const QStringList& arguments);
