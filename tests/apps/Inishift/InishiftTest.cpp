/*
 * Runs the built Inishift program in temporary folders and checks which settings files it replaces
 * by their new copies. Each case writes old live files, puts new copies beside some of them under
 * the same name plus an underscore, starts the program and then compares contents and remaining
 * copies. The names come from updater::SwappedSettingsFiles, and the cases refer to them by index.
 */
#include "updater/SettingsSwap.h"

#include "support/TempDir.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

const QString kProgram = QStringLiteral(TALV_BINARY_DIR "/apps/Inishift/Inishift");

QByteArray content(const QString& path) {
    QFile f(path);
    // The marker keeps a file that cannot be opened distinct from an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
}

QString real(const QString& stored) {
    // Qt treats a backslash as a path separator only on Windows, so the stored names are
    // converted.
    return QString(stored).replace(u'\\', u'/');
}

struct Case {
    const char* what;
    QList<int> fresh;       // the pairs whose new copy is delivered
    QString argument;       // "{f}": the folder; null: no argument, started in the folder
    QList<int> swapped;     // the pairs that get their new copy
    int folderInPlace = -1; // a folder stands in this live file's place
};

TEST(Inishift, SwapsThePairsWhoseNewCopyExists) {
    // Without the trailing separator nothing may be swapped, yet the exit code must still be 0. In
    // the last case pair 2 is blocked by a folder while pair 0 must still be swapped.
    const Case cases[] = {
        {"all five", {0, 1, 2, 3, 4}, "{f}/", {0, 1, 2, 3, 4}},
        {"some", {1, 3}, "{f}/", {1, 3}},
        {"none", {}, "{f}/", {}},
        {"no argument: the current folder", {0, 4}, QString(), {0, 4}},
        {"no trailing separator", {0, 1, 2, 3, 4}, "{f}", {}},
        {"a folder in a live file's place", {0, 2}, "{f}/", {0}, 2},
    };
    const QStringList live = updater::SwappedSettingsFiles();
    for (const Case& c : cases) {
        testsupport::TempDir dir;
        const QString folder = QString::fromStdString(dir.path());
        for (int i = 0; i < live.size(); ++i) {
            if (i == c.folderInPlace)
                QDir().mkpath(folder + u'/' + real(live[i]));
            else
                testsupport::writeFile(folder + u'/' + real(live[i]), "old");
            if (c.fresh.contains(i))
                testsupport::writeFile(folder + u'/' + real(live[i]) + u'_', "new");
        }
        QProcess p;
        p.setWorkingDirectory(folder);
        // A null argument starts the program with no argument at all, which differs from passing
        // an empty one.
        p.start(kProgram, c.argument.isNull() ? QStringList() : QStringList{QString(c.argument).replace("{f}", folder)});
        // Also false when the program could not start; the assertion ends the test, as later
        // checks would mean nothing.
        ASSERT_TRUE(p.waitForFinished(30000)) << c.what;
        EXPECT_EQ(p.exitCode(), 0) << c.what;
        EXPECT_TRUE(p.readAll().isEmpty()) << c.what;
        for (int i = 0; i < live.size(); ++i) {
            if (i == c.folderInPlace) {
                EXPECT_TRUE(QFileInfo(folder + u'/' + real(live[i])).isDir()) << c.what;
                // The copy that could not be put in place must survive with its content.
                EXPECT_EQ(content(folder + u'/' + real(live[i]) + u'_'), "new") << c.what;
                continue;
            }
            const bool swapped = c.swapped.contains(i);
            EXPECT_EQ(content(folder + u'/' + real(live[i])), swapped ? "new" : "old") << c.what << ' ' << i;
            // A copy remains exactly when it was delivered but not swapped, so a swap must also
            // remove the underscore file.
            EXPECT_EQ(QFile::exists(folder + u'/' + real(live[i]) + u'_'), c.fresh.contains(i) && !swapped)
                << c.what << ' ' << i;
        }
    }
}

}  // namespace
