// Narrow stand-ins for services of the declaration forms and of the document editor window that the
// back-sheet tables call before those exist: the box 31 vehicle description composed from a vehicle
// table, and the editor window's box menu item for a box. Each is a hook the program (or a test) sets.
#pragma once

#include <QString>

#include <functional>
#include <optional>

class QAction;
class QObject;
class TBackTable;

// (vehicle table, goods item number, commodity code, full copy, mode) -> the description, or none.
using TVehicleDescriptionComposer =
    std::function<std::optional<QString>(TBackTable&, const QString&, const QString&, bool, int)>;
// An empty composer (the default) composes nothing.
void SetVehicleDescriptionComposer(TVehicleDescriptionComposer composer);
std::optional<QString> ComposeVehicleDescription(TBackTable& table, const QString& itemNumber,
                                                 const QString& commodityCode, bool fullCopy, int mode);

// (editor window, box tag) -> the window's visible, enabled box menu item of that tag with a click
// handler, or nullptr.
using TBoxMenuItemFinder = std::function<QAction*(QObject*, int)>;
// An empty finder (the default) finds nothing.
void SetBoxMenuItemFinder(TBoxMenuItemFinder finder);
QAction* BoxMenuItem(QObject* window, int tag);
