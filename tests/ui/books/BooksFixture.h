// Reference books written by the tests: a temporary program folder with DBF, SHARED, SAMPLES and a work
// folder, the program's folders pointed at it for the test's life, the user's settings store in it, and
// tables made with their fields, rows and tags.
#pragma once

#include "core/base/ProgramPaths.h"
#include "core/data/Souz.h"
#include "platform/win/Registry.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/dbf/Table.h"
#include "support/TempDir.h"

#include <QDir>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace books_test {

struct Tag {
    const char* name;
    const char* expression;
};

class BooksFixture : public ::testing::Test {
  protected:
    BooksFixture()
        : saved_{DbfDir, SharedFolderPath, WorkDir, SamplesDir, AppsDir, ArchiveFolderPath},
          savedConfig_(qgetenv("XDG_CONFIG_HOME")) {
        for (const char* sub : {"DBF", "SHARED", "WORK", "SAMPLES", "APPS", "ARCHIV", "CONFIG"})
            QDir(QString::fromStdString(dir_.path())).mkpath(QString::fromLatin1(sub));
        DbfDir = folder("DBF");
        SharedFolderPath = folder("SHARED");
        WorkDir = folder("WORK");
        SamplesDir = folder("SAMPLES");
        AppsDir = folder("APPS");
        ArchiveFolderPath = folder("ARCHIV");
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(dir_.file("CONFIG")));
        store = std::make_unique<win::RegistryIniFile>(win::RegistryRoot::CurrentUser, QStringLiteral("Software\\Test"));
    }
    ~BooksFixture() override {
        DbfDir = saved_[0];
        SharedFolderPath = saved_[1];
        WorkDir = saved_[2];
        SamplesDir = saved_[3];
        AppsDir = saved_[4];
        ArchiveFolderPath = saved_[5];
        if (savedConfig_.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", savedConfig_);
    }

    QString folder(const char* sub) const { return StoredFolder(QString::fromStdString(dir_.file(sub))); }
    std::string file(const std::string& name) const { return dir_.file(name); }

    // Rows give the fields' texts in field order ("T"/"F" for logicals, YYYYMMDD for dates); a row
    // whose first text is "*" is written and then marked deleted (the "*" dropped).
    void makeTable(const std::string& relPath, const std::vector<xbase::FieldSpec>& fields,
                   const std::vector<std::vector<QString>>& rows, const std::vector<Tag>& tags = {}) const {
        const std::string path = dir_.file(relPath);
        xbase::Table::create(path, fields, xbase::TableKind::Fox);
        if (!tags.empty()) {
            sx_Use(path, "BOOKMAKE", xbase::kOpenExclusive, xbase::kDriverCdx);
            for (const Tag& t : tags)
                sx_IndexTag({}, t.name, t.expression, 0, false, {});
            sx_Close();
        }
        TSouz table;
        table.SetNormalName(StoredPath(QString::fromStdString(path)));
        ASSERT_EQ(table.OpenWithRetry(), 1);
        for (std::vector<QString> row : rows) {
            const bool deleted = !row.empty() && row[0].startsWith(u'*');
            if (deleted)
                row[0] = row[0].mid(1);
            table.append();
            for (size_t i = 0; i < row.size() && i < fields.size(); ++i) {
                vcl::Field& f = table.fieldByName(QString::fromStdString(fields[i].name));
                if (f.dataType() == 'L')
                    f.setAsBoolean(row[i] == QStringLiteral("T"));
                else if (f.dataType() == 'D') {
                    if (!row[i].isEmpty())
                        f.setAsDate(int64_t(rtl::encodeDate(row[i].left(4).toInt(), row[i].mid(4, 2).toInt(),
                                                            row[i].mid(6, 2).toInt())));
                } else
                    f.setAsString(row[i]);
            }
            table.post();
            if (deleted)
                table.DeleteRecord();
        }
        table.close();
    }

    // The trimmed texts of one field over the table's records in file order.
    QStringList column(const std::string& relPath, const QString& field) const {
        TSouz table;
        table.SetNormalName(StoredPath(QString::fromStdString(dir_.file(relPath))));
        table.setReadOnly(true);
        QStringList out;
        if (table.OpenWithRetry() != 1)
            return out;
        for (table.first(); !table.eof(); table.next())
            out << table.FieldAsTrimString(field);
        table.close();
        return out;
    }

    std::unique_ptr<win::RegistryIniFile> store;

  private:
    testsupport::TempDir dir_;
    QString saved_[6];
    QByteArray savedConfig_;
};

}  // namespace books_test
