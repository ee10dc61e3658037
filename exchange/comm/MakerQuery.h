// The package builder of the requests to the processing centre. What a request of a kind is made of is
// not built in: TALVMOD.DBF of the program's DBF folder holds, per kind, the list of the package's files
// and the text of its job file. Make writes JOB.TXT into the request folder, with the workplace's
// identity for the declaration checks, and hands back a list file naming the files the caller packs.
#pragma once

#include <QString>

// A folder that does not exist is made with its missing parents; with writeTest a probe file proves it
// takes writes. False after telling the user (" не существует!", " не доступен по записи!").
bool CheckFolderWritable(const QString& folder, bool writeTest);

class TMakerQuery {
  public:
    // True when the folder is prepared; listFile is then a new temporary name (extension LST), written
    // only when the kind's record holds a list. An unwritable job file raises EInOutError.
    bool Make(int kind, const QString& folder, QString& listFile);

    int Kind() const { return kind_; }
    QString Folder() const { return folder_; }

  private:
    int kind_ = 0;
    QString folder_;
};
