/*
 * Joins a table of rows, kept in work area 4, with a total, a currency total and a type, kept in
 * the main record's area 0. Loading reads the rows and, when there are none, converts thirteen
 * fixed lines of the main record. The single-area load and save take the other areas from the
 * document and go on to LoadValues and SaveValues.
 */
#include "model/boxes/GraphB.h"

#include "core/base/CommonRoutines.h"
#include "model/boxes/BoxBTable.h"
#include "model/boxes/BoxesAToD.h"
#include "model/boxes/Declaration.h"
#include "model/documents/Valute.h"

#include <array>
#include <memory>

using namespace Qt::Literals::StringLiterals;

TGraphB::TGraphB(const QString& name, TGraphParent* parent) : TRefBox(name, parent) {
    table_ = new TGrBTable(u"FTable"_s, 5, this, u"FVB"_s);
    addMember(table_);
    total_ = addValue(u"Total"_s, u"FVBTTL"_s);
    totalVal_ =
        new TValute(u"TotalVal"_s, this, {u"FVBTTLVN"_s, u"FVBTTLVK"_s, QString(), QString(), QString()}, 12);
    addMember(totalVal_);
    typePlat_ = addValue(u"TypePlat"_s, u"FVBTYPE"_s);
    totalVal_->Code()->SetText(NationalCurrencyCode());
}

void TGraphB::Assign(TGraphParent* source) {
    auto* other = dynamic_cast<TGraphB*>(source);
    // A box assigned to itself must stop here, since clearing the rows would empty the source too.
    // Only the rows are copied; the other three values stay.
    if (!other || other == this)
        return;
    table_->ClearRows();
    table_->Assign(other->table_);
}

void TGraphB::LoadValues(const TWorkAreaSet& areas, int16_t descWorkArea, int mode) {
    // Cleared first, so that the count below tells about this record alone.
    table_->ClearRows();
    table_->LoadRows(areas[4], descWorkArea, mode);
    if (table_->RowCount() == 0) {
        // The old fixed-line form: the lines of the main record become rows.
        std::array<std::unique_ptr<TGraphBItem>, 13> owned;
        std::array<TGraphBItem*, 13> lines{};
        for (size_t i = 0; i < owned.size(); ++i) {
            // The lines have no parent and live only until the end of this block, after
            // ConvertLines has read them.
            owned[i] = std::make_unique<TGraphBItem>(QString(), nullptr, OldBoxBLayout()[i]);
            owned[i]->LoadValues(areas[0], descWorkArea, mode);
            lines[i] = owned[i].get();
        }
        table_->ConvertLines(lines);
        if (TDeclaration* decl = DeclarationOf(this))
            decl->SetKeyBCounted(false);
    }
    total_->LoadFromArchive(areas[0], descWorkArea, mode);
    totalVal_->LoadFromArchive(areas[0], descWorkArea, mode);
    typePlat_->LoadFromArchive(areas[0], descWorkArea, mode);
    // A record without a currency code gets the same default as a new box.
    if (totalVal_->Code()->GetText().trimmed().isEmpty())
        totalVal_->Code()->SetText(NationalCurrencyCode());
}

void TGraphB::SaveValues(const TWorkAreaSet& areas) {
    table_->SaveToArchive(areas[4]);
    total_->SaveToArchive(areas[0]);
    totalVal_->SaveToArchive(areas[0]);
    typePlat_->SaveToArchive(areas[0]);
}

namespace {

// The document's work areas with the given one as the main record's table.
TWorkAreaSet areasWith(const TGraphParent& box, int16_t workArea) {
    const TDocumentRoot* doc = box.GetDocument();
    TWorkAreaSet areas = doc ? doc->GetCurrArchiv() : TWorkAreaSet{};
    // Set on a local copy, so the document's own areas stay unchanged.
    areas[0] = workArea;
    return areas;
}

}  // namespace

void TGraphB::LoadFromArchive(int16_t workArea, int16_t descWorkArea, int mode) {
    LoadValues(areasWith(*this, workArea), descWorkArea, mode);
}

void TGraphB::SaveToArchive(int16_t workArea) {
    SaveValues(areasWith(*this, workArea));
}

void TGraphB::ClearValues() {
    table_->ClearRows();
    total_->Clear();
    totalVal_->Clear();
    typePlat_->Clear();
}

void TGraphB::SetHighlight(uint8_t kind) {
    // Members are named one by one here, as in loading, saving and clearing, so a new member needs
    // a line in each.
    highlight_ = kind;
    table_->SetHighlight(kind);
    total_->SetHighlight(kind);
    totalVal_->SetHighlight(kind);
    typePlat_->SetHighlight(kind);
}
