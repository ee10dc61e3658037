// Packwell's program body: the main window over Packwell's settings beside the program, listening under
// its title for the close request other programs send, and the message loop until it closes.
#pragma once

#include <QString>

// Runs Packwell in the application already made, with the settings file of programFolder (the program's
// own folder); the program's exit code.
int RunPackwell(const QString& programFolder);
