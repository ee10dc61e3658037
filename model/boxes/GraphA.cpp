/*
 * Builds two bank accounts and two plain values on fixed field names, and marks the accounts "R"
 * and "V" at construction and again after each load.
 */
#include "model/boxes/GraphA.h"

#include "model/boxes/Schet.h"

using namespace Qt::Literals::StringLiterals;

TGraphA::TGraphA(const QString& name, TGraphParent* parent, const QStringList& /*fieldNames*/)
    : TRefBox(name, parent) {
    declRub_ = new TSchet(u"DeclRub"_s, this, {u"FVA1B"_s, u"FVA1C"_s, u"FVA1A"_s, u"FVA1F"_s, QString()});
    addMember(declRub_);
    declVal_ = new TSchet(u"DeclVal"_s, this, {u"FVA2B"_s, u"FVA2C"_s, u"FVA2A"_s, QString(), QString()});
    addMember(declVal_);
    dLicen_ = addValue(u"DLicen"_s, u"FVA1D"_s);
    telefon_ = addValue(u"fTelefon"_s, u"FVA1E"_s);
    markAccounts();
}

void TGraphA::markAccounts() {
    declRub_->Prizr()->SetTextDirect(u"R"_s);
    declVal_->Prizr()->SetTextDirect(u"V"_s);
}

void TGraphA::LoadValues(int16_t workArea, int16_t descWorkArea, int mode) {
    TRefBox::LoadValues(workArea, descWorkArea, mode);
    // Must come last, because the base load may replace the marks with what the record holds.
    markAccounts();
}
