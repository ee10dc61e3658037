// Reserve copies of a goods item's assortment: every save of the assortment also writes its lines into an
// INI file of its own in the folder "good_desc_tmp\" under the assortment's folder, named by the moment,
// the declaration and goods numbers and a sequence number, so that a lost or failed save can be brought
// back line by line.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

class TMemTable;

class TMPSaver {
  public:
    // The data set may be none for listing and loading; the base folder is stored, with its "\".
    TMPSaver(int goodsNumber, TMemTable* dataSet, const QString& baseFolder, int declarationNumber);

    // Writes the data set's lines into a new reserve copy; the file's stored full name, empty when there
    // are no lines or the folder cannot be made. The data set stays open on the record it was on.
    void SaveCopy(QString& fileName);
    // Replaces the data set's lines by those of the file, numbering them in NAME_NUM from 1. The lines
    // are read from "Rec"1 to the file's recCount, passing over a missing section; without recCount up to
    // the first missing section.
    bool LoadCopy(const QString& fileName, TMemTable& dataSet);
    // The names of the files in the reserve folder, in the order the folder gives them.
    QStringList ListFiles() const;
    void GetFolder(QString& folder) const { folder = folder_; }

    // The moment a copy is stamped with; the clock unless a test sets it.
    static std::function<QDateTime()>& Clock();

  private:
    QString folder_;
    int goodsNumber_;
    int declarationNumber_;
    TMemTable* dataSet_;
};
