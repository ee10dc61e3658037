// The four parts of the common block of transit and register documents: the customs offices and
// transit dates at departure, the delivery-control data at destination, the cargo, transport and
// guarantee data, and the customs processing data. Each is made from the field names of its document
// kind, one list a node in the order the part makes its nodes.
#pragma once

#include "model/transit/DKDPart.h"

#include <QList>
#include <QStringList>

class TCustom;
class TInfoLine;
class TValue;
class TValute;

class TCustSender : public TDKDPart {
  public:
    TCustSender(const QString& name, TGraphParent* parent, const QList<QStringList>& fields);

    // The departure office's code changed: an office of the transit licence not yet given is taken to be
    // the departure office.
    void CustSendChanged();

    TCustom* CustSend;
    TCustom* CustOrder;
    TCustom* CustRecive;
    TCustom* CustRecive2;
    TCustom* CustRecive3;
    TValue* InPlomb;
    TValue* DateDost;
    TValue* LNPNumber;
    TCustom* LNPCustom;
    TValue* InspectNumber;
    TValue* DateTelix;
    TValue* FileTelix;
    TValue* TransferDate;
    TValue* PodtvDate;
    TValue* OutDate;
    TValue* InDate;
    TValue* OutDoc;
    TValue* InDoc;
};

class TOkdt : public TDKDPart {
  public:
    TOkdt(const QString& name, TGraphParent* parent, const QList<QStringList>& fields);

    TCustom* PostDost;
    TValue* Number;
    TValue* DateConfirm;
    TValue* SrokDost;
    TValue* Confirm;
    TValue* DateEntry;
    TValue* LNPNumber;
    TValue* Weight;
    TValue* CardNumber;
    TValue* UnloadSign;
    TValue* DateInOkdt;
    TValue* NCDeliv;
    TValue* DCDeliv;
    TValue* NBDeliv;
    TValue* RegDate;
    TValue* Sniffed;
    TValue* SniffeDate;
};

class TCargo : public TDKDPart {
  public:
    TCargo(const QString& name, TGraphParent* parent, const QList<QStringList>& fields);

    TValue* tzGR05;
    TValue* tzGR05_Full;
    TValue* tzGR05_OUT;
    TValue* tzGR06;
    TValute* Valute;
    TValue* TotalCost;
    TValue* TotalCostGtd;
    TValue* VidTransp;
    TValue* VidDost;
    TValue* CodeMer;
    TValue* GarantNo;
    TValue* DateMer;
    TValue* Prim;
    TValue* Naklad;
    TValue* DocNumbers;
    TValue* TransNumbers;
    TValue* TransVin;
    TValue* TrailNumbers;
    TValue* TrailNums2;
    TValue* ContNumbers;
};

class TCustomData : public TDKDPart {
  public:
    TCustomData(const QString& name, TGraphParent* parent, const QList<QStringList>& fields);

    // The values in order; a blank form time, and always one kept nowhere, then shows the time of the
    // load as hours and minutes.
    void LoadValues(int16_t workArea, int16_t descWorkArea, int mode) override;

    TValue* TelexNumber;
    TValue* TelexDate;
    TValue* CopyDate;
    TValue* NotifyNumber;
    TValue* NotifyDate;
    TValue* NotifyFormDate;
    TValue* ReportDate;
    TValue* Collected;
    TValue* RecordNumber;
    TValue* FormTime;
    TValue* FileName;
    TValue* CorrectDate;
    TValue* MDPLet;
    TValue* Reserve1;
    TValue* Reserve2;
    TValue* Reserve3;
    TValue* NDocIn;
    TValue* NDocOut;
    TValue* OformDate;
    TValue* ShtampNumber;
    TValue* CaseDate;
    TValue* CaseNumber;
    TValue* GoFileName;
    TValue* Pay_Date;
    TValue* OldDoc;
    TValue* OldDocType;
    TInfoLine* Smelled;
    TValue* Gtd_Custom;
};
