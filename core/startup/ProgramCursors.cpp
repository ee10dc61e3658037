/*
 * Maps the cursor numbers used by the forms to Qt's standard shapes; until LoadProgramCursors has
 * run, ScreenCursor answers the arrow for every number.
 */
#include "core/startup/ProgramCursors.h"

#include <QHash>

namespace {
QHash<int, Qt::CursorShape>& table() {
    static QHash<int, Qt::CursorShape> cursors;
    return cursors;
}
}  // namespace

void LoadProgramCursors() {
    QHash<int, Qt::CursorShape>& t = table();
    // insert replaces an existing entry, so loading a second time changes nothing.
    t.insert(1, Qt::PointingHandCursor);  // HAND_PNT
    t.insert(2, Qt::WhatsThisCursor);     // CUR_HLP
    t.insert(3, Qt::PointingHandCursor);  // HAND_POINT
    t.insert(4, Qt::OpenHandCursor);      // HAND_SHOW
    t.insert(5, Qt::ForbiddenCursor);     // HAND_STOP
}

QCursor ScreenCursor(int index) {
    return QCursor(table().value(index, Qt::ArrowCursor));
}
