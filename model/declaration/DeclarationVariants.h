// The kinds built on the main cargo declaration that differ from it in a few reactions: the temporary
// import declaration (kind 35) and the statistical form (kind 154), which read their fill-rules code as
// stored, and the application for conditional release (kind 182), always an import, whose box 44 lines 4
// and 5 of goods item 1 exclude each other.
#pragma once

#include "model/declaration/DclMainInternal.h"

class TTempMainInternal : public TDclMainInternal {
  public:
    explicit TTempMainInternal(const QString& className = QStringLiteral("TTempMainInternal"))
        : TDclMainInternal(35, className) {}
    // The stored code; 1 when it is 0.
    int DetermineFillRules(int16_t area, bool force) override;
};

class TSTFMainInternal : public TDclMainInternal {
  public:
    explicit TSTFMainInternal(const QString& className = QStringLiteral("TSTFMainInternal"))
        : TDclMainInternal(154, className) {}
    int DetermineFillRules(int16_t area, bool force) override;
};

class TZUVInternal : public TDclMainInternal {
  public:
    explicit TZUVInternal(uint8_t kind = 182, const QString& className = QStringLiteral("TZUVInternal"))
        : TDclMainInternal(kind, className) {}

    // Lines 4 and 5 of goods item 1's box 44: a filled one disables the other, both empty enable both;
    // then the declaration's own reaction. Nothing while saving or creating.
    void ChildChanged(TGraphParent* changed) override;
    // The declaration's header, only with a main table.
    void SaveHeader(const TWorkAreaSet& areas) override;
    int DetermineFillRules(int16_t area, bool force) override;
    bool IsImport() override { return true; }
    bool IsExport() override { return false; }
    // The current goods item's tariff ranges read again when none of its payment kinds has a rate.
    void LoadGoodsRates(bool checkDualUse);
};

// Registers the models of the correction form (14), the temporary (35) and statistical (154) declarations
// and the conditional release application (182) with the document factory; the program calls it once at
// start.
void RegisterDeclarationVariantModels();
