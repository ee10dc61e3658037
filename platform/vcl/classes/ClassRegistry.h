// The class library's registry of persistent classes: a class registers its name and its virtual
// constructor when its library loads and leaves when the library unloads, and is then created by name.
// Names match without regard to case. There is one registry per process (this folder is a shared
// library), so a package loaded later registers into the table the program reads.
#pragma once

#include <QMetaObject>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace vcl {

struct PersistentClass {
    QString name;
    const QMetaObject* meta = nullptr;                 // what the class descends from
    std::function<std::unique_ptr<QObject>()> create;  // its virtual constructor
};

// False, and nothing registered, when another class is registered under the name; registering the same
// class again does nothing.
bool registerClass(const PersistentClass& cls);
// Removes the class registered with this meta object, if any.
void unregisterClass(const QMetaObject* meta);
// Told of every class just before it leaves, so that whoever keeps a class it found forgets it (its
// package is being unloaded). Returns a key for removeUnregisterListener.
int addUnregisterListener(std::function<void(const PersistentClass&)> listener);
void removeUnregisterListener(int key);
// nullptr when no class has the name.
const PersistentClass* findClass(const QString& name);
// A new object of the class of that name; nullptr when none is registered.
std::unique_ptr<QObject> createClass(const QString& name);

// A registration for the life of the library that holds it: a static object of the library's own.
template <class T>
class ClassRegistration {
  public:
    ClassRegistration() {
        registerClass({QString::fromLatin1(T::staticMetaObject.className()), &T::staticMetaObject,
                       [] { return std::unique_ptr<QObject>(std::make_unique<T>()); }});
    }
    ~ClassRegistration() { unregisterClass(&T::staticMetaObject); }
    ClassRegistration(const ClassRegistration&) = delete;
    ClassRegistration& operator=(const ClassRegistration&) = delete;
};

}  // namespace vcl
