// The update program's and the installer's stand-in (tests/exchange/comm/fakes/FakeUpdater.cpp) put where
// a test wants it under the name the program looks for, and what it recorded of its start. A test program
// that includes this defines TALV_FAKE_UPDATER as the stand-in's path (its CMakeLists.txt does).
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTest>

namespace testsupport {

inline void installFakeUpdater(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    QFile::remove(path);
    QFile::copy(QStringLiteral(TALV_FAKE_UPDATER), path);
    QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// The stand-in's record in the folder once it has written it: "DIR=" and the folder it was started in,
// then its arguments. Empty when it has not started there (it is waited for a while first).
inline QStringList fakeUpdaterStart(const QString& folder, int waitMs = 10000) {
    const QString log = QDir(folder).filePath(QStringLiteral("ARGS.LOG"));
    (void)QTest::qWaitFor([&] { return QFile::exists(log); }, waitMs);  // the open below tells
    QFile f(log);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

}  // namespace testsupport
