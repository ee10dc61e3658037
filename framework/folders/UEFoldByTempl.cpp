/*
 * Pairs folders of the store with templates of the template document and hands both out as editor
 * folders. The Create methods add folders and stamp them with caption and template name; the Load
 * methods find existing ones and put them through Check. Both resolve templates by name through
 * templ and itemTempl, which return nullptr for a missing one, and a collection is opened only
 * with its item template at hand. Handles and templates are moved into the resulting
 * TEditorQorFolder, so the locals are spent after that.
 */
#include "framework/folders/UEFoldByTempl.h"

namespace qor {

TEditorQorFolder::TEditorQorFolder(TQorFolderPtr folder, TQorFolderTemplatePtr templ,
                                   TQorColViewType viewType, TQorFolderTemplatePtr itemTemplate,
                                   const QString& emColFld)
    : Folder(std::move(folder)),
      Template(std::move(templ)),
      ViewType(viewType),
      ItemTemplate(std::move(itemTemplate)),
      EmColFld(emColFld) {}

namespace {

// No entry leaves the editor folder's own popup defaults, which is the case for a folder its
// parent's template does not prescribe.
void takePopup(TEditorQorFolder& e, const TQorSubInfo* sub) {
    if (!sub)
        return;
    e.Popup = sub->Popup;
    e.PopupField = sub->PopupField;
    e.PopupWidth = sub->PopupWidth;
    e.PopupHeight = sub->PopupHeight;
}

bool isCollection(const TQorFolderTemplate& t) {
    return t.GetTemplFolderInfo()->FolderType != 0;
}

}  // namespace

std::unique_ptr<TQorFolderTemplateStatic> TEFoldByTempl::templ(const QString& name) {
    // A folder without a template names none, not the template document's unnamed page.
    if (name.isEmpty())
        return nullptr;
    return DocTemplate->GetFolderTempl(name);
}

std::unique_ptr<TQorFolderTemplateStatic> TEFoldByTempl::itemTempl(const TQorFolderTemplate& colTemplate) {
    return templ(colTemplate.GetTemplColInfo()->ColItemType);
}

// The handle given is consumed: an item's own handle is let go here and the parent collection's is
// returned, so callers must go on with the result. The cast rests on the tefCol test before it.
TQorFolderPtr TEFoldByTempl::pastItem(TQorFolderPtr folder) {
    TQorFolderPtr parent = folder->GetParent();
    if (!parent || parent->GetFolderType() != tefCol)
        return folder;
    static_cast<TColQorFolder&>(*parent).SetCurItem(folder.get());
    return parent;
}

bool TEFoldByTempl::Check(const TQorFolder&, const TQorFolderTemplate&) {
    return true;
}

// ------------------------------------------------------------------------------------- templates

std::unique_ptr<TQorFolderTemplateStatic> TEFoldByTempl::GetFolderTemplate(const TQorFolder& folder) {
    if (auto own = templ(folder.Template))
        return own;
    TQorFolderPtr parent = folder.GetParent();
    if (!parent || parent->GetFolderType() != tefCol)
        return nullptr;
    // The parent's template is taken by name only, with no second climb: items of a collection
    // that has no template name of its own get nullptr.
    auto colTemplate = templ(parent->Template);
    return colTemplate ? itemTempl(*colTemplate) : nullptr;
}

std::unique_ptr<TQorFolderTemplateStatic> TEFoldByTempl::GetColItemFolderTemplate(const TQorFolder& col) {
    auto colTemplate = GetFolderTemplate(col);
    return colTemplate ? itemTempl(*colTemplate) : nullptr;
}

TQorSubsInfo TEFoldByTempl::GetAllSubsInfo(const TQorFolderTemplate* t, const TQorFolder* folder) {
    TQorSubsInfo subs;
    if (!t || !folder)
        return subs;
    const QStringList present = folder->GetSubList();
    for (const TTemplSubInfo& s : t->GetTemplSubsInfo()->Items) {
        TQorSubInfo sub;
        sub.Name = s.SubName;
        sub.Caption = s.SubCaption;
        sub.Template = s.SubTempl;
        sub.ViewType = s.ViewType;
        sub.EmColFld = s.EmColFld;
        sub.Popup = s.Popup;
        sub.PopupField = s.PopupField;
        sub.PopupWidth = s.PopupWidth;
        sub.PopupHeight = s.PopupHeight;
        // The store's list is only matched against the template's entries, so a sub-folder known
        // to the store alone is not reported and sliStor is not used here.
        sub.LocInfo = present.contains(s.SubName, Qt::CaseInsensitive) ? sliStorTempl : sliTempl;
        subs.Items.push_back(sub);
    }
    return subs;
}

namespace {
TQorSubsInfo splitByEmbedding(TQorSubsInfo all, bool embedded) {
    // Erases the entries of the other sort and keeps the order: with embedded true only
    // ecvEmbedCol stays, with false ecvGridCard and ecvGrid stay.
    std::erase_if(all.Items, [&](const TQorSubInfo& s) { return (s.ViewType == ecvEmbedCol) != embedded; });
    return all;
}
}  // namespace

TQorSubsInfo TEFoldByTempl::GetEmbedSubsInfo(const TQorFolderTemplate* t, const TQorFolder* folder) {
    return splitByEmbedding(GetAllSubsInfo(t, folder), true);
}

TQorSubsInfo TEFoldByTempl::GetNotEmbedSubsInfo(const TQorFolderTemplate* t, const TQorFolder* folder) {
    return splitByEmbedding(GetAllSubsInfo(t, folder), false);
}

// ----------------------------------------------------------------------------------------- making

TEditorQorFolderPtr TEFoldByTempl::CreateRoot() {
    const TTemplDocInfo info = DocTemplate->GetTemplDocInfo();
    auto rootTemplate = templ(info.RootTemplate);
    TQorFolderPtr root = Manager->CreateRoot(info.RootName);
    if (!root || !rootTemplate)
        return nullptr;
    root->FolderCaption = info.RootCaption;
    root->Template = info.RootTemplate;
    root->SaveFormatPrp();
    return std::make_unique<TEditorQorFolder>(std::move(root), std::move(rootTemplate), ecvGridCard, nullptr,
                                              QString());
}

TQorFolderPtr TEFoldByTempl::CreateRootF() {
    TEditorQorFolderPtr e = CreateRoot();
    return e ? std::move(e->Folder) : nullptr;
}

TEditorQorFolderPtr TEFoldByTempl::CreateSub(TQorFolder& folder, const TQorSubInfo& sub) {
    auto subTemplate = templ(sub.Template);
    if (!subTemplate)
        return nullptr;
    const bool collection = isCollection(*subTemplate);
    TQorFolderPtr made = collection ? folder.NewColFolder(sub.Name) : folder.NewSubFolder(sub.Name);
    auto items = collection ? itemTempl(*subTemplate) : nullptr;
    made->FolderCaption = sub.Caption;
    made->Template = sub.Template;
    made->SaveFormatPrp();
    if (collection && !items)
        return nullptr;
    auto e = std::make_unique<TEditorQorFolder>(std::move(made), std::move(subTemplate), sub.ViewType,
                                                std::move(items), QString());
    takePopup(*e, &sub);
    return e;
}

TQorFolderPtr TEFoldByTempl::CreateSubF(TQorFolder& folder, const QString& name) {
    try {
        auto folderTemplate = GetFolderTemplate(folder);
        const TQorSubsInfo subs = GetAllSubsInfo(folderTemplate.get(), &folder);
        // The entry's own spelling is used for the new folder, since getSubInfo ignores case:
        // asking for "orders" makes the prescribed "Orders".
        const TQorSubInfo* sub = subs.getSubInfo(name);
        if (!sub)
            return nullptr;
        TEditorQorFolderPtr e = CreateSub(folder, *sub);
        return e ? std::move(e->Folder) : nullptr;
    } catch (...) {
        return nullptr;
    }
}

void TEFoldByTempl::InitPrps(TQorFolder& folder) {
    try {
        // The clearing comes before the template lookup, so a folder without a template ends with
        // no Props in memory and is not saved.
        folder.Props.Clear();
        auto folderTemplate = GetFolderTemplate(folder);
        if (!folderTemplate)
            return;
        for (const TTemplPropInfo& p : folderTemplate->GetTemplPropsInfo()->Items)
            folder.CreatePrpFromString(p.Name, p.VarType, QString());
        folder.Save();
    } catch (...) {
    }
}

// ---------------------------------------------------------------------------------------- opening

TEditorQorFolderPtr TEFoldByTempl::LoadRoot() {
    TQorFolderPtr root = Manager->GetRoot();
    auto rootTemplate = templ(DocTemplate->GetTemplDocInfo().RootTemplate);
    if (!root || !rootTemplate || !Check(*root, *rootTemplate))
        return nullptr;
    return std::make_unique<TEditorQorFolder>(std::move(root), std::move(rootTemplate), ecvGridCard, nullptr,
                                              QString());
}

TEditorQorFolderPtr TEFoldByTempl::LoadSub(TQorFolder& folder, const TQorSubInfo& sub) {
    TQorFolderPtr found = folder.GetAutoFolder(sub.Name);
    // The template is the one the entry names, not the one written in the found folder.
    auto subTemplate = templ(sub.Template);
    if (!found || !subTemplate || !Check(*found, *subTemplate))
        return nullptr;
    std::unique_ptr<TQorFolderTemplateStatic> items;
    if (subTemplate->GetTemplFolderInfo()->FolderType == 1) {
        items = itemTempl(*subTemplate);
        if (!items)
            return nullptr;
    }
    auto e = std::make_unique<TEditorQorFolder>(std::move(found), std::move(subTemplate), sub.ViewType,
                                                std::move(items), QString());
    takePopup(*e, &sub);
    return e;
}

TEditorQorFolderPtr TEFoldByTempl::LoadFolder(TQorFolderPtr folder) {
    if (!folder)
        return nullptr;
    // From here on folder may be the collection in place of the item, so the template, the parent
    // and the sub entry are all looked up for what is really opened.
    folder = pastItem(std::move(folder));
    auto own = templ(folder->Template);
    if (!own || !Check(*folder, *own))
        return nullptr;
    TQorFolderPtr parent = folder->GetParent();
    // GetFolderTemplate is used for the parent because it may be a collection item, whose template
    // comes from its collection. Without a parent, GetAllSubsInfo answers an empty list and sub is
    // nullptr.
    std::unique_ptr<TQorFolderTemplateStatic> parentTemplate = parent ? GetFolderTemplate(*parent) : nullptr;
    const TQorSubsInfo subs = GetAllSubsInfo(parentTemplate.get(), parent.get());
    // Points into subs, so subs must stay alive and unchanged until takePopup has read it at the
    // end.
    const TQorSubInfo* sub = subs.getSubInfo(folder->Name);
    TEditorQorFolderPtr e;
    if (folder->GetFolderType() == tefCol) {
        auto items = itemTempl(*own);
        if (!items)
            return nullptr;
        e = std::make_unique<TEditorQorFolder>(std::move(folder), std::move(own),
                                               sub ? sub->ViewType : ecvGridCard, std::move(items),
                                               sub ? sub->EmColFld : QString());
    } else {
        e = std::make_unique<TEditorQorFolder>(std::move(folder), std::move(own), ecvGridCard, nullptr,
                                               QString());
    }
    takePopup(*e, sub);
    return e;
}

TEditorQorFolderPtr TEFoldByTempl::LoadParent(const TQorFolder& folder) {
    TQorFolderPtr parent = folder.GetParent();
    if (!parent)
        return nullptr;
    // A parent that is itself an item is replaced by its collection: from a sub-folder of the
    // third item the way up leads to the collection with that item current.
    parent = pastItem(std::move(parent));
    auto own = templ(parent->Template);
    if (!own || !Check(*parent, *own))
        return nullptr;
    std::unique_ptr<TQorFolderTemplateStatic> items;
    if (parent->GetFolderType() == tefCol) {
        items = itemTempl(*own);
        if (!items)
            return nullptr;
    }
    return std::make_unique<TEditorQorFolder>(std::move(parent), std::move(own), ecvGridCard,
                                              std::move(items), QString());
}

TEditorQorFolderPtr TEFoldByTempl::ReLoad(TEditorQorFolder& editor) {
    if (!editor.Folder || !editor.Template)
        return nullptr;
    // A reference to the folder object, because the handle must stay in editor until every check
    // has passed; it is moved out only when the new editor folder is made, and editor is left
    // without a folder then.
    TQorFolder& folder = *editor.Folder;
    folder.Reload();
    // Looked up anew by name, so changes made to the template document since the folder was opened
    // take effect.
    auto own = templ(editor.Template->Name);
    if (!own || !Check(folder, *own))
        return nullptr;
    std::unique_ptr<TQorFolderTemplateStatic> items;
    if (folder.GetFolderType() == tefCol) {
        items = itemTempl(*own);
        if (!items)
            return nullptr;
    }
    auto e = std::make_unique<TEditorQorFolder>(std::move(editor.Folder), std::move(own), editor.ViewType,
                                                std::move(items), QString());
    // The popup settings are carried over from the old editor folder, since the parent's template
    // is not consulted here.
    e->Popup = editor.Popup;
    e->PopupField = editor.PopupField;
    e->PopupWidth = editor.PopupWidth;
    e->PopupHeight = editor.PopupHeight;
    return e;
}

}  // namespace qor
