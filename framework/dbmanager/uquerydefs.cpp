/*
 * Builds the typed definitions over a profile's configuration tree and writes changes back to it.
 * Handing a wrapper its object starts the work: the list wrappers make one definition per listed
 * sub-object, and each query definition passes copies of its named sub-objects on to its seven
 * parts. Because the parts hold copies, a change made through a part is saved by that part and not
 * by the query above it. The lists are rebuilt whole on loading, so pointers got from them last
 * only until the next load.
 */
#include "framework/dbmanager/uquerydefs.h"

#include "platform/rtl/TextCompare.h"
#include "platform/vcl/Dataset.h"

namespace {

// Each wrapper of a query gets a fresh copy of its sub-object, listed or not.
template <class T>
void attach(T& wrapper, const TConfOBj& parent, const QString& name) {
    wrapper.SetConfObj(parent.GetAutoSubObject(name));
}

// One definition per listed sub-object of the wrapper's object, in order, each over a fresh copy.
template <class Def>
void loadDefinitions(const TInstConfObj& wrapper, std::vector<std::unique_ptr<Def>>& defs) {
    // Destroys the earlier definitions, so a pointer kept from GetIndexes, GetQueryDefs or
    // GetAutoQueryDefs must not be used after a reload.
    defs.clear();
    for (int i = 0; i < wrapper.GetSubObjectsCount(); ++i) {
        auto def = std::make_unique<Def>();
        def->SetConfObj(wrapper.GetSubObjects(i));
        defs.push_back(std::move(def));
    }
}

// The definition at a position; none past the end.
template <class Def>
Def* definitionAt(const std::vector<std::unique_ptr<Def>>& defs, int index) {
    // The size is brought to int so that the comparison is signed. With three definitions the
    // positions 0 to 2 answer, while -1 and 3 give nullptr.
    return index >= 0 && index < int(defs.size()) ? defs[size_t(index)].get() : nullptr;
}

// The comparison is exact, letter case included: "oracle" or a missing key gives tdbLocal.
TDBType dbTypeOf(const QString& stored) {
    return stored == QLatin1String("Oracle") ? tdbOracle : tdbLocal;
}

}  // namespace

// ----------------------------------------------------------------------------------------- indexes

void TIndexDefsObj::SetConfObj(std::unique_ptr<TConfOBj> object) {
    // The base takes the object first, because LoadIndexes reads the sub-objects through it.
    TInstConfObj::SetConfObj(std::move(object));
    LoadIndexes();
}

void TIndexDefsObj::LoadIndexes() {
    loadDefinitions(*this, Indexes);
}

TIndexDefObj* TIndexDefsObj::GetIndexes(int index) const {
    return definitionAt(Indexes, index);
}

// ----------------------------------------------------------------------------------- small objects

TDBLinkType TLinkTypeDefs::GetAutoLinks(const QString& detail) const {
    // A missing detail reads as "1:M", so a one-to-one link has to be stored explicitly.
    return readString(detail, QStringLiteral("1:M")) == QLatin1String("1:1") ? dbl1to1 : dbl1toM;
}

void TFieldDefObj::SetPrintAlias(const QString& alias) {
    GetConfFlds().writestring(QStringLiteral("PrintAlias"), alias);
}

std::unique_ptr<TFieldDefObj> TFieldsDefObj::GetFields(int index) const {
    auto object = GetSubObjects(index);
    // A position without an object gives no definition, so the result must be tested.
    // GetAutoFields, by contrast, returns a definition for whatever name it is given.
    if (!object)
        return nullptr;
    auto def = std::make_unique<TFieldDefObj>();
    def->SetConfObj(std::move(object));
    return def;
}

std::unique_ptr<TFieldDefObj> TFieldsDefObj::GetAutoFields(const QString& name) const {
    auto def = std::make_unique<TFieldDefObj>();
    def->SetConfObj(GetAutoSubObject(name));
    return def;
}

void TFieldsDefObj::LoadFromDataSet(const vcl::TableDataset& dataset) {
    for (int i = 0; i < dataset.fieldCount(); ++i) {
        const QString name = dataset.field(i)->fieldName();
        auto field = AddSubObject(name);
        // Written whatever alias the field had before, so loading from a dataset puts edited
        // aliases back to the field names.
        field->Flds.writestring(QStringLiteral("PrintAlias"), name);
        field->Save();
    }
    Save();
}

void TPrintMapDef::LoadFromDataSet(const vcl::TableDataset& dataset) {
    for (int i = 0; i < dataset.fieldCount(); ++i) {
        const QString name = dataset.field(i)->fieldName();
        // Each field is mapped to itself. Pairs under other names are not removed here, and the
        // single Save after the loop stores all the new ones.
        GetConfFlds().writestring(name, name);
    }
    Save();
}

// The left side of a pair; GetFieldName gives the right side. For a first pair A = B, position 0
// gives "A" here and "B" there, and a position without a pair gives an empty text in both.
QString TDopMapDef::GetFldName(int index) const {
    const TConfFld* f = GetConfObj() ? GetConfObj()->Flds.GetFlds(index) : nullptr;
    return f ? f->Name : QString();
}

QString TDopMapDef::GetFieldName(int index) const {
    const TConfFld* f = GetConfObj() ? GetConfObj()->Flds.GetFlds(index) : nullptr;
    return f ? f->Value : QString();
}

// ------------------------------------------------------------------------------------------- query

void TQueryDefObj::SetConfObj(std::unique_ptr<TConfOBj> object) {
    // The object must be in place, and must not be null, before the parts are attached: it is
    // dereferenced at once to find them.
    TInstConfObj::SetConfObj(std::move(object));
    const TConfOBj& self = *GetConfObj();
    attach(*Indexes, self, QStringLiteral("indexes"));
    attach(*Links, self, QStringLiteral("links"));
    attach(*LinksType, self, QStringLiteral("linkstype"));
    attach(*Fields, self, QStringLiteral("fields"));
    attach(*PrintMap, self, QStringLiteral("printmap"));
    attach(*FieldCaptions, self, QStringLiteral("fieldcaptions"));
    attach(*DopMap, self, QStringLiteral("dopmap"));
}

QString TQueryDefObj::GetPictureFileName() const {
    const QString picture = readString(QStringLiteral("picture"));
    // The folder and the name are joined as they stand, with no separator added. An empty name is
    // kept empty, so that a caller does not take the bare folder for a picture.
    return picture.isEmpty() ? QString() : GetResPath() + picture;
}

TLoadDocType TQueryDefObj::GetLoadDocType() const {
    // Only 1 means a complex load; a missing key, 0 or 2 gives tldSimple.
    return readInteger(QStringLiteral("LoadDocType"), 0) == 1 ? tldComplex : tldSimple;
}

TDoMapFldsType TQueryDefObj::GetDoMapFldsType() const {
    return readInteger(QStringLiteral("DoMapFldsType"), 0) == 1 ? tdmfNothing : tdmfCurRec;
}

void TQueryDefObj::AddLink(const QString& detail, const QString& condition) {
    Links->GetConfFlds().writestring(detail, condition);
    Links->Save();
}

void TQueryDefObj::AddLinkType(const QString& detail, const QString& type) {
    LinksType->GetConfFlds().writestring(detail, type);
    LinksType->Save();
}

QString TQueryDefObj::GetFieldPrintAlias(const QString& field) const {
    // The definition lives only for this call, and the alias is returned by value. A field with no
    // stored alias answers with its definition's id.
    return Fields->GetAutoFields(field)->GetPrintAlias();
}

// ----------------------------------------------------------------------------------------- queries

void TQueryDefsObj::SetConfObj(std::unique_ptr<TConfOBj> object) {
    TInstConfObj::SetConfObj(std::move(object));
    // One call builds the whole tree, since each definition made here attaches its own parts and
    // loads its indexes in turn.
    LoadQueryes();
}

void TQueryDefsObj::LoadQueryes() {
    loadDefinitions(*this, Queries);
}

TQueryDefObj* TQueryDefsObj::GetQueryDefs(int index) const {
    return definitionAt(Queries, index);
}

// Looks only among the loaded definitions and creates none, unlike TFieldsDefObj::GetAutoFields.
TQueryDefObj* TQueryDefsObj::GetAutoQueryDefs(const QString& name) const {
    for (const auto& q : Queries) {
        if (rtl::ansiSameText(q->GetQName(), name))
            return q.get();
    }
    return nullptr;
}

TDBType TQueryDefsObj::GetDBType() const {
    return dbTypeOf(readString(QStringLiteral("dbtype")));
}

QString TQueryDefsObj::GetDatabaseName() const {
    // For a local base the stored "databasename" is not consulted. The name is then the one given
    // to SetDataBaseName, held in memory only and empty until that call.
    return GetDBType() == tdbOracle ? readString(QStringLiteral("databasename")) : DatabaseName;
}

void TQueryDefsObj::SetCurDBPath(const QString& path) {
    GetConfFlds().writestring(QStringLiteral("curdbpath"), path);
    Save();
}

// ----------------------------------------------------------------------------------- input query

void TInputQueryDef::SetConfObj(std::unique_ptr<TConfOBj> object) {
    TInstConfObj::SetConfObj(std::move(object));
    // Only the fields need a wrapper of their own; the query text and the database name are read
    // straight from this object.
    attach(*Fields, *GetConfObj(), QStringLiteral("fields"));
}

TDBType TInputQueryDef::GetDBType() const {
    return dbTypeOf(readString(QStringLiteral("dbtype")));
}
