/*
 * Tests the import of a spreadsheet into an open document, using a fake import library that is
 * driven by environment variables and logs its calls. ImportFromSpreadsheet saves the window to
 * the working tables, asks for a file, lets the library edit the schema and fill tables in a
 * temporary folder, and loads the document from these. ImportDoc reads the loaded tables into its
 * boxes and items and records the calls made on it. The tests compare this record, the library's
 * log, the stored settings and the folders left behind. Failures have to leave the document as it
 * was, clear the running flag and remove the temporary folder.
 */
#include "DocWindowTestSupport.h"

#include "core/data/LTable.h"
#include "core/text/SystemRoutines.h"
#include "platform/vcl/DialogsHost.h"
#include "platform/win/Registry.h"
#include "support/FormScript.h"
#include "ui/docwindow/DocImport.h"
#include "ui/docwindow/Quillmap.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace docwindow_test;

namespace {

// A document of kind 7 that loads its box FV2, its fill mode and one goods item per record of table 2
// from a module, and records what the import does to it and which keys each table held.
class ImportDoc : public TestDoc {
  public:
    ImportDoc() : TestDoc(7) {}
    // A null module means that the document is shown again without reading any tables, so only the
    // base class runs. With a module the tables are read and the items built anew.
    int LoadDocument(TArchivModule* module, int16_t desc, bool copy) override {
        // The two kinds of call are logged under different names, because the import test checks
        // their exact order.
        calls << (module ? u"load"_s : u"reload"_s);
        // The failure hits just the tables of an import; loading from the document's own module
        // still works, which the recovery after a failed import relies on.
        if (module && module != ArchivModule() && failImport)
            throw rtl::Exception(u"Таблица испорчена"_s);
        const int code = TArcDocument::LoadDocument(module, desc, copy);
        if (!module)
            return code;
        // The boxes are filled in the loading state, and the state found on entry is put back
        // afterwards.
        const uint8_t before = GetState();
        SetState(dsLoading);
        // Cleared at each load, so the keys are those of the latest load. Tables that the module
        // lacks or has not opened are skipped.
        keys.clear();
        for (int t = 1; t <= 7; ++t)
            if (TLTable* table = module->Table(t); table && table->GetActive())
                for (table->GoTop(); !table->Eof(); table->Skip())
                    keys[t] << table->GetTrimText(u"FNOM_P"_s);
        TLTable* header = module->Table(1);
        header->GoTop();
        sender->SetText(header->GetTrimText(u"FV2"_s));
        TypeValue()->SetText(header->GetTrimText(u"FSLKT"_s));
        // The old items go before the new ones are made, so the item count equals the number of
        // goods records.
        while (!items_.empty()) {
            delete items_.back();
            items_.pop_back();
        }
        TLTable* goods = module->Table(2);
        for (goods->GoTop(); !goods->Eof(); goods->Skip()) {
            addItem();
            static_cast<TestItem*>(items_.back())->goods->SetText(goods->GetTrimText(u"FV31"_s));
        }
        // The last item becomes current, which is why the log of a successful import has "bind:2"
        // for two records.
        SetCurrentItem(ItemCount());
        SetState(before);
        return code;
    }
    void DropExtraItems() override {
        // The count is logged before the items are dropped, so "drop:3" tells how many there were.
        calls << u"drop:"_s + QString::number(ItemCount());
        TArcDocument::DropExtraItems();
    }
    void BindCurrentItem(QObject* form) override {
        calls << u"bind:"_s + QString::number(CurrentItemIndex());
        TArcDocument::BindCurrentItem(form);
    }
    QStringList goodsTexts() const {
        QStringList texts;
        for (int i = 1; i <= ItemCount(); ++i)
            texts << static_cast<TestItem*>(Item(i))->goods->GetText();
        return texts;
    }
    bool failImport = false;
    QStringList calls;
    std::map<int, QStringList> keys;
};

// Fails the first step of the import, the saving of the window, so that the test can check that
// nothing after it takes place.
class RefusingForm : public TestForm {
  public:
    RefusingForm() : TestForm(1) {}
    bool SaveToWorkTables() override { return false; }
};

// These steer the fake library: "0" in the EDIT or IMPORT variable makes that step fail, and
// SCHEMA and SOURCE hold the paths it gives back. They are cleared before and after each test, as
// the environment outlives the fixture.
const char* const kFakeVariables[] = {"FAKE_QUILLMAP_EDIT", "FAKE_QUILLMAP_SCHEMA", "FAKE_QUILLMAP_SOURCE",
                                      "FAKE_QUILLMAP_IMPORT"};

// A program, work and archive folder with the fake library, the sample schema of kind 7, the working
// tables of the document and a spreadsheet whose tables the fake writes; the user's settings and the
// temporary folders live in the test's folder too.
class DocImportTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root = folders.dir.folder();
        for (const char* sub : {"config", "tmp", "SAMPLES", "ARCHIV", "book.xls.tables"})
            QDir(root).mkpath(QString::fromLatin1(sub));
        // The old values are kept because the environment is shared by all tests of the process.
        savedConfig = qgetenv("XDG_CONFIG_HOME");
        savedTmp = qgetenv("TMPDIR");
        qputenv("XDG_CONFIG_HOME", (root + u"/config"_s).toLocal8Bit());
        // With the temporary folder inside the test's own, tempEntries sees whatever an import
        // leaves behind.
        qputenv("TMPDIR", (root + u"/tmp"_s).toLocal8Bit());
        qputenv("FAKE_QUILLMAP_LOG", (root + u"/quillmap.log"_s).toLocal8Bit());
        for (const char* name : kFakeVariables)
            qunsetenv(name);
        folders.describe(7);
        ArchiveFolderPath = WorkDir + u"ARCHIV\\"_s;
        // One goods record is written here while the document holds three items. The number of
        // records thus shows later whether the window has saved itself.
        writeTables(folders.dir.path() + "/", {u"000042"_s}, u"1"_s, u"ОТПРАВИТЕЛЬ"_s, {u"T1"_s});
        // The keys differ from the document's number and from each other, so the test can tell
        // that the import rewrites the key in every record.
        writeTables(folders.dir.path() + "/book.xls.tables/", {u"000007"_s, u"000007"_s, u"000009"_s}, u"2"_s,
                    u"ИЗ EXCEL"_s, {u"A"_s, u"B"_s, u"C"_s});
        // A deleted record of the spreadsheet's goods is packed away before the load.
        sx_Use(folders.dir.path() + "/book.xls.tables/USERDKT.DBF", "DELREC", xbase::kOpenExclusive,
               xbase::kDriverCdx);
        // Record 2 is the goods item "B". Deleting only marks a record in this table format; it
        // stays in the file until the table is packed.
        sx_Go(2);
        sx_Delete();
        sx_Commit();
        sx_Close();
        writeFile(u"SAMPLES/USERDKD.ims"_s, "sample");
        writeFile(u"book.xls"_s, "xls");
        // The library is looked for in the program folder, so a copy of the built fake is put
        // there.
        installLibrary(TALV_FAKE_QUILLMAP);
        doc = new ImportDoc;
        resetDocument(u"000042"_s);
        form.BindDocument(doc);
        doc->BindControls(&form);
        form.show();
    }
    void TearDown() override {
        restoreVariable("XDG_CONFIG_HOME", savedConfig);
        restoreVariable("TMPDIR", savedTmp);
        for (const char* name : kFakeVariables)
            qunsetenv(name);
        qunsetenv("FAKE_QUILLMAP_LOG");
    }
    // The window's document before an import: three goods items, the second current, unmodified.
    void resetDocument(const QString& number) {
        // Also used between two imports in one test, so the items left by the first are dropped
        // before three are made again.
        doc->KeyValue()->SetText(number);
        doc->TypeValue()->SetText(u"1"_s);
        doc->sender->SetText(u"ОТПРАВИТЕЛЬ"_s);
        doc->DropExtraItems();
        while (doc->ItemCount() < 3)
            doc->addItem();
        doc->SetCurrentItem(2);
        // The flag and the log are cleared last, because the steps above change the document and
        // dropping items writes to the log.
        doc->SetModified(false);
        doc->calls.clear();
    }
    static void restoreVariable(const char* name, const QByteArray& value) {
        // An empty value is taken to mean that the variable was not set, so it is removed instead
        // of being set to nothing.
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    // Tables 1 to 4 of kind 7 in a folder: the header with the document's fields, one goods record per
    // text (keyed by the given keys, the first key for the others).
    static void writeTables(const std::string& folder, const QStringList& keys, const QString& mode,
                            const QString& sender, const QStringList& goods) {
        treetest::makeTable(folder + "USERDKD.DBF",
                            {{"FNOM_P", 'C', 6, 0}, {"FKOD_ARC", 'C', 6, 0}, {"FSLKT", 'N', 2, 0}, {"FV2", 'C', 20, 0}},
                            {{keys[0], keys[0], mode, sender}});
        std::vector<QStringList> rows;
        // A goods record without a key of its own gets the first one. Numbers run from 1 in the
        // order of the texts.
        for (int i = 0; i < goods.size(); ++i)
            rows.push_back({keys.value(i, keys[0]), QString::number(i + 1), goods[i]});
        treetest::makeTable(folder + "USERDKT.DBF", {{"FNOM_P", 'C', 6, 0}, {"FV32", 'N', 3, 0}, {"FV31", 'C', 20, 0}},
                            rows);
        for (const char* name : {"USERDKO.DBF", "USERD47.DBF"})
            treetest::makeTable(folder + name, {{"FNOM_P", 'C', 6, 0}}, {{keys[0]}});
        tagTable(folder + "USERDKD.DBF", {{"KODARC", "FNOM_P"}, {"NOM_P", "FNOM_P"}});
        // The index joins the document's number with the item number padded to 3 places, so item
        // 10 sorts after item 9.
        tagTable(folder + "USERDKT.DBF", {{"NOM_P", "FNOM_P+STR(FV32,3)"}});
        tagTable(folder + "USERDKO.DBF", {{"NOM_P", "FNOM_P"}});
        tagTable(folder + "USERD47.DBF", {{"NOM_P", "FNOM_P"}});
    }
    void writeFile(const QString& name, const QByteArray& bytes) {
        QFile file(root + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A missing file reads as empty, so libraryCalls gives an empty list when the library was not
    // called.
    QString readFile(const QString& name) const {
        QFile file(root + u'/' + name);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    void installLibrary(const char* built) {
        // QFile::copy does not overwrite, so the copy from before has to go first.
        QFile::remove(root + u"/quillmap.so"_s);
        ASSERT_TRUE(QFile::copy(QString::fromUtf8(built), root + u"/quillmap.so"_s));
    }
    QStringList libraryCalls() const { return readFile(u"quillmap.log"_s).split(u'\n', Qt::SkipEmptyParts); }
    static QString setting(const QString& name) {
        QString value;
        ReadRegistryString(ImportSettingsKey(7), name, u"<none>"_s, win::RegistryRoot::CurrentUser, value);
        return value;
    }
    // The file dialog's answer: the file chosen, or none for Cancel; what the dialog offered is kept.
    void chooseFile(form_script::FormScript& script, const QString& path) {
        // Answers are used up in the order given, so this must be scripted before the button of
        // any message that follows the file dialog. The path is captured by value, as the action
        // runs after this method has returned.
        script.act([this, path](QDialog& d) {
            auto& files = static_cast<QFileDialog&>(d);
            offeredFilters = files.nameFilters();
            offeredSuffix = files.defaultSuffix();
            if (path.isEmpty())
                return d.done(QDialog::Rejected);
            files.selectFile(path);
            d.done(QDialog::Accepted);
        });
    }
    // Reads the header from disk through a table of its own, so it shows what is stored and not
    // what the window holds. A table that cannot be opened gives a text that no header contains.
    QString workHeaderText() const {
        TLTable t;
        t.OpenMode = 1;
        t.SetNormalName(WorkDir + u"USERDKD.DBF"_s);
        if (t.OpenWithRetry() != 1)
            return u"<not open>"_s;
        t.GoTop();
        return t.GetTrimText(u"FV2"_s);
    }
    // Files and folders both count as leftovers.
    QStringList tempEntries() const { return QDir(root + u"/tmp"_s).entryList(QDir::NoDotAndDotDot | QDir::AllEntries); }

    // Declared first and so destroyed last: the form and the dialog host are gone before the
    // test's folder is.
    Folders folders;
    vcl::DialogsHost host;
    QString root;
    QByteArray savedConfig, savedTmp;
    TestForm form{1};
    ImportDoc* doc = nullptr;
    QStringList offeredFilters;
    QString offeredSuffix;
};

TEST_F(DocImportTest, OfferedOnlyWithTheLibraryAndTheKindsSample) {
    struct Case {
        bool library, sample, offered;
    };
    for (const Case& c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
        if (!c.library)
            QFile::remove(root + u"/quillmap.so"_s);
        if (!c.sample)
            QFile::remove(root + u"/SAMPLES/USERDKD.ims"_s);
        // Both files are put back after each case, so a case lacks just the one it names.
        EXPECT_EQ(ImportAvailable(form), c.offered) << c.library << c.sample;
        installLibrary(TALV_FAKE_QUILLMAP);
        writeFile(u"SAMPLES/USERDKD.ims"_s, "sample");
    }
}

TEST_F(DocImportTest, ImportFillsTheDocumentFromTheSpreadsheet) {
    // The first pass starts without a schema in the archive folder and the second finds one there.
    // The second number is all zeros and must be kept like any other.
    for (const QString& number : {u"000042"_s, u"000000"_s}) {
        SCOPED_TRACE(number.toStdString());
        resetDocument(number);
        // The mode is set back to 1, so that the 2 found afterwards must come from the
        // spreadsheet's header.
        form.SetFillMode(1);
        doc->calls.clear();
        QFile::remove(root + u"/quillmap.log"_s);
        // The fake gives back a schema path other than the one it was handed, which shows that the
        // import and the settings use the library's answer.
        qputenv("FAKE_QUILLMAP_SCHEMA", (root + u"/edited.ims"_s).toLocal8Bit());
        qputenv("FAKE_QUILLMAP_SOURCE", (root + u"/book.xls"_s).toLocal8Bit());
        // The import starts with a box editor open, and the focus must be back on that box at the
        // end.
        form.MyExtLabelClick(form.box);
        ASSERT_EQ(form.CurrentControl(), form.box);
        form_script::FormScript script;
        chooseFile(script, root + u"/book.xls"_s);
        ASSERT_TRUE(ImportFromSpreadsheet(form));
        EXPECT_EQ(offeredFilters, (QStringList{u"Файлы Excel (*.xls)"_s, u"Все файлы (*)"_s}));
        EXPECT_EQ(offeredSuffix, u"xls"_s);
        ASSERT_EQ(script.asked().size(), 1u);
        EXPECT_EQ(script.asked()[0].title, u"Выбор файла для импорта данных"_s);

        // The schema of the archive folder came from the sample; the library's texts became the settings.
        EXPECT_EQ(readFile(u"ARCHIV/USERDKD.ims"_s), number == u"000042"_s ? u"sample"_s : u"edited"_s);
        const QStringList calls = libraryCalls();
        // One call for editing the schema and one for the import itself, in this order.
        ASSERT_EQ(calls.size(), 2);
        // Editing begins with the schema in the archive folder and the file chosen in the dialog.
        EXPECT_EQ(calls[0], u"edit|"_s + root + u"/ARCHIV/USERDKD.ims|"_s + root + u"/book.xls"_s);
        const QStringList import = calls[1].split(u'|');
        ASSERT_EQ(import.size(), 6);
        EXPECT_EQ(import[0] + import[1], u"import"_s + root + u"/book.xls"_s);
        EXPECT_TRUE(import[2].startsWith(root + u"/tmp/FN~"_s) && import[2].endsWith(u'/')) << import[2].toStdString();
        EXPECT_EQ(import[3], root + u"/edited.ims"_s);
        EXPECT_EQ(import[4], u"0"_s);
        // The last field names the table file and the index file of each of the four tables that
        // writeTables makes for kind 7.
        EXPECT_EQ(import[5], u"USERD47.CDX,USERD47.DBF,USERDKD.CDX,USERDKD.DBF,USERDKO.CDX,USERDKO.DBF,USERDKT.CDX,USERDKT.DBF"_s);
        EXPECT_EQ(setting(u"SchemaFile"_s), root + u"/edited.ims"_s);
        EXPECT_EQ(setting(u"SourseFile"_s), root + u"/book.xls"_s);

        // Every record carries the document's number; the deleted goods record is gone.
        for (int t = 1; t <= 4; ++t)
            for (const QString& key : doc->keys[t])
                EXPECT_EQ(key, number) << t;
        EXPECT_EQ(doc->keys[2].size(), 2);
        // The load makes two items and leaves the last one current, hence "bind:2"; the import
        // then goes to item 1, hence "bind:1".
        EXPECT_EQ(doc->calls, (QStringList{u"drop:3"_s, u"load"_s, u"reload"_s, u"bind:2"_s, u"reload"_s, u"bind:1"_s}));
        EXPECT_EQ(doc->sender->GetText(), u"ИЗ EXCEL"_s);
        // "B" was the deleted record, and "C" is there although its key was 000009.
        EXPECT_EQ(doc->goodsTexts(), (QStringList{u"A"_s, u"C"_s}));
        EXPECT_EQ(doc->KeyValue()->GetText(), number);
        EXPECT_EQ(form.FFillMode, 2);
        EXPECT_EQ(doc->CurrentItemIndex(), 1);
        EXPECT_TRUE(doc->Modified());

        // The working tables stay as the window wrote them; nothing is left behind.
        EXPECT_EQ(Folders::records(folders.dir.path() + "/USERDKT.DBF"), 3);
        EXPECT_EQ(workHeaderText(), u"ОТПРАВИТЕЛЬ"_s);
        EXPECT_TRUE(tempEntries().isEmpty());
        EXPECT_FALSE(form.FAutoSaving);
        EXPECT_EQ(form.CurrentControl(), form.box);
        // Closes the editor opened above, so that the next pass starts without one.
        form.CommitEditor(false);

        // The schema in use is kept from then on.
        writeFile(u"ARCHIV/USERDKD.ims"_s, "edited");
        // The stored schema path would win over the file in the archive folder, so it is removed
        // before the second pass.
        win::Registry::deleteKey(win::RegistryRoot::CurrentUser, u"SOFTWARE\\Brightmoor\\Talvir\\"_s + ImportSettingsKey(7));
    }
    EXPECT_EQ(readFile(u"ARCHIV/USERDKD.ims"_s), u"edited"_s);
}

TEST_F(DocImportTest, NothingHappensWithoutAFileOrAConfirmedSchema) {
    struct Case {
        const char* what;
        QString file;
        bool confirm;
        // A cancelled dialog or a missing file ends the import before the library is called. A
        // declined schema comes after the editing call, so the log has one entry.
        int libraryCalls;
    };
    const QString book = root + u"/book.xls"_s;
    for (const Case& c : {Case{"cancel", QString(), true, 0}, Case{"missing file", root + u"/none.xls"_s, true, 0},
                          Case{"schema declined", book, false, 1}}) {
        SCOPED_TRACE(c.what);
        QFile::remove(root + u"/quillmap.log"_s);
        // Set for the last case, so it cannot affect another one; TearDown removes it.
        if (!c.confirm)
            qputenv("FAKE_QUILLMAP_EDIT", "0");
        form_script::FormScript script;
        chooseFile(script, c.file);
        EXPECT_FALSE(ImportFromSpreadsheet(form));
        EXPECT_EQ(script.asked().size(), 1u);
        EXPECT_EQ(libraryCalls().size(), c.libraryCalls);
        EXPECT_EQ(setting(u"SchemaFile"_s), u"<none>"_s);
        EXPECT_EQ(setting(u"SourseFile"_s), u"<none>"_s);
        EXPECT_EQ(doc->sender->GetText(), u"ОТПРАВИТЕЛЬ"_s);
        EXPECT_EQ(doc->ItemCount(), 3);
        EXPECT_FALSE(doc->Modified());
        EXPECT_TRUE(tempEntries().isEmpty());
        EXPECT_FALSE(form.FAutoSaving);
    }
}

TEST_F(DocImportTest, StopsAtOnceWhenRunningOrTheWorkingTablesAreNotWritten) {
    // The flag set beforehand stands for work in progress. The import refuses to start and leaves
    // the flag set, since it did not set it itself.
    form.FAutoSaving = true;
    form_script::FormScript none;
    EXPECT_FALSE(ImportFromSpreadsheet(form));
    EXPECT_TRUE(form.FAutoSaving);
    form.FAutoSaving = false;
    RefusingForm refusing;
    auto* other = new ImportDoc;
    refusing.BindDocument(other);
    EXPECT_FALSE(ImportFromSpreadsheet(refusing));
    // Here the import did begin, so it has to clear the flag even though saving failed.
    EXPECT_FALSE(refusing.FAutoSaving);
    // Neither attempt may reach the file dialog; the script holds no answers.
    EXPECT_TRUE(none.asked().empty());
    EXPECT_TRUE(tempEntries().isEmpty());
}

TEST_F(DocImportTest, LibraryErrorsAreShownUnderTheImportCaption) {
    struct Case {
        const char* what;
        std::function<void()> prepare;
        QString message;
        // Tells whether the failure comes after the settings were stored: a missing library or a
        // path that is too long stops the import earlier, a missing function or a failed import
        // later.
        bool settingsWritten;
    };
    const QString book = root + u"/book.xls"_s;
    // The 1100 letters alone exceed the limit of 1023 bytes, however short the folder's path is.
    const QString longPath = root + u'/' + QString(1100, u'x') + u".ims"_s;
    const Case cases[] = {
        {"no library", [this] { QFile::remove(root + u"/quillmap.so"_s); },
         u"Библиотека "_s + root + u"/quillmap.so не найдена."_s, false},
        {"the library under other names only",
         [this] {
             // Only the exact name counts: neither the "lib" prefix nor a name without the ending
             // is accepted.
             QFile::rename(root + u"/quillmap.so"_s, root + u"/libquillmap.so"_s);
             QFile::copy(root + u"/libquillmap.so"_s, root + u"/quillmap"_s);
         },
         u"Библиотека "_s + root + u"/quillmap.so не найдена."_s, false},
        {"no export", [this] { installLibrary(TALV_FAKE_QUILLMAP_NOIMPORT); },
         u"Функция AdoImportDataBase не найдена в библиотеке."_s, true},
        {"import failed", [] { qputenv("FAKE_QUILLMAP_IMPORT", "0"); },
         u"Данные из файла "_s + book + u" не загружены"_s, true},
        {"long path", [&] { WriteRegistryString(ImportSettingsKey(7), u"SchemaFile"_s, longPath, win::RegistryRoot::CurrentUser); },
         u"Имя файла длиннее 1023 байт: "_s + longPath, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The settings and the library are reset before prepare runs, because prepare removes the
        // library in some cases and stores a schema path in another.
        win::Registry::deleteKey(win::RegistryRoot::CurrentUser, u"SOFTWARE\\Brightmoor\\Talvir\\"_s + ImportSettingsKey(7));
        installLibrary(TALV_FAKE_QUILLMAP);
        c.prepare();
        form_script::FormScript script;
        chooseFile(script, book);
        script.press(u"OK"_s);
        EXPECT_FALSE(ImportFromSpreadsheet(form));
        // The file dialog comes first and the error message second, so even a missing library is
        // reported only after a file was chosen.
        ASSERT_EQ(script.asked().size(), 2u);
        EXPECT_EQ(script.asked()[1].title, u"Ошибка при импорте данных из Excel"_s);
        EXPECT_EQ(script.asked()[1].text, c.message);
        EXPECT_EQ(setting(u"SourseFile"_s) == book, c.settingsWritten);
        EXPECT_EQ(doc->sender->GetText(), u"ОТПРАВИТЕЛЬ"_s);
        EXPECT_TRUE(tempEntries().isEmpty());
        EXPECT_FALSE(form.FAutoSaving);
        // Otherwise the failure set up for one case would carry over to the next.
        qunsetenv("FAKE_QUILLMAP_IMPORT");
    }
}

TEST_F(DocImportTest, AFailedLoadShowsTheErrorAndTheDocumentOfTheWorkingTables) {
    // Makes the load from the imported tables throw, after the library has done its part.
    doc->failImport = true;
    form_script::FormScript script;
    chooseFile(script, root + u"/book.xls"_s);
    script.press(u"OK"_s);
    EXPECT_FALSE(ImportFromSpreadsheet(form));
    ASSERT_EQ(script.asked().size(), 2u);
    EXPECT_EQ(script.asked()[1].title, u"Ошибка при импорте данных из Excel"_s);
    EXPECT_EQ(script.asked()[1].text, u"Таблица испорчена"_s);
    // The old sender and the three items come back from the working tables, which the window wrote
    // before the import began.
    EXPECT_EQ(doc->sender->GetText(), u"ОТПРАВИТЕЛЬ"_s);
    EXPECT_EQ(doc->ItemCount(), 3);
    EXPECT_EQ(doc->KeyValue()->GetText(), u"000042"_s);
    // Showing the saved document again must not count as a change by the user.
    EXPECT_FALSE(doc->Modified());
    EXPECT_TRUE(tempEntries().isEmpty());
}

}  // namespace
