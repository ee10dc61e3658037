// The manager of a document base whose DBF tables lie in one data folder (and, for external tables, in
// folders the base profile names). Beside the data it keeps a work folder with the tables' separate index
// files and a small work file recording which tables and indexes the last preparation found, and when the
// base and each table were last used. A preparation run tests or rebuilds the indexes the document
// profile describes, optionally showing its progress window; PrepareDB then finds tables and indexes by
// those marks. Index files are deleted and built only while the run holds the table exclusively, so that a
// table another program has open is left as it is.
#pragma once

#include "framework/dbmanager/UQorApolloDBManager.h"

#include <QPointer>

class TIndexPrepareProgressForm;
class TSelDirectApolloDBForm;

enum TServiceDBWork { iwRBld, iwTest, iwCheck };

class TQorApolloDBManDirect : public TQorApolloDBManager {
  public:
    using TQorApolloDBManager::TQorApolloDBManager;
    ~TQorApolloDBManDirect() override;

    bool InternalTableExists(TQueryDefObj& def) override;
    bool InternalIndexExists(TQueryDefObj& def, TIndexDefObj& index) override;
    void LoadDBProfil() override;
    void SaveDBProfil() override;
    // A run after a confirmed setup rebuilds every index; any other checks them.
    void InternalPrepareDB(const TNotifyEvent& progress) override;
    bool Setup() override;
    bool GetReadOnlyTbl() override { return ReadOnlyTbl; }
    bool GetSlowCount() override { return SlowCount; }
    void SetTableLastAccessTime(TQueryDefObj& def, rtl::DateTime time) override;
    bool GetTableExternalAccess(TQueryDefObj& def) override;
    void PrepareTbl(vcl::TableDataset& table, TQueryDefObj& def) override;

    // Only while the base profile is being read or written.
    virtual void LoadWorkDir();
    virtual void SaveWorkDir();
    virtual void SetSelForm(TSelDirectApolloDBForm& dialog);
    virtual void GetSelForm(TSelDirectApolloDBForm& dialog);

    // ok: some query definition's table ("<name>.dbf", any letter case) is among the file names.
    void CheckSelDB(bool& ok, const QStringList& fileNames);

    void MarkTable(TQueryDefObj& def);
    void MarkIndex(TQueryDefObj& def, TIndexDefObj& index, bool done = true);
    void ClearWorkDirIni();
    rtl::DateTime GetLastAccessTime();
    // Into both work files.
    void SetLastAccessTime(rtl::DateTime time);
    // Whether a table file of the base was changed (beyond a margin of 5 seconds) since the base was
    // last used.
    bool GetExternalAccess();

    void RebuildDatabase(const TNotifyEvent& progress) { ServiceDBWork(iwRBld, progress); }
    void TestDatabase(const TNotifyEvent& progress) { ServiceDBWork(iwTest, progress); }
    void CheckDatabase(const TNotifyEvent& progress) { ServiceDBWork(iwCheck, progress); }
    void ServiceDBWork(TServiceDBWork mode, const TNotifyEvent& progress);

    // Opens the table of the definition (exclusively when asked); False when its file is missing, lies
    // outside its folder or does not open.
    bool TestTable(vcl::TableDataset& table, TQueryDefObj& def, bool exclusive = false);
    // Builds the index under an exclusive hold of the table and leaves the table open shared; True when
    // the engine made an order.
    bool ReBuildIndex(vcl::TableDataset& table, TQueryDefObj& def, TIndexDefObj& index);
    bool TestIndex(vcl::TableDataset& table, TIndexDefObj& index);

    QString WorkIniFile() const;
    QString TableFolder(TQueryDefObj& def) const;

    bool DefWorkDir = true;
    bool ReadOnlyTbl = false;
    bool SlowCount = true;
    bool InterActive = false;
    QPointer<TIndexPrepareProgressForm> ProgressForm;

  private:
    QString ProfileIni;  // the base profile's file while it is read or written
};
