// The print bridge as the program installs it: the document windows' print and its printed sheets,
// and the main window's print commands ("Настройка печати" with its items and "Остальные документы",
// the contracts register's "Печать", the hidden "Временная неполная декларация"), all through the one
// dispatcher of the run, which the program makes with its main window.
#pragma once

#include <QObject>

#include <memory>

class TPrnDllControl;

// Sets the document windows' print bridge and the main window's print commands.
void InstallPrintBridge();
// The run's dispatcher, over the print library of the main window: the bridge prints through it while
// it lives. The caller keeps it and frees it while the main window is still there.
std::unique_ptr<TPrnDllControl> MakePrintDispatcher(QObject* mainForm);
// The dispatcher of the run; nullptr before it is made and after it is gone.
TPrnDllControl* PrintDispatcher();

// "Временная неполная декларация": the program folder's qorcdoc\qorcdoc.exe run on a fresh print task
// file and waited for; whatever goes wrong is passed over.
void RunIncompleteDeclaration();
