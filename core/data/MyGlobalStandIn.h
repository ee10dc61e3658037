// The process-wide goods-assortment object, as far as the reference tables and the goods items need it:
// the date of the declaration being edited (its editor sets it whenever it reads that date from the form;
// the year picks the edition of the import duty table), and the storage's modes. In collecting mode the
// goods items hand their additional-information rows to the storage's folder under its archive and goods
// numbers; in batch mode nothing is asked or shown.
#pragma once

#include "platform/rtl/DateTime.h"

#include <QString>

class TMyGlobal {
  public:
    rtl::DateTime DeclarationDate = 0;  // 0: no declaration date known
    bool Collecting = false;
    bool Batch = false;
    QString Folder;       // the assortment folder (USERBACK.DBF)
    QString ArchiveCode;  // FKOD_ARC of collected rows
    QString GoodNumber;   // N_TOV of collected rows
    // The folders the main window hands over when it is made: the archive, the common files (the
    // setting), the work folder's "DBF\" and the work folder.
    QString ArchiveFolder;
    QString SharedFolder;
    QString WorkDbfFolder;
    QString WorkFolder;
};

TMyGlobal& MyGlobal();
