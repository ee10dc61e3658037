// The main window's commands of chosen documents ("Печать" and "Выбор документа..." of the document and
// converter menus and the toolbar), a document window's choice of the documents linked to its
// declaration for an electronic copy, and the print of a chosen document.
#pragma once

#include <functional>

class TDoc;
class TDocs;
class TfrmGetCvDocument;

// Prints the entry's documents; a window of the kind being edited is asked about first and, on OK,
// prints its own document instead (on Cancel the choice window's answer is put back and nothing prints).
void PrintChosenDocument(TfrmGetCvDocument& choice, TDoc& entry);

// The electronic copy of the documents chosen from the main window. Unset: the conversion command
// reports that the copy is not part of the program.
std::function<void(TDocs& docs)>& ElectronicCopyOfChosen();

// Sets the commands and the document windows' choice of linked documents.
void InstallDocumentChoice();
