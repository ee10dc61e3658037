// The values of the program-wide goods-assortment holder that the models and the reference tables read
// and set: the date of the declaration being edited (its year picks the edition of the import duty
// table), the storage's modes and folders, the box 44 document groups that box 47's calculation walks,
// and the goods insertion context. The holder itself, with the assortment's memory tables and the
// operations that open windows, stands above the models and derives from these values; MyGlobal() is
// the one holder of the program as the models see it.
//
// In collecting mode the goods items hand their additional-information rows to the storage's folder under
// its archive and goods numbers; in batch mode nothing is asked or shown.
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
    // Goods are being taken from another declaration into the one of FNOM_P OtherNomP, which had
    // OtherGoodsCount items then.
    bool FromOtherDeclaration = false;
    QString OtherNomP;
    int OtherGoodsCount = 0;
};

class TMyGlobalValues {
  public:
    TMyGlobalValues() = default;
    TMyGlobalValues(const TMyGlobalValues&) = default;
    TMyGlobalValues& operator=(const TMyGlobalValues&) = default;
    virtual ~TMyGlobalValues() = default;

    rtl::DateTime DeclDate = rtl::now();
    // Set by the declaration's assortment button: the goods description dialog opens the assortment
    // editor as soon as it shows, clears the flag and closes itself afterwards.
    bool OpenAssortmentAtOnce = false;
    bool DeclarationShown = false;
    // The declaration window last shown: its box 7 text, its box 54 date and its archive number.
    QString DeclNumber;
    rtl::DateTime DeclShownDate = 0;
    int DeclArchiveNumber = 0;
    // The car description of box 31 is offered for the current goods item.
    bool CarDescription = false;
    bool Collecting = false;
    bool Batch = false;
    QString Folder;       // the assortment folder of collected rows (USERBACK.DBF)
    QString ArchiveCode;  // FKOD_ARC of collected rows
    QString GoodNumber;   // N_TOV of collected rows
    // The folders the main window hands over when it is made: the archive, the common files (the
    // setting), the work folder's "DBF\" and the work folder, where USERBACK.DBF is kept.
    QString ArchiveFolder;
    QString SharedFolder;
    QString WorkDbfFolder;
    QString WorkDir;
    // Six texts a group, one group a box 44 document row: goods number, G4480ET, G44S, "0", "", G441A;
    // ordered by goods number.
    QStringList Box44Groups;
    TGoodsInsertion Insertion;
};

// The program's holder: the one installed by SetMyGlobal, else a plain set of values.
TMyGlobalValues& MyGlobal();
// Installs the program's holder (not owned); nullptr puts the plain values back. The values held so far
// are the caller's to carry over.
void SetMyGlobal(TMyGlobalValues* holder);
