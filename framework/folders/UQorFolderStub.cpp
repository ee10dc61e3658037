/*
 * Turns script commands into folder operations. RunName passes a command through the guard to
 * Execute, which finds folder handles by variable name and either acts on them or calls a helper.
 * The helpers build or load a store, give it to the manager and then register a handle, whose
 * properties are usually copied to the data source of the same name. Handles point into stores
 * owned by the manager, so a document is closed through DropDoc, which releases the handles before
 * the store.
 */
#include "framework/folders/UQorFolderStub.h"

#include "framework/common/UqOrAlias.h"
#include "framework/engine/DSSegment.h"
#include "framework/engine/GuardedCommand.h"
#include "framework/folders/UEFoldByTempl.h"
#include "framework/values/CompareNames.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FloatText.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/classes/ClassRegistry.h"
#include "platform/win/PathResolver.h"

#include <QFileInfo>

using namespace qor;

namespace {

// The stored name goes through the platform's path resolver first; a directory of that name does
// not count as a file.
bool fileExists(const QString& stored) {
    return QFileInfo(QString::fromStdString(win::resolvePath(stored.toStdString()))).isFile();
}

std::unique_ptr<TVarValue> integerValue(int32_t v) {
    auto value = std::make_unique<TVarValue>(typInteger);
    value->WAsInteger(v);
    return value;
}

}  // namespace

void qorfolderstb::Register() {
    // A function-local static is constructed on the first call alone and lives until the program
    // ends.
    static const vcl::ClassRegistration<TQorFolderStub> registration;
}

// ------------------------------------------------------------------------------------ folder handles

namespace qor {

void TQorFolders::AddFolder(const QString& name, TQorFolderPtr folder) {
    items_.emplace_back(name, std::move(folder));
}

// The list keeps ownership. The pointer survives later AddFolder calls, because a growing vector
// moves the owning pointers and not the folders, but it dies with Remove or RemoveOfStore.
TQorFolder* TQorFolders::Find(const QString& name) const {
    for (const auto& [n, f] : items_)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return f.get();
    return nullptr;
}

void TQorFolders::Remove(const QString& name) {
    for (auto it = items_.begin(); it != items_.end(); ++it)
        if (it->first.compare(name, Qt::CaseInsensitive) == 0) {
            items_.erase(it);
            // The erase has invalidated the iterator, so the loop must not go on.
            return;
        }
}

void TQorFolders::RemoveOfStore(const TQorStorage* store) {
    // Relies on handles being non-null; registerOut turns null folders away before adding them.
    std::erase_if(items_, [&](const auto& item) { return item.second->Storage == store; });
}

// ------------------------------------------------------------------------------------ the manager

TStubQorFolderManager::TStubQorFolderManager() : TemplateList(std::make_unique<TTemplateList>()) {}

TStubQorFolderManager::~TStubQorFolderManager() = default;

// The returned pointer stays valid as Stores grows, since the stores themselves are on the heap
// and do not move.
TQorFolderManager* TStubQorFolderManager::AddStore(std::unique_ptr<TQorFolderManager> store) {
    Stores.push_back(std::move(store));
    return Stores.back().get();
}

TQorDocTemplate* TStubQorFolderManager::GetTempl(const QString& key) {
    for (const auto& [k, t] : Templates)
        if (k.compare(key, Qt::CaseInsensitive) == 0)
            return t.get();
    const QString file = TemplateList->TemplFileNameByName(key);
    if (file.isEmpty() || !fileExists(file))
        return nullptr;
    // Cached only after Load has returned, so a load that throws leaves no half-read template
    // behind. A key without a file is not remembered and is looked up again next time.
    auto templ = std::make_unique<TQorDocTemplate>();
    templ->Load(file);
    Templates.emplace_back(key, std::move(templ));
    return Templates.back().second.get();
}

void TStubQorFolderManager::DropDoc(TQorStorage* store) {
    // Read now, because the store is destroyed before the key is needed.
    const QString key = store->GetDocIdName();
    // The handles point into the store: they go first.
    Folders.RemoveOfStore(store);
    std::erase_if(Stores, [&](const auto& s) { return s.get() == store; });
    for (const auto& s : Stores)
        if (s->GetDocIdName().compare(key, Qt::CaseInsensitive) == 0)
            return;
    // Two open documents of the same key share one template: closing the first returns above,
    // closing the second gets here, and the next GetTempl reads the file again.
    std::erase_if(Templates, [&](const auto& t) { return t.first.compare(key, Qt::CaseInsensitive) == 0; });
}

}  // namespace qor

// ---------------------------------------------------------------------------------------- the stub

TQorFolderStub::TQorFolderStub() : Manager(std::make_unique<TStubQorFolderManager>()) {}

TQorFolderStub::~TQorFolderStub() = default;

std::unique_ptr<TPPUParam> TQorFolderStub::RunName(const QString& name, const TPPUParams& params) {
    // Preparing: the base has freed the previous result before the call.
    return RunGuardedCommand(name, [&] { return Execute(name, params); });
}

void TQorFolderStub::PutValue(TVarValue& prop, const TVarValue& var) const {
    const bool typed =
        prop.VarType() == typInteger || prop.VarType() == typFloat || prop.VarType() == typDateTime;
    // Conversion is for text meeting a number or a date; other pairs of types, such as a number
    // into a text property, take the base class's way.
    if (typed && (var.VarType() == typString || var.VarType() == typMemo))
        return SetStringToDocValue(&prop, var.RAsString());
    TQorFldBufferStub::PutValue(prop, var);
}

void TQorFolderStub::copyOut(const QString& var, const TQorFolder* folder) const {
    if (!folder)
        return;
    TDS* ds = DSByName(var);
    if (!ds)
        return;
    if (!NullAsEmpty)
        return FldToDS(folder->Props, *ds, true, true);
    // Empty typed values reach the script as empty texts.
    TDocFld list;
    // The replacement goes into a separate list so that the folder keeps its typed properties: an
    // empty integer is sent as an empty text, while 5 is sent as an integer.
    for (int i = 0; i < folder->Props.cmdFPC(); ++i) {
        const TVarValue& v = *folder->Props.GetFldPrps(i);
        const QString name = folder->Props.cmdFPN(i);
        if (IsEmptyDocValue(v))
            list.CreateString(name, QString());
        else
            list.cmdCFP(name, v.VarType(), &v);
    }
    FldToDS(list, *ds, true, true);
}

// Without a data source of that name the folder keeps the values it has, and a Save that follows
// writes those.
void TQorFolderStub::copyIn(const QString& var, TQorFolder* folder) const {
    if (!folder)
        return;
    if (TDS* ds = DSByName(var))
        DSToFld(*ds, folder->Props, true, true);
}

// A null folder registers nothing, so a failed lookup leaves an earlier handle under the same name
// in place.
void TQorFolderStub::registerOut(const QString& var, TQorFolderPtr folder, bool copy) {
    if (!folder)
        return;
    // Taken before the move; the folder stays at its address while its ownership passes to the
    // list.
    const TQorFolder* kept = folder.get();
    Manager->Folders.AddFolder(var, std::move(folder));
    if (copy)
        copyOut(var, kept);
}

// The key becomes the root's name, and GetDocIdName reads it back later, which is how newSub finds
// the same template. When a template exists it builds the root, and caption and templ are not
// used.
void TQorFolderStub::createRoot(const QString& var, const QString& key, const QString& caption,
                                const QString& templ) {
    auto store = std::make_unique<TQorFolderManager>();
    TQorFolderPtr root;
    if (TQorDocTemplate* t = Manager->GetTempl(key)) {
        try {
            TEFoldByTempl by(t, store.get());
            root = by.CreateRootF();
            if (root)
                by.InitPrps(*root);
        } catch (...) {
            // A half-built root is dropped, and the test below then ends the command; the store,
            // still local, goes with it.
            root.reset();
        }
    } else {
        root = store->CreateRoot(key);
        root->FolderCaption = caption;
        root->Template = templ;
        // CreateRoot has written an empty caption and template to the page, so the values set on
        // the handle need this call to get there.
        root->SaveFormatPrp();
    }
    if (!root)
        return;
    // Moving the owning pointer leaves the store at its address, so the root's Storage still
    // holds.
    Manager->AddStore(std::move(store));
    registerOut(var, std::move(root), true);
}

void TQorFolderStub::selRoot(const QString& var, const QString& fileName) {
    const QString file = UqOrAlias::GetResource(fileName);
    if (file.isEmpty() || !fileExists(file))
        return;
    auto store = std::make_unique<TQorFolderManager>();
    store->Load(file);
    // Null when the first page lacks the field a folder needs; the loaded store is then discarded.
    TQorFolderPtr root = store->GetRoot();
    if (!root)
        return;
    Manager->AddStore(std::move(store));
    registerOut(var, std::move(root), true);
}

void TQorFolderStub::newSub(const QString& parentVar, const QString& var, const QString& name,
                            const QString& caption, const QString& templ, bool collection) {
    TQorFolder* parent = Manager->Folders.Find(parentVar);
    if (!parent)
        return;
    TQorFolderPtr made;
    // The template belongs to the whole document, so its key comes from the parent's store. It
    // takes the place of caption, templ and the choice between folder and collection.
    if (TQorDocTemplate* t = Manager->GetTempl(parent->Storage->GetDocIdName())) {
        try {
            TEFoldByTempl by(t, parent->Storage);
            made = by.CreateSubF(*parent, name);
            if (made)
                by.InitPrps(*made);
        } catch (...) {
            made.reset();
        }
    } else {
        made = collection ? parent->NewColFolder(name) : parent->NewSubFolder(name);
        made->FolderCaption = caption;
        made->Template = templ;
        made->SaveFormatPrp();
    }
    // A new collection is registered without filling a data source.
    registerOut(var, std::move(made), !collection);
}

// The variable may name any folder of the document, not just the root. The folder found is itself
// released by the call.
void TQorFolderStub::dropDoc(const QString& var) {
    if (TQorFolder* folder = Manager->Folders.Find(var))
        Manager->DropDoc(folder->Storage);
}

std::unique_ptr<TVarValue> TQorFolderStub::Execute(const QString& name, const TPPUParams& params) {
    const auto is = [&](const char* command) { return CompareNames(name, QLatin1String(command)); };
    const auto text = [&](uint16_t i) { return GetString(&params, i); };
    const auto folder = [&](uint16_t i) { return Manager->Folders.Find(text(i)); };
    // Gives nullptr for a plain folder too, so the item commands do nothing on it.
    const auto collection = [&](uint16_t i) {
        TQorFolder* f = folder(i);
        return f && f->GetFolderType() == tefCol ? static_cast<TColQorFolder*>(f) : nullptr;
    };

    if (is("InitParam")) {
        InitParam = GetInteger(&params, 0);
        return nullptr;
    }
    if (is("CreateRootFolder")) {
        createRoot(text(0), text(1), text(2), text(3));
        return nullptr;
    }
    if (is("ReleaseRootFolder")) {
        if (TQorFolder* f = folder(0)) {
            // The order carries the data outward: script values into the handle, handle into the
            // page, pages into the file, and then the document closes. Other open handles of the
            // document are released without being saved.
            copyIn(text(0), f);
            f->Save();
            f->Storage->Save(text(1));
            dropDoc(text(0));
        }
        return nullptr;
    }
    if (is("CloseRootFolder") || is("DropDoc")) {
        dropDoc(text(0));
        return nullptr;
    }
    if (is("SelRoot")) {
        selRoot(text(0), text(1));
        return nullptr;
    }
    if (is("SaveDoc")) {
        // Writes the pages as they stand; changes still in a handle or a data source are not
        // included.
        if (TQorFolder* f = folder(0))
            f->Storage->Save(text(1));
        return nullptr;
    }
    if (is("NewSubFolder") || is("NewSubCol")) {
        newSub(text(0), text(1), text(2), text(3), text(4), is("NewSubCol"));
        return nullptr;
    }
    if (is("AddNewItem")) {
        if (TColQorFolder* col = collection(0)) {
            TQorFolderPtr item = col->NewItem();
            if (TQorDocTemplate* t = Manager->GetTempl(col->Storage->GetDocIdName()))
                TEFoldByTempl(t, col->Storage).InitPrps(*item);
            registerOut(text(1), std::move(item), true);
        }
        return nullptr;
    }
    if (is("ShowNextTime")) {
        rtl::ask(rtl::DlgKind::Custom, QString(), rtl::floatToStr(Elapsed / 0.0000116), rtl::mbOK);
        return nullptr;
    }
    // Both names share one path, because the kind of the opened folder is read from its page.
    if (is("SelectSubFolder") || is("SelectSubCol")) {
        if (TQorFolder* f = folder(0))
            registerOut(text(1), f->GetAutoFolder(text(2)), true);
        return nullptr;
    }
    if (is("GetFolder")) {
        if (TQorFolder* f = folder(0)) {
            TQorSearchPtr found = f->SearchTreeObj(text(2));
            // A property or a list of folders is ignored. Clear takes the folder out of the
            // result, which would otherwise destroy it.
            if (found && (found->ResType == tsFolder || found->ResType == tsColFolder))
                registerOut(text(1), found->Clear().folder, true);
        }
        return nullptr;
    }
    if (is("SelectItem")) {
        if (TColQorFolder* col = collection(0))
            registerOut(text(1), col->GetItems(GetInteger(&params, 2)), true);
        return nullptr;
    }
    if (is("ReleaseFolder") || is("SaveFolder")) {
        if (TQorFolder* f = folder(0)) {
            copyIn(text(0), f);
            f->Save();
            // Removes the handle just saved, as both lookups take the first of the name; a later
            // handle under that name then becomes the one found.
            if (is("ReleaseFolder"))
                Manager->Folders.Remove(text(0));
        }
        return nullptr;
    }
    if (is("CloseFolder")) {
        Manager->Folders.Remove(text(0));
        return nullptr;
    }
    if (is("ItemCount")) {
        const TQorFolder* f = folder(0);
        // An unknown variable counts as 0 rather than as an error.
        return integerValue(f ? f->GetSubFoldersCount() : 0);
    }
    if (is("FolderCnt")) {
        const TQorFolder* f = folder(0);
        return integerValue(f ? f->Storage->GetFolderCnt() : 0);
    }
    if (is("GetResource")) {
        auto value = std::make_unique<TVarValue>(typString);
        value->WAsString(UqOrAlias::GetResource(text(0)));
        return value;
    }
    if (is("SetNullString")) {
        // A value other than 1 switches it off; the setting takes effect from the next copy to a
        // data source.
        NullAsEmpty = GetInteger(&params, 0) == 1;
        return nullptr;
    }
    throw rtl::Exception(
        QStringLiteral("Неизвестная команда для библиотеки поддержки папок \"%1\"").arg(name));
}
