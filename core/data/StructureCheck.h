// Pieces of the base maintenance run over the table catalogue: which catalogue records a run's flags
// take, which copies of a record a step touches, and the short digest that tells whether a supplied
// settings file changed.
#pragma once

#include <QString>

// Run flags.
enum TCheckFlag : unsigned {
    cfUserCopies = 0x01,
    cfDataA = 0x02,
    cfDataN = 0x04,
    cfCommonCopies = 0x08,
    cfBackups = 0x10,
    cfReindex = 0x20,
    cfCheck = 0x40,
    cfCopy = 0x80,
};

// The catalogue filter of a run: PLACE $ "letters", the letters in the order 0x08, 0x01, 0x04, 0x02;
// empty when the flags add none.
QString CatalogueFilter(unsigned flags);

// Whether a per-role step runs for a catalogue record (a skipped step counts as success).
bool RoleStepRuns(int role, const QString& prog, const QString& place, const QString& userFile,
                  const QString& backFile);

// The first eight hexadecimal digits of the file's RipeMD-256 digest in reverse pair order, with the
// size flag followed by ";" and the size in bytes. Empty when the file cannot be read.
QString FileDigest(const QString& fileName, bool withSize);
