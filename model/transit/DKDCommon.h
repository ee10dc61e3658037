// The common block of transit and register documents: the registration part, the consignor, the
// customs offices and dates of departure, the delivery control at destination, the cargo, the customs
// processing data, the railway stations and a few single values, each bound to the field its document
// kind names. TDKDData is the transit declaration's block, which adds its file and date lines and the
// declaration number.
#pragma once

#include "model/transit/DKDPart.h"

class TCargo;
class TCustSender;
class TCustomData;
class TDocBook;
class TFirmLabel;
class TOkdt;
class TSpravValue;
class TStrLines;
class TValue;

class TDKDCommon : public TDKDPart {
  public:
    // Kind 7, 49, 56, 63 or 70; any other raises rtl::Exception. Made under its document, whose kind
    // decides the fields only the register PRIL8 keeps.
    TDKDCommon(const QString& name, int kind, TGraphParent* parent);

    // Every part and value from another common block; nothing from any other node.
    void Assign(TGraphParent* source) override;
    // The registration part first, then the members in their order.
    TGraphMain* FindValue(const QString& key, int kind) override;

    // Kind 56: the customs post chosen while the document is idle names the departure office.
    void DocPostChanged();

    int Kind() const { return kind_; }

    TStrLines* MPSData;
    TDocBook* DocBook;
    TFirmLabel* Sender;
    TCustSender* CustSender;
    TOkdt* Okdt;
    TCargo* Cargo;
    TCustomData* CustomData;
    TSpravValue* StationOff;
    TSpravValue* RailWaySt;
    TValue* tzG442REGNU;
    TValue* Driver_VIN;
    TValue* DESIGN_PPP;
    TValue* SPECIF_GDS;

  private:
    int kind_;
};

class TDKDData : public TDKDCommon {
  public:
    TDKDData(const QString& name, int kind, TGraphParent* parent);

    // The common block, then the three lines of the declaration's own.
    void Assign(TGraphParent* source) override;
    TGraphMain* FindValue(const QString& key, int kind) override;
    void LoadValues(int16_t workArea, int16_t descWorkArea, int mode) override;
    void SaveValues(int16_t workArea) override;
    // The clearing of the common block leaves FileNames, DataNames and NGTD as they are.

    TStrLines* FileNames;
    TStrLines* DataNames;
    TValue* NGTD;

  private:
    std::vector<TDKDMember> own() const;
};
