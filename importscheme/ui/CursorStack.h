// A stack of screen cursors for waits: push the one shown and show the hourglass (or the busy arrow);
// pop puts back the last one pushed.
#pragma once

#include <QCursor>
#include <QList>

#include <optional>

void PushCursorAndWait();
void PushCursorAndBusy();
void PopCursor();
int CursorStackDepth();
