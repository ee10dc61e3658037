// What the converter tests share: program, work, archive and output folders in a temporary folder that
// the program's paths point at, the settings over the work folder's TALVIR.INI, the standard archive
// slots, and the outside programs the runner starts, as scripts of the test's own in the applications
// folder: the converter, which keeps its arguments and the task it was given, may leave error lines
// (given as bytes) and ends with a given code; the fallback runner, which keeps its arguments and may
// leave its finish file.
#pragma once

#include "core/base/ArchList.h"
#include "core/base/LongProcess.h"
#include "core/base/ProgramPaths.h"
#include "core/settings/Profile.h"
#include "core/settings/Settings.h"
#include "platform/win/StoredPath.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

namespace converttest {

using namespace Qt::Literals::StringLiterals;

// The long-operation window as the runner sees it, with what it was shown with; its Cancel is
// pressed by the test's function, asked each time the runner looks.
class ScriptedProgress : public TLongProcess {
  public:
    std::function<bool(int look)> cancelAt;
    bool Cancelled() const override { return cancelAt && cancelAt(++looks_); }
    int Looks() const { return looks_; }

  private:
    mutable int looks_ = 0;
};

class ConvertTest : public ::testing::Test {
  protected:
    ConvertTest() : saved_(ProgramDir, WorkDir, ArchiveFolderPath, SharedFolderPath, DbfDir, AppsDir) {
        for (const char* folder : {"prog/DBF", "prog/APPS", "work", "arch", "shared", "out"})
            QDir(root()).mkpath(QString::fromLatin1(folder));
        ProgramDir = StoredFolder(path(u"prog"_s));
        WorkDir = StoredFolder(path(u"work"_s));
        ArchiveFolderPath = StoredFolder(path(u"arch"_s));
        SharedFolderPath = StoredFolder(path(u"shared"_s));
        DbfDir = ProgramDir + QStringLiteral("DBF\\");
        AppsDir = ProgramDir + QStringLiteral("APPS\\");
        CreateSettings();
        Settings()->Profile->SetFileName(WorkDir + QStringLiteral("TALVIR.INI"));
        if (ArchiveSlots().Count() == 0)
            ArchiveSlots().LoadSlots(StandardArchiveSlotLines());
        before_ = SetLongProcess(&progress);
    }
    ~ConvertTest() override {
        SetLongProcess(before_);
        DestroySettings();
        std::tie(ProgramDir, WorkDir, ArchiveFolderPath, SharedFolderPath, DbfDir, AppsDir) = saved_;
    }

    QString root() const { return QString::fromStdString(dir_.path()); }
    QString path(const QString& name) const { return root() + u'/' + name; }
    QString work(const QString& name) const { return path(QStringLiteral("work/") + name); }
    QString outFolder() const { return StoredFolder(path(u"out"_s)); }
    QByteArray read(const QString& file) const {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void write(const QString& file, const QByteArray& bytes) const {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << file.toStdString();
        f.write(bytes);
    }
    // A script of the test's own as the program name of the applications folder. Its arguments go to
    // <name>.ARGS of the work folder, one a line, and the task it was given to TASK.SEEN.
    void installProgram(const QString& name, const QByteArray& body) const {
        const QString file = path(u"prog/APPS/"_s) + name;
        write(file,
              "#!/bin/sh\n"
              "printf '%s\\n' \"$@\" > '" +
                  work(name + u".ARGS"_s).toUtf8() +
                  "'\n"
                  "task=$(printf '%s' \"$1\" | tr '\\\\' '/')\n"
                  "cp \"$task\" '" +
                  work(u"TASK.SEEN"_s).toUtf8() + "'\n" + body);
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The converter: error lines (bytes, none when empty) and its exit code.
    void installConverter(const QByteArray& errors = {}, int exitCode = 0) const {
        QByteArray body;
        if (!errors.isEmpty()) {
            QByteArray octal;
            for (const char c : errors)
                octal += "\\" + QByteArray::number(uint8_t(c), 8);
            body += "printf '" + octal + "' > ERROR.TXT\n";
        }
        installProgram(QStringLiteral("RECAST32.EXE"), body + "exit " + QByteArray::number(exitCode) + "\n");
    }
    // The fallback runner: leaves its finish file when asked.
    void installRunner(bool finishes) const {
        installProgram(QStringLiteral("RUNNER.EXE"), finishes ? "printf '' > \"$2OK.TXT\"\n" : "");
    }
    QStringList arguments(const QString& program) const {
        return QString::fromUtf8(read(work(program + u".ARGS"_s))).split(u'\n', Qt::SkipEmptyParts);
    }
    // A task file to run, in the temporary folder's own place.
    QString task(const QByteArray& text = "[Common]\r\nDocCount=0\r\n") const {
        const QString file = path(u"~FRTASK.INI"_s);
        write(file, text);
        return file;
    }

    testsupport::TempDir dir_;
    std::tuple<QString, QString, QString, QString, QString, QString> saved_;
    ScriptedProgress progress;

  private:
    TLongProcess* before_ = nullptr;
};

}  // namespace converttest
