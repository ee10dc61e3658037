// The handler tables of the editor windows whose controls run handlers by name (the cargo declaration's,
// the value declarations'): a handler run by its name, and a name that nothing registered reported as a
// hole in the program's wiring rather than passed over.
#pragma once

#include "ui/declaration/BoxPages.h"

#include <QHash>
#include <QString>

// Runs the handler of the name; without one, reports the name (a user's press when the sender is a
// button, a menu item or a label).
void RunDclHandler(const QHash<QString, TDclHandler>& handlers, const QString& name, const TDclEvent& event);
// Whether the table holds a handler for the name.
bool HasDclHandler(const QHash<QString, TDclHandler>& handlers, const QString& name);
