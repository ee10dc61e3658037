// The description interpreter: fills the result tables of one document from the description tables the
// document's conversion opened (Src<n>, Prn<n>, Dst<n>, Lnk<n>). A description table is a small program
// in table form: each record fills one result field with the value of an expression (PRNT) or performs
// an action, under an optional condition (WHEN), in a phase (RNUM). Every failing expression of a field
// or an action is written to Error.txt as an interpretation error and the run goes on.
//
// What the interpreter reads of the run besides its arguments: the memory variables AEVALS (the task's
// [EVAL<n>] section of the current document: the rules applied to every new result record) and
// AEXTRAPARS (the run's extra parameters, seen by the texts as AEP and _4), and the flags the
// document's conversion made private.
#pragma once

#include <string>
#include <vector>

#include "converter/lib/Library.h"

namespace converter {

// One link table of the document (Lnk<n> links Src<n>), as the conversion of the document read it from
// the scheme section.
struct LinkTable {
    std::string file;
    std::string indexFile;  // empty: none
    std::string linkField;  // the field of the link table that holds the key of the linked source record
    std::string tag;        // "nom_p" by default
};

struct PrintAnyJob {
    char work = 'c';               // 'c' electronic copy, 'p' print tables, 'i' init work
    std::string userFolder;        // stored path (UTF-8) ending in a separator; holds USERVAL.DBF
    int sourceCount = 0;           // Src1 .. Src<sourceCount>
    int descriptionCount = 0;      // Prn1/Dst1 .. Prn<descriptionCount>/Dst<descriptionCount>
    long long recordNumber = 0;    // of the document in Src1; 0: every document from the first record
    char source = 'U';             // 'U' the user's tables, 'A' the archive
    std::string keyExpression;     // the document key; empty: the current order key of Src1, if any
    std::vector<LinkTable> links;  // the n-th links source table n
};

// PRINTANY: converts the document (or, with record number 0, every document of Src1). Answers true when
// at least one result record was appended; `documentNumber` receives the value of the last field whose
// description record is marked DOCNUM (untouched when none). An error below phase 0 ends the run
// through the error handler (RunEnd).
bool printAny(Library& lib, const PrintAnyJob& job, xbase::Value& documentNumber);

// Registers STRTOBLOCK for the descriptions.
void registerInterpreterFunctions(Library& lib);

}  // namespace converter
