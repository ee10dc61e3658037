// The folders of a program that is its own work folder, set as the program's folders while it lives,
// and the print tasks the print bridge writes there.
#pragma once

#include "core/base/ProgramPaths.h"
#include "exchange/print/QorPrintTask.h"
#include "platform/win/StoredPath.h"
#include "support/TempDir.h"

#include <QDir>
#include <QString>

namespace qorprint_tests {

using namespace Qt::Literals::StringLiterals;

class ProgramFolders {
  public:
    ProgramFolders() {
        for (const char* sub : {"ARCHIV", "SHARE", "DBF", "APPS", "SAMPLES"})
            QDir(root()).mkpath(QString::fromLatin1(sub));
        const QString program = StoredFolder(root());
        ProgramDir = WorkDir = program;
        ArchiveFolderPath = StoredFolder(root() + u"/ARCHIV"_s);
        SharedFolderPath = StoredFolder(root() + u"/SHARE"_s);
        DbfDir = program + u"DBF\\"_s;
        AppsDir = program + u"APPS\\"_s;
        SamplesDir = program + u"SAMPLES\\"_s;
    }
    QString root() const { return QString::fromStdString(dir_.path()); }

    // The task as the print bridge writes it for a code and an archived record (0: the open document).
    QString writeTask(const QString& docType, int recNo, bool setup = false) const {
        QString path;
        const auto task = OpenQorPrintTaskFile(path);
        if (setup)
            task->writeString(u"PrintTask"_s, u"Setup"_s, u"1"_s);
        task->writeString(u"PrintTask"_s, u"database"_s, recNo == 0 ? WorkDir : ArchiveFolderPath);
        task->writeString(u"PrintTask"_s, u"doctype"_s, docType);
        task->writeString(u"PrintTask"_s, u"recno"_s, QString::number(recNo == 0 ? 1 : recNo));
        return path;
    }

  private:
    testsupport::TempDir dir_;
};

}  // namespace qorprint_tests
