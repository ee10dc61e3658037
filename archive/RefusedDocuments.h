// The one message for documents that a delete or restore left as they were, because another user holds
// their rows: "Не удалены документы:" (or "Не восстановлены документы:") and a line for each.
#pragma once

#include <QStringList>

// Nothing is shown for an empty list.
void TellRefusedDocuments(const QStringList& lines, bool deleting);
