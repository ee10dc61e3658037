// Typed reading of a document profile: the tables of a document base ("queries") with their files,
// captions, links, indexes, field captions and print mappings. Each definition wraps one object of the
// profile's configuration tree (the root "root", its objects "key" and "queryes", one object per query
// under "queryes", and the seven objects of each query). Missing keys give the defaults noted; a flag is
// set only when its value is exactly 1.
#pragma once

#include "framework/dbmanager/UDICfg.h"

#include <memory>
#include <vector>

namespace vcl {
class TableDataset;
}

enum TDBType { tdbLocal, tdbOracle };
enum TIdxType { itIn, itOut };
enum TDBLinkType { dbl1to1, dbl1toM };
enum TLoadDocType { tldSimple, tldComplex };
enum TDoMapFldsType { tdmfCurRec, tdmfNothing };

class TIndexDefObj : public TInstConfObj {
  public:
    QString GetName() const { return GetId(); }
    QString GetsTagName() const { return readString(QStringLiteral("sTagName")); }
    QString GetsFileName() const { return readString(QStringLiteral("sFileName")); }
    QString GetsExpr() const { return readString(QStringLiteral("sExpr")); }
    bool GetbDescend() const { return readFlag(QStringLiteral("bDescend"), false); }
    bool GetUseInSort() const { return readFlag(QStringLiteral("UseInSort"), false); }
    QString GetSortCaption() const { return readString(QStringLiteral("SortCaption")); }
    // A separate index file makes the index an outer one, whatever the tag says.
    TIdxType GetIdxType() const { return GetsFileName().isEmpty() ? itIn : itOut; }
};

class TIndexDefsObj : public TInstConfObj {
  public:
    void SetConfObj(std::unique_ptr<TConfOBj> object) override;
    void LoadIndexes();
    int GetIndexCount() const { return int(Indexes.size()); }
    // None past the end.
    TIndexDefObj* GetIndexes(int index) const;

    std::vector<std::unique_ptr<TIndexDefObj>> Indexes;
};

// Detail name = the link condition of that detail.
class TLinkDefs : public TInstConfObj {
  public:
    QString GetAutoLinks(const QString& detail) const { return readString(detail); }
};

// Detail name = "1:1" or "1:M"; anything but "1:1" is one-to-many.
class TLinkTypeDefs : public TInstConfObj {
  public:
    TDBLinkType GetAutoLinks(const QString& detail) const;
};

class TFieldDefObj : public TInstConfObj {
  public:
    QString GetPrintAlias() const { return readString(QStringLiteral("PrintAlias"), GetId()); }
    // Memory only; the caller saves.
    void SetPrintAlias(const QString& alias);
};

class TFieldsDefObj : public TInstConfObj {
  public:
    // New definitions, owned by the caller.
    std::unique_ptr<TFieldDefObj> GetFields(int index) const;
    std::unique_ptr<TFieldDefObj> GetAutoFields(const QString& name) const;
    QStringList GetFieldNames() const { return GetConfObj() ? GetConfObj()->SubNames : QStringList(); }
    // One sub-object per field of the open dataset, its print alias the field's name; all saved.
    void LoadFromDataSet(const vcl::TableDataset& dataset);
};

// Field name = print field name.
class TPrintMapDef : public TInstConfObj {
  public:
    QString GetPrintFld(const QString& name) const { return readString(name, name); }
    void LoadFromDataSet(const vcl::TableDataset& dataset);
};

// Field name = caption.
class TFieldCaptionsDef : public TInstConfObj {
  public:
    QString GetCaption(const QString& name) const { return readString(name, name); }
    int GetCount() const { return GetConfObj() ? GetConfObj()->Flds.Count() : 0; }
};

// Further mapping pairs, in order.
class TDopMapDef : public TInstConfObj {
  public:
    QString GetFldName(int index) const;
    QString GetFieldName(int index) const;
    int GetCount() const { return GetConfObj() ? GetConfObj()->Flds.Count() : 0; }
};

class TQueryDefObj : public TInstConfObj {
  public:
    void SetConfObj(std::unique_ptr<TConfOBj> object) override;

    QString GetQName() const { return GetId(); }
    QString GetCaption() const { return readString(QStringLiteral("caption")); }
    QString GetHint() const { return readString(QStringLiteral("hint")); }
    // Relative to the profile's folder; empty when none is given.
    QString GetPictureFileName() const;
    QString GetViewReport() const { return readString(QStringLiteral("report")); }
    QString GetViewReportStyle() const { return readString(QStringLiteral("reportstyle")); }
    QString GetDBTblName() const {
        return readString(QStringLiteral("dbtblname"), GetQName() + QStringLiteral(".dbf"));
    }
    QString GetSQL() const { return readString(QStringLiteral("sql")); }
    QString GetMasterLink() const { return readString(QStringLiteral("masterlink")); }
    QString GetOrderBy() const { return readString(QStringLiteral("orderby")); }
    QString GetLocalKey() const { return readString(QStringLiteral("localkey")); }
    QString GetLocalIndex() const { return readString(QStringLiteral("localindex")); }
    bool GetShowBlank() const { return readFlag(QStringLiteral("showblank"), true); }
    bool GetExtern() const { return readFlag(QStringLiteral("external"), false); }
    bool GetPermanent() const { return readFlag(QStringLiteral("permanent"), true); }
    bool GetOEMTranslate() const { return readFlag(QStringLiteral("oemtranslate"), true); }
    TLoadDocType GetLoadDocType() const;
    TDoMapFldsType GetDoMapFldsType() const;

    QString GetAutoLinks(const QString& detail) const { return Links->GetAutoLinks(detail); }
    // Written into "links" and saved.
    void AddLink(const QString& detail, const QString& condition);
    TDBLinkType GetLinkType(const QString& detail) const { return LinksType->GetAutoLinks(detail); }
    void AddLinkType(const QString& detail, const QString& type);
    QString GetFieldCaption(const QString& field) const { return FieldCaptions->GetCaption(field); }
    QString GetFieldPrintAlias(const QString& field) const;

    std::unique_ptr<TIndexDefsObj> Indexes = std::make_unique<TIndexDefsObj>();
    std::unique_ptr<TLinkDefs> Links = std::make_unique<TLinkDefs>();
    std::unique_ptr<TLinkTypeDefs> LinksType = std::make_unique<TLinkTypeDefs>();
    std::unique_ptr<TFieldsDefObj> Fields = std::make_unique<TFieldsDefObj>();
    std::unique_ptr<TPrintMapDef> PrintMap = std::make_unique<TPrintMapDef>();
    std::unique_ptr<TFieldCaptionsDef> FieldCaptions = std::make_unique<TFieldCaptionsDef>();
    std::unique_ptr<TDopMapDef> DopMap = std::make_unique<TDopMapDef>();
};

class TQueryDefsObj : public TInstConfObj {
  public:
    void SetConfObj(std::unique_ptr<TConfOBj> object) override;
    void LoadQueryes();

    int GetQueryesCount() const { return int(Queries.size()); }
    // None past the end.
    TQueryDefObj* GetQueryDefs(int index) const;
    // The first of that name, letter case ignored.
    TQueryDefObj* GetAutoQueryDefs(const QString& name) const;
    QStringList GetQueryesNames() const { return GetConfObj() ? GetConfObj()->SubNames : QStringList(); }

    TDBType GetDBType() const;
    // The stored name for an Oracle base, otherwise the one set here.
    QString GetDatabaseName() const;
    void SetDataBaseName(const QString& name) { DatabaseName = name; }
    QString GetDocName() const { return readString(QStringLiteral("editordoc")); }
    QString GetCurDBPath() const { return readString(QStringLiteral("curdbpath")); }
    // Written and saved.
    void SetCurDBPath(const QString& path);
    // The profile's folder followed by the stored folder.
    QString GetGridSetupDir() const { return GetResPath() + readString(QStringLiteral("GridSetupDir")); }
    bool GetInIdxs() const { return readFlag(QStringLiteral("InIdxs"), true); }
    // The table type as stored: 0 no index files, 2 one compound index per table, other values
    // separate index files.
    int GetTableType() const { return readInteger(QStringLiteral("TableType"), 1); }
    bool GetInterActive() const { return readFlag(QStringLiteral("InterActive"), false); }
    QString GetStartQuery() const { return readString(QStringLiteral("StartQuery")); }

    std::vector<std::unique_ptr<TQueryDefObj>> Queries;
    QString DatabaseName;
};

class TInputQueryDef : public TInstConfObj {
  public:
    void SetConfObj(std::unique_ptr<TConfOBj> object) override;
    QString GetSQL() const { return readString(QStringLiteral("sql")); }
    QString GetDatabaseName() const { return readString(QStringLiteral("databasename")); }
    TDBType GetDBType() const;

    std::unique_ptr<TFieldsDefObj> Fields = std::make_unique<TFieldsDefObj>();
};
