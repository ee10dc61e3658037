// Folders built by a document template: the root and the sub-folders a template prescribes, made with
// their captions, templates and typed properties, and existing folders opened together with their
// templates as editor folders, which the document editor shows as a card, a grid or an embedded
// collection. Items of a collection carry no template of their own: the collection's item template
// applies to them.
#pragma once

#include "framework/folders/UEDocCommon.h"
#include "framework/folders/UQorDocTemplate.h"
#include "framework/folders/UQorStorage.h"

#include <memory>

namespace qor {

using TQorFolderTemplatePtr = std::unique_ptr<TQorFolderTemplate>;

// A folder opened with its template; it owns the folder handle and both templates.
class TEditorQorFolder {
  public:
    TEditorQorFolder(TQorFolderPtr folder, TQorFolderTemplatePtr templ, TQorColViewType viewType,
                     TQorFolderTemplatePtr itemTemplate, const QString& emColFld);

    TQorFolderPtr Folder;
    TQorFolderTemplatePtr Template;
    TQorColViewType ViewType = ecvGridCard;
    TQorFolderTemplatePtr ItemTemplate;  // collections only
    QString EmColFld;
    bool Popup = false;
    QString PopupField;
    int PopupWidth = 0;
    int PopupHeight = 0;
};
using TEditorQorFolderPtr = std::unique_ptr<TEditorQorFolder>;

class TEFoldByTempl {
  public:
    TEFoldByTempl(TQorDocTemplate* docTemplate, TQorStorage* manager)
        : DocTemplate(docTemplate), Manager(manager) {}
    virtual ~TEFoldByTempl() = default;

    // The root named and captioned by the template's document info; the root is made even when its
    // template is missing, and the answer is then nullptr.
    TEditorQorFolderPtr CreateRoot();
    TQorFolderPtr CreateRootF();
    // A prescribed sub-folder: a collection when its template says so. nullptr without its template, or
    // for a collection without its item template (the folder then stays in the store).
    TEditorQorFolderPtr CreateSub(TQorFolder& folder, const TQorSubInfo& sub);
    // By name, only for a name the folder's template prescribes; nullptr otherwise or on any error.
    TQorFolderPtr CreateSubF(TQorFolder& folder, const QString& name);

    TEditorQorFolderPtr LoadRoot();
    TEditorQorFolderPtr LoadSub(TQorFolder& folder, const TQorSubInfo& sub);
    // The handle passes to the answer; an item opens its collection with CurItem at it.
    TEditorQorFolderPtr LoadFolder(TQorFolderPtr folder);
    TEditorQorFolderPtr LoadParent(const TQorFolder& folder);
    // A fresh editor folder on the same handle, read again from its page; on failure nullptr, and the
    // old editor folder keeps its handle.
    TEditorQorFolderPtr ReLoad(TEditorQorFolder& editor);

    // The folder's own template, or for an item its collection's item template.
    std::unique_ptr<TQorFolderTemplateStatic> GetFolderTemplate(const TQorFolder& folder);
    std::unique_ptr<TQorFolderTemplateStatic> GetColItemFolderTemplate(const TQorFolder& col);
    TQorFolderPtr NewColItem(TColQorFolder& col) { return col.NewItem(); }
    TQorFolderPtr LoadColItem(const TColQorFolder& col, int index) { return col.GetItems(index); }
    void DeleteColItem(TColQorFolder& col, int index) { col.DeleteItem(index); }
    // The folder's Props become its template's properties, each holding its empty value, and are saved;
    // errors are swallowed.
    void InitPrps(TQorFolder& folder);

    // The template's sub-folders in its order, each marked by whether the folder holds it; empty without
    // template or folder.
    static TQorSubsInfo GetAllSubsInfo(const TQorFolderTemplate* templ, const TQorFolder* folder);
    static TQorSubsInfo GetEmbedSubsInfo(const TQorFolderTemplate* templ, const TQorFolder* folder);
    static TQorSubsInfo GetNotEmbedSubsInfo(const TQorFolderTemplate* templ, const TQorFolder* folder);

    // Whether a folder may be opened with a template; every one may here.
    virtual bool Check(const TQorFolder& folder, const TQorFolderTemplate& templ);

    TQorDocTemplate* DocTemplate;
    TQorStorage* Manager;

  private:
    std::unique_ptr<TQorFolderTemplateStatic> templ(const QString& name);
    // The item template of a collection template; nullptr when it names none that exists.
    std::unique_ptr<TQorFolderTemplateStatic> itemTempl(const TQorFolderTemplate& colTemplate);
    // A collection opened instead of the item, with CurItem at the item; the handle itself otherwise.
    static TQorFolderPtr pastItem(TQorFolderPtr folder);
};

}  // namespace qor
