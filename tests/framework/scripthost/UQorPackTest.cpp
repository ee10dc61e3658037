/*
 * Checks how scripts load and unload shared libraries under Windows package names, and that code
 * in a loaded package works on the program's own state. Two sides are compared: the host's package
 * list with its counts, and the process itself, asked through the dynamic loader. The class tests
 * go further: script text declares a data source, creates the registered class through it and
 * calls its functions. Loaded libraries belong to the whole process, so one test's load can still
 * be seen by the next.
 */
#include "ScriptHost.h"

#include "framework/scripthost/UQorPack.h"

#include "platform/vcl/classes/ClassRegistry.h"

#include <QLibrary>

#include <dlfcn.h>

namespace {

bool inProcess(const QString& file) {
    // RTLD_NOLOAD gives a handle only for a library that is already loaded. That handle counts as
    // a reference too, so it must be closed, or the check itself would keep the library in the
    // process.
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
        // A text file under a library's name: it is found but cannot be loaded, unlike none.bpl,
        // which does not exist.
        write("libbroken.so", "no library");
    }
    QString lib() const { return path("libpack.so"); }
};

// The framework's own packages, loaded by name into a program that exports its symbols: what a loaded
// package does must reach the program's own registry, alias table and questioner.
QString package(const char* name) {
    return QStringLiteral(ENGINE_PACKAGE_DIR "/") + name;
}

// The file whose code the registered class runs: the package's, unless the program holds that code too.
QString codeOf(const char* className) {
    const vcl::PersistentClass* cls = vcl::findClass(className);
    Dl_info info{};
    // The address of the class's meta-object tells which loaded file it belongs to. An
    // unregistered class gives an empty name.
    if (!cls || !::dladdr(cls->meta, &info) || !info.dli_fname)
        return {};
    return QFileInfo(info.dli_fname).fileName();
}

// A class data source on the class kind with the driver functions named.
QString classSource(const QString& ds, const QString& className, const QStringList& commands) {
    // For ds "Std" and one command "DivInt" this gives DS('Std', 7), Const('STD', 0, 'Global',
    // 'Std'), Func('Create', 'Std', 1, , , ), STD.Create('<class>'), Func('DivInt', 'Std', 1, , ,
    // ). Scripts then call the functions as STD.DivInt(...). The list comes without a surrounding
    // Block, which the caller must supply.
    QString text = QStringLiteral(
                       "DS('%1', 7), Const('%2', 0, 'Global', '%1'), Func('Create', '%1', 1, , , ), "
                       "%2.Create('%3')")
                       .arg(ds, ds.toUpper(), className);
    for (const QString& c : commands)
        text += QStringLiteral(", Func('%1', '%2', 1, , , )").arg(c, ds);
    return text;
}

}  // namespace

TEST_F(ScriptPackages, CountedLoadsAndUnloads) {
    start("1");
    host->RunEvnt("Lord.LoadPackage('" + path("pack.bpl") + "')");
    // The name differs only in case, so it raises the count of the existing entry. The key is the
    // lower-case file name without its folder.
    host->RunEvnt("Lord.LoadPackage('" + path("PACK.bpl") + "')");
    ASSERT_EQ(host->Packages().Count(), 1);
    EXPECT_EQ(host->Packages().Key(0), "pack.bpl");
    EXPECT_TRUE(inProcess(lib()));
    host->RunEvnt("Lord.SaveToFile('" + path("list.txt") + "')");
    QFile saved(path("list.txt"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), "pack.bpl\r\n");

    // Two loads need two unloads: the first only lowers the count from 2 to 1, and the library
    // leaves the process with the second.
    host->RunEvnt("Lord.UnloadPackage('" + path("pack.bpl") + "')");
    EXPECT_TRUE(inProcess(lib()));
    host->RunEvnt("Lord.UnloadPackage('" + path("pack.bpl") + "')");
    EXPECT_FALSE(inProcess(lib()));
    EXPECT_EQ(host->Packages().Count(), 0);
    EXPECT_EQ(messages(), QStringList());
}

TEST_F(ScriptPackages, ErrorsNameThePackage) {
    start("1");
    // The unload error names the package by its list key, in lower case and without folder, while
    // the load error repeats the path as the script gave it.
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
    // The loader's own reason follows the package name and varies with the system, so only its
    // presence is checked.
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
    // Four lines give three names, because "OTHER.bpl" and "other.bpl" are the same package.
    EXPECT_EQ(host->Packages().Preloaded(), (QStringList{"pack.bpl", "other.bpl", "third.bpl"}));
    ASSERT_EQ(host->Packages().Count(), 3);
    // Preloading counts as one load: the count goes from 1 to 2, back to 1 and then to 0, which
    // removes the entry without an error.
    host->RunEvnt("Block(Lord.LoadPackage('" + path("pack.bpl") + "'), Lord.UnloadPackage('" +
                  path("pack.bpl") + "'), Lord.UnloadPackage('" + path("pack.bpl") + "'))");
    EXPECT_EQ(messages(), QStringList());
    EXPECT_EQ(host->Packages().IndexOf("pack.bpl"), -1);
    EXPECT_EQ(host->Packages().Count(), 2);
    host.reset();
    // Neither the script's unloads nor the end of the host took the library away from the
    // application.
    EXPECT_TRUE(inProcess(lib()));
    own.unload();
}

TEST_F(ScriptPackages, GetResResolvesAnAliasedPath) {
    QDir().mkpath(path("data"));
    qOrAddAlias("TESTDATA", path("data"));
    // The alias before the @ is replaced by its folder, and the rest is joined to it with a slash.
    start("Block(Var('R', 0, 'Global'), Let(#R, Lord.GetRes('TESTDATA@x.ini')))");
    EXPECT_EQ(global("R"), path("data") + "/x.ini");
}

TEST_F(ScriptPackages, StandardFunctionsPackageRegistersItsClassWhenLoadedByName) {
    // An earlier test in the same process may have left the package loaded and its class
    // registered. The check that the class is unknown makes sense only when that is not so.
    const bool loadedBefore = inProcess(package("libqOrStdFunc.so"));
    start("Var('R', 0, 'Global')");
    if (!loadedBefore) {
        dialogs.press("OK");
        // A data source name of its own keeps what this failing event declares apart from "Std"
        // below.
        host->RunEvnt("Block(" + classSource("Early", "TQorStdFuncStub", {}) + ")");
        ASSERT_EQ(messages().size(), 1);
        EXPECT_TRUE(messages().last().contains("TQorStdFuncStub")) << messages().last().toStdString();
    }

    QDir().mkpath(path("data"));
    qOrAddAlias("STDDATA", path("data"));
    // LoadPackage has to come first in the block: Create finds the class only after the package
    // has registered it.
    host->RunEvnt(
        "Block(Lord.LoadPackage('" + package("qOrStdFunc.bpl") + "'), " +
        classSource("Std", "TQorStdFuncStub", {"DivInt", "FormatFloat", "GetResource", "ShowMessage"}) + ")");
    EXPECT_TRUE(inProcess(package("libqOrStdFunc.so")));
    EXPECT_EQ(codeOf("TQorStdFuncStub"), "libqOrStdFunc.so");
    // Either 0 or 1, depending on whether the check above ran, so later messages are counted from
    // here.
    const int before = messages().size();

    host->RunEvnt("Let(#R, STD.DivInt(7, 2))");
    // DivInt drops the fraction of 3.5, while FormatFloat below rounds 2.6 up; both give "3".
    EXPECT_EQ(global("R"), "3");
    host->RunEvnt("Let(#R, STD.FormatFloat('0', 2.6))");
    EXPECT_EQ(global("R"), "3");
    // The program's alias table and its questioner.
    host->RunEvnt("Let(#R, STD.GetResource('STDDATA@x.dbf'))");
    EXPECT_EQ(global("R"), path("data") + "/x.dbf");
    dialogs.press("OK");
    host->RunEvnt("STD.ShowMessage('Из пакета')");
    EXPECT_EQ(messages().mid(before), QStringList{"Из пакета"});

    // The stub outlives the script's unload: the package stays, and the stub goes with its data source.
    host->RunEvnt("Block(Lord.UnloadPackage('" + package("qOrStdFunc.bpl") +
                  "'), Let(#R, STD.DivInt(9, 2)))");
    EXPECT_EQ(global("R"), "4");
    // The script's entry is gone from the list, although the call after the unload still gave 9 /
    // 2 = 4.
    EXPECT_EQ(host->Packages().IndexOf("qorstdfunc.bpl"), -1);
    EXPECT_TRUE(inProcess(package("libqOrStdFunc.so")));
    EXPECT_NE(vcl::findClass("TQorStdFuncStub"), nullptr);
    EXPECT_EQ(messages().size(), before + 1);
}

TEST_F(ScriptPackages, EditorBindingPackageRegistersItsClassWhenLoadedByName) {
    start("Var('R', 1, 'Global')");
    // The final Let shows that the block ran to its end, and it leaves R at 5, so the 0 expected
    // below can only come from the call.
    host->RunEvnt("Block(Lord.LoadPackage('" + package("qoreditorstb.bpl") + "'), " +
                  classSource("Ed", "TQorEditorStub", {"cmdShowModal", "X"}) + ", Let(#R, 5))");
    EXPECT_EQ(messages(), QStringList());
    EXPECT_TRUE(inProcess(package("libqoreditorstb.so")));
    EXPECT_EQ(codeOf("TQorEditorStub"), "libqoreditorstb.so");
    host->RunEvnt("Let(#R, ED.cmdShowModal())");
    EXPECT_EQ(global("R"), "0");  // no editor yet
    dialogs.press("OK");
    // X is declared in the script, so the call gets past the engine and it is the stub that
    // refuses the command.
    host->RunEvnt("ED.X()");
    ASSERT_FALSE(messages().isEmpty());
    EXPECT_TRUE(messages().last().contains("Ошибка выполнения команды X \"Неизвестная команда  \"X\"\""))
        << messages().last().toStdString();
}

TEST_F(ScriptPackages, FrameworkPackagesFindEveryFrameworkSymbolInTheProgram) {
    // Copies, so that the loader binds each anew and binds all at once: a name the program lacks would
    // otherwise end it only when a script first reached that code.
    for (const char* name : {"libqOrStdFunc.so", "libqoreditorstb.so"}) {
        const QString copy = path(QStringLiteral("copy-") + name);
        ASSERT_TRUE(QFile::copy(package(name), copy));
        QLibrary library(copy);
        // With this hint, set before load(), an unresolved name makes load() itself fail, and
        // errorString() is then printed.
        library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
        EXPECT_TRUE(library.load()) << library.errorString().toStdString();
        library.unload();
    }
}
