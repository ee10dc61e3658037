// The reference lists of the assortment editor, read whole when the editor opens: units of measure
// (ED_IZM2.DBF), kinds of places and packing (PLACE_SPR.DBF) and the currencies of the short list
// (USERVAL.DBF). Each list is the texts shown with their codes beside them at the same positions; the
// texts are kept as the tables give them (padded), comparisons trim them.
#pragma once

#include <QString>
#include <QStringList>

class TMyData {
  public:
    // Reads the tables by record number; a table that cannot be read leaves its list empty.
    TMyData(const QString& refDir, const QString& userDir);

    QStringList UnitList, UnitCodes;
    QStringList PlaceList, PlaceCodes, PlaceShortNames;
    QStringList CurrencyList, CurrencyCodes;

    // The position of a unit whose trimmed short name equals the text without regard to case; -1.
    int FindUnit(const QString& text) const;
    // The position of a place whose trimmed short name equals the text without regard to case; -1.
    int FindPlaceShort(const QString& text) const;
    // The first currency whose letter code equals the text's first three letters without regard to case.
    int FindCurrency(const QString& text) const;
};
