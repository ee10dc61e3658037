// The program's own mouse cursors, numbered as its forms ask for them: 1 a pointing hand, 2 the help
// pointer, 3 a pointing hand, 4 an open hand, 5 a stop hand. Start-up fills the table.
#pragma once

#include <QCursor>

void LoadProgramCursors();
// The cursor of a number; the arrow for a number the table lacks.
QCursor ScreenCursor(int index);
