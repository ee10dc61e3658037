#include "framework/values/CompareNames.h"

#include "platform/rtl/TextCompare.h"

bool CompareNames(const QString& a, const QString& b) {
    return a.size() == b.size() && rtl::ansiUpperCase(a) == rtl::ansiUpperCase(b);
}
