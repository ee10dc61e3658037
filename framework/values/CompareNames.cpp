/*
 * Folds names through rtl::ansiUpperCase to compare or store them; CompareNames keeps blanks, so
 * "a b" and "AB" differ there.
 */
#include "framework/values/CompareNames.h"

#include "platform/rtl/TextCompare.h"

bool CompareNames(const QString& a, const QString& b) {
    return a.size() == b.size() && rtl::ansiUpperCase(a) == rtl::ansiUpperCase(b);
}

QString StrName(const QString& name) {
    QString kept;
    kept.reserve(name.size());
    for (const QChar c : name)
        if (c.unicode() > 32)
            kept += c;
    return rtl::ansiUpperCase(kept);
}
