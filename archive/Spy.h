// The archive's operations journal ABSU.DBF in the work folder. The program writes no journal rows; at
// every start it keeps an existing journal encrypted and indexed for the other programs that read it.
#pragma once

#include "core/data/LTable.h"

#include <QString>

class TSpy {
  public:
    // Prepares the journal of the work folder (stored form, trailing "\"): a missing one is not made;
    // one that opens with the journal's password is encrypted when it is not yet and given its five tags.
    // A busy, damaged or wrongly encrypted journal is left as it is. Never raises.
    explicit TSpy(const QString& workFolder);
    ~TSpy();
    TSpy(const TSpy&) = delete;
    TSpy& operator=(const TSpy&) = delete;

    // Builds the journal's index afresh with its five tags; errors pass on. The table is closed after.
    bool RebuildIndexes();

  private:
    TLTable table_;
};
