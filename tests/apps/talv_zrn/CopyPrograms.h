// The outside programs of an electronic copy as the program tests put them in place: a converter of the
// test's own, the communication manager's stand-in with the request kinds' lists, and the inspector's
// program's fake.
#pragma once

#include "platform/win/CodePage.h"
#include "platform/win/IniFile.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "support/DbfTables.h"
#include "support/RealProgram.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QStringList>

namespace testsupport {

// RECAST32.EXE of the program folder's APPS: it keeps its task as TASK.SEEN of the work folder and
// writes a header table of three records of one declaration into the folder the task names.
inline void installCopyConverter(const QString& programFolder, const QString& workFolder) {
    const QDir program(programFolder), work(workFolder);
    makeDbfTable(program.filePath(QStringLiteral("HEAD.DBF")).toStdString(),
                 {{"G071", 'C', 8}, {"G072", 'D', 8}, {"G073", 'C', 7}, {"G05", 'C', 10}, {"G06", 'C', 10},
                  {"G221", 'C', 3}, {"G222", 'N', 12, 2}, {"G542", 'D', 8}, {"G23", 'N', 10, 4},
                  {"NRELISE", 'C', 10}, {"FCV", 'C', 64}},
                 {{"1000500", "20030814", "0000002", "1", "A", "USD", "1", "20260101", "1"},
                  {"1000500", "20030814", "0000002", "2", "B", "USD", "2", "20260102", "2"},
                  {"1000500", "20030814", "0000002", "3", "C", "USD", "3", "20260103", "3"}});
    const QString converter = program.filePath(QStringLiteral("APPS/RECAST32.EXE"));
    writeFile(converter, "#!/bin/sh\n"
                         "task=$(printf '%s' \"$1\" | tr '\\\\' '/')\n"
                         "cp \"$task\" '" +
                             work.filePath(QStringLiteral("TASK.SEEN")).toUtf8() +
                             "'\n"
                             "to=$(sed -n 's/^To=//p' \"$task\" | tr -d '\\r' | tr '\\\\' '/')\n"
                             "cp '" +
                             program.filePath(QStringLiteral("HEAD.DBF")).toUtf8() + "' \"${to}DCLHEAD.DBF\"\n");
    QFile(converter).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

inline void installCopyConverter(const ProgramFolders& f) {
    installCopyConverter(f.program(), f.work());
}

// A value of the converter's last task; "-" when it has none.
inline QString copyTaskValue(const ProgramFolders& f, const QString& section, const QString& key) {
    return win::IniFile(f.work(QStringLiteral("TASK.SEEN"))).readString(section, key, QStringLiteral("-"));
}

// The release each record of a header table was stamped with.
inline QStringList copyReleases(const QString& path) {
    QStringList out;
    const int area = sx_WorkArea({});
    sx_Use(path.toStdString(), "STAMPED", xbase::kOpenReadOnly, xbase::kDriverCdx);
    for (sx_GoTop(); !sx_Eof(); sx_Skip(1))
        out << QString::fromStdString(sx_GetTrimString("NRELISE"));
    sx_Close();
    sx_Select(area);
    return out;
}

// The answer the manager's stand-in brings on its next call (it moves its answer files away): the text
// report in the DOS code page.
inline void commManagerAnswer(const ProgramFolders& f) {
    writeFile(f.work(QStringLiteral("MGR/ANSWER/REZULT.TXT")),
              QByteArray::fromStdString(win::fromUtf8("Ошибок нет", win::CodePage::Cp866)));
}

// The communication manager's stand-in in the work folder's MGR (answering "Ошибок нет"), the settings
// of the manager of the version, and the request kinds' lists in TALVMOD.DBF: each kind's packet holds
// the header table and the job text.
inline void installCommManager(const ProgramFolders& f, const QString& version,
                               const std::vector<std::string>& kinds = {"0", "1"}) {
    const QString manager = f.work(QStringLiteral("MGR/"));
    QDir().mkpath(f.work(QStringLiteral("RECV")));
    QDir().mkpath(manager);
    QFile::copy(QStringLiteral(TALV_FAKE_COMMGR), manager + QStringLiteral("ZEM_WIN.EXE"));
    QFile(manager + QStringLiteral("ZEM_WIN.EXE"))
        .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    writeFile(manager + QStringLiteral("TALVREL.CFG"),
              "ReceivePath=" + f.work(QStringLiteral("RECV")).toUtf8() + "\r\n");
    commManagerAnswer(f);
    win::IniFile settings(f.work(QStringLiteral("TALVIR.INI")));
    settings.writeString(QStringLiteral("Talvrel"), QStringLiteral("TalvrelPath"), StoredFolder(manager));
    settings.writeString(QStringLiteral("Talvrel"), QStringLiteral("TalvrelVersion"), version);
    settings.writeString(QStringLiteral("Talvrel"), QStringLiteral("Station"), QStringLiteral("4"));
    settings.writeString(QStringLiteral("Talvrel"), QStringLiteral("Deviz"), QStringLiteral("TEST"));
    const std::string talvmod = f.program(QStringLiteral("DBF/TALVMOD.DBF")).toStdString();
    std::vector<std::vector<std::string>> rows;
    for (const std::string& kind : kinds)
        rows.push_back({kind, "DCLHEAD.DBF\r\nJOB.TXT", "", "CMD=CHECK "});
    makeDbfTable(talvmod,
                 {{"ID", 'C', 2}, {"ARCH_848", 'M', 10}, {"ARCH_2004", 'M', 10}, {"JOB_TXT", 'M', 10}}, rows,
                 false);
    const int area = sx_WorkArea({});
    sx_Use(talvmod, "TALVMOD", xbase::kOpenExclusive, xbase::kDriverCdx);
    sx_IndexTag({}, "ID", "ID", 0, false, {});
    sx_Close();
    sx_Select(area);
}

// The inspector's program's fake as KGTD\DIZOV.EXE of the work folder, told what to do (its DIZOV.TODO
// lines), with the local check switched on.
inline void installCopyChecker(const ProgramFolders& f, const QByteArray& todo) {
    QDir().mkpath(f.work(QStringLiteral("KGTD")));
    QFile::copy(QStringLiteral(TALV_FAKE_DIZOV), f.work(QStringLiteral("KGTD/DIZOV.EXE")));
    QFile(f.work(QStringLiteral("KGTD/DIZOV.EXE")))
        .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    writeFile(f.work(QStringLiteral("KGTD/DIZOV.TODO")), todo);
    win::IniFile settings(f.work(QStringLiteral("TALVIR.INI")));
    settings.writeString(QStringLiteral("GtdGlobals"), QStringLiteral("KGTDPath"),
                         StoredFolder(f.work(QStringLiteral("KGTD"))));
    settings.writeString(QStringLiteral("GtdGlobals"), QStringLiteral("UseKGTD"), QStringLiteral("1"));
}

}  // namespace testsupport
