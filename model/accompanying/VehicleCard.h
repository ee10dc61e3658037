// The vehicle card (kind 42): one motor vehicle brought in under a cargo declaration, with its
// identification, make and model, engine, dimensions and weights, owner, registration papers and the
// customs data that tie it to the declaration. One archive record; no goods items. A set of cards is made
// from a declaration's vehicle rows.
#pragma once

#include "model/documents/ArcDocument.h"

#include <memory>
#include <vector>

class TBackDataItem;
class TCountry;
class TDclTypeDocument;
class TFirmLabel;
class TInfoLine;
class TMarkedLine;
class TNdValue;
class TSpravValue;
class TValue;

// A group of values of the card, visited in the order they were made: load, save, search (first hit),
// clear and a copy value by value from a part of the same class.
class TCardPart : public TGraphParent {
  public:
    using TGraphParent::TGraphParent;

    void Assign(TGraphParent* source) override;
    TGraphMain* FindValue(const QString& key, int kind) override;
    void LoadFromArchive(int16_t workArea, int16_t descWorkArea, int mode) override;
    void SaveToArchive(int16_t workArea) override;
    void Clear() override;

  protected:
    template <typename T>
    T* add(T* member) {
        members_.push_back(member);
        return member;
    }

  private:
    std::vector<TGraphParent*> members_;
};

// The vehicle's identification and technical data from thirty field names.
class TIDTS : public TCardPart {
  public:
    TIDTS(const QString& name, TGraphParent* parent, const QStringList& fields);

    TValue* IdTS;
    TValue* ModelTS;
    TSpravValue* MarkaTS;
    TSpravValue* KodTypeTS;
    TSpravValue* KodKategoryTS;
    TSpravValue* KodColor;
    TValue* NumPlace;
    TValue* ProducerCod;
    TValue* ModelDv;
    TValue* NomDv;
    TValue* NomShas;
    TValue* NomKuz;
    TValue* MoshDvLS;
    TValue* MoshDvKV;
    TValue* RabOb;
    TSpravValue* KodTypeDV;
    TValue* MaxWeightKG;
    TValue* EmptyWeight;
    TFirmLabel* MakeOrgan;
    TCountry* StrVyv;
};

// The confirming document: number, date, issuing body.
class TConfirmTS : public TCardPart {
  public:
    TConfirmTS(const QString& name, TGraphParent* parent, const QStringList& fields);
    TValue* TypeNo;
    TValue* Date;
    TValue* Company;
};

// The card's customs data: record number, import certificate, declaration, goods item and code, border,
// registration paper and the personal stamp.
class TOtherTS : public TCardPart {
  public:
    TOtherTS(const QString& name, TGraphParent* parent, const QStringList& fields);
    TValue* UchNum;
    TValue* UdostVvoza;
    TNdValue* GTD;
    TValue* Nom_Tov;
    TValue* Kod_Tov;
    TValue* Borders;
    TValue* NumberPTS;
    TValue* DataPts;
    TValue* PersonalStamp;
};

class TKaTRInternal : public TArcDocument {
  public:
    explicit TKaTRInternal(const QString& className = QStringLiteral("TKaTRInternal"));

    // The header values FKOD_ARC, FMESTO, FKOD_OKP, FSLKT, FNOM_P and every part from another card.
    void Assign(TGraphParent* source) override;
    void LoadHeader(const TWorkAreaSet& areas, int16_t descArea, int mode) override;
    // The owner.
    TGraphParent* OwnFirm() override;
    int LoadDocument(TArchivModule* module, int16_t descArea, bool prepareCopy) override;
    TGraphMain* FindHeaderValue(const QString& key, int keyKind) override;
    // Nothing without a main work area.
    void SaveHeader(const TWorkAreaSet& areas) override;
    // 1 for a stored 0.
    int TypeCodeOf(int16_t area) override;
    bool IsImport() override { return false; }
    bool IsExport() override { return false; }
    bool IsTransit() override { return false; }

    // The card of one vehicle row of a declaration's goods item.
    void LoadBackRow(const TBackDataItem& row, TDclTypeDocument& declaration, int itemNumber);

    TIDTS* IdTSData;
    TValue* NumKPer;
    TValue* NumMost;
    TSpravValue* VidDvig;
    TValue* MaxSpeed;
    TValue* WidthTS;
    TValue* HeightTS;
    TValue* LengthTS;
    TValue* WResurs;
    TInfoLine* Zajavl;
    TConfirmTS* ConfirmTS;
    TFirmLabel* OwnerTS;
    TMarkedLine* UdLic;
    TOtherTS* OtherTS;
    TValue* tzFNOMP() const { return KeyValue(); }

  private:
    std::vector<TGraphParent*> parts() const;
    std::vector<TGraphParent*> headerFields() const;
};

// The set of cards of a declaration's vehicles: one card per row of each goods item's vehicle table, in
// item and row order, made through the document factory (kind 42 must be registered).
std::unique_ptr<TArcDocSet> BuildVehicleCards(TDclTypeDocument& declaration);

// Registers the accompanying documents with the document factory.
void RegisterAccompanyingDocumentModels();
