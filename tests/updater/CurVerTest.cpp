#include "updater/CurVer.h"

#include "platform/win/Registry.h"
#include "support/OwnConfigFolder.h"
#include "support/TestFiles.h"

#include <QDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

using updater::TCurVer;
using win::Registry;
using win::RegistryRoot;

const QString kInstalledKey = QStringLiteral("Software\\brightmoor");

// Values written as they stand: an empty string is still a value present in the registry, unlike a
// case without Registered, where the whole key is absent.
struct Registered {
    QString release, version, date, path;
};

// State 1 means a program was found and its version is known, 0 that it was found but no version
// is credited to it, -1 that the last folder examined lacks the program. The full version is
// compared in state 1 alone, so in other rows it has no effect.
struct Case {
    const char* what;
    std::optional<Registered> registry;
    QStringList programs;  // stored folders holding talv_zrn
    QMap<QString, QByteArray> verInf;  // stored folder -> its ver.inf
    QString chosen;
    int state;
    QString path;
    QString full;
};

// Drives C and D mapped to folders of the test's own; the stored folders below lie on them.
class Detection : public ::testing::Test {
  protected:
    // The drive map has to be written before Detect runs, because it resolves the stored folders.
    // Each mapped folder ends in a slash.
    void SetUp() override {
        for (const char* drive : {"C", "D"}) {
            const QString folder = config.path() + QStringLiteral("/drive") + QLatin1String(drive) + u'/';
            QDir().mkpath(folder);
            Registry::writeString(RegistryRoot::CurrentUser, win::driveMapKey(), QLatin1String(drive), folder);
        }
    }
    QString real(const QString& stored) const {
        QString path = stored;
        path.replace(u'\\', u'/');
        return config.path() + QStringLiteral("/drive") + path.left(1).toUpper() + path.mid(2);
    }
    testsupport::OwnConfigFolder config;
};

TEST_F(Detection, FindsTheInstallationAsTheRegistryAndTheFoldersSay) {
    const QByteArray full = "[main]\r\nrelease=2.00\r\nversion=17.01\r\ndate=01.12.2026\r\n";
    // The rows fix the order of search. A blank registry path starts the defaults at c:\decl\, but
    // a filled path without the program skips that folder even when it holds one, and the
    // registry's version is then not credited to the program found. Values of ver.inf override the
    // registry one by one: release 1.00 with a blank release and version 16.05 in ver.inf gives
    // 1.00.16.05.
    const Case cases[] = {
        {"registry values, program in its path", Registered{"2.00", "17.00", "05.05.2025", "d:\\talv\\"},
         {"d:\\talv\\"}, {}, "", 1, "d:\\talv\\", "2.00.17.00"},
        {"registry without a version", Registered{"2.00", "", "", "d:\\talv\\"}, {"d:\\talv\\"}, {}, "", 0,
         "d:\\talv\\", ""},
        {"a blank registry path tries c:\\decl\\", Registered{"2.00", "17.00", "", "  "}, {"c:\\decl\\"}, {}, "", 1,
         "c:\\decl\\", "2.00.17.00"},
        {"then the defaults in order", std::nullopt, {"d:\\brightmoor\\talvir\\", "c:\\Program files\\decl\\"}, {},
         "", 0, "d:\\brightmoor\\talvir\\", ""},
        {"a registry path without the program: the defaults from d:\\decl\\ on",
         Registered{"2.00", "17.00", "", "d:\\gone\\"}, {"c:\\decl\\", "c:\\brightmoor\\talvir\\"}, {}, "", 0,
         "c:\\brightmoor\\talvir\\", "2.00.17.00"},
        {"ver.inf values replace the registry's", Registered{"1.00", "01.00", "01.01.2000", "c:\\decl\\"},
         {"c:\\decl\\"}, {{"c:\\decl\\", full}}, "", 1, "c:\\decl\\", "2.00.17.01"},
        {"a blank ver.inf value keeps the registry's", Registered{"1.00", "01.00", "", "c:\\decl\\"}, {"c:\\decl\\"},
         {{"c:\\decl\\", "[main]\r\nrelease=\r\nversion=16.05\r\n"}}, "", 1, "c:\\decl\\", "1.00.16.05"},
        {"ver.inf alone", std::nullopt, {"c:\\decl\\"}, {{"c:\\decl\\", full}}, "", 1, "c:\\decl\\", "2.00.17.01"},
        {"no program anywhere", Registered{"2.00", "17.00", "", ""}, {}, {}, "", -1, "", "2.00.17.00"},
        {"a chosen folder is examined last", std::nullopt, {"c:\\decl\\", "d:\\mine\\"}, {{"d:\\mine\\", full}},
         "d:\\mine\\", 1, "d:\\mine\\", "2.00.17.01"},
        {"a chosen folder without the program", std::nullopt, {"c:\\decl\\"}, {}, "d:\\empty\\", -1, "c:\\decl\\",
         ""},
    };
    for (const Case& c : cases) {
        // The rows reuse the same key and folders, so anything left from the row before could be
        // found instead of what this one describes.
        Registry::deleteKey(RegistryRoot::CurrentUser, kInstalledKey);
        QDir(real("c:\\")).removeRecursively();
        QDir(real("d:\\")).removeRecursively();
        if (c.registry) {
            Registry::writeString(RegistryRoot::CurrentUser, kInstalledKey, "release", c.registry->release);
            Registry::writeString(RegistryRoot::CurrentUser, kInstalledKey, "version", c.registry->version);
            Registry::writeString(RegistryRoot::CurrentUser, kInstalledKey, "date", c.registry->date);
            Registry::writeString(RegistryRoot::CurrentUser, kInstalledKey, "path", c.registry->path);
        }
        for (const QString& folder : c.programs)
            testsupport::writeFile(real(folder) + "talv_zrn", "program");
        for (auto it = c.verInf.begin(); it != c.verInf.end(); ++it)
            testsupport::writeFile(real(it.key()) + "ver.inf", it.value());
        // Created after the wipe in each round, so that the chosen folder of the last row exists
        // and lacks nothing but the program.
        QDir().mkpath(real("d:\\empty\\"));
        TCurVer found;
        found.Detect(c.chosen);
        EXPECT_EQ(found.State, c.state) << c.what;
        EXPECT_EQ(found.Path, c.path) << c.what;
        if (c.state == 1) {
            EXPECT_EQ(found.FullVersion, c.full) << c.what;
        }
    }
}

}  // namespace
