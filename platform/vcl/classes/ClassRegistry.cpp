#include "platform/vcl/classes/ClassRegistry.h"

#include <list>

namespace vcl {

namespace {

// A list, so that the entries findClass hands out stay where they are while others come and go.
std::list<PersistentClass>& registry() {
    static std::list<PersistentClass> classes;
    return classes;
}

std::list<PersistentClass>::iterator byName(const QString& name) {
    auto& classes = registry();
    for (auto it = classes.begin(); it != classes.end(); ++it)
        if (it->name.compare(name, Qt::CaseInsensitive) == 0)
            return it;
    return classes.end();
}

}  // namespace

bool registerClass(const PersistentClass& cls) {
    const auto it = byName(cls.name);
    if (it != registry().end())
        return it->meta == cls.meta;
    registry().push_back(cls);
    return true;
}

void unregisterClass(const QMetaObject* meta) {
    registry().remove_if([meta](const PersistentClass& c) { return c.meta == meta; });
}

const PersistentClass* findClass(const QString& name) {
    const auto it = byName(name);
    return it == registry().end() ? nullptr : &*it;
}

std::unique_ptr<QObject> createClass(const QString& name) {
    const PersistentClass* cls = findClass(name);
    return cls && cls->create ? cls->create() : nullptr;
}

}  // namespace vcl
