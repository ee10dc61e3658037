// The electronic copy of chosen documents: the list of them, where the copy goes and what becomes of a
// copy already there, the converter's task, the stamp of the copy's header, the documents marked as
// converted in the archive, and then the viewer or the check the command asked for.
#pragma once

#include <QString>
#include <QStringList>

class TDocs;
class TDocShowForm;
class TfrmChoiceLinkedDocs;

// The checks a document window's command asks for after the copy: "Достоверность" (15), "Удаленный
// контроль" (16) and "Вторичная посылка" (18).
struct TCopyCommand {
    bool Command15 = false;
    bool Command16or18 = false;
    bool Warehouse = false;  // the warehouse add-on's job
    bool Command16 = false;
    bool Automatic() const { return Command15 || Command16or18 || Warehouse; }
};

// The slot whose copy tables tell an old copy: a temporary declaration, a statistical form and the kind
// of slot 182 write the declaration's tables.
int CopyTableSlot(int slot);

// Fills the list window with a line for each identity of the tree ("<caption> с номером: <key>") and,
// under it, one for each linked document of that declaration (" ... <caption> с номером: <key>");
// answers the copy tables of the kinds listed, sorted, each once.
QStringList FillCopyList(TfrmChoiceLinkedDocs& form, const TDocs& docs);

// Whether the folder holds one of the tables (a copy already there).
bool FolderHoldsCopy(const QString& folder, const QStringList& tables);

// window: the document window the command came from, none from the main window.
void MakeElectronicCopy(TDocs& docs, TDocShowForm* window, const TCopyCommand& command);

// The document windows' electronic copy and the main window's copy of chosen documents.
void InstallElectronicCopy();
