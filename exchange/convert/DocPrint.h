// The print of a job's entry: the chosen documents of one kind handed to the print dispatcher (several
// as one list), and what the print says it printed marked printed in the archive.
#pragma once

class TDoc;

// Prints the entry's documents: one by its record, several as one list (record -3) under the first
// one's FSLKT. Then, by the print's result text: for one document, code 1 marks its main record and the
// goods of the main sheet, code k the goods of additional sheet k - 1; for several, code k marks the
// main record of document k. True when the job was handed over; the print's errors pass on.
bool PrintDoc(TDoc& doc);
