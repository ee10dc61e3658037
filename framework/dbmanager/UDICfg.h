// Configuration objects: a tree of named objects kept in one INI file, as the document profiles of the
// document bases are. Each object has a section of its own named after the chain of objects from it up
// to the root, each name followed by a dot ("DOCS.queryes.root."); inside it every key line is a field
// (any value) or the name of a sub-object (the value ".."), in the order of the lines. The manager holds
// the whole file in memory; an object is read from there when made and written back, with the whole
// file, when saved. Every object handed out is a fresh copy read from memory: two copies of one object
// do not see each other's unsaved changes.
#pragma once

#include "framework/dbmanager/MemIniFile.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TConfOBj;

class TConfFld {
  public:
    TConfFld(const QString& name, const QString& value) : Name(name), Value(value) {}
    QString Name;
    QString Value;
};

// The fields of one object, in file order; names compare without regard to case (Cyrillic too).
class TConfFlds {
  public:
    int Count() const { return int(items_.size()); }
    TConfFld* GetFlds(int index) const;
    void Add(const QString& name, const QString& value);
    QStringList GetNamesPrp() const;
    // The value of the last field of that name, or the default.
    QString readstring(const QString& name, const QString& defaultValue) const;
    // The fields of that name in order, each converted in turn; a value that is no integer ends the walk
    // with what was found before it (the default or an earlier field's value).
    int readinteger(const QString& name, int defaultValue) const;
    // The first field of that name takes the value; without one a field is appended. Memory only.
    void writestring(const QString& name, const QString& value);

  private:
    std::vector<std::unique_ptr<TConfFld>> items_;
};

class TConfManager : public TMemIniFile {
  public:
    explicit TConfManager(const QString& fileName) : TMemIniFile(fileName) {}

    // Appends the object's section to what it holds: ".." lines to its sub-object names, the rest to
    // its fields.
    void LoadConfObj(TConfOBj& object) const;
    // Replaces the key lines of the object's section by its fields, then its sub-object names, and
    // writes the whole file.
    void SaveConfObj(const TConfOBj& object);
    // Erases the object's own section (those of its sub-objects stay) and frees the object.
    void DeleteConfObj(std::unique_ptr<TConfOBj> object);
    // The folder of the file, with its separator.
    QString GetResPath() const;
};

class TConfOBj {
  public:
    TConfOBj() = default;
    // A sub-object of parent, not loaded.
    TConfOBj(const TConfOBj& parent, const QString& name);
    TConfOBj(const TConfOBj&) = delete;
    TConfOBj& operator=(const TConfOBj&) = delete;

    QString Name;
    QString Path;
    QStringList SubNames;
    TConfFlds Flds;
    TConfManager* Manager = nullptr;

    QString SectionName() const { return Name + u'.' + Path; }

    // Makes the object the root of the manager's tree and loads it.
    void Associate(const QString& name, TConfManager* manager);
    void Load();
    void Save();
    void SaveRecurse();
    int NewSubObject(const QString& name);
    std::unique_ptr<TConfOBj> AddSubObject(const QString& name);
    void DeleteSubObject(int position);
    std::unique_ptr<TConfOBj> GetSubObjects(int position) const;
    // Loaded, whether or not the name is listed.
    std::unique_ptr<TConfOBj> GetAutoSubObject(const QString& name) const;
    // Letter case counts.
    bool KeyExists(const QString& name) const;
    int GetSubObjectsCount() const { return int(SubNames.size()); }
    QString GetResPath() const;
};

// The base of the typed definitions: it wraps one object, which it owns.
class TInstConfObj {
  public:
    TInstConfObj() = default;
    virtual ~TInstConfObj() = default;
    TInstConfObj(const TInstConfObj&) = delete;
    TInstConfObj& operator=(const TInstConfObj&) = delete;

    virtual void SetConfObj(std::unique_ptr<TConfOBj> object) { ConfObj = std::move(object); }
    TConfOBj* GetConfObj() const { return ConfObj.get(); }

    std::unique_ptr<TConfOBj> AddSubObject(const QString& name);
    int NewSubObject(const QString& name);
    void DeleteSubObject(int position);
    void Save();
    std::unique_ptr<TConfOBj> GetSubObjects(int position) const;
    std::unique_ptr<TConfOBj> GetAutoSubObject(const QString& name) const;
    int GetSubObjectsCount() const;
    TConfFlds& GetConfFlds() const;
    QString GetId() const;
    // The object's own list, not a copy.
    QStringList& GetSubObjectsNames() const;
    QString GetResPath() const;

  protected:
    // Typed readers over the fields; a flag is set only when its value is exactly 1.
    QString readString(const QString& name, const QString& defaultValue = {}) const;
    int readInteger(const QString& name, int defaultValue) const;
    bool readFlag(const QString& name, bool defaultValue) const;

    std::unique_ptr<TConfOBj> ConfObj;
};
