// The folder list of the folder dialogs: the current folder's ancestors from the root down, the folder
// itself, then its sub-folders; activating an item (double click, Enter) goes into that folder. Folders
// are paths of this machine.
#pragma once

#include <QListWidget>

class TDirectoryList : public QListWidget {
    Q_OBJECT
  public:
    explicit TDirectoryList(QWidget* parent = nullptr);

    const QString& Directory() const { return directory_; }
    // False, and nothing changes, when the folder cannot be opened.
    bool SetDirectory(const QString& path);

  signals:
    void DirectoryChanged(const QString& path);

  private:
    QString directory_;
};
