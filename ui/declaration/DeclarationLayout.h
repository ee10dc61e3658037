// The cargo declaration's window as tables: its pages of boxes, placed as on the printed form, and its
// menus. The window builds itself from them and the print library lays the printed sheets out from the
// same pages, so this file holds the tables alone.
#pragma once

#include "ui/declaration/BoxRows.h"

#include <cstddef>

// What a window built on the declaration's is made of: its caption, the pages of its boxes, its menu bar
// and its pop-up menus.
struct TDclLayout {
    const char16_t* Caption;
    const TBoxPageRows* Pages;
    size_t PageCount;
    const TBoxMenuRow* Menu;
    size_t MenuCount;
    const TBoxMenuRow* Popups;
    size_t PopupCount;
};
// The cargo declaration's own.
const TDclLayout& DeclarationLayout();
