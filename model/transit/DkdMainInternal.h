// The transit declaration (kind 7): the cargo declaration with the delivery control added, that is the
// common block of transit documents, the phone of box 54, the volume of the cargo compartments, the
// drivers and, in every goods item, the values of the goods as delivered. It is usually built from a
// cargo declaration, whose boxes it takes by name.
#pragma once

#include "model/declaration/AdditionList.h"
#include "model/declaration/DclMainInternal.h"

class TDKDData;
class TDrivs44;
class TPenalty;
class TValue;
class TValute;

class TDkdAdditionList : public TAdditionList {
  public:
    explicit TDkdAdditionList(TArcDocument* document,
                              const QString& className = QStringLiteral("TDkdAdditionList"));

    // The cargo item's search, then the delivered values, the payment line and the crossing point.
    TGraphMain* FindValue(const QString& key, int kind) override;
    // The delivered values go with the cargo item; the payment line is neither saved nor loaded.
    void SaveItem(const TWorkAreaSet& areas) override;
    // Then the previous document's kind decides whether its green sheet number may be typed.
    void LoadItem(const TWorkAreaSet& areas, int16_t descArea, int mode) override;
    void ClearItem() override;
    // Goods item i of a cargo declaration whole; box 44 rebuilt from the source's documents of codes 1, 2
    // and 6 (the transport documents joined), the payment line cleared.
    void SetItemNumber(const TConvertRequest& request, int position) override;

    // The green sheet number is editable only while the previous document is of kind 3.
    void PrevDocKindChanged();

    TValue* tzGR33Dost;
    TValute* tzGR221Dost;
    TValue* tzGR35Dost;
    TValue* tzGR42Dost;
    TValue* tzD_TOVAR;
    TValue* PrevGreenL;
    TPenalty* Payment;
    TValue* DELIV_PPP;

  private:
    std::vector<TGraphParent*> deliveredValues() const;
};

class TDkdMainInternal : public TDclMainInternal {
  public:
    explicit TDkdMainInternal(const QString& className = QStringLiteral("TDkdMainInternal"));

    // The cargo declaration's header; the regime by the mode (3 "МТТ", 1, 2 and 4 "ВТТ"); box 14 holds
    // the carrier; then the common block, the phone, the volume and the drivers.
    void LoadHeader(const TWorkAreaSet& areas, int16_t descArea, int mode) override;
    // The cargo boxes first, so that FV1A receives the direction of the common block.
    void SaveHeader(const TWorkAreaSet& areas) override;
    TGraphMain* FindHeaderValue(const QString& key, int keyKind) override;
    // A stored 1, 2, 3 or 6 as it stands; else by the direction: "ТР" 3, "ПР" 6, "ИМ" 2, otherwise 1.
    int TypeCodeOf(int16_t area) override;
    // From a cargo declaration or an inspection act: the boxes of the same names; the direction, the
    // vehicles of boxes 18 and 21 from their tables, box 54's date; carrier, payments and keys cleared.
    void ConvertFromKind0(const TConvertRequest& request) override;
    // A saved transit declaration is never checked against its archived copy.
    bool DiffersFromArchive() override { return false; }
    // Then the currencies of the delivered values.
    void RefreshReferences() override;
    // Only the current goods item's payment line.
    void SetPaymentsHighlight(QObject* form, uint8_t kind) override;
    TArcAddition* CreateItem() override;

    TValue* tzFNOMP() const { return KeyValue(); }

    TDKDData* DKDCommon;
    TValue* tzGR54Phone;
    TValue* tzGR_Volume;
    TDrivs44* tzDrivs44;
};
