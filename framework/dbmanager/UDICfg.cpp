/*
 * Turns sections of an in-memory INI file into objects and back. A load sorts the section's lines
 * into fields and sub-object names; a save rebuilds the section from those two lists and writes
 * the file. Children are reached through their parent, which passes on its manager pointer and its
 * name as part of theirs, so the root has to be associated with a manager first. The wrapper at
 * the end forwards calls to the one object it owns.
 */
#include "framework/dbmanager/UDICfg.h"

#include "framework/dbmanager/DbPaths.h"
#include "platform/rtl/TextCompare.h"

#include <stdexcept>

namespace {

// This value is reserved: a field saved with it would come back from LoadConfObj as a sub-object
// name.
const QString kSubObjectValue = QStringLiteral("..");

bool sameName(const QString& a, const QString& b) {
    return rtl::ansiLowerCase(a) == rtl::ansiLowerCase(b);
}

// The whole text must be a decimal integer within int, outer blanks aside: " 12 " gives 12, while
// "12a" and an empty text give nothing.
std::optional<int> toInteger(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (ok)
        return value;
    return std::nullopt;
}

}  // namespace

// ------------------------------------------------------------------------------------------ fields

TConfFld* TConfFlds::GetFlds(int index) const {
    // The range is checked before the cast, since a negative index would turn into a huge size_t.
    return index >= 0 && index < Count() ? items_[size_t(index)].get() : nullptr;
}

void TConfFlds::Add(const QString& name, const QString& value) {
    items_.push_back(std::make_unique<TConfFld>(name, value));
}

QStringList TConfFlds::GetNamesPrp() const {
    QStringList names;
    for (const auto& f : items_)
        names.append(f->Name);
    return names;
}

QString TConfFlds::readstring(const QString& name, const QString& defaultValue) const {
    QString result = defaultValue;
    for (const auto& f : items_) {
        if (sameName(f->Name, name))
            result = f->Value;
    }
    return result;
}

int TConfFlds::readinteger(const QString& name, int defaultValue) const {
    int result = defaultValue;
    for (const auto& f : items_) {
        if (!sameName(f->Name, name))
            continue;
        const auto value = toInteger(f->Value);
        // Values "5", "x", "7" under one name give 5: the "x" stops the walk before the 7 is read.
        if (!value)
            break;
        result = *value;
    }
    return result;
}

void TConfFlds::writestring(const QString& name, const QString& value) {
    for (const auto& f : items_) {
        if (sameName(f->Name, name)) {
            f->Value = value;
            return;
        }
    }
    Add(name, value);
}

// ----------------------------------------------------------------------------------------- manager

void TConfManager::LoadConfObj(TConfOBj& object) const {
    // Nothing is cleared first, so loading an object that already holds its section doubles its
    // entries.
    for (const auto& [key, value] : ReadSectionLines(object.SectionName())) {
        if (value == kSubObjectValue)
            object.SubNames.append(key);
        else
            object.Flds.Add(key, value);
    }
}

void TConfManager::SaveConfObj(const TConfOBj& object) {
    const QString section = object.SectionName();
    // Emptying the section first drops the lines of fields and sub-objects that the object no
    // longer has. Fields then go ahead of sub-object names, so a section that mixed the two is
    // regrouped by its first save.
    ClearKeys(section);
    for (int i = 0; i < object.Flds.Count(); ++i) {
        const TConfFld* f = object.Flds.GetFlds(i);
        AppendString(section, f->Name, f->Value);
    }
    for (const QString& name : object.SubNames)
        AppendString(section, name, kSubObjectValue);
    UpdateFile();
}

void TConfManager::DeleteConfObj(std::unique_ptr<TConfOBj> object) {
    if (object)
        EraseSection(object->SectionName());
}

QString TConfManager::GetResPath() const {
    return dbpaths::folderOf(FileName());
}

// ------------------------------------------------------------------------------------------ object

TConfOBj::TConfOBj(const TConfOBj& parent, const QString& name)
    : Name(name), Path(parent.Name + u'.' + parent.Path), Manager(parent.Manager) {}

void TConfOBj::Associate(const QString& name, TConfManager* manager) {
    Name = name;
    // The root has no path: named "root" it gets the section "root.", and its child "queryes" gets
    // the path "root." and the section "queryes.root.".
    Path.clear();
    Manager = manager;
    Load();
}

void TConfOBj::Load() {
    if (Manager)
        Manager->LoadConfObj(*this);
}

void TConfOBj::Save() {
    if (Manager)
        Manager->SaveConfObj(*this);
}

void TConfOBj::SaveRecurse() {
    Save();
    for (int i = 0; i < SubNames.size(); ++i)
        GetSubObjects(i)->SaveRecurse();
}

int TConfOBj::NewSubObject(const QString& name) {
    SubNames.append(name);
    return int(SubNames.size()) - 1;
}

std::unique_ptr<TConfOBj> TConfOBj::AddSubObject(const QString& name) {
    SubNames.append(name);
    // The save records the new name at once, along with this object's other unsaved changes. If a
    // section for that name is already there, the returned object starts with its lines.
    Save();
    return GetAutoSubObject(name);
}

void TConfOBj::DeleteSubObject(int position) {
    if (position < 0 || position >= SubNames.size())
        return;
    // The child is fetched while its name is still in the list. The Save at the end takes the name
    // out of this object's section and writes the file, which carries the erased section too.
    auto sub = GetSubObjects(position);
    SubNames.removeAt(position);
    if (Manager)
        Manager->DeleteConfObj(std::move(sub));
    Save();
}

std::unique_ptr<TConfOBj> TConfOBj::GetSubObjects(int position) const {
    if (position < 0 || position >= SubNames.size())
        return nullptr;
    return GetAutoSubObject(SubNames[position]);
}

std::unique_ptr<TConfOBj> TConfOBj::GetAutoSubObject(const QString& name) const {
    auto sub = std::make_unique<TConfOBj>(*this, name);
    sub->Load();
    return sub;
}

bool TConfOBj::KeyExists(const QString& name) const {
    return SubNames.contains(name, Qt::CaseSensitive);
}

QString TConfOBj::GetResPath() const {
    return Manager ? Manager->GetResPath() : QString();
}

// ----------------------------------------------------------------------------------------- wrapper

namespace {
// Called where an empty wrapper has no neutral answer to give; the other methods return null,
// zero, an empty text or the default, or do nothing.
[[noreturn]] void noObject() {
    throw std::logic_error("configuration wrapper without an object");
}
}  // namespace

std::unique_ptr<TConfOBj> TInstConfObj::AddSubObject(const QString& name) {
    if (!ConfObj)
        noObject();
    return ConfObj->AddSubObject(name);
}

int TInstConfObj::NewSubObject(const QString& name) {
    if (!ConfObj)
        noObject();
    return ConfObj->NewSubObject(name);
}

void TInstConfObj::DeleteSubObject(int position) {
    if (ConfObj)
        ConfObj->DeleteSubObject(position);
}

void TInstConfObj::Save() {
    if (ConfObj)
        ConfObj->Save();
}

std::unique_ptr<TConfOBj> TInstConfObj::GetSubObjects(int position) const {
    return ConfObj ? ConfObj->GetSubObjects(position) : nullptr;
}

std::unique_ptr<TConfOBj> TInstConfObj::GetAutoSubObject(const QString& name) const {
    if (!ConfObj)
        noObject();
    return ConfObj->GetAutoSubObject(name);
}

int TInstConfObj::GetSubObjectsCount() const {
    return ConfObj ? ConfObj->GetSubObjectsCount() : 0;
}

TConfFlds& TInstConfObj::GetConfFlds() const {
    if (!ConfObj)
        noObject();
    return ConfObj->Flds;
}

QString TInstConfObj::GetId() const {
    return ConfObj ? ConfObj->Name : QString();
}

QStringList& TInstConfObj::GetSubObjectsNames() const {
    if (!ConfObj)
        noObject();
    return ConfObj->SubNames;
}

QString TInstConfObj::GetResPath() const {
    return ConfObj ? ConfObj->GetResPath() : QString();
}

QString TInstConfObj::readString(const QString& name, const QString& defaultValue) const {
    return ConfObj ? ConfObj->Flds.readstring(name, defaultValue) : defaultValue;
}

int TInstConfObj::readInteger(const QString& name, int defaultValue) const {
    return ConfObj ? ConfObj->Flds.readinteger(name, defaultValue) : defaultValue;
}

bool TInstConfObj::readFlag(const QString& name, bool defaultValue) const {
    // With a default of true, "0" and "2" give false, but a missing field or a text such as "yes"
    // keeps the default, since readinteger then returns 1.
    return readInteger(name, defaultValue ? 1 : 0) == 1;
}
