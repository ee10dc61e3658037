// The main menu's "Заявление на упаковку": the application for packaging printed as a job's entry of
// its kind, blank, from the work folder's last one, or chosen out of its archive.
#pragma once

class QObject;

// The item's action is its tag modulo 100: 0 a blank form (the work folder's last application
// deleted), 1 the last application, 2 applications chosen in the archive. The work folder's
// application of the chosen one is offered instead when it is there.
void PackingApplicationCommand(int action);

// The menu items' handler.
void InstallPackingApplication();
