// A write of archive tables that takes all of it or none (a document's save with its goods, back side
// and number). The engine's rollback journal runs from its start to its commit: a failure, or a process
// that dies in between, puts every file it changed back as it was, and nothing is copied beforehand.
// The modules written are closed before the end, so that what their tables still hold reaches the files
// under the journal, and nothing they keep in memory outlives a rollback.
#pragma once

#include <QString>

#include <memory>
#include <vector>

class TArchivModule;

namespace xbase {
class Journal;
}

class TArchiveWrite {
  public:
    // Raises rtl::Exception when another write of this program is under way.
    TArchiveWrite();
    // One not committed is rolled back.
    ~TArchiveWrite();
    TArchiveWrite(const TArchiveWrite&) = delete;
    TArchiveWrite& operator=(const TArchiveWrite&) = delete;

    // The module's tables are closed with the write.
    void Add(TArchivModule& module);
    // Closes the modules and keeps what was written. Raises rtl::Exception when a last write or the
    // flush fails; the write is then rolled back.
    void Commit();
    // Closes the modules and puts every file back. False when a file could not be put back (Failure
    // tells why); the journal then stays, and the next open of the tables puts them back.
    bool RollBack();
    const QString& Failure() const { return failure_; }

  private:
    void closeModules(bool reportErrors);

    std::unique_ptr<xbase::Journal> journal_;
    std::vector<TArchivModule*> modules_;
    QString failure_;
};
