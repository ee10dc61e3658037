// What the print bridge tests share: program, work, archive and shared folders in a temporary folder
// that the program's paths point at, the settings over the work folder's TALVIR.INI, the standard
// archive slots, and the outside print programs as fakes in the program folder.
#pragma once

#include "core/base/ArchList.h"
#include "core/base/ProgramPaths.h"
#include "core/settings/Profile.h"
#include "core/settings/Settings.h"
#include "platform/rtl/Exceptions.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/SxIndex.h"
#include "support/DbfTables.h"
#include "support/FormScript.h"
#include "support/PrintFakes.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <tuple>

namespace printtest {

// The message of the error the call raises; empty when it raises none.
template <typename Call>
QString raised(Call call) {
    try {
        call();
    } catch (const rtl::Exception& e) {
        return e.message();
    }
    return {};
}

// A tag of the key on the table's own index file.
inline void indexTable(const QString& table, const char* tag, const char* key) {
    const int area = sx_WorkArea({});
    sx_Use(table.toStdString(), "INDEXED", xbase::kOpenExclusive, xbase::kDriverCdx);
    sx_IndexTag({}, tag, key, 0, false, {});
    sx_Close();
    sx_Select(area);
}

class PrintTest : public ::testing::Test {
  protected:
    PrintTest()
        : saved_(ProgramDir, WorkDir, ArchiveFolderPath, SharedFolderPath, DbfDir, AppsDir, SamplesDir),
          fakes_(path(QStringLiteral("prog")), path(QStringLiteral("logs"))) {
        for (const char* folder : {"prog/DBF", "prog/SAMPLES", "work/PRINTER", "arch", "shared", "logs"})
            QDir(root()).mkpath(QString::fromLatin1(folder));
        ProgramDir = StoredFolder(path(QStringLiteral("prog")));
        WorkDir = StoredFolder(path(QStringLiteral("work")));
        ArchiveFolderPath = StoredFolder(path(QStringLiteral("arch")));
        SharedFolderPath = StoredFolder(path(QStringLiteral("shared")));
        DbfDir = ProgramDir + QStringLiteral("DBF\\");
        AppsDir = ProgramDir + QStringLiteral("APPS\\");
        SamplesDir = ProgramDir + QStringLiteral("SAMPLES\\");
        CreateSettings();
        Settings()->Profile->SetFileName(WorkDir + QStringLiteral("TALVIR.INI"));
        if (ArchiveSlots().Count() == 0)
            ArchiveSlots().LoadSlots(StandardArchiveSlotLines());
    }
    ~PrintTest() override {
        DestroySettings();
        std::tie(ProgramDir, WorkDir, ArchiveFolderPath, SharedFolderPath, DbfDir, AppsDir, SamplesDir) =
            saved_;
    }

    QString root() const { return QString::fromStdString(dir_.path()); }
    QString path(const QString& name) const { return root() + u'/' + name; }
    QString work(const QString& name) const { return path(QStringLiteral("work/") + name); }
    QString arch(const QString& name) const { return path(QStringLiteral("arch/") + name); }
    QByteArray read(const QString& file) const {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void write(const QString& file, const QByteArray& bytes) const {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << file.toStdString();
        f.write(bytes);
    }

    testsupport::TempDir dir_;
    std::tuple<QString, QString, QString, QString, QString, QString, QString> saved_;
    testsupport::PrintFakes fakes_;
};

}  // namespace printtest
