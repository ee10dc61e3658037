// An archive folder, a second archive folder to merge from and the program's DBF folder for the merge
// tests: the table catalogue describing the archive tables of the cargo declaration (kind 0) and the
// customs value declaration (kind 21), their field lists and the archive counter at 100.
#pragma once

#include "core/base/ArchList.h"
#include "core/base/ProgramPaths.h"
#include "platform/vcl/DialogsHost.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "support/ArchiveModuleTags.h"
#include "support/CatalogueTables.h"
#include "support/DbfTables.h"
#include "support/TempDir.h"

#include <QDir>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace mergetest {

using testsupport::DbfField;
using Rows = std::vector<std::vector<std::string>>;

// The kinds' tables by name with their fields.
inline const std::map<std::string, std::vector<DbfField>>& archiveTables() {
    static const std::map<std::string, std::vector<DbfField>> tables = {
        {"ARCHIV", {{"FKOD_ARC", 'C', 6}, {"FSLKT", 'N', 2}, {"FV1", 'C', 10}}},
        {"ARCH_TOV", {{"FKOD_ARC", 'C', 6}, {"FV32", 'N', 3}, {"FV33", 'C', 10}}},
        {"ARCH_OB", {{"FKOD_ARC", 'C', 6}}},
        {"ARCH_G47", {{"FKOD_ARC", 'C', 6}}},
        {"ARCH_GRB", {{"FKOD_ARC", 'C', 6}}},
        {"ARCH_GPL", {{"FKOD_ARC", 'C', 6}}},
        {"ARCH_D1", {{"FNOM_P", 'C', 6}, {"FKOD_ARC", 'C', 6}, {"FSLKT", 'N', 2}}},
        {"ARCH_DT1", {{"FNOM_P", 'C', 6}, {"FKOD_ARC", 'C', 6}, {"FS32", 'N', 3}}},
        {"ARCH_DO1", {{"FNOM_P", 'C', 6}}},
        {"ARCH_DG1", {{"FNOM_P", 'C', 6}}},
    };
    return tables;
}

inline std::string catalogueLine(const DbfField& f) {
    char line[32];
    std::snprintf(line, sizeof line, "%-10s %c %3d %2d", f.name.c_str(), f.type, f.width, f.decimals);
    return line;
}

// Rows of a table, each its fields' trimmed texts joined by "|", "*" first for a deleted one.
inline QStringList tableRows(const std::string& path) {
    QStringList rows;
    const int before = sx_WorkArea({});
    sx_Use(path, "READROWS", xbase::kOpenReadOnly, xbase::kDriverCdx);
    for (uint32_t r = 1; r <= sx_RecCount(); ++r) {
        sx_Go(r);
        QStringList fields;
        for (int f = 1; f <= sx_FieldCount(); ++f)
            fields << QString::fromStdString(
                          win::toUtf8(sx_GetTrimString(sx_FieldName(f)), win::CodePage::Cp1251))
                          .trimmed();
        rows << (sx_Deleted() ? QStringLiteral("*") : QString()) + fields.join(u'|');
    }
    sx_Close();
    sx_Select(before);
    return rows;
}

// The same rows as one text, rows separated by ", ", so that a test's failure shows them.
inline std::string readRows(const std::string& path) {
    return tableRows(path).join(QStringLiteral(", ")).toStdString();
}

inline void deleteRecords(const std::string& path, std::initializer_list<uint32_t> records) {
    const int before = sx_WorkArea({});
    sx_Use(path, "DELETEROWS", xbase::kOpenExclusive, xbase::kDriverCdx);
    for (uint32_t r : records) {
        sx_Go(r);
        sx_Delete();
    }
    sx_Commit();
    sx_Close();
    sx_Select(before);
}

inline std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class MergeFolders {
  public:
    MergeFolders() : saved_{ArchiveFolderPath, DbfDir, WorkDir, SharedFolderPath, ProgramDir, AppsDir} {
        for (const char* sub : {"ARCHIV", "SRC", "DBF", "WORK", "APPS"})
            QDir().mkpath(QString::fromStdString(root_.file(sub)));
        ArchiveFolderPath = stored("ARCHIV");
        DbfDir = stored("DBF");
        WorkDir = stored("WORK");
        SharedFolderPath = WorkDir;
        ProgramDir = StoredFolder(QString::fromStdString(root_.path()));
        AppsDir = stored("APPS");
        std::vector<cataloguetest::Entry> entries;
        for (const auto& [name, fields] : archiveTables()) {
            std::string structure;
            for (const DbfField& f : fields)
                structure += catalogueLine(f) + "\r\n";
            entries.emplace_back(name, "A", std::string(), structure);
        }
        const std::string catalogue = file("DBF/DBNAMES.DBF");
        cataloguetest::makeCatalogue(catalogue, entries);
        tagTable(catalogue, "DBNAMES", "DBNAME");
        // The field lists know form 1 of each kind only.
        for (const char* list : {"DBF/VAR.DBF", "DBF/VARDTS.DBF"}) {
            testsupport::makeDbfTable(file(list), {{"FIELD", 'C', 10}, {"MOD_1", 'N', 4}}, {{"FV1", "1"}});
            tagTable(file(list), "FIELD", "FIELD");
        }
        testsupport::makeDbfTable(file("ARCHIV/LOCKS.DBF"), {{"NAME", 'C', 10}, {"NUMBER", 'C', 10}},
                                  {{"ARCHIV", "100"}});
        makeKinds("ARCHIV", {});
    }
    ~MergeFolders() {
        ArchiveFolderPath = saved_[0];
        DbfDir = saved_[1];
        WorkDir = saved_[2];
        SharedFolderPath = saved_[3];
        ProgramDir = saved_[4];
        AppsDir = saved_[5];
    }
    MergeFolders(const MergeFolders&) = delete;
    MergeFolders& operator=(const MergeFolders&) = delete;

    std::string file(const std::string& name) const { return root_.file(name); }
    QString stored(const char* sub) const { return StoredFolder(QString::fromStdString(root_.file(sub))); }

    // The tables of both kinds in a folder, with the rows given by table name and the orders an archive
    // opens them in.
    void makeKinds(const std::string& sub, const std::map<std::string, Rows>& rows) const {
        for (const auto& [name, fields] : archiveTables()) {
            const auto found = rows.find(name);
            testsupport::makeDbfTable(file(sub + "/" + name + ".DBF"), fields,
                                      found == rows.end() ? Rows{} : found->second, false);
        }
        for (int kind : {0, 21})
            testsupport::addModuleTags(file(sub), kind);
    }

    static void tagTable(const std::string& path, const char* tag, const char* key) {
        const int before = sx_WorkArea({});
        sx_Use(path, "TAGTABLE", xbase::kOpenExclusive, xbase::kDriverCdx);
        sx_IndexTag({}, tag, key, 0, false, {});
        sx_Close();
        sx_Select(before);
    }

  private:
    // The run's messages are real dialogs, answered by the test's scripted user.
    vcl::DialogsHost host_;
    testsupport::TempDir root_;
    std::vector<QString> saved_;
};

}  // namespace mergetest
