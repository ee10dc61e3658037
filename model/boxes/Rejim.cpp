/*
 * Groups a declaration type, a regime code and a reference-bound mark, and passes copying,
 * loading, saving and clearing on to the three in that order. The constructor also ties the mark
 * to its reference book, depending on the kind of the document it finds above the box.
 */
#include "model/boxes/Rejim.h"

#include "model/tree/DocumentRoot.h"

using namespace Qt::Literals::StringLiterals;

TRejim::TRejim(const QString& name, TGraphParent* parent, const QStringList& fieldNames)
    : TGraphParent(name, parent) {
    // A list shorter than three gives the missing values an empty field name, since value()
    // returns an empty string past the end.
    rType_ = new TValue(u"RType"_s, this, {fieldNames.value(0)});
    rCode_ = new TValue(u"RCode"_s, this, {fieldNames.value(1)});
    rPriz_ = new TSpravValue(u"RPriz"_s, this, {fieldNames.value(2)}, false, true);
    // Only the cargo declaration (kind 0) names the mark's book; other kinds set their own.
    if (const TDocumentRoot* doc = GetDocument(); doc && doc->GetDocKind() == 0) {
        rPriz_->TableFile = u"INF1TD.DBF"_s;
        rPriz_->WindowTitle = u"Вид ГТД"_s;
    }
}

void TRejim::Assign(TGraphParent* source) {
    auto* other = dynamic_cast<TRejim*>(source);
    if (!other)
        return;
    rType_->Assign(other->rType_);
    rCode_->Assign(other->rCode_);
    rPriz_->Assign(other->rPriz_);
}

void TRejim::LoadValues(int16_t workArea, int16_t descWorkArea, int mode) {
    rType_->LoadFromArchive(workArea, descWorkArea, mode);
    rCode_->LoadFromArchive(workArea, descWorkArea, mode);
    rPriz_->LoadValues(workArea, descWorkArea, mode);
}

void TRejim::SaveValues(int16_t workArea) {
    rType_->SaveToArchive(workArea);
    rCode_->SaveToArchive(workArea);
    rPriz_->SaveValues(workArea);
}

void TRejim::ClearValues() {
    rType_->Clear();
    rCode_->Clear();
    rPriz_->ClearValues();
}
