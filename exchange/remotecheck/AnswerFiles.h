// The files a check's answer archive REZULT.ZIP brings into the folder of a copy: the text report
// REZULT.TXT and the result and error tables REZULT, ERRORS and ERRPRIM with their memo and index files.
// Nothing else of an answer is unpacked, for the copy's folder may be the work folder, whose settings
// (TALVIR.INI) and tables an answer must never replace; what is left out is named in the log.
#pragma once

#include <QString>
#include <QStringList>

// Whether an entry of the answer archive (its stored path; the file name decides) is one of those files.
bool IsAnswerFile(const QString& entry);

struct TAnswerEntries {
    QStringList Taken;  // stored paths of the answer's files
    QStringList Left;   // every other file entry
};
// The archive's file entries split so; both empty for an archive that cannot be read.
TAnswerEntries SplitAnswerEntries(const QString& archive);

// The log line for an entry left out.
QString AnswerEntryLeftOut(const QString& entry);
