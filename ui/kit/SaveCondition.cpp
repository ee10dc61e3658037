/*
 * Writes the layout of a window and its named child widgets as comma-separated name=value texts,
 * one entry per widget, and applies them again later. Saving classifies each child by layoutKindOf
 * and stores that kind first, as TYPE, followed by bounds or column widths. Restoring checks the
 * version, places the window, then the panels and splitters by position, then whatever entries
 * remain. Each entry is applied only if the widget of that name still has the stored kind.
 * Exceptions end the work quietly at the public methods.
 */
#include "ui/kit/SaveCondition.h"

#include "core/startup/Startup.h"
#include "core/ui/ColumnsGrid.h"
#include "platform/rtl/StringList.h"
#include "platform/widgets/ApolloGrid.h"
#include "platform/widgets/DrawGrid.h"
#include "platform/win/Registry.h"

#include <QFrame>
#include <QGroupBox>
#include <QLayout>
#include <QSplitter>
#include <QToolBar>
#include <QWidget>

#include <algorithm>
#include <stdexcept>

namespace {

// Thrown by layoutNumber to abandon a restore at the first unreadable bound; the catch in Restore
// ends its journey.
struct LayoutStoreStop : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The order is shared: addBounds pairs these names with its values by index, and the readers pick
// them by number. The names are also the stored keys, so renaming one makes layouts already saved
// unreadable.
const QString kBoundNames[] = {QStringLiteral("LEFT"), QStringLiteral("TOP"), QStringLiteral("HEIGHT"),
                               QStringLiteral("WIDTH")};

// The QFrame test is for the exact class, because QLabel, QSplitter and many other widgets derive
// from QFrame and must not count as panels. Group boxes count together with their subclasses.
bool isLayoutPanel(const QWidget* w) {
    return w->metaObject() == &QFrame::staticMetaObject || qobject_cast<const QGroupBox*>(w);
}

// The kind decides what is stored for a widget and is compared again on restore, so both
// directions must get the same answer. An empty kind means the widget takes no part in saving.
QString layoutKindOf(const QWidget* w) {
    if (isLayoutPanel(w))
        return QStringLiteral("PANEL");
    if (qobject_cast<const QSplitter*>(w))
        return QStringLiteral("SPLITTER");
    if (qobject_cast<const QToolBar*>(w))
        return QStringLiteral("TOOLBAR");
    if (qobject_cast<const TApolloGrid*>(w))
        return QStringLiteral("APOLLOGRID");
    if (qobject_cast<const TColumnsGrid*>(w))
        return QStringLiteral("COLUMNSGRID");
    if (qobject_cast<const TDrawGrid*>(w))
        return QStringLiteral("GRID");
    return {};
}

QRect boundsInParent(const QWidget* w) {
    return w->geometry();
}

// A widget at (10, 20), 300 wide and 200 high, gives LEFT=10, TOP=20, HEIGHT=200, WIDTH=300.
void addBounds(rtl::StringList& pairs, const QRect& r) {
    const int values[] = {r.left(), r.top(), r.height(), r.width()};
    for (int i = 0; i < 4; ++i)
        pairs.add(kBoundNames[i] + u'=' + QString::number(values[i]));
}

int layoutNumber(const rtl::StringList& pairs, const QString& name) {
    bool ok = false;
    const int value = pairs.value(name).toInt(&ok);
    if (!ok)
        throw LayoutStoreStop("no number");
    return value;
}

// The bounds rule: the stored values, those excluded left out, where the widget's parent lets them act.
void applyLayoutBounds(QWidget* w, const rtl::StringList& pairs, bool withExtent) {
    // The position is read even where a layout or splitter will ignore it, so an unreadable LEFT
    // or TOP stops the restore for those widgets as well.
    const int left = layoutNumber(pairs, kBoundNames[0]);
    const int top = layoutNumber(pairs, kBoundNames[1]);
    const int height = withExtent ? layoutNumber(pairs, kBoundNames[2]) : w->height();
    const int width = withExtent ? layoutNumber(pairs, kBoundNames[3]) : w->width();
    QWidget* parent = w->parentWidget();
    if (auto* splitter = qobject_cast<QSplitter*>(parent)) {
        const int index = splitter->indexOf(w);
        QList<int> sizes = splitter->sizes();
        if (withExtent && index >= 0 && index < sizes.size()) {
            // Only this widget's share is replaced, along the splitter's direction. With sizes 100
            // and 300 in a vertical splitter, a stored HEIGHT of 150 for the first widget passes
            // 150 and 300 to setSizes, which fits them to the room there is.
            sizes[index] = splitter->orientation() == Qt::Vertical ? height : width;
            splitter->setSizes(sizes);
        }
        return;
    }
    if (parent && parent->layout() && parent->layout()->indexOf(w) >= 0) {
        if (!withExtent)
            return;
        if (w->sizePolicy().verticalPolicy() == QSizePolicy::Fixed)
            w->setFixedHeight(height);
        if (w->sizePolicy().horizontalPolicy() == QSizePolicy::Fixed)
            w->setFixedWidth(width);
        return;
    }
    // Reached only by a widget that neither a splitter nor a layout places, so its stored position
    // can take effect directly.
    w->setGeometry(left, top, width, height);
}

// The columns rule: each stored pair names a column; found ones come first in the stored order.
template <typename FindColumn, typename Place>
void applyLayoutColumns(const rtl::StringList& pairs, FindColumn find, Place place) {
    int target = 0;
    for (int i = 0; i < pairs.count(); ++i) {
        const QString name = pairs.name(i);
        // Only the leading pair is the kind marker; a later pair called TYPE is treated as a
        // column of that name.
        if (i == 0 && name == QStringLiteral("TYPE"))
            continue;
        const int width = pairs.valueFromIndex(i).toInt();
        // The index is looked up anew for each pair because earlier moves shift the columns. With
        // columns A, B, C and stored C=50, X=70, A=80, C moves from 2 to 0, X is not found and
        // uses up no place, and A, now at 1, stays there and gets width 80. B, which has no pair,
        // ends up last.
        if (find(name) >= 0)
            place(find(name), target++, width);
    }
}

}  // namespace

// A null owner is accepted here; Save and Restore test for it and then do nothing.
TSaveCondition::TSaveCondition(QWidget* owner, win::RegistryIniFile* ini)
    : owner_(owner), storeName_(owner ? QString::fromLatin1(owner->metaObject()->className()) : QString()),
      ini_(ini ? ini : ProgramRegIni()) {}

QString TSaveCondition::SectionName(const QString& name) {
    return QStringLiteral("WindowsCondition\\") + name;
}

void TSaveCondition::Save(const QString& name) {
    if (!owner_ || storeName_.isEmpty() || !ini_)
        return;
    try {
        save(SectionName(name));
    } catch (...) {
    }
}

void TSaveCondition::save(const QString& section) {
    ini_->writeInteger(section, QStringLiteral("VERSION"), Version);
    rtl::StringList window;
    addBounds(window, owner_->geometry());
    ini_->writeString(section, QStringLiteral("WINDOW"), window.commaText());
    for (QWidget* w : owner_->findChildren<QWidget*>()) {
        const QString kind = layoutKindOf(w);
        // The object name is the entry's key, so a widget without one could not be found again and
        // is skipped.
        if (kind.isEmpty() || w->objectName().isEmpty())
            continue;
        rtl::StringList pairs;
        pairs.add(QStringLiteral("TYPE=") + kind);
        if (kind == u"PANEL" || kind == u"SPLITTER" || kind == u"TOOLBAR") {
            addBounds(pairs, boundsInParent(w));
        } else if (auto* apollo = qobject_cast<TApolloGrid*>(w)) {
            // Item i of Columns() is grid column i + 1, hence the shift here and again when the
            // widths are restored.
            for (int i = 0; i < apollo->Columns().Count(); ++i)
                pairs.add(apollo->Columns().ColumnInfAt(i)->Caption + u'=' +
                          QString::number(apollo->ColWidth(i + 1)));
        } else if (auto* list = qobject_cast<TColumnsGrid*>(w)) {
            for (int i = 0; i < list->Columns().Count(); ++i) {
                const TUnknownColumn* c = list->Columns().GetColumn(i);
                pairs.add(c->Name() + u'=' + QString::number(c->Width()));
            }
        } else if (auto* grid = qobject_cast<TDrawGrid*>(w)) {
            for (int i = 0; i < grid->ColCount(); ++i)
                pairs.add(QString::number(i) + u'=' + QString::number(grid->ColWidth(i)));
        }
        ini_->writeString(section, w->objectName(), pairs.commaText());
    }
}

void TSaveCondition::Restore(const QString& name) {
    if (!owner_ || storeName_.isEmpty() || !ini_)
        return;
    try {
        restore(SectionName(name));
    } catch (...) {
    }
}

void TSaveCondition::restore(const QString& section) {
    QStringList names = ini_->readSection(section);
    if (ini_->readInteger(section, QStringLiteral("VERSION"), 0) != Version)
        return;
    names.sort(Qt::CaseInsensitive);
    // Takes a name off the list once it has been dealt with, ignoring case, so that the last loop
    // does not apply the same entry twice.
    auto strike = [&names](const QString& n) {
        names.removeIf([&n](const QString& s) { return s.compare(n, Qt::CaseInsensitive) == 0; });
    };
    strike(QStringLiteral("VERSION"));
    // An owner embedded in another window keeps its place. All four numbers are read before the
    // move, so an entry with one bad number changes nothing.
    if (owner_->isWindow()) {
        rtl::StringList window;
        window.setCommaText(ini_->readString(section, QStringLiteral("WINDOW"), QString()));
        const int left = layoutNumber(window, kBoundNames[0]);
        const int top = layoutNumber(window, kBoundNames[1]);
        const int height = layoutNumber(window, kBoundNames[2]);
        const int width = layoutNumber(window, kBoundNames[3]);
        owner_->move(left, top);
        owner_->resize(width, height);
    }
    strike(QStringLiteral("WINDOW"));

    std::vector<QWidget*> boxes;
    for (QWidget* w : owner_->findChildren<QWidget*>())
        if (!w->objectName().isEmpty() && (isLayoutPanel(w) || qobject_cast<QSplitter*>(w)))
            boxes.push_back(w);
    auto placeOf = [this](const QWidget* w) { return w->mapTo(owner_, QPoint(0, 0)); };
    // Boxes go from top to bottom, then left to right, by their place inside the owner. The order
    // is fixed before any of them is applied, so bounds set along the way do not disturb it, and
    // boxes at the same point keep the order findChildren gave them.
    std::stable_sort(boxes.begin(), boxes.end(), [&](const QWidget* a, const QWidget* b) {
        const QPoint pa = placeOf(a), pb = placeOf(b);
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    for (QWidget* w : boxes) {
        if (!ini_->valueExists(section, w->objectName()))
            continue;
        apply(w, ini_->readString(section, w->objectName(), QString()));
        strike(w->objectName());
    }
    // What remains, such as grids and tool bars, is applied in alphabetical order; a name with no
    // matching widget is passed over.
    for (const QString& n : names)
        if (auto* w = owner_->findChild<QWidget*>(n))
            apply(w, ini_->readString(section, n, QString()));
}

void TSaveCondition::apply(QWidget* component, const QString& value) {
    rtl::StringList pairs;
    pairs.setCommaText(value);
    const QString type = pairs.value(QStringLiteral("TYPE"));
    // A widget that has become another kind since the save is left alone, as its stored pairs
    // would mean something else.
    if (type.isEmpty() || type != layoutKindOf(component))
        return;
    if (type == u"PANEL" || type == u"TOOLBAR") {
        applyLayoutBounds(component, pairs, true);
    } else if (type == u"SPLITTER") {
        // A splitter gets back its position only and keeps its current size.
        applyLayoutBounds(component, pairs, false);
    } else if (auto* apollo = qobject_cast<TApolloGrid*>(component)) {
        applyLayoutColumns(
            pairs,
            [apollo](const QString& caption) {
                for (int i = 0; i < apollo->Columns().Count(); ++i)
                    if (apollo->Columns().ColumnInfAt(i)->Caption == caption)
                        return i;
                return -1;
            },
            [apollo](int index, int target, int width) {
                if (index != target)
                    apollo->MoveColumn(index + 1, target + 1);
                apollo->SetColWidth(target + 1, width);
            });
    } else if (auto* list = qobject_cast<TColumnsGrid*>(component)) {
        applyLayoutColumns(
            pairs, [list](const QString& name) { return list->ColumnIndex(name); },
            [list](int index, int target, int width) {
                if (index != target)
                    list->Columns().Move(index, target);
                list->Columns().GetColumn(target)->SetWidth(width);
            });
    }
}

// The version has to be set before saving, since it is written into the section. The outer catch
// also covers building the store, which may have to obtain the program's INI.
void SaveFormCondition(const QString& name, QWidget* form, int version, win::RegistryIniFile* ini) {
    try {
        TSaveCondition store(form, ini);
        store.Version = version;
        store.Save(name);
    } catch (...) {
    }
}

void RestoreFormCondition(const QString& name, QWidget* form, int version, win::RegistryIniFile* ini) {
    try {
        TSaveCondition store(form, ini);
        store.Version = version;
        store.Restore(name);
    } catch (...) {
    }
}
