/*
 * Walks a folder path through the base searcher and, in forced mode, makes what a step needs and
 * the template allows. Both entry points set Force and then hand over to the same base search;
 * Check reads the flag and either defers to the base or picks a forcing routine by the step's
 * kind. Those routines share one convention: false when the step is satisfied, true when it cannot
 * be.
 */
#include "framework/folders/UQorTemplTreeSearcher.h"

namespace qor {

TQorTemplTreeSearcher::TQorTemplTreeSearcher(TQorStorage* manager, TQorFolder* startFolder,
                                             TQorDocTemplate* docTemplate)
    : TQorTreeSearcher(manager, startFolder),
      DocTemplate(docTemplate),
      FoldByTempl(std::make_unique<TEFoldByTempl>(docTemplate, manager)) {}

TQorSearchPtr TQorTemplTreeSearcher::GetTreeObj(const QString& path) {
    // Set on every call, since an earlier forced search leaves the flag on.
    Force = false;
    return TQorTreeSearcher::GetTreeObj(path);
}

TQorSearchPtr TQorTemplTreeSearcher::ForceTreeObj(const QString& path) {
    Force = true;
    return TQorTreeSearcher::GetTreeObj(path);
}

bool TQorTemplTreeSearcher::Check(const QString& path, TQorFolder* folder, TQorFolderList* list,
                                  const TTreeLangEl& el) {
    if (!Force)
        return TQorTreeSearcher::Check(path, folder, list, el);
    switch (el.Id) {
        case eidFolder:
            // With no list there is nowhere to put the folder, so the step fails before anything
            // is made.
            return !list || forceFolder(path, *list, el);
        case eidProp:
            return !folder || forceProp(*folder, el);
        case eidParam:
            return !folder || !list || forceItem(*folder, *list, el);
        default:
            return false;
    }
}

bool TQorTemplTreeSearcher::forceFolder(const QString& path, TQorFolderList& list, const TTreeLangEl& el) {
    // Looking up first keeps a repeated forced search from making the folder again: path
    // "&R&Goods" with step "0" looks for "&R&Goods&0".
    if (TQorFolderPtr existing = Manager->GetFolderByPath(path + u'&' + el.Name)) {
        list.push_back(std::move(existing));
        return false;
    }
    TQorFolderPtr made;
    if (path.isEmpty()) {
        // Making the root over an existing one would rename it and orphan its pages.
        if (Manager->GetRoot())
            return true;
        made = FoldByTempl->CreateRootF();
    } else {
        TQorFolderPtr parent = Manager->GetFolderByPath(path);
        if (!parent)
            return true;
        made = FoldByTempl->CreateSubF(*parent, el.Name);
    }
    if (!made)
        return true;
    list.push_back(std::move(made));
    return false;
}

bool TQorTemplTreeSearcher::forceProp(TQorFolder& folder, const TTreeLangEl& el) {
    auto folderTemplate = FoldByTempl->GetFolderTemplate(folder);
    // The property's type comes from the folder's template, so a name the template does not list
    // is refused.
    const TTemplPropInfo* prop =
        folderTemplate ? folderTemplate->GetTemplPropsInfo()->GetProp(el.Name) : nullptr;
    if (!prop)
        return true;
    // Only the handle gets it: the caller decides whether the folder is saved.
    folder.Props.cmdCFP(el.Name, prop->VarType, nullptr);
    return false;
}

bool TQorTemplTreeSearcher::forceItem(TQorFolder& col, TQorFolderList& list, const TTreeLangEl& el) {
    if (col.GetFolderType() != tefCol)
        return true;
    // The item has to be made first, because its template is found from its own handle.
    TQorFolderPtr item = static_cast<TColQorFolder&>(col).NewItem();
    auto itemTemplate = FoldByTempl->GetFolderTemplate(*item);
    if (!itemTemplate)
        return true;
    const auto props = itemTemplate->GetTemplPropsInfo();
    for (const QString& line : el.Params) {
        // Only the first "=" splits, so "Kind=A=B" gives the name "Kind" and the value "A=B".
        const qsizetype eq = line.indexOf(u'=');
        const QString name = eq < 0 ? line : line.left(eq);
        const QString value = eq < 0 ? QString() : line.mid(eq + 1);
        const TTemplPropInfo* prop = props->GetProp(name);
        // A list of alternatives names no one value to give the item.
        if (!prop || value.trimmed().startsWith(u'['))
            return true;
        item->Props.cmdCFP(name, prop->VarType, nullptr);
        item->Props.GetFldPrp(name)->WAsString(value);
    }
    // The values sit only in the handle until this call writes them to the item's page.
    item->Save();
    list.push_back(std::move(item));
    return false;
}

}  // namespace qor
