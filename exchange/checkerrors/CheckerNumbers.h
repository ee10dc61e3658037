// The registration numbers the checker hands back in REZULT.DBF of a copy folder (with its memo file
// REZULT.DBT): a declaration checked without a number gets the one the checker normalised (OK false),
// and a declaration the checker renumbered (OK true, NewND) gets the new number in the document and in
// every table of the electronic copy, whose records carry it in G071, G072 and G073.
#pragma once

#include <QString>

#include <functional>

class TArcDocument;

// "office/ddmmyy/number" with the office in 3, the date in 6 (blanks for none) and the number in 6.
QString NormalRegNumber(const QString& number);

// The condition on G071, G072 and G073 that finds the records of a normalised number in a copy table.
QString RegNumberCondition(const QString& normalNumber);

// Whoever shows the copy's documents by number and renames one when the checker renumbered it.
class TCheckerRenamer {
  public:
    virtual ~TCheckerRenamer() = default;
    virtual void RenameDeclaration(const QString& oldNumber, const QString& newNumber) = 0;
};

// Walks REZULT.DBF of the folder (when it and REZULT.DBT exist), opened exclusively; the document (or
// none) takes the numbers, the renamer (or none) renames. Copy tables that are missing or do not open
// are passed over. Engine failures of REZULT.DBF itself pass on.
void ApplyCheckerNumbers(const QString& copyFolder, TArcDocument* document, TCheckerRenamer* renamer);
