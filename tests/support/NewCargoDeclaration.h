// A new cargo declaration in its window in the running program, as a declaration taken from the archive
// opens: listed among the shown documents, then opened by the document windows' own road on a
// declaration whose fill mode is set (1), so that no fill-mode choice is asked.
#pragma once

#include "model/documents/ArcDocument.h"
#include "model/documents/DocumentFactory.h"
#include "model/tree/Value.h"
#include "ui/shell/DocumentOpening.h"
#include "ui/shell/MainFormTalvir.h"
#include "ui/shell/ShellHooks.h"

namespace testsupport {

// The document windows' answer: 1 when the window opened.
inline int OpenNewCargoDeclaration(TMainFormTalvir& main) {
    TShowDocument shown;
    shown.Caption = ShownDocumentCaption(0);
    main.ShownDocuments << shown;
    main.lstDocumentsChange();
    TArcDocument* declaration = CreateDocumentModel(0);
    const uint8_t state = declaration->GetState();
    declaration->SetState(dsCreating);
    declaration->TypeValue()->SetText(QStringLiteral("1"));
    declaration->SetState(state);
    TDocOpenSource source;
    source.SourceDocument = declaration;
    return ShellHooks().OpenDocumentWindow(TDocOpenRequest{0, 0, {}}, source);
}

}  // namespace testsupport
