/*
 * Keeps two links that must agree: a hidden list object among the owner's children, and a property
 * on the component that points back to the owner. own() writes both, the index and count lookups
 * read the list, and ownerOf() reads the property. The list holds guarded pointers, so destroyed
 * components leave it without having to report. The visibility and enabled helpers stand apart
 * from this and read Qt's widget flags.
 */
#include "platform/vcl/Component.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <vector>

namespace vcl {

namespace {

const char* const kOwnerProperty = "vclOwner";
const char* const kTagProperty = "tag";

// The owner's list, kept in a hidden child so that it lives and dies with the owner. When it goes it
// clears the owner mark of the components that outlive it (those parented elsewhere).
class ComponentList : public QObject {
  public:
    explicit ComponentList(QObject* owner) : QObject(owner) { setObjectName(QString()); }
    ~ComponentList() override {
        for (const auto& c : items_) {
            if (c)
                c->setProperty(kOwnerProperty, QVariant());
        }
    }

    void add(QObject* c) { items_.emplace_back(c); }
    void remove(QObject* c) {
        std::erase_if(items_, [c](const QPointer<QObject>& p) { return p == c; });
    }

    // Live components only; the dead are dropped as they are met.
    const std::vector<QPointer<QObject>>& live() {
        std::erase_if(items_, [](const QPointer<QObject>& p) { return p.isNull(); });
        return items_;
    }

  private:
    std::vector<QPointer<QObject>> items_;
};

ComponentList* listOf(const QObject* owner, bool make) {
    if (!owner)
        return nullptr;
    // dynamic_cast is used because the list class has no Q_OBJECT, which qobject_cast needs.
    for (QObject* child : owner->children()) {
        if (auto* list = dynamic_cast<ComponentList*>(child))
            return list;
    }
    return make ? new ComponentList(const_cast<QObject*>(owner)) : nullptr;
}

}  // namespace

void own(QObject* owner, QObject* component) {
    if (!owner || !component || owner == component)
        return;
    if (QObject* previous = ownerOf(component)) {
        if (previous == owner)
            return;
        listOf(previous, false)->remove(component);
    }
    // An existing Qt parent is kept, so a component that moves to a new owner is still freed by
    // the parent it had. A widget whose owner is not a widget gets no parent here and is only
    // listed.
    if (!component->parent()) {
        // A widget must be parented to a widget; other objects take the owner itself.
        auto* w = qobject_cast<QWidget*>(component);
        auto* ow = qobject_cast<QWidget*>(owner);
        if (!w)
            component->setParent(owner);
        else if (ow)
            w->setParent(ow);
    }
    listOf(owner, true)->add(component);
    component->setProperty(kOwnerProperty, QVariant::fromValue(owner));
}

QList<QObject*> components(const QObject* owner) {
    QList<QObject*> out;
    if (ComponentList* list = listOf(owner, false)) {
        for (const auto& c : list->live())
            out.append(c.data());
    }
    return out;
}

int componentCount(const QObject* owner) {
    ComponentList* list = listOf(owner, false);
    return list ? static_cast<int>(list->live().size()) : 0;
}

QObject* component(const QObject* owner, int index) {
    ComponentList* list = listOf(owner, false);
    if (!list || index < 0)
        return nullptr;
    // The index counts live components: with A, B and C listed and B destroyed, index 1 gives C.
    const auto& items = list->live();
    return index < static_cast<int>(items.size()) ? items[static_cast<size_t>(index)].data() : nullptr;
}

QObject* ownerOf(const QObject* component) {
    return component ? component->property(kOwnerProperty).value<QObject*>() : nullptr;
}

int componentIndex(const QObject* component) {
    ComponentList* list = listOf(ownerOf(component), false);
    if (!list)
        return -1;
    const auto& items = list->live();
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i] == component)
            return static_cast<int>(i);
    }
    return -1;
}

QObject* findComponent(const QObject* owner, const QString& name) {
    // Unnamed objects, the hidden list among them, have an empty name, so an empty search would
    // match them.
    if (!owner || name.isEmpty())
        return nullptr;
    if (ComponentList* list = listOf(owner, false)) {
        for (const auto& c : list->live()) {
            if (c->objectName().compare(name, Qt::CaseInsensitive) == 0)
                return c.data();
        }
    }
    // Breadth first, so a control of the form itself wins over a namesake deep inside a child form.
    QList<QObject*> level = owner->children();
    // A whole level is compared before the children gathered from it are looked at.
    while (!level.isEmpty()) {
        QList<QObject*> next;
        for (QObject* c : level) {
            if (c->objectName().compare(name, Qt::CaseInsensitive) == 0)
                return c;
            next.append(c->children());
        }
        level = next;
    }
    return nullptr;
}

int tag(const QObject* component) {
    return component ? component->property(kTagProperty).toInt() : 0;
}

void setTag(QObject* component, int tag) {
    if (component)
        component->setProperty(kTagProperty, tag);
}

bool ownVisible(const QWidget* w) {
    // isVisible() would not do here, as it is also false while a parent is hidden.
    return w && !w->isHidden();
}

bool ownEnabled(const QWidget* w) {
    // Qt sets this attribute for a widget disabled by its own setEnabled(false); isEnabled() also
    // turns false through a parent.
    return w && !w->testAttribute(Qt::WA_ForceDisabled);
}

bool visibleInChain(const QWidget* w) {
    if (!w)
        return false;
    // The walk stops before the window, so a form not yet shown does not make its controls count
    // as invisible.
    for (const QWidget* p = w; p && !p->isWindow(); p = p->parentWidget()) {
        if (p->isHidden())
            return false;
    }
    return true;
}

bool showing(const QWidget* w) {
    return visibleInChain(w) && w->window()->isVisible();
}

bool enabledInChain(const QWidget* w) {
    // Qt passes a disabled state down to child widgets, so the widget's own answer covers the
    // chain.
    return w && w->isEnabled();
}

}  // namespace vcl
