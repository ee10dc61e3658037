/*
 * Works on one ordered list of fields in which a handle is the field's present position. Deleting
 * or swapping entries therefore changes which field a handle means, and one kept across such a
 * call has to be looked up again. Commands by name first turn the name into a handle or a field
 * pointer. A failed lookup gives -1, which travels on to the handle form and finds no field there,
 * so both forms give the same neutral answer.
 */
#include "framework/document/Udoc.h"

#include <QStringList>

#include <algorithm>
#include <memory>

namespace qor {

EDocDamaged::EDocDamaged(const QString& fileName)
    : rtl::Exception(QStringLiteral("Документ \"%1\" поврежден").arg(fileName)) {}

void TDoc::Clear() {
    if (OnClear)
        OnClear(this);
    flds_.Clear();
}

void TDoc::CopyFromDoc(const TDoc& source) {
    // Copying onto itself would delete the very fields the loop is reading.
    if (&source == this)
        return;
    // Into [X, Y, Z] from [A, B]: pass 0 deletes X and appends A, giving [Y, Z, A]; pass 1 deletes
    // Z and appends B, giving [Y, A, B]. Call Clear first when an exact copy is wanted.
    for (int i = 0; i < source.cmdDFC(); ++i) {
        cmdHDDF(i);
        // Model -1 finds no field, so a new entry starts empty and the next line fills it.
        const int handle = cmdHCDF(source.cmdDFN(i), -1);
        GetDocFlds(handle)->CopyFromFld(*source.GetDocFlds(i));
    }
}

int TDoc::cmdCDF(const QString& name, const QString& modelName) {
    return cmdHCDF(name, cmdDFH(modelName));
}

int TDoc::cmdHCDF(const QString& name, int modelHandle) {
    const int handle = flds_.IndexOf(name);
    if (handle >= 0)
        return handle;
    // The copy of the model is complete before Add runs, so growing the list cannot disturb the
    // field being copied.
    return flds_.Add(name, std::make_unique<TDocFld>(flds_.At(modelHandle)));
}

void TDoc::cmdDDF(const QString& name) {
    flds_.Delete(flds_.IndexOf(name));
}

void TDoc::cmdHDDF(int handle) {
    flds_.Delete(handle);
}

int TDoc::cmdDFH(const QString& name) const {
    return flds_.IndexOf(name);
}

QString TDoc::cmdDFN(int handle) const {
    return flds_.Name(handle);
}

void TDoc::cmdEDF(const QString& name, bool up) {
    cmdHEDF(flds_.IndexOf(name), up);
}

void TDoc::cmdHEDF(int handle, bool up) {
    // This also stops the -1 that cmdEDF passes for an unknown name, which would otherwise pass
    // the test for moving down.
    if (!flds_.InRange(handle))
        return;
    if (up && handle > 0)
        flds_.Exchange(handle, handle - 1);
    else if (!up && handle < flds_.Count() - 1)
        flds_.Exchange(handle, handle + 1);
}

int TDoc::cmdCFP(const QString& fld, const QString& prop, TVarType type, const TVarValue* value) {
    return cmdHCFP(cmdDFH(fld), prop, type, value);
}
void TDoc::cmdDFP(const QString& fld, const QString& prop) {
    if (TDocFld* f = GetDocFld(fld))
        f->cmdDFP(prop);
}
int TDoc::cmdFPH(const QString& fld, const QString& prop) const {
    return cmdHFPH(cmdDFH(fld), prop);
}
QString TDoc::cmdFPN(const QString& fld, int prop) const {
    return cmdHFPN(cmdDFH(fld), prop);
}
int TDoc::cmdFPC(const QString& fld) const {
    return cmdHFPC(cmdDFH(fld));
}
void TDoc::cmdSFP(const QString& fld, const QString& prop, const TVarValue& value) {
    if (TDocFld* f = GetDocFld(fld))
        f->cmdSFP(prop, value);
}
TVarValue* TDoc::cmdGFP(const QString& fld, const QString& prop, TVarValue* def) const {
    const TDocFld* f = GetDocFld(fld);
    return f ? f->cmdGFP(prop, def) : nullptr;
}
TVarType TDoc::cmdFPT(const QString& fld, const QString& prop) const {
    const TDocFld* f = GetDocFld(fld);
    return f ? f->cmdFPT(prop) : typAnyType;
}

int TDoc::cmdHCFP(int fld, const QString& prop, TVarType type, const TVarValue* value) {
    TDocFld* f = GetDocFlds(fld);
    return f ? f->cmdCFP(prop, type, value) : -1;
}
void TDoc::cmdHDFP(int fld, int prop) {
    if (TDocFld* f = GetDocFlds(fld))
        f->cmdHDFP(prop);
}
int TDoc::cmdHFPH(int fld, const QString& prop) const {
    const TDocFld* f = GetDocFlds(fld);
    return f ? f->cmdFPH(prop) : -1;
}
QString TDoc::cmdHFPN(int fld, int prop) const {
    const TDocFld* f = GetDocFlds(fld);
    return f ? f->cmdFPN(prop) : QString();
}
int TDoc::cmdHFPC(int fld) const {
    const TDocFld* f = GetDocFlds(fld);
    return f ? f->cmdFPC() : 0;
}
void TDoc::cmdHSFP(int fld, int prop, const TVarValue& value) {
    if (TDocFld* f = GetDocFlds(fld))
        f->cmdHSFP(prop, value);
}
TVarValue* TDoc::cmdHGFP(int fld, int prop, TVarValue* def) const {
    const TDocFld* f = GetDocFlds(fld);
    return f ? f->cmdHGFP(prop, def) : nullptr;
}
TVarType TDoc::cmdHFPT(int fld, int prop) const {
    const TDocFld* f = GetDocFlds(fld);
    return f ? f->cmdHFPT(prop) : typAnyType;
}

int TDoc::cmdFindNext(const TVMemo& names, int after) const {
    const QStringList lines = names.toStringList();
    // The search starts one past the given handle: 2 starts at 3, and -1 or less starts at 0.
    // Passing each result back in walks through the matches.
    for (int i = std::max(after + 1, 0); i < flds_.Count(); ++i) {
        const TDocFld* f = flds_.At(i);
        if (std::all_of(lines.begin(), lines.end(), [f](const QString& n) { return f->GetFldPrp(n); }))
            return i;
    }
    return -1;
}

}  // namespace qor
