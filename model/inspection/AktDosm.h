// The customs inspection act (kind 189): who sent and who receives the goods, where and when they were
// inspected, by whom and before whom, the declared and actual weights and how the actual weight was
// found, what was seen on the goods, samples, an offence reference, the seals applied (table 5) and the
// documents presented (table 4). Its header lives in archive table 1 under FNOM_P. Every store refreshes
// the copies of the organisation blocks' codes, then stamps the act with a CRC-32 checksum over the
// digits of its key values (field CRC) and leaves the checksum text in CRC.TXT of the work folder.
#pragma once

#include "model/documents/ArcDocument.h"
#include "model/tree/Value.h"

#include <array>
#include <vector>

class T4MultiSwitchValue;
class TAktDocs;
class TFirmLabel;
class TMemValue;
class TMultiSwitchValue;
class TObesps;
class TProcs;

// A value that shows a field of an organisation block under the block's field name: it is refreshed
// from the block at every store and never loaded, saved or bound itself (the block's item is).
class TAktCopyValue : public TValue {
  public:
    using TValue::TValue;
    void BindControls(QObject*) override {}
    void LoadFromArchive(int16_t, int16_t, int) override {}
    void SaveToArchive(int16_t) override {}
};

class TAktDosm : public TArcDocument {
  public:
    explicit TAktDosm(int kind = 189);

    // Work area 1 only; the seals from area 5 and the documents from area 4. A blank DDATE becomes today.
    void LoadHeader(const TWorkAreaSet& areas, int16_t descArea, int mode) override;
    int LoadDocument(TArchivModule* module, int16_t descArea, bool prepareCopy) override;
    // The header values, then the members in an order that finds the organisation blocks before the
    // copies of their codes.
    TGraphMain* FindHeaderValue(const QString& key, int keyKind) override;
    // Every look-up by name takes the header's order, so the window's boxes reach the blocks.
    TGraphMain* FindValue(const QString& key, int kind) override { return FindHeaderValue(key, kind); }
    // The act, its rows and its checksum; nothing without work area 1.
    void SaveHeader(const TWorkAreaSet& areas) override;
    // Always 1.
    int TypeCodeOf(int16_t area) override;
    TValue* DocNumberValue() override;
    // The domestic party: the receiver of an import act, the sender of an export act.
    TGraphParent* OwnFirm() override;
    TGraphParent* PartnerFirm() override;
    bool IsImport() override;
    bool IsExport() override { return !IsImport(); }
    bool IsTransit() override { return false; }
    // Built from a cargo declaration: its parties, procedure, warehouse licence, places and the documents
    // it names; any other source raises EInvalidConversion.
    void ConvertFromKind0(const TConvertRequest& request) override;

    TFirmLabel* DomesticFirm() const;
    TFirmLabel* ForeignFirm() const;
    // The checksum text of the last store.
    const QString& ChecksumText() const { return checksumText_; }

    TValue* tzFNOMP() const { return KeyValue(); }
    TProcs* tzGR37;
    TValue* NACT;
    TValue* IMPORT;
    TValue* DDATE;
    TValue* DMODIFY;
    TValue* NPORUCH;
    TAktCopyValue* G081;
    TMemValue* G082;
    TMemValue* G083;
    TAktCopyValue* G084C;
    TAktCopyValue* G021;
    TMemValue* G022;
    TMemValue* G023;
    TAktCopyValue* G024C;
    TAktCopyValue* G17A;
    TAktCopyValue* G17B;
    TValue* TD_REPEAT;
    TMultiSwitchValue* TD_SUBJ;
    TValue* CHG_MODE;
    TValue* SKL_PLACE;
    TValue* SKL_TYPE;
    TValue* SKL_NAME;
    TValue* SKL_ADDR;
    TValue* SKL_NLIC;
    TValue* DBEGIN;
    TValue* TBEGIN;
    TValue* DEND;
    TValue* TEND;
    std::array<TValue*, 3> MAKER{};
    std::array<TValue*, 3> PRESENTS{};
    TValue* G05;
    TValue* G35;
    TValue* G38;
    TValue* G35FACT;
    TValue* G38FACT;
    T4MultiSwitchValue* SPOSOB;
    TValue* MEST_MW;
    TMemValue* SPOSOB_DOP;
    // TOV_DESCR, TOV_STATE, TOV_MARK, TOV_DATE, TOV_DAMAGE, TOV_HASNN, TOV_PACK.
    std::array<TMemValue*, 7> TOV{};
    TValue* GETSMP_IS;
    TValue* GETSMP_AD;
    TValue* GETSMP_AN;
    TValue* NTP_ARTICL;
    TValue* NTP_PROT;
    TValue* NTP_PROTD;
    TValue* OBESP_TYPE;
    TValue* OBESP_NN;
    TValue* OBESP_NUM;
    TValue* CRC;
    TFirmLabel* SendFirm;
    TFirmLabel* Receiver;
    TObesps* Obesps;
    TAktDocs* Docs;

  private:
    // The nodes of table 1 in the order they are loaded and stored.
    std::vector<TGraphParent*> headerParts() const;
    // The copies of the blocks' codes from the blocks.
    void refreshCopies();
    QString buildChecksumText() const;

    QString checksumText_;
};

// Registers the inspection act with the document factory.
void RegisterInspectionDocumentModels();
