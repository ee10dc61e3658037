// The inventory of documents (kind 112): the documents a declarant hands in with a cargo declaration,
// in three sections, with the declaration's number, its declarant (box 14) and representative (box 54)
// and four print header and ten footer lines that may hold macros ("<№_ГТД>", "<Арх_№>", "<Дата>",
// "<Арх№_ГТД>"). One header record in archive table 1; the rows of all sections in archive table 2.
#pragma once

#include "model/documents/ArcDocument.h"

#include <array>

class TFirmLabel;
class TGtdRegistr;
class TNdValue;
class TOpisDocTable;
class TStrLines;
class TValue;

class TOpisInternal : public TArcDocument {
  public:
    explicit TOpisInternal(int kind = 112);

    void Assign(TGraphParent* source) override;
    void LoadHeader(const TWorkAreaSet& areas, int16_t descArea, int mode) override;
    int LoadDocument(TArchivModule* module, int16_t descArea, bool prepareCopy) override;
    TGraphMain* FindHeaderValue(const QString& key, int keyKind) override;
    // Header and footer macros are expanded first (no source), then the header and the three sections.
    void SaveHeader(const TWorkAreaSet& areas) override;
    // 1 for a stored 0.
    int TypeCodeOf(int16_t area) override;
    bool IsImport() override { return false; }
    bool IsExport() override { return false; }
    bool IsTransit() override { return false; }
    // Filled from a cargo declaration: its number, parties and dates, the print lines, and the documents
    // it names with the user's standard list as rows of the three sections.
    void ConvertFromKind0(const TConvertRequest& request) override;

    // Replaces the macros whose values are known; source is the cargo declaration or nothing. Whether
    // the text changed.
    bool ExpandMacros(QString& text, TArcDocument* source) const;
    bool ExpandLineMacros(TStrLines* lines, TArcDocument* source);

    TValue* NList;
    TNdValue* tzGR07;
    TNdValue* tzGR071;
    TNdValue* tzGR072;
    TNdValue* tzGR073;
    TStrLines* Header;
    TStrLines* Footer;
    TFirmLabel* tzGR14;
    TGtdRegistr* tzGR54;
    std::array<TOpisDocTable*, 3> tzDocTables{};
    TValue* tzFNOMP() const { return KeyValue(); }

    // Whether a standard-list validity warning was shown in this run (one for the whole run).
    static bool& ValidityWarned();

  private:
    std::vector<TGraphParent*> parts() const;
    void collectFromDeclaration(TArcDocument& source, class TOpisEntryList& list);
    void collectStandardList(TArcDocument& source, TOpisEntryList& list);
};

// Registers the inventory with the document factory.
void RegisterInventoryDocumentModel();
