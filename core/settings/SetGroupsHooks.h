// What the setting groups ask of the reference tables and currency rates when the user changes a setting:
// those live in the table layers above the settings, so they are reached through hooks that those layers
// set when they start. An unset hook means nothing of the kind is open, so there is nothing to redo.
#pragma once

#include <QString>

#include <functional>

// Reopens the reference tables kept in the common-files folder (tables 19 and 20) from the new folder,
// when they are open.
extern std::function<void(const QString& folder)> ReopenSharedNsiTables;
// Empties the currency-rate cache of the program's rates object.
extern std::function<void()> ClearRateCache;
// Rewrites the ruble codes of the user currency table for the current ruble-code setting.
extern std::function<void()> RecodeRubleCodes;
