// Document templates: a multi-page printed document whose every page describes one kind of folder (its
// properties, sub-folders, paths and, for a collection, the item grid) and doubles as that folder's card.
// The Default document's field "EDocInfo" describes the tree's root.
//
// A dynamic template is a live view of a page: each getter reads the page anew. A static template is a
// snapshot: its getters answer the records it holds. Records are handed out shared and read-only, so no
// caller frees what another still reads.
#pragma once

#include "framework/document/Udocfld.h"
#include "framework/folders/UEDocCommon.h"
#include "framework/multidoc/PPUMulDoc.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace vcl {
class CustomDataset;
}

namespace qor {

struct TTemplDocInfo {
    QString RootName = QStringLiteral("Documents");
    QString RootCaption = QStringLiteral("Документ");
    QString RootTemplate;
    QString PrintScript;
};

struct TTemplFolderInfo {
    QString Name = QStringLiteral("Folder");
    QString FolderNameCaption;
    int FolderType = 0;  // 0 folder, 1 collection
    QString FolderStyleLib;
};

struct TTemplPropInfo {
    QString Name;
    TVarType VarType = typString;
    QString Hint;
};

struct TTemplPropsInfo {
    std::vector<TTemplPropInfo> Items;
    const TTemplPropInfo* GetProps(int index) const;
    // Ignoring case; nullptr when absent.
    const TTemplPropInfo* GetProp(const QString& name) const;
    QStringList GetPropsNames() const;
    QStringList GetPropsHints() const;
    // The editor table's exchange: "PrpName", "PrpType"; hints are not exchanged.
    void SaveToDataSet(vcl::CustomDataset& dataSet) const;
    void LoadFromDataSet(vcl::CustomDataset& dataSet);
};

struct TTemplSubInfo {
    QString SubName;
    QString SubCaption;
    QString SubTempl;
    TQorColViewType ViewType = ecvGridCard;
    QString EmColFld;
    bool Popup = false;
    QString PopupField;
    int PopupWidth = 0;
    int PopupHeight = 0;
};

struct TTemplSubsInfo {
    std::vector<TTemplSubInfo> Items;
    const TTemplSubInfo* GetSubs(int index) const;
    // The editor table's exchange: "SubName", "SubCaption", "SubTempl", "ViewType", "EmColFld", "Popup",
    // "PopupField", "PopupWidth", "PopupHeight"; a table without the last four reads them as False,
    // empty, 0 and 0.
    void SaveToDataSet(vcl::CustomDataset& dataSet) const;
    void LoadFromDataSet(vcl::CustomDataset& dataSet);
};

struct TTemplGridPropInfo {
    QString Name;
    QString Caption;
    int Size = 30;
};

struct TTemplGridPropsInfo {
    std::vector<TTemplGridPropInfo> Items;
    const TTemplGridPropInfo* GetProps(int index) const;
    const TTemplGridPropInfo* GetProp(const QString& name) const;
    // The editor table's exchange: "PrpName", "PrpCaption", "PrpSize".
    void SaveToDataSet(vcl::CustomDataset& dataSet) const;
    void LoadFromDataSet(vcl::CustomDataset& dataSet);
};

// Colours are Windows colour integers; these two are the system button-face and window-text colours.
constexpr int32_t kDefaultHeaderColor = int32_t(0x8000000F);
constexpr int32_t kDefaultHeaderFontColor = int32_t(0x80000008);

struct TTemplColInfo {
    QString ColItemType;
    QStringList Columns;
    TTemplGridPropsInfo GridProps;  // paired with Columns by index
    int GridHeight = 1;
    int32_t HeaderColor = kDefaultHeaderColor;
    int32_t HeaderFontColor = kDefaultHeaderFontColor;
};

// The selection buttons of a card: each button's field copied, with the fields it names.
class TSelBtnSpis {
  public:
    struct El {
        std::unique_ptr<TDocFld> Fld, KeyFld, ResFld, DopFld;
    };
    void Add(const QString& name, El el);
    int Count() const { return int(names_.size()); }
    const QStringList& Names() const { return names_; }
    const TDocFld* GetSelBtn(const QString& name) const;
    const TDocFld* GetSelBtns(int index) const;
    const TDocFld* GetKeyFld(const QString& name) const;
    const TDocFld* GetResFld(const QString& name) const;
    const TDocFld* GetDopFld(const QString& name) const;

  private:
    const El* find(const QString& name) const;
    QStringList names_;
    std::vector<El> els_;
};

class TQorDocTemplate;

class TQorFolderTemplate {
  public:
    TQorFolderTemplate(const QString& name, TQorDocTemplate* docTemplate)
        : DocTemplate(docTemplate), Name(name) {}
    virtual ~TQorFolderTemplate() = default;

    virtual std::shared_ptr<const TTemplFolderInfo> GetTemplFolderInfo() const = 0;
    virtual std::shared_ptr<const TTemplPropsInfo> GetTemplPropsInfo() const = 0;
    virtual std::shared_ptr<const TTemplSubsInfo> GetTemplSubsInfo() const = 0;
    virtual std::shared_ptr<const TTemplColInfo> GetTemplColInfo() const = 0;
    virtual std::shared_ptr<const QStringList> GetTemplPaths() const = 0;
    virtual std::shared_ptr<const TSelBtnSpis> GetSelBtnSpis() const = 0;
    virtual void SetTemplFolderInfo(const TTemplFolderInfo& info) = 0;
    virtual void SetTemplPropsInfo(const TTemplPropsInfo& info) = 0;
    virtual void SetTemplSubsInfo(const TTemplSubsInfo& info) = 0;
    virtual void SetTemplColInfo(const TTemplColInfo& info) = 0;
    virtual void SetTemplPaths(const QStringList& paths) = 0;

    // The page named Name, nullptr when there is none.
    TDoc* GetPage() const;
    TDocFld* GetPropFld(const QString& name) const;
    QString GetTemplateResName() const;
    void SaveCard(const QString& fileName) const;

    TQorDocTemplate* DocTemplate;
    QString Name;
};

class TQorFolderTemplateDynamic : public TQorFolderTemplate {
  public:
    using TQorFolderTemplate::TQorFolderTemplate;

    // The page by handle: it stays this view's page when a rename changes its name.
    void SetDynaInfo(int pageHandle) { page_ = pageHandle; }
    TDoc* Page() const;
    QStringList GetCardFlds() const;
    QStringList GetEmColFlds() const;

    std::shared_ptr<const TTemplFolderInfo> GetTemplFolderInfo() const override;
    std::shared_ptr<const TTemplPropsInfo> GetTemplPropsInfo() const override;
    std::shared_ptr<const TTemplSubsInfo> GetTemplSubsInfo() const override;
    std::shared_ptr<const TTemplColInfo> GetTemplColInfo() const override;
    std::shared_ptr<const QStringList> GetTemplPaths() const override;
    std::shared_ptr<const TSelBtnSpis> GetSelBtnSpis() const override;
    // Rewrites the three folder values; the collection's settings in the same field stay.
    void SetTemplFolderInfo(const TTemplFolderInfo& info) override;
    void SetTemplPropsInfo(const TTemplPropsInfo& info) override;
    void SetTemplSubsInfo(const TTemplSubsInfo& info) override;
    void SetTemplColInfo(const TTemplColInfo& info) override;
    void SetTemplPaths(const QStringList& paths) override;

  private:
    int page_ = -1;
};

class TQorFolderTemplateStatic : public TQorFolderTemplate {
  public:
    explicit TQorFolderTemplateStatic(const TQorFolderTemplateDynamic& source);

    std::shared_ptr<const TTemplFolderInfo> GetTemplFolderInfo() const override { return FolderInfo; }
    std::shared_ptr<const TTemplPropsInfo> GetTemplPropsInfo() const override { return PropsInfo; }
    std::shared_ptr<const TTemplSubsInfo> GetTemplSubsInfo() const override { return SubsInfo; }
    std::shared_ptr<const TTemplColInfo> GetTemplColInfo() const override { return ColInfo; }
    std::shared_ptr<const QStringList> GetTemplPaths() const override { return Paths; }
    std::shared_ptr<const TSelBtnSpis> GetSelBtnSpis() const override { return SelBtnSpis; }
    void SetTemplFolderInfo(const TTemplFolderInfo& info) override;
    void SetTemplPropsInfo(const TTemplPropsInfo& info) override;
    void SetTemplSubsInfo(const TTemplSubsInfo& info) override;
    void SetTemplColInfo(const TTemplColInfo& info) override;
    void SetTemplPaths(const QStringList& paths) override;

    std::shared_ptr<const TTemplFolderInfo> FolderInfo;
    std::shared_ptr<const TTemplPropsInfo> PropsInfo;
    std::shared_ptr<const TTemplSubsInfo> SubsInfo;
    std::shared_ptr<const TTemplColInfo> ColInfo;
    std::shared_ptr<const QStringList> Paths;
    std::shared_ptr<const TSelBtnSpis> SelBtnSpis;
};

class TQorDocTemplate {
  public:
    TQorDocTemplate();

    void Load(const QString& fileName);
    void Save(const QString& fileName);
    void Clear() { Doc.cmdClear(); }
    void NewDocTemplate();
    void SetCurFolderTemplByName(const QString& name) { Doc.cmdSDP(name); }
    void SetCurFolderTemplByHandle(int handle) { Doc.cmdHSDP(handle); }
    // A live view of the current page, owned here until the next call or Load; nullptr without one.
    TQorFolderTemplateDynamic* GetCurFolderTempl();
    std::unique_ptr<TQorFolderTemplateStatic> GetFolderTempl(const QString& name);
    std::unique_ptr<TQorFolderTemplateStatic> GetFoldersTempl(int index);
    // The first page whose folder caption equals the caption, ignoring case.
    std::unique_ptr<TQorFolderTemplateStatic> FolderTemplByCaption(const QString& caption);
    QStringList GetTemplsList() const { return Doc.PageNames(); }
    TTemplDocInfo GetTemplDocInfo() const;
    void SetTemplDocInfo(const TTemplDocInfo& info);
    // The page alone as a single-page document file.
    void SaveCurTempl(const QString& fileName);
    void SaveTemplToCard(const QString& fileName, const QString& pageName);

    TPPUMulDoc Doc;
    std::unique_ptr<TQorFolderTemplateDynamic> Current;
    QString FileName;
};

// The editors' names of the folder types, collection views and value types, in their codes' order.
QStringList FolderTypeList();
QStringList ColViewTypeList();
QStringList VarTypeNamesList();

}  // namespace qor
