/*
 * Stores a folder tree as a flat set of document pages addressed by paths such as &Root&Sub. A
 * page holds two service fields followed by a field for each sub-folder, which gives the children
 * their order. Folder objects are detached copies: handleFromPage fills them from a page, and
 * their changes return through SaveFolder for properties and SaveFolderFormatPrp for template and
 * caption. They reach the store through a raw pointer, so it must outlive them. Collections add
 * numbering and filtering of items, and the search result object owns what a search found and
 * merges results.
 */
#include "framework/folders/UQorStorage.h"

#include "framework/document/Udoc.h"
#include "platform/rtl/FloatText.h"

namespace qor {

namespace {

// The folder's own properties live in this field, while type, template and caption live in the
// next. They are created first on a page, and the offsets of 2 in the index and count methods
// depend on that.
const QString kProperties = QStringLiteral("Properties");
const QString kServProperties = QStringLiteral("ServProperties");
const QString kObjType = QStringLiteral("ObjType");
const QString kTemplate = QStringLiteral("Template");
const QString kFolderCaption = QStringLiteral("FolderCaption");
const QString kUntitled = QStringLiteral("Безымянный");

// "&" splits every later lookup, and a sub-folder field named like a service field would be that field.
void checkName(const QString& name, bool subFolder) {
    // A root has no field in a parent page, so the reserved names are refused for sub-folders
    // alone.
    if (name.contains(u'&') || (subFolder && (name.compare(kProperties, Qt::CaseInsensitive) == 0 ||
                                              name.compare(kServProperties, Qt::CaseInsensitive) == 0)))
        throw EQorFolderName(name);
}

}  // namespace

EQorFolderName::EQorFolderName(const QString& name)
    : rtl::Exception(QStringLiteral("Недопустимое имя папки \"%1\"").arg(name)) {}

// ---- folder

TQorFolder::TQorFolder(TQorStorage* storage, const QString& parentPath, const QString& name)
    : ParentPath(parentPath), Name(name), Storage(storage) {}

QString TQorFolder::GetFolderCaption() const {
    TQorFolderPtr parent = GetParent();
    if (!parent || parent->GetFolderType() != tefCol)
        return FolderCaption;
    // The caption of an item is computed from its place: the third item of a collection captioned
    // Rows reads "Rows № 3". The position is 0 if the name is not in the list.
    const int position = parent->GetSubList().indexOf(Name) + 1;
    return Storage->ItemCaption(parent->GetFolderCaption(), position);
}

// Skips one collection level: for the item &A&Rows&0 the answer is &A, and for a plain sub-folder
// it is the direct parent.
TQorFolderPtr TQorFolder::GetLParent() const {
    TQorFolderPtr parent = GetParent();
    if (parent && parent->GetFolderType() == tefCol)
        return parent->GetParent();
    return parent;
}

// The default stands in for a missing property; one that exists but is empty gives its own text
// form.
QString TQorFolder::GetString(const QString& name, const QString& def) const {
    const TVarValue* v = Props.GetFldPrp(name);
    return v ? GetStringFromDocValue(v) : def;
}

void TQorFolder::SetString(const QString& name, const QString& text) {
    SetStringToDocValue(Props.GetFldPrp(name), text);
}

// The type matters only on creation: an existing property keeps its type and the text is converted
// to it.
void TQorFolder::CreatePrpFromString(const QString& name, TVarType type, const QString& text) {
    if (!Props.GetFldPrp(name))
        Props.cmdCFP(name, type, nullptr);
    SetString(name, text);
}

TQorFolderPtr TQorFolder::NewSubFolder(const QString& name) {
    return Storage->NewSubFolder(*this, name, tefSimple);
}
TQorFolderPtr TQorFolder::NewColFolder(const QString& name) {
    return Storage->NewSubFolder(*this, name, tefCol);
}
TQorFolderPtr TQorFolder::GetAutoFolder(const QString& name) const {
    return Storage->GetSubFolder(*this, name);
}
TQorFolderPtr TQorFolder::GetFolders(int index) const {
    return Storage->GetSubFolder(*this, index);
}
TQorFolderPtr TQorFolder::GetParent() const {
    return Storage->GetParentFolder(*this);
}
int TQorFolder::GetSubFoldersCount() const {
    return Storage->GetSubFoldersCount(*this);
}
QStringList TQorFolder::GetSubList() const {
    return Storage->GetSubList(*this);
}
// Writes the properties alone; a changed template or caption needs SaveFormatPrp.
void TQorFolder::Save() {
    Storage->SaveFolder(*this);
}
// Unsaved property changes are lost, while Template and FolderCaption stay as the handle has them.
void TQorFolder::Reload() {
    Storage->ReLoadFolder(*this);
}
void TQorFolder::SaveFormatPrp() {
    Storage->SaveFolderFormatPrp(*this);
}
void TQorFolder::CopyFolder(const TQorFolder& source, bool recursive) {
    Storage->CopyFolder(*this, source, recursive);
}
void TQorFolder::Delete(const QString& name) {
    Storage->Delete(*this, name);
}
void TQorFolder::Delete(int index) {
    Storage->Delete(*this, index);
}
TQorSearchPtr TQorFolder::SearchTreeObj(const QString& path) {
    return Storage->SearchTreeObj(path, this);
}

// ---- collection

TQorFolderPtr TColQorFolder::NewItem() {
    // Numbers from the last item's name and not from the count, so gaps cause no clash: after 0, 1
    // and 3 comes 4, where the count would give 3 again. This relies on the last name being a
    // number.
    const QStringList items = GetSubList();
    const QString name =
        items.isEmpty() ? QStringLiteral("0") : QString::number(rtl::strToInt(items.last()) + 1);
    return NewSubFolder(name);
}

// Holds a position, not a folder, so deleting an earlier item changes which item it denotes. A
// null or foreign item gives -1.
void TColQorFolder::SetCurItem(const TQorFolder* item) {
    CurItem = item ? GetIndex(*item) : -1;
}

// Compares paths because handleFromPage makes a new object on each read, so two handles to one
// folder have different addresses.
int TColQorFolder::GetIndex(const TQorFolder& item) const {
    const QString path = item.GetOwnPath();
    const int count = GetCount();
    for (int i = 0; i < count; ++i) {
        TQorFolderPtr f = GetItems(i);
        if (f && f->GetOwnPath().compare(path, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// The condition is the relation of the best value so far to the next one at which the next takes
// over: with ccLess, the values 3, 7, 5 give 7. The result is nullptr when the collection is empty
// or its first item lacks the property; later items without it are passed over.
std::unique_ptr<TVarValue> TColQorFolder::extreme(const QString& name, TCompareCondition replaceWhen) const {
    const int count = GetCount();
    if (count == 0)
        return nullptr;
    TQorFolderPtr first = GetItems(0);
    const TVarValue* v = first ? first->Props.GetFldPrp(name) : nullptr;
    if (!v)
        return nullptr;
    // A copy, because the item handle that owns the value is gone when the method returns.
    auto best = std::make_unique<TVarValue>(*v);
    for (int i = 1; i < count; ++i) {
        TQorFolderPtr item = GetItems(i);
        const TVarValue* other = item ? item->Props.GetFldPrp(name) : nullptr;
        if (other && best->CompareCondition(replaceWhen, *other))
            *best = *other;
    }
    return best;
}

// Conditions are lines such as Name=value, Name=[a;b] or Name=?MAX. An item must meet all lines,
// and one alternative is enough within a line. With no conditions the whole collection matches, in
// its own order.
TQorFolderList TColQorFolder::Seek(const QStringList& conditions) const {
    struct Condition {
        QString name;
        QStringList alternatives;
    };
    std::vector<Condition> conds;
    QString extremeName;
    TCompareCondition extremeWhen = ccLess;
    bool haveExtreme = false;
    for (const QString& line : conditions) {
        const int eq = line.indexOf(u'=');
        // Splits at the first equals sign, so the value may contain others. A line without one
        // asks for a property whose text is empty.
        Condition c{eq < 0 ? line : line.left(eq), {}};
        const QString value = (eq < 0 ? QString() : line.mid(eq + 1)).trimmed();
        if (value.startsWith(u'[')) {
            // The last character is taken as the closing bracket: [red; blue] becomes red and
            // blue.
            for (const QString& a : value.mid(1, value.size() - 2).split(u';'))
                c.alternatives << a.trimmed();
        } else {
            c.alternatives << value;
        }
        if (c.alternatives.size() == 1 && (c.alternatives[0] == u"?MAX" || c.alternatives[0] == u"?MIN")) {
            // The first such line chooses the extreme; later ones merely require their property to
            // be present.
            if (!haveExtreme) {
                haveExtreme = true;
                extremeName = c.name;
                extremeWhen = c.alternatives[0] == u"?MAX" ? ccLess : ccGreat;
            }
            c.alternatives.clear();  // only presence counts
        }
        conds.push_back(std::move(c));
    }

    TQorFolderList result;
    const int count = GetCount();
    for (int i = 0; i < count; ++i) {
        TQorFolderPtr item = GetItems(i);
        if (!item)
            continue;
        bool match = true;
        for (const Condition& c : conds) {
            const TVarValue* v = item->Props.GetFldPrp(c.name);
            // Values are compared as text, ignoring case, whatever the property's type. An empty
            // list of alternatives tests presence alone.
            if (!v || (!c.alternatives.isEmpty() &&
                       !c.alternatives.contains(v->RAsString(), Qt::CaseInsensitive))) {
                match = false;
                break;
            }
        }
        if (match)
            result.push_back(std::move(item));
    }
    // The extreme is sought among the items that passed the filter: with State=open and Sum=?MAX,
    // sums of 5 open, 9 closed and 7 open give the item with 7.
    if (haveExtreme && !result.empty()) {
        size_t winner = 0;
        for (size_t i = 1; i < result.size(); ++i) {
            const TVarValue* best = result[winner]->Props.GetFldPrp(extremeName);
            const TVarValue* v = result[i]->Props.GetFldPrp(extremeName);
            if (best && v && best->CompareCondition(extremeWhen, *v))
                winner = i;
        }
        // Moved aside first, since clearing the list destroys the handles in it.
        TQorFolderPtr kept = std::move(result[winner]);
        result.clear();
        result.push_back(std::move(kept));
    }
    return result;
}

// ---- search result

TQorTreeSearchObj::TQorTreeSearchObj(TTreeSearchResType type, TQorFolderPtr folder, TQorFolderList folders,
                                     const QString& propName)
    : ResType(type), Folder(std::move(folder)), PropName(propName), Folders(std::move(folders)) {}

// Ownership passes to the caller and the object is left as an empty result, so callers needing the
// type or the property name must read them beforehand.
TQorTreeSearchObj::Detached TQorTreeSearchObj::Clear() {
    Detached d{std::move(Folder), std::move(Folders)};
    Folder.reset();
    Folders.clear();
    ResType = tsEmpty;
    PropName.clear();
    return d;
}

TColQorFolder* TQorTreeSearchObj::GetColFolder() const {
    return ResType == tsColFolder ? static_cast<TColQorFolder*>(Folder.get()) : nullptr;
}

// The value belongs to the folder held here and is gone once the result is destroyed or its folder
// is released.
TVarValue* TQorTreeSearchObj::GetProp() const {
    return ResType == tsPrp && Folder ? Folder->Props.GetFldPrp(PropName) : nullptr;
}

// The value -1 tells a result that is not a list from a list without folders; it also makes
// GetFolders refuse every index of such a result.
int TQorTreeSearchObj::GetFolderCount() const {
    return ResType == tsFolderList || ResType == tsPrpList ? int(Folders.size()) : -1;
}

TQorFolder* TQorTreeSearchObj::GetFolders(int index) const {
    return index >= 0 && index < GetFolderCount() ? Folders[index].get() : nullptr;
}

TVarValue* TQorTreeSearchObj::GetProps(int index) const {
    TQorFolder* f = ResType == tsPrpList ? GetFolders(index) : nullptr;
    return f ? f->Props.GetFldPrp(PropName) : nullptr;
}

// A folder counts as the same when its path matches, ignoring case. The handle already held stays
// and the new one is released.
void TQorTreeSearchObj::addUnique(TQorFolderPtr folder) {
    if (!folder)
        return;
    const QString path = folder->GetOwnPath();
    for (const TQorFolderPtr& f : Folders)
        if (f->GetOwnPath().compare(path, Qt::CaseInsensitive) == 0)
            return;
    Folders.push_back(std::move(folder));
}

// The single folder becomes the first list element; PropName is kept, because a property list
// still needs it.
void TQorTreeSearchObj::startList(TTreeSearchResType type) {
    Folders.clear();
    addUnique(std::move(Folder));
    Folder.reset();
    ResType = type;
}

void TQorTreeSearchObj::makeEmpty() {
    Folder.reset();
    Folders.clear();
    PropName.clear();
    ResType = tsEmpty;
}

// Merges another result into this one. An empty side changes nothing or is replaced by the other,
// and like kinds grow into a list without duplicates. Properties and folders do not mix: that
// clears this result and returns false.
bool TQorTreeSearchObj::AddSO(TQorSearchPtr other) {
    const TTreeSearchResType o = other ? other->ResType : tsEmpty;
    if (ResType == tsEmpty) {
        if (other) {
            // Type and name are copied before Clear, which resets both.
            ResType = other->ResType;
            PropName = other->PropName;
            Detached d = other->Clear();
            Folder = std::move(d.folder);
            Folders = std::move(d.folders);
        }
        return true;
    }
    if (o == tsEmpty)
        return true;

    const bool single = o == tsPrp || o == tsFolder || o == tsColFolder;
    const bool folderKind = ResType == tsFolder || ResType == tsColFolder;
    bool ok = false;
    if (ResType == tsPrp && (o == tsPrp || o == tsPrpList)) {
        startList(tsPrpList);
        ok = true;
    } else if (folderKind && (o == ResType || o == tsFolderList)) {
        // Two results for the same path also become a list, holding one folder. A plain folder and
        // a collection do not start a list together, though an existing folder list takes both.
        startList(tsFolderList);
        ok = true;
    } else if (ResType == tsFolderList && (o == tsFolder || o == tsColFolder || o == tsFolderList)) {
        ok = true;
    } else if (ResType == tsPrpList && (o == tsPrp || o == tsPrpList)) {
        ok = true;
    }
    if (!ok) {
        makeEmpty();
        return false;
    }
    // The kind of the other result was noted earlier, since this call resets it.
    Detached d = other->Clear();
    if (single)
        addUnique(std::move(d.folder));
    else
        for (TQorFolderPtr& f : d.folders)
            addUnique(std::move(f));
    return true;
}

// ---- store

TQorStorage::TQorStorage() : DocName(kUntitled) {}

void TQorStorage::Load(const QString& fileName) {
    Doc.cmdLoad(fileName);
    // Set after the load, so a load that throws leaves the previous name; Save follows the same
    // order.
    DocName = fileName;
}

void TQorStorage::Save(const QString& fileName) {
    Doc.cmdSave(fileName);
    DocName = fileName;
}

void TQorStorage::NewDoc() {
    Doc.cmdClear();
    DocName = kUntitled;
}

QString TQorStorage::GetDocIdName() const {
    // The first page is the root: &Order gives Order, which also serves as the key for finding a
    // template.
    return Doc.cmdDPN(0).mid(1);
}

QString TQorStorage::ItemCaption(const QString& colCaption, int position) const {
    return colCaption + QStringLiteral(" № ") + QString::number(position);
}

// With a parent path it adds a sub-folder's page; with an empty one it turns the document's first
// page into the root. Both then get the service fields. A missing parent page ends it without any
// change.
void TQorStorage::createPage(const QString& parentPath, const QString& name, TQorFolderType type,
                             const QString& templ, const QString& caption) {
    int handle;
    if (!parentPath.isEmpty()) {
        TDoc* parent = Doc.GetDoc(parentPath);
        if (!parent)
            return;
        // The field in the parent's page is what lists the child; counts, indexes and GetSubList
        // read these fields, not the page names.
        parent->cmdCDF(name, QString());
        // A folder that exists keeps its page: a second one of the name would be out of every lookup's reach.
        const QString path = parentPath + u'&' + name;
        handle = Doc.IndexOf(path);
        if (handle < 0)
            handle = Doc.cmdCDP(path);
    } else {
        const QString oldRoot = Doc.cmdDPN(0);
        const QString newRoot = u'&' + name;
        // Everything under the old root moves with it, so the tree still reads back whole.
        if (oldRoot.startsWith(u'&') && oldRoot.compare(newRoot, Qt::CaseInsensitive) != 0) {
            // The trailing separator limits the renaming to descendants: from &A to &B, &A&X
            // becomes &B&X while a page named &AB is left alone.
            const QString prefix = oldRoot + u'&';
            for (int i = 1; i < Doc.GetCount(); ++i) {
                const QString page = Doc.cmdDPN(i);
                if (page.startsWith(prefix, Qt::CaseInsensitive))
                    Doc.cmdHRDP(i, newRoot + page.mid(oldRoot.size()));
            }
        }
        Doc.cmdHRDP(0, newRoot);
        handle = 0;
    }
    TDoc* page = Doc.GetDocs(handle);
    if (!page)
        return;
    // The two service fields come before any sub-folder field, as index lookups expect.
    page->cmdCDF(kProperties, QString());
    page->cmdCDF(kServProperties, QString());
    TVarValue kind(typInteger);
    kind.WAsInteger(type == tefCol ? 1 : 0);
    page->cmdCFP(kServProperties, kObjType, typInteger, &kind);
    TVarValue text(typString);
    text.WAsString(templ);
    page->cmdCFP(kServProperties, kTemplate, typString, &text);
    text.WAsString(caption);
    page->cmdCFP(kServProperties, kFolderCaption, typString, &text);
}

TQorFolderPtr TQorStorage::CreateRoot(const QString& name) {
    return CreateRootByTemplate(name, QString(), QString());
}

TQorFolderPtr TQorStorage::CreateRootByTemplate(const QString& name, const QString& templ,
                                                const QString& caption) {
    // Checked before any page is touched, so a refused name leaves the document as it was. The
    // template and caption go to the page and not into the returned handle.
    checkName(name, false);
    createPage(QString(), name, tefSimple, templ, caption);
    return std::make_unique<TQorFolder>(this, QString(), name);
}

TQorFolderPtr TQorStorage::GetRoot() {
    if (Doc.GetCount() == 0)
        return nullptr;
    TDoc* page = Doc.GetDocs(0);
    // A document whose first page lacks this field is not a folder tree. Missing service
    // properties, in contrast, just leave template and caption empty.
    if (!page || !page->GetDocFld(kProperties))
        return nullptr;
    auto root = std::make_unique<TQorFolder>(this, QString(), Doc.cmdDPN(0).mid(1));
    LoadFld(root->Props, page->GetDocFld(kProperties));
    if (const TDocFld* serv = page->GetDocFld(kServProperties)) {
        root->Template = serv->GetString(kTemplate, QString());
        root->FolderCaption = serv->GetString(kFolderCaption, QString());
    }
    return root;
}

TQorFolderPtr TQorStorage::NewSubFolder(const TQorFolder& parent, const QString& name, TQorFolderType type) {
    checkName(name, true);
    // The handle returned below is built from the arguments and not read back, so its properties
    // start empty.
    createPage(parent.GetOwnPath(), name, type, QString(), QString());
    if (type == tefCol)
        return std::make_unique<TColQorFolder>(this, parent.GetOwnPath(), name);
    return std::make_unique<TQorFolder>(this, parent.GetOwnPath(), name);
}

// The path, name and index lookups of folders end here. A page counts as a folder when it has both
// service fields and a known type; otherwise the answer is nullptr.
TQorFolderPtr TQorStorage::handleFromPage(const QString& pagePath, const QString& parentPath,
                                          const QString& name) {
    TDoc* page = Doc.GetDoc(pagePath);
    if (!page)
        return nullptr;
    const TDocFld* props = page->GetDocFld(kProperties);
    const TDocFld* serv = page->GetDocFld(kServProperties);
    if (!props || !serv)
        return nullptr;
    TQorFolderPtr folder;
    // The default of -1 sends a page without a type to the refusing branch instead of passing it
    // off as a plain folder.
    switch (serv->GetInteger(kObjType, -1)) {
        case 0:
            folder = std::make_unique<TQorFolder>(this, parentPath, name);
            break;
        case 1:
            folder = std::make_unique<TColQorFolder>(this, parentPath, name);
            break;
        default:
            return nullptr;
    }
    LoadFld(folder->Props, props);
    folder->Template = serv->GetString(kTemplate, QString());
    folder->FolderCaption = serv->GetString(kFolderCaption, QString());
    return folder;
}

TQorFolderPtr TQorStorage::GetSubFolder(const TQorFolder& parent, const QString& name) {
    return handleFromPage(parent.GetOwnPath() + u'&' + name, parent.GetOwnPath(), name);
}

TQorFolderPtr TQorStorage::GetSubFolder(const TQorFolder& parent, int index) {
    TDoc* page = Doc.GetDoc(parent.GetOwnPath());
    if (!page)
        return nullptr;
    // Steps over the two service fields: index 0 is the page's third field.
    return GetSubFolder(parent, page->cmdDFN(index + 2));
}

TQorFolderPtr TQorStorage::GetParentFolder(const TQorFolder& folder) {
    return folder.ParentPath.isEmpty() ? nullptr : GetFolderByPath(folder.ParentPath);
}

TQorFolderPtr TQorStorage::GetFolderByPath(const QString& path) {
    const int cut = path.lastIndexOf(u'&');
    // For &A&B the parent is &A and the name B. For the root &A the cut is at 0, which leaves an
    // empty parent path, the mark of a root for GetParentFolder.
    return handleFromPage(path, cut < 0 ? QString() : path.left(cut), path.mid(cut + 1));
}

int TQorStorage::GetSubFoldersCount(const TQorFolder& folder) {
    TDoc* page = Doc.GetDoc(folder.GetOwnPath());
    // A page with five fields has three sub-folders; the lower bound keeps a page with fewer than
    // two from giving a negative count.
    return page ? std::max(0, page->cmdDFC() - 2) : 0;
}

// Filters by name rather than by position and keeps the field order, on which item captions and
// the numbering of new items rely.
QStringList TQorStorage::GetSubList(const TQorFolder& folder) {
    QStringList names;
    TDoc* page = Doc.GetDoc(folder.GetOwnPath());
    if (!page)
        return names;
    for (int i = 0; i < page->cmdDFC(); ++i) {
        const QString name = page->cmdDFN(i);
        if (name != kProperties && name != kServProperties)
            names << name;
    }
    return names;
}

// The page's properties are replaced as a whole, so one removed from the handle disappears from
// the page too. If the page is gone, nothing is written.
void TQorStorage::SaveFolder(const TQorFolder& folder) {
    TDoc* page = Doc.GetDoc(folder.GetOwnPath());
    if (TDocFld* props = page ? page->GetDocFld(kProperties) : nullptr)
        LoadFld(*props, &folder.Props);
}

void TQorStorage::ReLoadFolder(TQorFolder& folder) {
    TDoc* page = Doc.GetDoc(folder.GetOwnPath());
    if (const TDocFld* props = page ? page->GetDocFld(kProperties) : nullptr)
        LoadFld(folder.Props, props);
}

// For an item of a collection the computed caption is stored, not the handle's FolderCaption.
void TQorStorage::SaveFolderFormatPrp(const TQorFolder& folder) {
    const QString caption = folder.GetFolderCaption();  // before the page is reached: it reads other pages
    TDoc* page = Doc.GetDoc(folder.GetOwnPath());
    if (TDocFld* serv = page ? page->GetDocFld(kServProperties) : nullptr) {
        serv->SetString(kTemplate, folder.Template);
        serv->SetString(kFolderCaption, caption);
    }
}

// The copy becomes a sub-folder of the target under the source's own name. The source is read
// through its own store, so it may belong to another document. Without recursion just properties,
// template and caption are taken.
void TQorStorage::CopyFolder(const TQorFolder& target, const TQorFolder& source, bool recursive) {
    TQorFolderPtr copy = NewSubFolder(target, source.Name, tefSimple);
    LoadFld(copy->Props, &source.Props);
    copy->FolderCaption = source.GetFolderCaption();
    copy->Template = source.Template;
    // Both saves are needed: this one writes template and caption, the next the properties.
    copy->SaveFormatPrp();
    copy->Save();
    if (!recursive)
        return;
    const int count = source.GetSubFoldersCount();
    for (int i = 0; i < count; ++i)
        if (TQorFolderPtr sub = source.GetFolders(i))
            CopyFolder(*copy, *sub, true);
}

void TQorStorage::deleteTree(const TQorFolder& folder) {
    // Children go first, because their names can no longer be read once this page is deleted. The
    // list is a copy, so the fields removed by the recursion do not disturb the loop.
    for (const QString& name : GetSubList(folder))
        if (TQorFolderPtr sub = GetSubFolder(folder, name))
            deleteTree(*sub);
    Doc.cmdDDP(folder.GetOwnPath());
    // Unlists the folder in its parent; a field left behind would still be counted and indexed.
    if (TDoc* parent = Doc.GetDoc(folder.ParentPath))
        parent->cmdDDF(folder.Name);
}

void TQorStorage::Delete(const TQorFolder& folder, const QString& name) {
    if (TQorFolderPtr sub = GetSubFolder(folder, name))
        deleteTree(*sub);
}

void TQorStorage::Delete(const TQorFolder& folder, int index) {
    if (TQorFolderPtr sub = GetSubFolder(folder, index))
        deleteTree(*sub);
}

// The plain store has no path search and finds nothing; TQorFolderManager overrides this with one.
TQorSearchPtr TQorStorage::SearchTreeObj(const QString&, TQorFolder*) {
    return std::make_unique<TQorTreeSearchObj>();
}

void TQorStorage::LoadFld(TDocFld& target, const TDocFld* source) {
    // Cleared before copying, so target and source must be different objects. A null source leaves
    // the target empty.
    target.Clear();
    if (!source)
        return;
    for (int i = 0; i < source->cmdFPC(); ++i) {
        const TVarValue* v = source->GetFldPrps(i);
        target.cmdCFP(source->cmdFPN(i), v->VarType(), v);
    }
}

}  // namespace qor
