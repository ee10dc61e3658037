// A narrow stand-in for a service of the document editor window that the back-sheet tables call before
// it exists: the editor window's box menu item for a box, a hook the program (or a test) sets.
#pragma once

#include <QString>

#include <functional>

class QAction;
class QObject;

// (editor window, box tag) -> the window's visible, enabled box menu item of that tag with a click
// handler, or nullptr.
using TBoxMenuItemFinder = std::function<QAction*(QObject*, int)>;
// An empty finder (the default) finds nothing.
void SetBoxMenuItemFinder(TBoxMenuItemFinder finder);
QAction* BoxMenuItem(QObject* window, int tag);
