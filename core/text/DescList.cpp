/*
 * Emptying the list drops item objects in index order, then strings.
 */
#include "core/text/DescList.h"

void TDescList::clear() {
    DestroyObjects();
    rtl::OwningStringList::clear();
}

void TDescList::DestroyObjects() {
    for (int i = 0; i < count(); ++i)
        if (object(i))
            setObject(i, nullptr);
}
