// A folder tree kept inside one multi-page printed document, so that a whole tree is one .ppd file. Every
// folder is a page named with its path ("&" + root name, then "&" + name for each step down); the page's
// field "Properties" holds the folder's typed values, "ServProperties" its kind, template and caption,
// and every further field names one sub-folder, in creation order. A collection folder's sub-folders
// are items named "0", "1", ...
//
// Handles are snapshots made on every lookup and owned by the caller: their Props reach the page only by
// Save and come back only by Reload.
#pragma once

#include "framework/document/Udocfld.h"
#include "framework/folders/UEDocCommon.h"
#include "framework/multidoc/PPUMulDoc.h"
#include "platform/rtl/Exceptions.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace qor {

enum TQorFolderType { tefSimple, tefCol };
enum TTreeSearchResType { tsEmpty, tsPrp, tsFolder, tsColFolder, tsFolderList, tsPrpList };

class TQorStorage;
class TQorFolder;
class TQorTreeSearchObj;
using TQorFolderPtr = std::unique_ptr<TQorFolder>;
using TQorFolderList = std::vector<TQorFolderPtr>;
using TQorSearchPtr = std::unique_ptr<TQorTreeSearchObj>;

// A folder name the tree cannot hold: one with "&" (the path separator) or one of the service fields.
class EQorFolderName : public rtl::Exception {
  public:
    explicit EQorFolderName(const QString& name);
};

class TQorFolder {
  public:
    TQorFolder(TQorStorage* storage, const QString& parentPath, const QString& name);
    TQorFolder(const TQorFolder&) = delete;
    TQorFolder& operator=(const TQorFolder&) = delete;
    virtual ~TQorFolder() = default;

    virtual TQorFolderType GetFolderType() const { return tefSimple; }

    QString GetOwnPath() const { return ParentPath + u'&' + Name; }
    // The own caption, or for an item the collection's caption, " № " and the 1-based position.
    QString GetFolderCaption() const;
    // The parent, or past a collection the collection's parent.
    TQorFolderPtr GetLParent() const;
    QString GetString(const QString& name, const QString& def) const;
    // Into an existing property; text that does not convert into a typed property stores its marker.
    void SetString(const QString& name, const QString& text);
    void CreatePrpFromString(const QString& name, TVarType type, const QString& text);

    TQorFolderPtr NewSubFolder(const QString& name);
    TQorFolderPtr NewColFolder(const QString& name);
    TQorFolderPtr GetAutoFolder(const QString& name) const;
    TQorFolderPtr GetFolders(int index) const;
    TQorFolderPtr GetParent() const;
    int GetSubFoldersCount() const;
    QStringList GetSubList() const;
    void Save();
    void Reload();
    void SaveFormatPrp();
    void CopyFolder(const TQorFolder& source, bool recursive);
    void Delete(const QString& name);
    void Delete(int index);
    TQorSearchPtr SearchTreeObj(const QString& path);

    QString ParentPath;
    QString Name;
    QString Template;
    QString FolderCaption;
    TQorStorage* Storage;
    TDocFld Props;
};

class TColQorFolder : public TQorFolder {
  public:
    using TQorFolder::TQorFolder;
    TQorFolderType GetFolderType() const override { return tefCol; }

    // An item named one above the last item's number ("0" for the first); a last name that is no
    // number raises the conversion error.
    TQorFolderPtr NewItem();
    void DeleteItem(int index) { Delete(index); }
    void SetCurItem(const TQorFolder* item);
    int GetCount() const { return GetSubFoldersCount(); }
    TQorFolderPtr GetItems(int index) const { return GetFolders(index); }
    int GetIndex(const TQorFolder& item) const;
    // A copy of the greatest (smallest) value among the items; ties keep the earliest. nullptr when
    // there are no items or item 0 lacks the property.
    std::unique_ptr<TVarValue> GetMaxValue(const QString& name) const { return extreme(name, ccLess); }
    std::unique_ptr<TVarValue> GetMinValue(const QString& name) const { return extreme(name, ccGreat); }
    // The items meeting every line name=value: a value "[a; b]" offers alternatives, texts compare
    // without case, and "?MAX" or "?MIN" keeps the one item with the extreme value.
    TQorFolderList Seek(const QStringList& conditions) const;

    int CurItem = -1;

  private:
    std::unique_ptr<TVarValue> extreme(const QString& name, TCompareCondition replaceWhen) const;
};

class TQorTreeSearchObj {
  public:
    TQorTreeSearchObj(TTreeSearchResType type, TQorFolderPtr folder, TQorFolderList folders,
                      const QString& propName);
    TQorTreeSearchObj() = default;

    // What this result held, handed on: it is empty afterwards.
    struct Detached {
        TQorFolderPtr folder;
        TQorFolderList folders;
    };
    [[nodiscard]] Detached Clear();

    TQorFolder* GetFolder() const { return ResType == tsPrp || ResType == tsFolder ? Folder.get() : nullptr; }
    TColQorFolder* GetColFolder() const;
    TVarValue* GetProp() const;
    int GetFolderCount() const;
    TQorFolder* GetFolders(int index) const;
    TVarValue* GetProps(int index) const;
    // Merges the other result into this one by the kinds of both; a merge the kinds do not allow empties
    // this result and answers false. A folder already held (by own path, ignoring case) is not added twice.
    bool AddSO(TQorSearchPtr other);

    TTreeSearchResType ResType = tsEmpty;
    TQorFolderPtr Folder;
    QString PropName;
    TQorFolderList Folders;

  private:
    void addUnique(TQorFolderPtr folder);
    void startList(TTreeSearchResType type);
    void makeEmpty();
};

class TQorStorage {
  public:
    TQorStorage();
    TQorStorage(const TQorStorage&) = delete;
    TQorStorage& operator=(const TQorStorage&) = delete;
    virtual ~TQorStorage() = default;

    void Load(const QString& fileName);
    void Save(const QString& fileName);
    void FSave(const QString& fileName) { Doc.cmdSave(fileName); }
    void Clear() { Doc.cmdClear(); }
    void NewDoc();
    QString GetDocIdName() const;
    int GetFolderCnt() const { return Doc.GetCount(); }

    // Page 0 becomes the root; on a tree that has a root every page under it is renamed with it.
    TQorFolderPtr CreateRoot(const QString& name);
    TQorFolderPtr CreateRootByTemplate(const QString& name, const QString& templ, const QString& caption);
    TQorFolderPtr GetRoot();
    // A sub-folder of that name that exists keeps its page, properties and sub-folders.
    TQorFolderPtr NewSubFolder(const TQorFolder& parent, const QString& name, TQorFolderType type);
    TQorFolderPtr GetSubFolder(const TQorFolder& parent, const QString& name);
    TQorFolderPtr GetSubFolder(const TQorFolder& parent, int index);
    TQorFolderPtr GetParentFolder(const TQorFolder& folder);
    TQorFolderPtr GetFolderByPath(const QString& path);
    int GetSubFoldersCount(const TQorFolder& folder);
    QStringList GetSubList(const TQorFolder& folder);
    void SaveFolder(const TQorFolder& folder);
    void ReLoadFolder(TQorFolder& folder);
    void SaveFolderFormatPrp(const TQorFolder& folder);
    void CopyFolder(const TQorFolder& target, const TQorFolder& source, bool recursive);
    void Delete(const TQorFolder& folder, const QString& name);
    void Delete(const TQorFolder& folder, int index);
    virtual TQorSearchPtr SearchTreeObj(const QString& path, TQorFolder* startFolder);

    static void LoadFld(TDocFld& target, const TDocFld* source);

    TPPUMulDoc Doc;
    QString DocName;

  protected:
    // The caption of the item at a 1-based position of a collection with that caption.
    virtual QString ItemCaption(const QString& colCaption, int position) const;

  private:
    friend class TQorFolder;
    void createPage(const QString& parentPath, const QString& name, TQorFolderType type, const QString& templ,
                    const QString& caption);
    TQorFolderPtr handleFromPage(const QString& pagePath, const QString& parentPath, const QString& name);
    void deleteTree(const TQorFolder& folder);
};

}  // namespace qor
