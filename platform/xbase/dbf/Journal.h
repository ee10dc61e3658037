// The rollback journal of a write that changes several files at once (a document's save, a delete with
// its rows): all of it reaches the tables or none of it does, whenever the process stops. While a journal
// runs, the first change of a stretch of a table, memo or index file held exclusively first puts the
// stretch's old bytes (and the file's old length) into a journal file beside the tables, which is flushed
// to disk before the change is made. Commit flushes the files changed, and those whose flush was asked
// for meanwhile, and removes the journal: that removal is the point where the write is done. Every open of a table first looks for journals in its
// folder whose writer holds no lock (it died) and plays their old bytes back, then removes them.
//
// A journal file is a header (its own length and checksum, the length of the journal written so far)
// and entries, each with its checksum: a file (its number, old length and path) and a stretch of old
// bytes. The header is written after the entries it counts, and the tables are changed only after both
// are on disk, so a journal torn at its end is read up to what it had flushed: the changes after that
// were never made. A journal whose header does not hold is ignored: the tables were not changed yet.
// The writer keeps a handle of its own on every file it changed until the journal ends, which holds no
// lock: a table the write closes on its way may be opened again by the same write (a save reopens the
// working tables it wrote). Such a file is then nobody else's only as long as the write holds it open. A
// file put in place by a
// rename while a journal runs (a rebuilt index, a table written anew) is beyond it: such writes do not
// belong inside one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace xbase {

class Journal {
  public:
    // Starts the journal of this process; one runs at a time (EngineError kErrBadArgument otherwise).
    Journal();
    // One neither committed nor rolled back is rolled back.
    ~Journal();
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    // Flushes every file changed and removes the journal files. Throws EngineError(kErrWrite) when a
    // file cannot be flushed; the journal then still stands, and a rollback puts the old bytes back.
    void commit();
    // Puts the old bytes back into every file changed. The engine's objects over those files must be
    // closed first: what they keep in memory no longer holds.
    void rollBack();

    static bool active();
    // A number of the journal that runs, new for each in the process; 0 when none runs.
    static uint64_t serial();

    // A flush asked of a file while a journal runs is the commit's: the file is taken to be flushed
    // there (through a handle of its own, so it may be closed before) and true is returned. False when
    // no journal runs: the caller flushes now.
    static bool syncAtCommit(int fd, const std::string& path);

    // Called by every engine write before it changes a file: `exclusive` tells that the file is held
    // by this process alone, the only files a journal takes (a shared file's other users may have
    // changed the same bytes since).
    static void beforeWrite(int fd, const std::string& path, bool exclusive, uint64_t offset,
                            uint64_t length);
    static void beforeTruncate(int fd, const std::string& path, bool exclusive, uint64_t size);

    struct State;

  private:
    void finish();
    std::unique_ptr<State> state_;
};

// Plays back and removes the journals of writers that are gone in the folder of a table's path. Throws
// EngineError(kErrFileBusy) while a file of such a journal is held by someone, kErrWrite when the old
// bytes cannot be written back.
void recoverJournals(const std::string& tablePath);

// For tests that stop a process in the middle of a write: called before every write the engine makes
// to a file (tables, memos, indexes and journals).
using WriteProbe = void (*)();
void setWriteProbe(WriteProbe probe);
void probeWrite();

}  // namespace xbase
