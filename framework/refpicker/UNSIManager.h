// The reference-book manager: the reference tables of one document base, opened by name, and the picker
// that shows them. Its settings file (an INI file) says which base and which picker:
//   [Base]   "DBCenter": the document-base center's settings (a name relative to the settings file's folder
//            or a full path; default "dbcenter.ini"), "DocBase": the base's name among the center's bases;
//   [Visual] "VisualClass": the picker's registered class (default "TSTDVisualNSI"), "GridSetupDir": the
//            folder of the pickers' view files.
#pragma once

#include <QString>

#include <memory>

class TNSIManager;
class TQorDBCenter;
class TQorDBManager;
class TQorTable;
class TQorTables;
class TVarSegment;

// The tables of the manager's base, opened when first asked for.
class TTablesManager {
  public:
    explicit TTablesManager(TQorDBManager& manager);
    ~TTablesManager();
    TTablesManager(const TTablesManager&) = delete;
    TTablesManager& operator=(const TTablesManager&) = delete;

    // The open table of that name (letter case ignored); nullptr when the base has no such table or its
    // file is not there.
    TQorTable* GetQorTable(const QString& name);

    TQorDBManager& DBManager;
    std::unique_ptr<TQorTables> Tables;
};

class TNSIManager {
  public:
    // Opens the base the settings name; what fails is told in Error() and leaves no tables.
    explicit TNSIManager(const QString& settingsFile);
    ~TNSIManager();
    TNSIManager(const TNSIManager&) = delete;
    TNSIManager& operator=(const TNSIManager&) = delete;

    QString GetSettingsFile() const { return settingsFile_; }
    // The document-base manager of the reference books (for the quick search); nullptr when the base did
    // not open.
    TQorDBManager* GetDBManager() const { return manager_.get(); }
    TTablesManager* GetTablesManager() const { return tables_.get(); }
    QString Error() const { return error_; }

    // The picker of the settings' class shows the table; false when the base did not open, the class is
    // not registered, or nothing was chosen.
    bool Select(const QString& tableName, TVarSegment* locate, TVarSegment* result, TVarSegment* params);

  private:
    QString settingsFile_;
    QString error_;
    std::unique_ptr<TQorDBCenter> center_;
    std::unique_ptr<TQorDBManager> manager_;
    std::unique_ptr<TTablesManager> tables_;
};
