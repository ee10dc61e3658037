// The registration part of transit and register documents: what the document is, the carnet or
// declaration it rests on with its number, date, vouchers and validity, the customs post, the form
// number and its registration at the customs of departure. The number is edited with a six-digit date
// (DDMMYY, or DDMMY) and kept in the archive with an eight-digit one (YYYYMMDD). Also the payer stamp of
// the payment and control documents.
#pragma once

#include "model/transit/DKDPart.h"
#include "model/tree/NdValue.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class TCustom;

class TDocNumber : public TNdValue {
  public:
    using TNdValue::TNdValue;

    // Read as any number, then held in the short form.
    void LoadFromArchive(int16_t workArea, int16_t descWorkArea, int mode) override;
    // Written in the long form; the text is the short form again afterwards, also when the write fails.
    void SaveToArchive(int16_t workArea) override;

    // "OOOOOOOO/YYYYMMDD/N..." and "OOOOO/YYYYMMDD/N..." as DDMMYY; anything else unchanged.
    static QString ToShortDateForm(const QString& number);
    // A DDMMYY or DDMMY date after an 8- or 5-character office as YYYYMMDD; anything else unchanged.
    static QString ToLongDateForm(const QString& number);
};

class TDocBook : public TDKDPart {
  public:
    static constexpr int FieldNameCount = 10;

    // Field names by position: 0 DocType, 1 DocNumber, 2 DocDate, 3 DocListGreen, 4 DocValid,
    // 5 DocListWhite, 6 DocPost's code, 7 BlankNo, 8 RegNo, 9 RegTime.
    TDocBook(const QString& name, TGraphParent* parent, const QStringList& fieldNames);

    TValue* DocType;
    TDocNumber* DocNumber;
    TValue* DocDate;
    TValue* RegNo;
    TValue* RegTime;
    TValue* DocListGreen;
    TValue* DocValid;
    TValue* DocListWhite;
    TCustom* DocPost;
    TValue* BlankNo;
};

// The stamp of a payer's text; every text has stamp 0.
int32_t PayerStamp(const QString& text);
// The stamp as the documents write it: eight hexadecimal digits.
QString PayerStampText(const QString& text);
