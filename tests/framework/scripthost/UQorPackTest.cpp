#include "ScriptHost.h"

#include "framework/scripthost/UQorPack.h"

#include <QLibrary>

#include <dlfcn.h>

namespace {

bool inProcess(const QString& file) {
    void* h = ::dlopen(file.toLocal8Bit().constData(), RTLD_NOW | RTLD_NOLOAD);
    if (h)
        ::dlclose(h);
    return h != nullptr;
}

// The test package under a Windows name in a folder of the test's own: x.bpl finds libx.so.
class ScriptPackages : public ScriptHost {
  protected:
    ScriptPackages() {
        QFile::copy(TEST_PACKAGE, path("libpack.so"));
        write("libbroken.so", "no library");
    }
    QString lib() const { return path("libpack.so"); }
};

}  // namespace

TEST_F(ScriptPackages, CountedLoadsAndUnloads) {
    start("1");
    host->RunEvnt("Lord.LoadPackage('" + path("pack.bpl") + "')");
    host->RunEvnt("Lord.LoadPackage('" + path("PACK.bpl") + "')");
    ASSERT_EQ(host->Packages().Count(), 1);
    EXPECT_EQ(host->Packages().Key(0), "pack.bpl");
    EXPECT_TRUE(inProcess(lib()));
    host->RunEvnt("Lord.SaveToFile('" + path("list.txt") + "')");
    QFile saved(path("list.txt"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), "pack.bpl\r\n");

    host->RunEvnt("Lord.UnloadPackage('" + path("pack.bpl") + "')");
    EXPECT_TRUE(inProcess(lib()));
    host->RunEvnt("Lord.UnloadPackage('" + path("pack.bpl") + "')");
    EXPECT_FALSE(inProcess(lib()));
    EXPECT_EQ(host->Packages().Count(), 0);
    EXPECT_EQ(messages(), QStringList());
}

TEST_F(ScriptPackages, ErrorsNameThePackage) {
    start("1");
    struct Case {
        QString text;
        QString message;
    } cases[] = {
        {"Lord.UnloadPackage('" + path("X.bpl") + "')", "Jx7:Пакет \"x.bpl\" не был загружен"},
        {"Lord.LoadPackage('" + path("none.bpl") + "')", "Jx7:Не найден пакет \"" + path("none.bpl") + "\""},
    };
    for (const Case& c : cases) {
        dialogs.press("OK");
        host->RunEvnt(c.text);
        EXPECT_EQ(messages().last(), c.message);
    }
    dialogs.press("OK");
    host->RunEvnt("Lord.LoadPackage('" + path("broken.bpl") + "')");
    EXPECT_TRUE(messages().last().startsWith("Jx7:Ошибка загрузки пакета \"" + path("broken.bpl") + "\" "))
        << messages().last().toStdString();
    EXPECT_GT(messages().last().size(),
              ("Jx7:Ошибка загрузки пакета \"" + path("broken.bpl") + "\" ").size());
    EXPECT_EQ(host->Packages().Count(), 0);
}

TEST_F(ScriptPackages, PreloadedNamesAreCountedButNeverUnloaded) {
    QLibrary own(lib());
    ASSERT_TRUE(own.load());  // the application's own load
    write("pre1.txt", "pack.bpl\r\nother.bpl\r\n");
    write("pre2.txt", "OTHER.bpl\r\nthird.bpl\r\n");
    start("1", false, path("pre1.txt"), path("pre2.txt"));
    EXPECT_EQ(host->Packages().Preloaded(), (QStringList{"pack.bpl", "other.bpl", "third.bpl"}));
    ASSERT_EQ(host->Packages().Count(), 3);
    host->RunEvnt("Block(Lord.LoadPackage('" + path("pack.bpl") + "'), Lord.UnloadPackage('" +
                  path("pack.bpl") + "'), Lord.UnloadPackage('" + path("pack.bpl") + "'))");
    EXPECT_EQ(messages(), QStringList());
    EXPECT_EQ(host->Packages().IndexOf("pack.bpl"), -1);
    EXPECT_EQ(host->Packages().Count(), 2);
    host.reset();
    EXPECT_TRUE(inProcess(lib()));
    own.unload();
}

TEST_F(ScriptPackages, GetResResolvesAnAliasedPath) {
    QDir().mkpath(path("data"));
    qOrAddAlias("TESTDATA", path("data"));
    start("Block(Var('R', 0, 'Global'), Let(#R, Lord.GetRes('TESTDATA@x.ini')))");
    EXPECT_EQ(global("R"), path("data") + "/x.ini");
}
