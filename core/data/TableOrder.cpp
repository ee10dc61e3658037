/*
 * Puts an open table in a wanted order and on its first record. SelectOrBuildOrder takes the tag
 * the table has, and otherwise lets CanWriteIndexBeside decide between a lasting tag and a
 * temporary index.
 */
#include "core/data/TableOrder.h"

#include "core/base/ProgramPaths.h"
#include "core/data/EngineText.h"
#include "core/data/RecordFields.h"
#include "core/data/Souz.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/SxIndex.h"

#include <unistd.h>

bool CanWriteIndexBeside(const TSouz& table) {
    if (CdMode || table.readOnly())
        return false;
    return ::access(RealPath(table.Folder()).toLocal8Bit().constData(), W_OK) == 0;
}

int SelectOrBuildOrder(TSouz& table, const QString& tag, const QString& key, const QString& condition) {
    // A tag found by name is used as it stands; key and condition are not compared with it.
    if (const int order = table.tagOrder(tag); order > 0) {
        table.setActiveOrder(order);
        table.first();
        return order;
    }
    // The sx_ calls below name no work area, so the table's own must be selected before they run.
    TSelectedArea selected(table.workArea());
    if (CanWriteIndexBeside(table)) {
        table.setActiveOrder(
            sx_IndexTag({}, ToEngineText(tag), ToEngineText(key), 0, false, ToEngineText(condition)));
        table.first();
        return table.activeOrder();
    }
    // Chosen in the work area only: the table does not try to find it again when it is next opened.
    const int order = sx_IndexTemp(ToEngineText(key), ToEngineText(condition), false);
    sx_SetOrder(order);
    table.first();
    return order;
}
