// The command vocabulary of the main window: every item of the main menu and of its pop-up menus, and
// every toolbar button, with its name, caption, hint, tag, handler and whether it shows at first. The
// items do no work themselves: document items carry the tag kind x 100 + action and go to the document
// dispatcher "OnGTDClick"; the others name the command handler that runs them.
#pragma once

#include <span>

enum TMenuItemFlag : unsigned {
    mfHidden = 0x01,  // not visible in the standard menu
    mfDisabled = 0x02,
    mfCheckable = 0x04,  // carries a check mark
    mfNewColumn = 0x08,  // starts a new column of its menu
    mfSeparator = 0x10,
};

struct TMenuItemDef {
    const char* Parent;  // the owning item or pop-up menu; "MainMenu" for the top-level items
    const char* Name;    // empty for unnamed separators
    const char* Caption;
    int Tag = 0;
    const char* Handler = "";  // empty: no action (or a submenu)
    unsigned Flags = 0;
    const char* Hint = "";
    const char* ShortCut = "";
};

struct TToolButtonDef {
    const char* Name;
    const char* Caption;
    const char* Hint;  // short and long hint joined by "|"
    const char* Section;
    const char* Handler;  // empty for the buttons that drop a menu down
    int Tag = 0;
    const char* DropDownMenu = "";
    bool Visible = true;
};

// The main menu, its items in menu order after their parents.
std::span<const TMenuItemDef> MainMenuItems();
// The pop-up menus: the roots are the items whose parent is "" (the pop-up menus themselves).
std::span<const TMenuItemDef> PopupMenuItems();
// The toolbar's sections, in order, and its buttons.
std::span<const char* const> ToolbarSections();
std::span<const TToolButtonDef> ToolbarButtons();

inline constexpr const char* kDocumentHandler = "OnGTDClick";
