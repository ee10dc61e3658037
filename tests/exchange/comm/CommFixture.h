// A work folder with the communication manager beside it: the program's folders and settings pointed at
// a test's own folder, the manager's folder MGR holding the fake manager and its TALVREL.CFG, its
// receive folder RECV, and request folders under RECEIVE\QUEUE with their packages.
#pragma once

#include "core/settings/Settings.h"
#include "exchange/comm/RequestQueue.h"
#include "platform/win/StoredPath.h"
#include "support/ProgramWorkFolder.h"
#include "support/TreeTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace commtest {

inline rtl::DateTime at(int y, int m, int d, int hh, int nn, int ss) {
    return rtl::encodeDate(y, m, d) + rtl::encodeTime(hh, nn, ss, 0);
}

inline void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
}

inline QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class CommFolders {
  public:
    CommFolders() : work_(dir_) {
        QDir().mkpath(manager());
        QDir().mkpath(receive());
        RequestQueue().Clear();
        TSetTalvrel* t = Settings()->SetTalvrel;
        t->TalvrelPath->Value = StoredFolder(manager());
        t->Station->Value = QStringLiteral("3");
        t->Interval->Value = QStringLiteral("0");
        t->TalvrelVersion->Value = QStringLiteral("2");
        writeFile(manager(QStringLiteral("TALVREL.CFG")),
                  "; the test's manager\r\nUserName=TEST\r\nReceivePath=" + receive().toUtf8() + "\r\n");
    }
    ~CommFolders() {
        RequestQueue().MenuItem = nullptr;
        try {
            RequestQueue().Clear();
        } catch (...) {
        }
    }
    CommFolders(const CommFolders&) = delete;
    CommFolders& operator=(const CommFolders&) = delete;

    QString root(const QString& name = QString()) const { return dir_.folder() + u'/' + name; }
    QString manager(const QString& name = QString()) const { return root(QStringLiteral("MGR/") + name); }
    QString receive(const QString& name = QString()) const { return root(QStringLiteral("RECV/") + name); }
    QString queue(const QString& name = QString()) const {
        return root(QStringLiteral("RECEIVE/QUEUE/") + name);
    }
    // A request folder with its package, in the stored form requests keep.
    QString request(const QString& name, const QByteArray& package = QByteArray(1000, 'p')) const {
        writeFile(queue(name + QStringLiteral("/DECL.ZIP")), package);
        return StoredFolder(queue(name));
    }
    // The fake manager as the variant's program.
    void installManager(const QString& programName = QStringLiteral("ZEM_WIN.EXE")) const {
        const QString target = manager(programName);
        QFile::remove(target);
        QFile::copy(QStringLiteral(TALV_FAKE_COMMGR), target);
        QFile(target).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                     QFileDevice::ExeOwner);
    }
    // The files the manager brings on the GETMAIL that answers.
    void answer(const QStringList& names, int onCall = 1) const {
        for (const QString& name : names)
            writeFile(manager(QStringLiteral("ANSWER/") + name), name.toUtf8());
        writeFile(manager(QStringLiteral("ANSWERAT")), QByteArray::number(onCall));
    }
    QStringList calls() const {
        QStringList lines = QString::fromUtf8(readFile(manager(QStringLiteral("CALLS.LOG")))).split(u'\n');
        lines.removeAll(QString());
        return lines;
    }

  private:
    treetest::TempDir dir_;
    testsupport::ProgramWorkFolder work_;
};

}  // namespace commtest
