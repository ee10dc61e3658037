// The "Сервис" menu's goods assortment: the editor over the current goods item of the cargo declaration
// open in its editor window.
#pragma once

// Puts the command into the main window's command table.
void InstallAssortmentCommand();
