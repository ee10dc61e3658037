// Stand-in for the folder dialog "Выбор пути..." of the application shell until the shell lands: the
// class library's folder dialog (in which the user may also make a folder) under the caption given.
#pragma once

#include <QObject>
#include <QString>

class TfrmGetP : public QObject {
    Q_OBJECT
  public:
    explicit TfrmGetP(QObject* parent = nullptr);
    // Opens the dialog on folder; true with the chosen folder (a stored path with its trailing "\").
    bool Execute(const QString& caption, QString& folder);
};
