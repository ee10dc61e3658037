// The user's menu layouts: a tree of menu items kept in a layout file (".mfg", INI syntax, Windows-1251)
// and built into a fresh main menu at run time. An item repeats one of the standard menu's actions (by
// the name of the standard item whose command it borrows), starts an outside program, or is a separator.
// The standard actions are registered once per run, from the standard main menu.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class QAction;
class QMenuBar;
class QObject;
class QToolButton;
class QWidget;

// One item of a layout.
struct MyMenuItem {
    QString Name;        // standard item: its component name (the caption for a top-level item)
    QString Caption;     // "-" for a separator
    int Types = -1;      // 0 separator, 1 standard action, 2 outside program; -1 new, not yet described
    QString Unit;        // type 1: the section's caption; type 2: the program's start folder
    QString Job;         // type 1: the action's caption in its section; type 2: the program's path
    uint16_t Level = 0;  // 0 top level; otherwise the 1-based list position of the parent
    int Tag = 0;
    QString Glyph;
    QString bName;  // type 1: component name of the standard item whose command the item uses
    bool Button = false;
    int16_t NumPos = 0;  // kept only when Button is set
};

// A layout: its items in depth-first order (each after its parent and its parent's earlier sub-trees).
class TSetupMenu {
  public:
    QList<MyMenuItem> Items;
    QString Name;
    QString FileName;  // stored path; may be empty

    // Reads the layout file (stored path); an empty name just clears the layout. False when the file
    // does not exist (the layout is then empty).
    bool LoadFromFile(const QString& fileName);
    // Writes the layout to FileName through a temporary file and a rename, so the old layout stays whole
    // when the write fails; the error text ("" on success).
    QString WriteToFile() const;
    void Clear();
    // Deletes the item at the list position with its whole sub-tree; the parent positions of the items
    // after it follow.
    void DeleteItem(int index);
    // Merges another layout (add.mfg): walking both depth-first, an item whose caption is not among
    // this layout's items under the same parent is added there as the last one, with its sub-items;
    // items found are descended into. The number of items added.
    int Merge(const TSetupMenu& other);
};

// A standard action of the registry: its section's caption, its tag and its command.
struct JobItem {
    QString Section;
    int Tag = 0;
    QString Handler;  // the command's handler name ("mnuCalcClick")
};

// The standard actions, built from the standard main menu: by component name in the order found, and by
// section caption and action caption.
class TMenuRegistry {
  public:
    bool IsEmpty() const { return names_.isEmpty(); }
    // Registers every item of the menu without sub-items that has a command; done once.
    void Build(const QMenuBar* standardMenu);
    const QStringList& Names() const { return names_; }
    const JobItem* Find(const QString& name) const;
    const QStringList& Sections() const { return sections_; }
    QStringList Actions(const QString& section) const;
    // The component name of an action of a section; empty when there is none.
    QString NameOf(const QString& section, const QString& action) const;
    // Writes "mnu.ini" in the folder (stored path) anew with the registered names; false on failure.
    bool WriteMnuIni(const QString& folder) const;

  private:
    QStringList names_;
    QHash<QString, JobItem> byName_;
    QStringList sections_;
    QHash<QString, QList<QPair<QString, QString>>> actions_;  // section -> (action caption, name)
};

// The registry of this run.
TMenuRegistry& MenuRegistry();
// The registry of this run, built from the standard menu on its first use (mnu.ini then written anew).
TMenuRegistry& EnsureMenuRegistry(const QMenuBar* standardMenu);

// Fills the layout from a menu: every top-level item, then its sub-items depth-first.
void ImportStandardMenu(TSetupMenu& layout, const QMenuBar* menu);

// The layout file names: the user layout number n ("umenu" + n + ".mfg" in the work folder) and the
// first number whose file does not exist yet.
QString UserLayoutFile(int n);
int FirstFreeUserLayout();
// The layout files of the work folder ("*.mfg" without add.mfg).
QStringList UserLayoutFiles();

// What the built menu needs of the main window: the window that owns the menu, the running of a
// standard command with the menu item that asked for it, and the showing of a built menu as the
// window's current one (the window frees the one built before).
struct TUserMenuHost {
    QWidget* Form = nullptr;
    const QMenuBar* StandardMenu = nullptr;
    std::function<void(const QString& handler, QObject* sender)> Run;
    std::function<void(QMenuBar* menu)> SetMenu;
};

// Builds a new main menu owned by the window from the layout. Type 1 items take the command of the
// registry entry named bName; type 2 items with a path append path + "!" + start folder to the
// command list, take its index as their tag and the outside-program command "mnuExtraExe".
QMenuBar* BuildMenuItems(const TSetupMenu& layout, const TMenuRegistry& registry, const TUserMenuHost& host,
                         QStringList& extraPrograms);

// Loads layout number N (0: the one of the MenuSetup setting, 1 when that is 0 or less): 1 the standard
// menu, 2 "orbel.mfg" and 3 "qzv.mfg" of the DBF folder, N >= 4 the user layout N - 3. False when a
// user layout's file is missing.
bool LoadLayoutNumber(TSetupMenu& layout, int number, const QMenuBar* standardMenu);

// Layout 0: applies the layout of the MenuSetup setting and answers the new menu, or nullptr when its
// file is missing. Layout N > 0: shows layout N in the menu set-up window, modally, for editing; its
// "Применить" and "Ok" hand the built menu to host.SetMenu, and OK makes the edited layout the
// MenuSetup setting; the answer is nullptr. The command list is cleared first.
QMenuBar* ApplyUserMenu(const TUserMenuHost& host, int layout, QStringList& extraPrograms);

// A feature item of the main window with its visibility and its toolbar button.
struct TMenuButton {
    QString Caption;
    QAction* MenuItem = nullptr;
    bool Visible = true;
    QToolButton* Button = nullptr;
};

// The main window's feature items, shown or hidden in whichever menu is active.
class TMnuBtnList {
  public:
    void AddButton(const QString& caption, QAction* menuItem, bool visible, QToolButton* button);
    TMenuButton* Get(int index);
    int Count() const { return int(entries_.size()); }
    // Sets each entry's visibility on its item, or (a user layout active) on the item of that menu with
    // its caption; an invisible entry's toolbar button is hidden and disabled, a visible one's enabled.
    void ApplyVisibility(const QMenuBar* userMenu) const;

  private:
    QList<TMenuButton> entries_;
};
