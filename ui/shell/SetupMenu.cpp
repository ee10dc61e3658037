/*
 * Keeps menu layouts as flat lists of items, reads and writes them as INI text, edits and merges
 * them, and builds a live menu bar from one. An item's Level is the 1-based position of its parent
 * in the same list, 0 at the top, so the code that adds, merges or removes items has to renumber
 * Levels with positions. A layout holds only action names; TMenuRegistry, filled from the standard
 * menu, turns them into handlers and tags, so it must be filled before BuildMenuItems runs.
 * ApplyUserMenu ties this together: registry, layout number from the settings, loading, building.
 */
#include "ui/shell/SetupMenu.h"

#include "ui/shell/MenuSetupForm.h"

#include "core/base/ProgramPaths.h"
#include "core/settings/Settings.h"
#include "platform/vcl/Component.h"
#include "platform/win/CodePage.h"
#include "platform/win/FileOps.h"
#include "platform/win/IniFile.h"
#include "platform/win/StoredPath.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

#include <algorithm>
#include <stdexcept>

namespace {

// A separator is stored as "-", the same caption that BuildMenuItems turns back into a separator.
QString menuItemCaption(const QAction* a) {
    return a->isSeparator() ? QStringLiteral("-") : a->text();
}

// The INI text of one section: its header and its keys in order.
void appendMfgSection(QString& text, const QString& section, const QList<QPair<QString, QString>>& keys) {
    text += u'[' + section + QStringLiteral("]\r\n");
    for (const auto& [key, value] : keys)
        text += key + u'=' + value + QStringLiteral("\r\n");
    text += QStringLiteral("\r\n");
}

// Turns a failure into false: an exception from resolving the stored path, converting the text to
// code page 1251 or replacing the file ends here, so callers need no handler of their own.
bool writeMfgText(const QString& storedPath, const QString& text) {
    try {
        win::replaceFile(RealPath(storedPath).toStdString(),
                         win::fromUtf8(text.toStdString(), win::CodePage::Cp1251));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The item's children positions (0-based) in list order.
QList<int> childrenOfMenuItem(const QList<MyMenuItem>& items, int parent) {
    QList<int> out;
    // The parent argument is 0-based while Level is 1-based, hence the + 1. A parent stands before
    // its children, so the scan starts after it; grandchildren carry another Level and are left
    // out.
    for (int i = parent + 1; i < items.size(); ++i)
        if (items[i].Level == parent + 1)
            out << i;
    return out;
}

void importMenuLevel(TSetupMenu& layout, const QList<QAction*>& actions, const QString& section,
                     uint16_t parent) {
    for (QAction* a : actions) {
        MyMenuItem item;
        item.Caption = menuItemCaption(a);
        // Top-level entries are named by their caption, deeper ones by the action's object name,
        // which is the key the registry uses.
        item.Name = parent == 0 ? item.Caption : a->objectName();
        item.Level = parent;
        item.Tag = vcl::tag(a);
        if (a->menu()) {
            item.Types = 1;
            layout.Items << item;
            // The submenu was appended just above, so the list size is now its own 1-based
            // position: a menu stored at index 0 gives its children Level 1. Recursing before the
            // append would hang them under the wrong item.
            importMenuLevel(layout, a->menu()->actions(), item.Caption, uint16_t(layout.Items.size()));
            continue;
        }
        item.Types = a->isSeparator() ? 0 : 1;
        if (item.Types == 1) {
            item.Unit = section;
            item.Job = item.Caption;
            item.bName = item.Name;
        }
        layout.Items << item;
    }
}

// Calls add for each leaf that has a Handler property, passing the text of the menu directly
// holding it as the section; for an action placed straight on the bar the section is the one the
// caller gave.
void registerMenuLevel(const QList<QAction*>& actions, const QString& section,
                       const std::function<void(const QAction*, const QString&)>& add) {
    for (QAction* a : actions) {
        if (a->menu())
            registerMenuLevel(a->menu()->actions(), a->text(), add);
        else if (!a->isSeparator() && !a->property("Handler").toString().isEmpty())
            add(a, section);
    }
}

// A layout item with its sub-items, for the merge.
struct MergeMenuNode {
    MyMenuItem item;
    QList<MergeMenuNode> children;
};

// Turns the flat list into a tree. Levels 0, 1, 1, 0 give the paths [0], [0,0], [0,1], [1]: two
// roots, the first with two children. Places are kept as child positions rather than pointers
// because appending to a QList can move its nodes.
QList<MergeMenuNode> mergeNodesOf(const QList<MyMenuItem>& items) {
    QList<MergeMenuNode> roots;
    QList<QList<int>> paths;  // each item's place: child positions from the top
    for (int i = 0; i < items.size(); ++i) {
        const int parent = items[i].Level;
        // A Level that points at the item itself or at a later one has no path yet, so such an
        // item becomes a root.
        QList<int> path = parent > 0 && parent <= i ? paths[parent - 1] : QList<int>();
        QList<MergeMenuNode>* level = &roots;
        for (int p : path)
            level = &(*level)[p].children;
        path << int(level->size());
        level->append({items[i], {}});
        paths << path;
    }
    return roots;
}

// Writes the tree back parent first and replaces the old Levels: right after an item is appended,
// the output size is its new 1-based position, which its children take as Level.
void flattenMergeNodes(const QList<MergeMenuNode>& nodes, uint16_t parent, QList<MyMenuItem>& out) {
    for (const MergeMenuNode& n : nodes) {
        MyMenuItem item = n.item;
        item.Level = parent;
        out << item;
        flattenMergeNodes(n.children, uint16_t(out.size()), out);
    }
}

int countMergeNodes(const QList<MergeMenuNode>& nodes) {
    int n = int(nodes.size());
    for (const MergeMenuNode& c : nodes)
        n += countMergeNodes(c.children);
    return n;
}

// Nodes match by caption within one level. A match keeps its own fields and only its children are
// merged; an unmatched node is appended with its whole sub-tree, and each item in it counts as
// added. Separators share the caption "-", so one is added only to a level that has none yet.
int mergeMenuLevel(QList<MergeMenuNode>& into, const QList<MergeMenuNode>& from) {
    int added = 0;
    for (const MergeMenuNode& f : from) {
        auto found = std::find_if(into.begin(), into.end(),
                                  [&f](const MergeMenuNode& n) { return n.item.Caption == f.item.Caption; });
        if (found != into.end()) {
            added += mergeMenuLevel(found->children, f.children);
        } else {
            into.append(f);
            added += 1 + countMergeNodes(f.children);
        }
    }
    return added;
}

}  // namespace

// An empty name gives an empty layout and true. For a missing file the result is false, but the
// items are already cleared and FileName already changed.
bool TSetupMenu::LoadFromFile(const QString& fileName) {
    Clear();
    FileName = fileName;
    if (fileName.isEmpty())
        return true;
    const win::IniFile ini(fileName);
    if (!ini.exists())
        return false;
    const QString common = QStringLiteral("Common");
    Name = ini.readString(common, QStringLiteral("Name"), QString());
    const QStringList keys = ini.keys(common);
    // The first two keys of the section are Name and Version, in the order WriteToFile puts them;
    // each later key is the name of an item's section. Their order becomes the list order, on
    // which the Levels depend.
    for (int k = 2; k < keys.size(); ++k) {
        const QString& s = keys[k];
        auto text = [&](const char* key) { return ini.readString(s, QString::fromLatin1(key), QString()); };
        auto number = [&](const char* key) { return text(key).toInt(); };
        MyMenuItem item;
        item.Name = text("Name");
        item.Caption = text("Caption");
        item.Unit = text("Unit");
        item.Job = text("Job");
        item.bName = text("bName");
        item.Level = uint16_t(number("Level"));
        item.Tag = number("Tag");
        item.Types = number("Types");
        item.Button = number("Button") != 0;
        item.Glyph = text("Glyph");
        if (item.Button)
            item.NumPos = int16_t(number("NumPos"));
        Items << item;
    }
    return true;
}

// Returns an empty string on success and the message for the user otherwise, also when the layout
// has no FileName.
QString TSetupMenu::WriteToFile() const {
    QString text;
    QList<QPair<QString, QString>> common{{QStringLiteral("Name"), Name},
                                          {QStringLiteral("Version"), QStringLiteral("2.00")}};
    for (int i = 0; i < Items.size(); ++i)
        common.append({QStringLiteral("item%1").arg(i), QString()});
    appendMfgSection(text, QStringLiteral("Common"), common);
    for (int i = 0; i < Items.size(); ++i) {
        const MyMenuItem& m = Items[i];
        QList<QPair<QString, QString>> keys{
            {QStringLiteral("Name"), m.Name},
            {QStringLiteral("Caption"), m.Caption},
            {QStringLiteral("Unit"), m.Unit},
            {QStringLiteral("Job"), m.Job},
            {QStringLiteral("bName"), m.bName},
            {QStringLiteral("Level"), QString::number(m.Level)},
            {QStringLiteral("Tag"), QString::number(m.Tag)},
            {QStringLiteral("Types"), QString::number(m.Types)},
            {QStringLiteral("Button"), m.Button ? QStringLiteral("1") : QStringLiteral("0")},
            {QStringLiteral("Glyph"), m.Glyph}};
        if (m.Button)
            keys.append({QStringLiteral("NumPos"), QString::number(m.NumPos)});
        appendMfgSection(text, QStringLiteral("item%1").arg(i), keys);
    }
    if (FileName.isEmpty() || !writeMfgText(FileName, text))
        return QStringLiteral("Файл настроек существует. Недоступен для удаления.");
    return QString();
}

void TSetupMenu::Clear() {
    Items.clear();
}

// Removes the item with its whole sub-tree; an index out of range does nothing. Needs every Level
// to point to an earlier item, since the depth is found by walking up the parents until Level 0.
void TSetupMenu::DeleteItem(int index) {
    if (index < 0 || index >= Items.size())
        return;
    int end = index + 1;  // the sub-tree: the items after it that are deeper than its level
    auto depthOf = [this](int i) {
        int depth = 0;
        for (int p = Items[i].Level; p > 0; p = Items[p - 1].Level)
            ++depth;
        return depth;
    };
    const int depth = depthOf(index);
    while (end < Items.size() && depthOf(end) > depth)
        ++end;
    const int removed = end - index;
    // Only parents standing after the removed block have moved. With Levels 0, 1, 1, 0, 4,
    // deleting index 1 gives end 2 and removed 1: the last item's Level 4 becomes 3, and the list
    // is 0, 1, 0, 3.
    for (int i = end; i < Items.size(); ++i)
        if (Items[i].Level > end)
            Items[i].Level = uint16_t(Items[i].Level - removed);
    Items.remove(index, removed);
}

// Adds to this layout what the other has and it lacks, and returns the number of items added,
// sub-items included. The layout's own Name and FileName stay.
int TSetupMenu::Merge(const TSetupMenu& other) {
    QList<MergeMenuNode> tree = mergeNodesOf(Items);
    const int added = mergeMenuLevel(tree, mergeNodesOf(other.Items));
    Items.clear();
    flattenMergeNodes(tree, 0, Items);
    return added;
}

// Fills an empty registry only, so a second call changes nothing. Actions without an object name
// are skipped, and of two with the same name the first one counts.
void TMenuRegistry::Build(const QMenuBar* standardMenu) {
    if (!standardMenu || !IsEmpty())
        return;
    registerMenuLevel(standardMenu->actions(), QString(), [this](const QAction* a, const QString& section) {
        const QString name = a->objectName();
        if (name.isEmpty() || byName_.contains(name))
            return;
        names_ << name;
        byName_.insert(name, JobItem{section, vcl::tag(a), a->property("Handler").toString()});
        if (!sections_.contains(section))
            sections_ << section;
        actions_[section].append({a->text(), name});
    });
}

const JobItem* TMenuRegistry::Find(const QString& name) const {
    auto it = byName_.constFind(name);
    return it == byName_.constEnd() ? nullptr : &*it;
}

QStringList TMenuRegistry::Actions(const QString& section) const {
    QStringList out;
    for (const auto& a : actions_.value(section))
        out << a.first;
    return out;
}

// When two actions of a section share a text, the first registered is found; an unknown section or
// action gives an empty string.
QString TMenuRegistry::NameOf(const QString& section, const QString& action) const {
    for (const auto& a : actions_.value(section))
        if (a.first == action)
            return a.second;
    return QString();
}

// The file name is joined on directly, so the folder must end with a separator.
bool TMenuRegistry::WriteMnuIni(const QString& folder) const {
    QString text;
    appendMfgSection(text, QStringLiteral("common"), {{QStringLiteral("version"), QStringLiteral("2.00")}});
    QList<QPair<QString, QString>> buttons;
    for (const QString& n : names_)
        buttons.append({n, QString()});
    appendMfgSection(text, QStringLiteral("button"), buttons);
    return writeMfgText(folder + QStringLiteral("mnu.ini"), text);
}

TMenuRegistry& MenuRegistry() {
    static TMenuRegistry registry;
    return registry;
}

TMenuRegistry& EnsureMenuRegistry(const QMenuBar* standardMenu) {
    TMenuRegistry& registry = MenuRegistry();
    if (registry.IsEmpty() && standardMenu) {
        registry.Build(standardMenu);
        // The result is ignored: the registry in memory is complete even if mnu.ini could not be
        // written.
        registry.WriteMnuIni(WorkDir);
    }
    return registry;
}

void ImportStandardMenu(TSetupMenu& layout, const QMenuBar* menu) {
    layout.Clear();
    if (menu)
        importMenuLevel(layout, menu->actions(), QString(), 0);
}

QString UserLayoutFile(int n) {
    return WorkDir + QStringLiteral("umenu%1.mfg").arg(n);
}

// Gaps are reused: with umenu1.mfg and umenu3.mfg present the answer is 2.
int FirstFreeUserLayout() {
    int n = 1;
    while (QFileInfo::exists(RealPath(UserLayoutFile(n))))
        ++n;
    return n;
}

// Gives bare file names without the folder. Both patterns may match the same file, so names are
// compared without regard to case and listed once; ADD.MFG is left out.
QStringList UserLayoutFiles() {
    QStringList out;
    const QDir dir(RealPath(WorkDir));
    for (const QString& f :
         dir.entryList({QStringLiteral("*.mfg"), QStringLiteral("*.MFG")}, QDir::Files, QDir::Name))
        if (f.compare(QStringLiteral("ADD.MFG"), Qt::CaseInsensitive) != 0 &&
            !out.contains(f, Qt::CaseInsensitive))
            out << f;
    return out;
}

// The bar belongs to host.Form, and each menu and action to its parent menu or the bar, so
// deleting the bar frees them all. extraPrograms is appended to, not cleared.
QMenuBar* BuildMenuItems(const TSetupMenu& layout, const TMenuRegistry& registry, const TUserMenuHost& host,
                         QStringList& extraPrograms) {
    auto* bar = new QMenuBar(host.Form);
    bar->setObjectName(QStringLiteral("UserMenu"));
    bar->setNativeMenuBar(false);
    QList<QMenu*> menus(layout.Items.size(), nullptr);
    for (int i = 0; i < layout.Items.size(); ++i) {
        const MyMenuItem& m = layout.Items[i];
        // An item whose Level points at no earlier item goes on the bar itself.
        QMenu* parent = m.Level > 0 && m.Level <= i ? menus[m.Level - 1] : nullptr;
        QAction* action = nullptr;
        if (!childrenOfMenuItem(layout.Items, i).isEmpty()) {
            menus[i] = new QMenu(m.Caption, parent ? static_cast<QWidget*>(parent) : bar);
            action = menus[i]->menuAction();
        } else {
            action = new QAction(m.Caption, parent ? static_cast<QObject*>(parent) : bar);
            action->setSeparator(m.Types == 0 || m.Caption == QLatin1String("-"));
        }
        if (parent)
            parent->addAction(action);
        else
            bar->addAction(action);
        // -1 means no tag yet. An extra program's tag is its index in extraPrograms, 0 for the
        // first, and must survive the step below that gives the registry's tag to actions still at
        // -1.
        vcl::setTag(action, -1);
        const JobItem* entry = nullptr;
        if (m.Types == 1) {
            entry = registry.Find(m.bName);
        } else if (m.Types == 2 && !m.Job.isEmpty()) {
            extraPrograms << m.Job + u'!' + m.Unit;
            vcl::setTag(action, int(extraPrograms.size()) - 1);
            entry = registry.Find(QStringLiteral("mnuExtraExe"));
        }
        if (!entry || menus[i])
            continue;
        if (vcl::tag(action) == -1)
            vcl::setTag(action, entry->Tag);
        action->setProperty("Handler", entry->Handler);
        // The host's Run is copied into the lambda, so the host structure need not outlive this
        // call; with the action as context, the connection ends when the action is deleted.
        if (host.Run)
            QObject::connect(action, &QAction::triggered, action,
                             [run = host.Run, handler = entry->Handler, action] { run(handler, action); });
    }
    return bar;
}

// Numbers up to 1 mean the standard menu, 2 and 3 the layouts in DbfDir, and from 4 on the user's
// files: 4 is umenu1.mfg, 5 is umenu2.mfg.
bool LoadLayoutNumber(TSetupMenu& layout, int number, const QMenuBar* standardMenu) {
    if (number <= 1) {
        ImportStandardMenu(layout, standardMenu);
        layout.Name = QStringLiteral("Талвир");
        // Without a file name WriteToFile refuses to save, so the standard layout cannot overwrite
        // a file loaded earlier into the same object.
        layout.FileName.clear();
        return true;
    }
    if (number == 2 || number == 3)
        return layout.LoadFromFile(DbfDir +
                                   (number == 2 ? QStringLiteral("orbel.mfg") : QStringLiteral("qzv.mfg")));
    return layout.LoadFromFile(UserLayoutFile(number - 3));
}

// A positive layout goes to RunMenuSetup and no bar is returned. Otherwise the number comes from
// the settings, or stays at 0 or below, the standard menu, when there are none. Null also means
// that the layout's file was not found.
QMenuBar* ApplyUserMenu(const TUserMenuHost& host, int layout, QStringList& extraPrograms) {
    extraPrograms.clear();
    if (layout > 0) {
        RunMenuSetup(host, layout, extraPrograms);
        return nullptr;
    }
    TMenuRegistry& registry = EnsureMenuRegistry(host.StandardMenu);
    if (Settings())
        layout = Settings()->MenuSetup->MenuSetup->GetAsInteger();
    TSetupMenu menu;
    if (!LoadLayoutNumber(menu, layout, host.StandardMenu))
        return nullptr;
    return BuildMenuItems(menu, registry, host, extraPrograms);
}

namespace {

// Depth first, the first match wins; a submenu's own caption is tested before its contents.
QAction* menuItemByCaption(const QList<QAction*>& actions, const QString& caption) {
    for (QAction* a : actions) {
        if (a->text() == caption)
            return a;
        if (a->menu())
            if (QAction* inner = menuItemByCaption(a->menu()->actions(), caption))
                return inner;
    }
    return nullptr;
}

}  // namespace

void TMnuBtnList::AddButton(const QString& caption, QAction* menuItem, bool visible, QToolButton* button) {
    entries_.append({caption, menuItem, visible, button});
}

TMenuButton* TMnuBtnList::Get(int index) {
    return index >= 0 && index < entries_.size() ? &entries_[index] : nullptr;
}

void TMnuBtnList::ApplyVisibility(const QMenuBar* userMenu) const {
    for (const TMenuButton& e : entries_) {
        // With a user menu the entry's item is looked up there by caption, and its stored MenuItem
        // is left alone; a blank caption matches nothing.
        QAction* item = !userMenu           ? e.MenuItem
                        : e.Caption.isEmpty() ? nullptr
                                              : menuItemByCaption(userMenu->actions(), e.Caption);
        if (item)
            item->setVisible(e.Visible);
        if (e.Button) {
            // A button is hidden here but not shown again: turning an entry visible only enables
            // its button.
            if (!e.Visible)
                e.Button->setVisible(false);
            e.Button->setEnabled(e.Visible);
        }
    }
}
