// The "Сервис" menu's customs value split over the goods of the declaration open in its editor window.
#pragma once

// Puts the command into the main window's command table.
void InstallCostSplitCommand();
