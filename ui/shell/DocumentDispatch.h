// The document commands of the menu and toolbar: a command's tag is the document kind times 100 plus
// the action (0 new, 1 from the archive, 2 on the basis of another document). The kind names a document
// type code; the deal passport of the 117-I instruction is the passport's variant 1, told by the item's
// name, and is created with its fill-rules code given beforehand.
#pragma once

#include <QString>

struct TShellHooks;

// The document type code of a menu kind; -1 for a kind that has no document.
int DocTypeOfKind(int kind);

// Runs the command of a tag for the item or button named senderName. mayCreate: the user holds the
// right to create documents (asked for action 2 only). Raises rtl::Exception "Невозможно создание
// документа с выбранным типом" for a kind without a document; other refusals are shown to the user.
void DispatchDocumentCommand(int tag, const QString& senderName, bool mayCreate, const TShellHooks& hooks);
