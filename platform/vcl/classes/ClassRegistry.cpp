#include "platform/vcl/classes/ClassRegistry.h"

#include <list>
#include <map>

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

// Never freed: listeners leave from destructors of static objects, which may run after this library's own
// statics are gone.
std::map<int, std::function<void(const PersistentClass&)>>& listeners() {
    static auto* all = new std::map<int, std::function<void(const PersistentClass&)>>;
    return *all;
}

}  // namespace

int addUnregisterListener(std::function<void(const PersistentClass&)> listener) {
    static int lastKey = 0;
    listeners()[++lastKey] = std::move(listener);
    return lastKey;
}

void removeUnregisterListener(int key) {
    listeners().erase(key);
}

bool registerClass(const PersistentClass& cls) {
    const auto it = byName(cls.name);
    if (it != registry().end())
        return it->meta == cls.meta;
    registry().push_back(cls);
    return true;
}

void unregisterClass(const QMetaObject* meta) {
    auto& classes = registry();
    for (auto it = classes.begin(); it != classes.end();) {
        if (it->meta != meta) {
            ++it;
            continue;
        }
        for (const auto& [key, listener] : listeners())
            listener(*it);
        it = classes.erase(it);
    }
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
