// Components as the forms of this program see them: an owner keeps its components in creation order and
// finds them by name (without regard to case) and by index, each component carries an integer tag, and a
// control is visible or enabled by its own flag or through the chain of its parents.
// Qt parents free widgets; ownership here only adds the ordered list on top of that.
#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QWidget;

namespace vcl {

// Registers component with owner at the end of the owner's list. A component without a Qt parent gets
// owner as its parent, so the owner frees it. A component already owned by another owner moves over.
void own(QObject* owner, QObject* component);

// Creates a T with the given Qt parent (the owner itself when parent is null), names it and registers
// it with owner. Widgets are made with their parent widget; other objects with a QObject parent.
template <class T, class P>
T* create(QObject* owner, P* parent, const QString& name) {
    T* c = parent ? new T(parent) : new T();
    c->setObjectName(name);
    own(owner, c);
    return c;
}

// The owner's components in creation order; destroyed ones drop out.
QList<QObject*> components(const QObject* owner);
int componentCount(const QObject* owner);
// nullptr when index is out of range.
QObject* component(const QObject* owner, int index);
// The component's place in its owner's list; -1 when it has no owner.
int componentIndex(const QObject* component);
QObject* ownerOf(const QObject* component);

// The component named name (case-insensitive): first among the owner's components, then among the
// owner's Qt descendants, so controls built without registration are found too. nullptr when none.
QObject* findComponent(const QObject* owner, const QString& name);
template <class T>
T* findComponentAs(const QObject* owner, const QString& name) {
    return qobject_cast<T*>(findComponent(owner, name));
}

int tag(const QObject* component);
void setTag(QObject* component, int tag);

// The control's own flags, as set on it, whatever its parents say.
bool ownVisible(const QWidget* w);
bool ownEnabled(const QWidget* w);
// Its own flag and every parent's up to its window are set (the window itself need not be shown).
bool visibleInChain(const QWidget* w);
// Visible on screen: visibleInChain and the window is shown.
bool showing(const QWidget* w);
// Enabled with every parent enabled.
bool enabledInChain(const QWidget* w);

}  // namespace vcl
