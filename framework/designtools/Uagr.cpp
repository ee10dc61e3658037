/*
 * Gathers the selected page fields into one editable set of properties and writes edits back into
 * them. Select fills the aggregate from the page, an editor changes its values, and Commit carries
 * them back by name, so Commit depends on what the last Select left. The alignment methods go past
 * the aggregate and set numbers straight in the page's fields. Page and selection are borrowed
 * pointers, and with either missing no field is touched.
 */
#include "framework/designtools/Uagr.h"

#include <cmath>
#include <cstdint>

namespace qor {

std::vector<TDocFld*> TAgregator::SelectedFlds() const {
    std::vector<TDocFld*> flds;
    if (!Doc || !Selection)
        return flds;
    for (int i = 0; i < Selection->count(); ++i)
        if (TDocFld* fld = Doc->GetDocFld(Selection->at(i)))
            flds.push_back(fld);
    return flds;
}

void TAgregator::Select() {
    Clear();
    const std::vector<TDocFld*> flds = SelectedFlds();
    if (flds.empty())
        return;
    const TDocFld& first = *flds.front();
    for (int i = 0; i < first.cmdFPC(); ++i) {
        const TFldPrp* prp = first.GetFldPrps(i);
        cmdCFP(first.cmdFPN(i), prp->VarType(), prp);
    }
    for (size_t f = 1; f < flds.size(); ++f) {
        // The index moves on when a property stays. After a removal the next property to test sits
        // at the same index, so advancing there would skip it.
        for (int i = 0; i < cmdFPC();) {
            const TFldPrp* other = flds[f]->GetFldPrp(cmdFPN(i));
            if (other && other->VarType() == GetFldPrps(i)->VarType())
                ++i;
            else
                cmdHDFP(i);
        }
    }
}

void TAgregator::Commit(const QStringList& Names) {
    const std::vector<TDocFld*> flds = SelectedFlds();
    // An empty list also covers a missing Doc or Selection, which the loops below use without a
    // check.
    if (flds.empty() || Names.isEmpty() || Names.front() == QStringLiteral("*"))
        return;
    if (Names.front().isEmpty()) {
        for (int i = 0; i < cmdFPC(); ++i) {
            const QString name = cmdFPN(i);
            const TFldPrp* value = GetFldPrps(i);
            // Select took its values from the first field, so equal text means the property was
            // not edited, and the other fields keep their own values. With Left 10 and 50 the
            // aggregate holds 10: left alone, the 50 survives; changed to 20, both fields become
            // 20.
            const TFldPrp* first = flds.front()->GetFldPrp(name);
            if (first && first->RAsString() == value->RAsString())
                continue;
            for (TDocFld* fld : flds)
                if (TFldPrp* prp = fld->GetFldPrp(name))
                    prp->vLet(*value);
        }
        return;
    }
    for (const QString& name : Names) {
        const TFldPrp* value = GetFldPrp(name);
        for (int s = 0; s < Selection->count(); ++s) {
            const QString fldName = Selection->at(s);
            const int index = Doc->cmdDFH(fldName);
            if (index < 0)
                continue;
            if (!value)
                Doc->cmdDFP(fldName, name);
            else if (TFldPrp* prp = Doc->GetDocFlds(index)->GetFldPrp(name))
                prp->vLet(*value);
            else
                Doc->cmdHCFP(index, name, value->VarType(), value);
        }
    }
}

// With Part 1, a first field at 10 sized 30 gives r = 40, and a field sized 12 moves to 28. With
// Part 2, r is 25 and that field moves to 19.
void TAgregator::AlignOn(const QString& Pos, const QString& Size, int Part) {
    if (!Doc || !Selection || Selection->count() < 2)
        return;
    int32_t r = 0;
    const TDocFld* first = Doc->GetDocFld(Selection->at(0));
    if (first && first->GetFldPrp(Pos) && first->GetFldPrp(Size))
        r = first->GetInteger(Pos, 0) + first->GetInteger(Size, 0) / Part;
    for (int i = 1; i < Selection->count(); ++i) {
        TDocFld* fld = Doc->GetDocFld(Selection->at(i));
        if (fld && fld->GetFldPrp(Pos) && fld->GetFldPrp(Size))
            fld->SetInteger(Pos, r - fld->GetInteger(Size, 0) / Part);
    }
}

void TAgregator::Spread(const QString& Pos) {
    if (!Doc || !Selection || Selection->count() < 2)
        return;
    const int n = Selection->count();
    // When no selected field has the property these stay as they are, and the second loop writes
    // nothing.
    int64_t least = 2147483647, most = -2147483647;
    for (int i = 0; i < n; ++i) {
        const TDocFld* fld = Doc->GetDocFld(Selection->at(i));
        if (!fld || !fld->GetFldPrp(Pos))
            continue;
        const int64_t value = fld->GetInteger(Pos, 0);
        least = std::min(least, value);
        most = std::max(most, value);
    }
    // In 64 bits: a span near the whole 32-bit range times the position would overflow 32.
    for (int i = 0; i < n; ++i) {
        // Positions 100, 10 and 40 become 10, 55 and 100, in selection order. A field that is
        // passed over still uses up its step, since n counts the whole selection; n is at least 2,
        // so the divisor is not zero.
        TDocFld* fld = Doc->GetDocFld(Selection->at(i));
        if (!fld || !fld->GetFldPrp(Pos))
            continue;
        // nearbyint rounds halves to the even neighbour in the default rounding mode.
        const double value = double(least) + double((most - least) * i) / (n - 1);
        fld->SetInteger(Pos, int32_t(std::nearbyint(value)));
    }
}

void TAgregator::AllRight(QObject*) {
    AlignOn(QStringLiteral("Left"), QStringLiteral("Width"), 1);
}

void TAgregator::AllDown(QObject*) {
    AlignOn(QStringLiteral("Top"), QStringLiteral("Height"), 1);
}

void TAgregator::AllHC(QObject*) {
    AlignOn(QStringLiteral("Left"), QStringLiteral("Width"), 2);
}

void TAgregator::AllVC(QObject*) {
    AlignOn(QStringLiteral("Top"), QStringLiteral("Height"), 2);
}

void TAgregator::AllHEq(QObject*) {
    Spread(QStringLiteral("Left"));
}

void TAgregator::AllVEq(QObject*) {
    Spread(QStringLiteral("Top"));
}

}  // namespace qor
