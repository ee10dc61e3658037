/*
 * Gives forgiving access to the properties of a field. A null field is skipped, and the call into
 * the field layer runs inside Guarded, which swallows rtl::Exception. Callers therefore get no
 * sign that a write was dropped.
 */
#include "framework/designtools/FldAccess.h"

#include "platform/rtl/Exceptions.h"

namespace qor {

namespace {

template <class Action>
void Guarded(Action action) {
    try {
        action();
    } catch (const rtl::Exception&) {
        // The field stays as it was; see the header.
    }
}

}  // namespace

QString GetSProperty(const TDocFld* Fld, const QString& Name) {
    // Keeps the empty default if the getter raises, as the assignment is then not reached.
    QString value;
    if (Fld)
        Guarded([&] { value = Fld->GetString(Name, QString()); });
    return value;
}

int GetIProperty(const TDocFld* Fld, const QString& Name) {
    int value = 0;
    if (Fld)
        Guarded([&] { value = Fld->GetInteger(Name, 0); });
    return value;
}

void SetSProperty(TDocFld* Fld, const QString& Name, const QString& Value) {
    if (Fld)
        Guarded([&] { Fld->SetString(Name, Value); });
}

void SetIProperty(TDocFld* Fld, const QString& Name, int Value) {
    if (Fld)
        Guarded([&] { Fld->SetInteger(Name, Value); });
}

void AppendSProperty(TDocFld* Fld, const QString& Name, const QString& Value) {
    if (Fld)
        Guarded([&] { Fld->CreateString(Name, Value); });
}

void AppendIProperty(TDocFld* Fld, const QString& Name, int Value) {
    if (Fld)
        Guarded([&] { Fld->CreateInteger(Name, Value); });
}

void AppendProperty(TDocFld* Fld, const QString& Name, TVarType Type, const QString& Value) {
    if (!Fld)
        return;
    Guarded([&] {
        // The handle cmdCFP returns is what GetFldPrps needs to reach the value.
        const int handle = Fld->cmdCFP(Name, Type, nullptr);
        Fld->GetFldPrps(handle)->WAsString(Value);
    });
}

void DeleteProperty(TDocFld* Fld, const QString& Name) {
    if (Fld)
        Guarded([&] { Fld->cmdDFP(Name); });
}

int FldKind(const TDocFld& Fld) {
    // Existence is tested first because GetIProperty gives 0 for a missing "Type", which would
    // read as kind 0. The mask drops the higher bytes: 0x103 gives 3.
    return Fld.GetFldPrp(QStringLiteral("Type")) ? GetIProperty(&Fld, QStringLiteral("Type")) & 0xFF : -1;
}

}  // namespace qor
