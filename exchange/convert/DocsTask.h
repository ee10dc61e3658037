// The converter's task for a job's tree of chosen documents (an electronic copy): [Common] for the job,
// one [Doc<n>] per chosen document and per chosen linked document of its declaration, the converter's
// extra expressions of a document in [Eval<n>] (the number the document is to carry, the parts of box 7,
// the lists the copy needs), and the empty kinds the customs inspector's program expects. The task is
// run while the output folder is locked and the user is told how it ended.
#pragma once

#include <QString>

#include <cstdint>

class TDocs;
namespace win {
class IniFile;
}

// Whether the customs value declarations of both forms make one kind (the copy then lacks none of them
// when form 1 is there). Off unless the program sets it.
extern bool CombinedValueDeclarations;

// The variant suffix of a document's rule name by its kind's slot, G011 and FSLKT: "-1" to "-4" for a
// TIR carnet of the regime ИМ, ЭК, ТР, ПР; "-a" for slot 70 unless FSLKT is 1; for a deal passport "-3"
// when the passport format (CreaPass) begins with "3", else "-2b" for FSLKT 3, else "-2".
QString ArgSuffix(int slot, const QString& g011, int fslkt);

// Section Doc<n> of a kind the converter is only to make empty: the rule name of the slot's external
// code, Record -1.
void AddDocSection(win::IniFile& ini, int slot, int n);

// Writes the task of the chosen documents (with their chosen linked documents when withLinked) for the
// output folder, runs it with the job flags while the folder is locked, and reports a failure, or where
// the copy went unless silent or the copy is shown after conversion. True when the conversion went
// through. A number or box-7 text that holds a line break is refused before anything runs.
bool WriteTask(TDocs& docs, bool withLinked, const QString& outFolder, bool silent, uint8_t flags);
