// A copy of the files of an archive module's open tables (each table with its memo and index files),
// taken before a save writes them and put back when the save fails, so that a failed save leaves the
// tables as they were: no record, no index entry, no memo block. The copies lie in a folder of their
// own beside the first table, so that a rename puts each back in one step; they go with the snapshot.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QTemporaryDir;
class TArchivModule;

class TArchiveSnapshot {
  public:
    TArchiveSnapshot();
    ~TArchiveSnapshot();
    TArchiveSnapshot(const TArchiveSnapshot&) = delete;
    TArchiveSnapshot& operator=(const TArchiveSnapshot&) = delete;

    // Copies the files of every open table of the module. False when a file could not be copied:
    // nothing is kept then, and Failure names the file.
    bool Take(const TArchivModule& module);
    // Puts every copy in the place of its file. The tables may still be open: what their closing
    // writes goes to the files they hold, which no longer bear the names. False when a copy could not
    // be put back; Failure names the file, and the other copies are back all the same.
    bool Restore();
    bool Taken() const { return !files_.empty(); }
    const QString& Failure() const { return failure_; }

  private:
    struct File {
        QString real;  // the table's file
        QString copy;  // its copy in the snapshot's folder
    };
    std::unique_ptr<QTemporaryDir> folder_;
    std::vector<File> files_;
    QString failure_;
};
