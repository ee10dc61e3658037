// The process-wide goods-assortment object, as far as the reference tables and the goods items need it:
// the date of the declaration being edited (its editor sets it whenever it reads that date from the form;
// the year picks the edition of the import duty table), and the storage's modes. In collecting mode the
// goods items hand their additional-information rows to the storage's folder under its archive and goods
// numbers; in batch mode nothing is asked or shown. The goods insertion context carries what one goods
// insertion into a declaration hands on to the payment calculation and to the store that inserts goods.
#pragma once

#include "platform/rtl/DateTime.h"

#include <QList>
#include <QString>
#include <QStringList>

// What one goods insertion knows beyond the declaration: the item it was made from, whether box 44's
// question was answered (or is not to be asked: the store copies silently) and how, and what the payment
// calculation is to keep.
struct TGoodsInsertion {
    static constexpr int KeepWays = 10;

    int SourceNumber = 0;
    bool Answered = false;
    bool CopySilently = false;
    bool Box44Copied = false;
    // KeepWays keeps the payment ways of the source item.
    int WaysMarker = 0;
    // Six texts a record: goods number, ..., base, ..., ..., divisor.
    QList<QStringList> Excises;
};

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
    TGoodsInsertion Insertion;
};

TMyGlobal& MyGlobal();
