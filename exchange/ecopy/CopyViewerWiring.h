// The electronic-copy viewer as the program installs it: the main window's items and buttons that open
// it in its three modes, the request queue's answers shown in its result mode, and the editor windows
// that let go of it when they free their document.
#pragma once

#include <QString>

void InstallCopyViewer();

// The viewer's mode for the main window's item or button that opens it: 2 for "Просмотр электронной
// копии" and "Электронная копия", 1 for "Веритон", 0 for the others.
int CopyViewerModeFor(const QString& senderName);
