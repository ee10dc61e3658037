// The list of archived cargo declarations over real archive folders written here: its columns, the
// choice and loading of a document, deleting and recalling, copying to another folder and taking
// documents from one; the window driven headless, its folder dialogs and messages answered by script.
#include "archive/frmArchive.h"

#include "core/base/ArchList.h"
#include "core/base/ProgramPaths.h"
#include "core/data/Souz.h"
#include "core/data/UsersTableSupport.h"
#include "model/documents/ArcDocument.h"
#include "model/documents/ArchivModule.h"
#include "model/documents/DocumentFactory.h"
#include "model/tree/Value.h"
#include "platform/rtl/Questions.h"
#include "platform/widgets/ApolloGrid.h"
#include "platform/win/Registry.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/DeletedScope.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "support/ArchiveModuleTags.h"
#include "support/DbfTables.h"
#include "support/FormScript.h"
#include "support/RecordHolder.h"
#include "support/TempDir.h"
#include "ui/docwindow/DocKindForms.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using testsupport::DbfField;

namespace {

// Documents given with three values fill the first three fields; makeArchive adds the fourth.
const std::vector<DbfField> kListMain{
    {"FKOD_ARC", 'C', 6}, {"FV2C", 'C', 40}, {"FV1A", 'C', 2}, {"FV5", 'N', 3}};
const std::vector<DbfField> kListRows{{"FKOD_ARC", 'C', 6}, {"FV32", 'N', 3}};
// The declaration reads its back side and box 47 rows by these fields.
const std::vector<DbfField> kBackRows{
    {"FKOD_ARC", 'C', 6}, {"N_TOV", 'N', 3},      {"NUM_KTS", 'C', 6},     {"FMESTO", 'N', 4},
    {"FNZ", 'C', 1},      {"FSTATUS", 'C', 16},   {"PR_GR", 'C', 2},       {"D_GR", 'C', 1},
    {"FDATEOP", 'D', 8},  {"FTIMEOP", 'C', 8},    {"FIELD_NAME", 'C', 10}, {"SKIP_PRT", 'L', 1},
    {"ADDON_NO", 'N', 3}, {"ADDON_TIT", 'C', 80}, {"FIELD_LAST", 'L', 1},  {"FIELD_DATA", 'M', 10}};
// These tables hold a document's further rows under the same FKOD_ARC, so deleting, recalling or
// copying a document has to reach them as well as ARCHIV.DBF.
const char* const kOtherTables[] = {"ARCH_TOV.DBF", "ARCH_OB.DBF", "ARCH_G47.DBF", "ARCH_GRB.DBF",
                                    "ARCH_GPL.DBF"};

// The folder dialog answered with a folder.
std::function<void(QDialog&)> chooseFolder(const QString& folder) {
    // The folder is captured by value because the answer runs only later, when the dialog opens,
    // and the caller's string may be a temporary.
    return [folder](QDialog& dialog) {
        auto& files = static_cast<QFileDialog&>(dialog);
        files.setDirectory(folder);
        files.selectFile(folder);
        // Accepted as typed: the dialog would open an existing folder rather than take it.
        static_cast<QDialog&>(files).done(QDialog::Accepted);
    };
}

// Gives each test a small archive of three documents in its own folders and points the program's
// global paths there. A test queues its dialog answers first and then calls LoadSelected, which
// shows the list and runs them; the tables are read back with rows() afterwards.
class ArchiveListTest : public ::testing::Test {
  protected:
    ArchiveListTest() {
        // The paths are globals shared by the whole test program, so they are saved before the
        // first change and put back by the destructor.
        saved_ = {ArchiveFolderPath, DbfDir, WorkDir};
        for (const char* f : {"ARCHIV", "OTHER", "DBF", "WORK"})
            QDir(QString::fromStdString(root_.path())).mkpath(QString::fromLatin1(f));
        ArchiveFolderPath = StoredFolder(path("ARCHIV"));
        DbfDir = StoredFolder(path("DBF"));
        WorkDir = StoredFolder(path("WORK"));
        InstallDocumentFactories();
        makeArchive("ARCHIV",
                    {{"000001", "ПЕРВАЯ", "ИМ"}, {"000002", "ВТОРАЯ", "ЭК"}, {"000003", "ТРЕТЬЯ", "ИМ"}});
        testsupport::makeDbfTable(file("DBF/VAR.DBF"),
                                  {{"FIELD", 'C', 10}, {"TYPE", 'C', 1}, {"WIDTH", 'N', 3}});
        testsupport::addTags(file("DBF/VAR.DBF"), {{"FIELD", "FIELD"}});
        // The counter stands at 41, so the next number given to a document is 000042.
        testsupport::makeDbfTable(file("ARCHIV/LOCKS.DBF"), {{"NAME", 'C', 10}, {"COUNTER", 'N', 6}},
                                  {{"DOCS", "41"}});
    }
    ~ArchiveListTest() override { std::tie(ArchiveFolderPath, DbfDir, WorkDir) = saved_; }

    QString path(const char* name) const { return QString::fromStdString(root_.file(name)); }
    std::string file(const std::string& name) const { return root_.file(name); }

    // The kind's tables in a folder: the documents' main rows and two goods rows each.
    void makeArchive(const std::string& folder, const std::vector<std::vector<std::string>>& docs,
                     const std::vector<DbfField>& main = kListMain) {
        // Box 5 counts the two goods items.
        std::vector<std::vector<std::string>> mainRows = docs;
        // A row of three values gets "2" for FV5. A row of two values, used for the narrower main
        // table, is left alone because that table has no such field.
        for (auto& r : mainRows)
            if (r.size() == 3)
                r.push_back("2");
        testsupport::makeDbfTable(file(folder + "/ARCHIV.DBF"), main, mainRows);
        testsupport::addTags(file(folder + "/ARCHIV.DBF"), {{"NOM_P", "FKOD_ARC"}, {"KODARC", "FKOD_ARC"}});
        std::vector<std::vector<std::string>> rows;
        // Two rows for each document, in document order: with three documents, records 1 and 2
        // belong to 000001, 3 and 4 to 000002, 5 and 6 to 000003. The two values land in the first
        // two fields of either layout, so the number goes to FV32 or to N_TOV.
        for (const auto& d : docs)
            for (const char* n : {"1", "2"})
                rows.push_back({d[0], n});
        for (const char* t : kOtherTables) {
            // These two tables are keyed by N_TOV, and their tags pad it differently: item 1 of
            // document 000001 has the key "000001  1" in NOM_P, while in OBTYPE it begins with
            // "000001001".
            const bool back = std::string(t) == "ARCH_OB.DBF" || std::string(t) == "ARCH_G47.DBF";
            testsupport::makeDbfTable(file(folder + "/" + t), back ? kBackRows : kListRows, rows);
            if (back)
                testsupport::addTags(
                    file(folder + "/" + t),
                    {{"NOM_P", "FKOD_ARC+STR(N_TOV,3)"}, {"OBTYPE", "FKOD_ARC+STRZERO(N_TOV,3)+PR_GR+D_GR"}});
            else
                testsupport::addTags(file(folder + "/" + t), {{"NOM_P", "FKOD_ARC+STR(FV32,3)"}});
        }
        testsupport::addModuleTags(file(folder), 0);
    }

    // Each table's rows as "key[*]" (a star for a deleted row) in record order.
    QStringList rows(const std::string& table) const {
        // Deleted rows are made visible for the length of this call and the index order is
        // switched off, so the result shows every record where it physically lies. Tests can then
        // compare both the stars and the places of appended rows.
        QStringList out;
        const int before = sx_WorkArea({});
        const DeletedVisible visible;
        sx_Use(file(table), "ROWS", xbase::kOpenShared, xbase::kDriverCdx);
        sx_SetOrder(0);
        for (sx_GoTop(); !sx_Eof(); sx_Skip(1))
            out << QString::fromStdString(sx_GetTrimString("FKOD_ARC")) + (sx_Deleted() ? u"*"_s : QString());
        sx_Close();
        sx_Select(before);
        return out;
    }

    // The shown list in its edit mode deletes the first two documents, both marked.
    static void deleteMarkedFirstTwo(TfrmArchive& shown) {
        // The list has to be in edit mode before the delete action is used; the check that the
        // action is enabled comes before the trigger because a disabled QAction ignores trigger().
        shown.SetEditMode(true);
        shown.grdBase->SetMark(1, true);
        shown.grdBase->SetMark(2, true);
        EXPECT_TRUE(shown.acDel->isEnabled());
        shown.acDel->trigger();
    }

    // The form gets only a pointer to the fixture's settings store. The store must outlive it,
    // which holds as long as the returned form stays local to a test.
    std::unique_ptr<TfrmArchive> list() {
        auto form = std::make_unique<TfrmArchive>();
        form->SettingsStore = &store_;
        form->SetDocType(0);
        return form;
    }

    testsupport::TempDir root_;
    std::tuple<QString, QString, QString> saved_;
    win::RegistryIniFile store_{win::RegistryRoot::CurrentUser, u"SOFTWARE\\TestArchiveList"_s};
};

TEST_F(ArchiveListTest, TheListShowsTheKindsTableOnItsLastRecordWithTheColumnsOfTheColumnTable) {
    // With rows for kind 0 the columns follow the ORDER values 1, 2, 3 and not the record order,
    // and padding around names and titles does not show. With a row for kind 7 only, the list
    // falls back to the key column with its own caption.
    const struct {
        bool rows;
        QStringList expected;
    } cases[] = {
        {true, {"FV1A=Тип", "FV2C=Отправитель", "FKOD_ARC=Номер"}},
        {false, {"FKOD_ARC=Код"}},
    };
    for (const auto& c : cases) {
        std::vector<std::vector<std::string>> lines{{"7", "FV2C", "Чужой", "1"}};
        if (c.rows)
            lines = {{"0", "FKOD_ARC  ", "  Номер  ", "3"},
                     {"0", "FV2C", "Отправитель", "2"},
                     {"7", "FV2C", "Чужой", "1"},
                     {"0", "FV1A", "Тип", "1"}};
        // The column table is written anew for each case, before the form that is to show it
        // exists.
        testsupport::makeDbfTable(
            file("DBF/COLUMNS.DBF"),
            {{"DOC_ID", 'N', 3}, {"COLUMN", 'C', 10}, {"TITLE", 'C', 20}, {"ORDER", 'N', 2}}, lines);
        auto form = list();
        QString caption;
        QStringList columns;
        uint32_t current = 0;
        bool readOnly = false;
        form_script::FormScript user;
        user.act([&](QDialog& dialog) {
            auto& shown = static_cast<TfrmArchive&>(dialog);
            caption = shown.windowTitle();
            for (int i = 0; i < shown.grdBase->Columns().Count(); ++i)
                columns << shown.grdBase->Columns().ColumnInfAt(i)->ColumnName + u'=' +
                               shown.grdBase->Columns().ColumnInfAt(i)->Caption.trimmed();
            current = shown.szBase->recNo();
            readOnly = shown.szBase->readOnly();
            dialog.reject();
        });
        TArcDocument* document = nullptr;
        // The script rejects the dialog, so nothing is chosen and the null pointer passed in must
        // come back null.
        EXPECT_FALSE(form->LoadSelected(document, true));
        EXPECT_EQ(document, nullptr);
        EXPECT_EQ(caption, u"ГТД"_s);
        // The archive has three records and the list opens on the last.
        EXPECT_EQ(current, 3u);
        EXPECT_TRUE(readOnly);
        EXPECT_EQ(columns, c.expected);
    }
}

TEST_F(ArchiveListTest, LoadSelectedLoadsTheChosenDocumentIntoANewModelOrThePassedOne) {
    // The fixture's declarations are not whole; what loading them tells is answered.
    rtl::ScriptedQuestioner messages;
    // Both loads below draw on this one supply of answers.
    for (int i = 0; i < 8; ++i)
        messages.answer(rtl::mrOk);
    {
        // A null pointer asks the form to make the model itself. On success the caller owns it,
        // hence the unique_ptr taking it over directly after the call.
        auto form = list();
        form_script::FormScript user;
        user.act([](QDialog& dialog) {
            auto& shown = static_cast<TfrmArchive&>(dialog);
            shown.grdBase->GotoRecord(2);
            shown.acChoice->trigger();
        });
        TArcDocument* document = nullptr;
        ASSERT_TRUE(form->LoadSelected(document, true));
        std::unique_ptr<TArcDocument> owned(document);
        ASSERT_NE(document, nullptr);
        // Record 2 was chosen rather than the record the list opens on, so this shows that the
        // choice decided what was loaded.
        EXPECT_EQ(document->ArchNumber()->GetText().trimmed(), u"000002"_s);
        EXPECT_EQ(form->szBase->active(), true);
    }
    // Without showing: the current record, into the model given.
    auto form = list();
    std::unique_ptr<TArcDocument> given(CreateDocumentModel(0));
    // The pointer already names a model, so the form must fill that one and leave the pointer
    // unchanged; ownership stays with the unique_ptr.
    TArcDocument* document = given.get();
    ASSERT_TRUE(form->LoadSelected(document, false));
    EXPECT_EQ(document, given.get());
    EXPECT_FALSE(form->isVisible());
    // Nothing was chosen here, so the expected number is read from the record the form itself
    // stands on.
    EXPECT_EQ(given->ArchNumber()->GetText().trimmed(), form->szBase->FieldAsTrimString(u"FKOD_ARC"_s));
}

TEST_F(ArchiveListTest, AFailedLoadFreesTheModelItMadeAndKeepsAPassedOne) {
    // With the field list and its index gone and the messages answered with Cancel, both loads
    // below fail.
    QFile::remove(path("DBF/VAR.DBF"));
    QFile::remove(path("DBF/VAR.CDX"));
    rtl::ScriptedQuestioner messages;
    for (int i = 0; i < 4; ++i)
        messages.answer(rtl::mrCancel);
    {
        auto form = list();
        TArcDocument* document = nullptr;
        EXPECT_FALSE(form->LoadSelected(document, false));
        // A null pointer after the failure means that the caller has nothing to free.
        EXPECT_EQ(document, nullptr);
    }
    auto form = list();
    std::unique_ptr<TArcDocument> given(CreateDocumentModel(0));
    TArcDocument* document = given.get();
    EXPECT_FALSE(form->LoadSelected(document, false));
    EXPECT_EQ(document, given.get());
    // The module's tables are closed again: its goods table opens exclusively.
    TSouz table;
    // An exclusive open succeeds only when nobody else has the table open. The form is still alive
    // at this point, so the failed load itself must have closed the goods table, not the form's
    // destructor.
    table.SetNormalName(ArchiveFolderPath + u"ARCH_TOV.DBF"_s);
    table.setExclusive(true);
    QString message;
    EXPECT_EQ(table.TryOpen(message), 1) << message.toStdString();
}

TEST_F(ArchiveListTest, DeleteTogglesTheMarkedDocumentsInAllTablesOrTheCurrentOne) {
    {
        // Document 000001 is deleted beforehand so that the same action has one document to recall
        // and one to delete. The block ends the module before the list opens the same tables.
        TArchivModule module;
        module.SetArchive(ArchiveFolderPath, 0, anArchive);
        ASSERT_TRUE(module.DeleteDocument(u"000001"_s, true));
    }
    auto form = list();
    form->SetEditAllowed(true);
    form_script::FormScript user;
    user.act([](QDialog& dialog) {
        auto& shown = static_cast<TfrmArchive&>(dialog);
        deleteMarkedFirstTwo(shown);
        // None marked: the current one.
        shown.grdBase->UnmarkAll();
        // With no marks left the action works on the current record, here 000003.
        shown.szBase->go(3);
        shown.acDel->trigger();
        dialog.reject();
    });
    TArcDocument* document = nullptr;
    form->LoadSelected(document, true);
    // The toggle has recalled 000001, which was deleted before, and deleted 000002; the second
    // trigger deleted 000003. The loop below expects the same for both rows of each document in
    // the other tables.
    EXPECT_EQ(rows("ARCHIV/ARCHIV.DBF"), (QStringList{"000001", "000002*", "000003*"}));
    for (const char* t : kOtherTables)
        EXPECT_EQ(rows(std::string("ARCHIV/") + t),
                  (QStringList{"000001", "000001", "000002*", "000002*", "000003*", "000003*"}))
            << t;
}

TEST_F(ArchiveListTest, CopyingCreatesTheTablesOfAnEmptyFolderAndReplacesADocumentWithTheSameKey) {
    // Each call builds a new list and queues two answers in the order the dialogs open: first the
    // list, then the folder dialog that acExport brings up from inside it. Both have to be queued
    // before LoadSelected, which runs them.
    const auto copyMarked = [this](const QString& folder) {
        auto form = list();
        form_script::FormScript user;
        user.act([&](QDialog& dialog) {
            auto& shown = static_cast<TfrmArchive&>(dialog);
            shown.grdBase->SetMark(1, true);
            shown.grdBase->SetMark(3, true);
            shown.acExport->trigger();
            dialog.reject();
        });
        user.act(chooseFolder(folder));
        TArcDocument* document = nullptr;
        form->LoadSelected(document, true);
    };
    // The folder exists but is empty, so the copy has to create the tables. Records 1 and 3 are
    // marked, and 000002 must not appear.
    copyMarked(path("OTHER"));
    EXPECT_EQ(rows("OTHER/ARCHIV.DBF"), (QStringList{"000001", "000003"}));
    EXPECT_EQ(rows("OTHER/ARCH_TOV.DBF"), (QStringList{"000001", "000001", "000003", "000003"}));
    {
        const int before = sx_WorkArea({});
        sx_Use(file("OTHER/ARCHIV.DBF"), "COPY", xbase::kOpenShared, xbase::kDriverCdx);
        // A positive order number shows that the new main table was also given its KODARC tag, not
        // only its rows.
        EXPECT_GT(sx_TagArea("KODARC"), 0);
        sx_Close();
        sx_Select(before);
    }
    // Again: the rows there are replaced, not doubled.
    copyMarked(path("OTHER"));
    // Simple appending would give four main rows and eight goods rows here.
    EXPECT_EQ(rows("OTHER/ARCHIV.DBF"), (QStringList{"000001", "000003"}));
    EXPECT_EQ(rows("OTHER/ARCH_TOV.DBF"), (QStringList{"000001", "000001", "000003", "000003"}));
}

TEST_F(ArchiveListTest, CopyingIntoAFolderOfAnotherStructureCopiesNothing) {
    QDir(path("OTHER")).removeRecursively();
    QDir().mkpath(path("OTHER"));
    // The main table in this folder has two fields against the four of kListMain, so the
    // structures differ.
    makeArchive("OTHER", {{"000009", "ЧУЖАЯ"}}, {{"FKOD_ARC", 'C', 6}, {"FV2C", 'C', 40}});
    rtl::ScriptedQuestioner messages;
    for (int i = 0; i < 4; ++i)
        messages.answer(rtl::mrOk);
    auto form = list();
    form_script::FormScript user;
    user.act([](QDialog& dialog) {
        auto& shown = static_cast<TfrmArchive&>(dialog);
        shown.grdBase->SetMark(1, true);
        shown.acExport->trigger();
        dialog.reject();
    });
    user.act(chooseFolder(path("OTHER")));
    TArcDocument* document = nullptr;
    form->LoadSelected(document, true);
    QStringList told;
    for (const rtl::Question& q : messages.questions())
        told << q.text;
    // The whole list of messages is compared, so one telling for the entire copy is required, with
    // no second message beside it.
    EXPECT_EQ(told, QStringList{u"Структура файлов не совпадает, копирование не возможно"_s})
        << told.join(u'|').toStdString();
    // The document that was there is still alone and not marked as deleted.
    EXPECT_EQ(rows("OTHER/ARCHIV.DBF"), (QStringList{"000009"}));
}

TEST_F(ArchiveListTest, TakingGivesADocumentWhoseKeyIsHereTheNextNumberAndKeepsAFreeOne) {
    // The three keys cover the cases: 000002 is already used in this archive, 000007 is free, and
    // 000008 is never marked and so must stay behind.
    makeArchive("OTHER",
                {{"000002", "ЗАНЯТАЯ", "ИМ"}, {"000007", "СВОБОДНАЯ", "ЭК"}, {"000008", "НЕ ВЗЯТАЯ", "ИМ"}});
    // The source lacks a tag of this archive's main table until the take gives it one.
    testsupport::addTags(file("ARCHIV/ARCHIV.DBF"), {{"NAIM", "FV2C"}});
    auto form = list();
    form->SetEditAllowed(true);
    QString sourceCaption;
    bool sourceHasTag = false;
    bool importHidden = false;
    form_script::FormScript user;
    user.act([&](QDialog& dialog) {
        auto& shown = static_cast<TfrmArchive&>(dialog);
        // The visibility is read before edit mode is switched on, since the import action appears
        // only with it.
        importHidden = !shown.acImport->isVisible();
        shown.SetEditMode(true);
        EXPECT_TRUE(shown.acImport->isVisible());
        EXPECT_TRUE(shown.acImport->isEnabled());
        // The trigger opens two more dialogs from inside this one, the folder choice and then the
        // source's own list, answered by the two scripts queued below. When it returns, the
        // documents have been taken.
        shown.acImport->trigger();
        // After the take the list stands on its last record, where the newly added rows end.
        EXPECT_EQ(shown.szBase->recNo(), shown.szBase->recordCount());
        dialog.reject();
    });
    user.act(chooseFolder(path("OTHER")));
    user.act([&](QDialog& dialog) {
        auto& source = static_cast<TfrmArchive&>(dialog);
        sourceCaption = source.windowTitle();
        // Read while the source list is on screen: the missing tag must have been added by the
        // time the user can choose from it.
        sourceHasTag = source.szBase->tagOrder(u"NAIM"_s) > 0;
        source.grdBase->SetMark(1, true);
        source.grdBase->SetMark(2, true);
        source.acChoice->trigger();
    });
    TArcDocument* document = nullptr;
    form->LoadSelected(document, true);
    EXPECT_TRUE(importHidden);
    EXPECT_EQ(sourceCaption, u"Добавление ГТД из каталога "_s + StoredFolder(path("OTHER")));
    EXPECT_TRUE(sourceHasTag);
    // The taken 000002 gets the counter's next number, 41 + 1, while 000007 keeps its own. Both
    // follow the three rows already here, which stay unchanged.
    EXPECT_EQ(rows("ARCHIV/ARCHIV.DBF"), (QStringList{"000001", "000002", "000003", "000042", "000007"}));
    // The first six goods rows belong to this archive's own three documents, so mid(6) leaves just
    // the taken ones. Their keys must match the new main rows, so the renumbering has to reach the
    // goods too.
    EXPECT_EQ(rows("ARCHIV/ARCH_TOV.DBF").mid(6), (QStringList{"000042", "000042", "000007", "000007"}));
}

TEST_F(ArchiveListTest, ADocumentWithABusyRowIsNamedAndLeftWhole) {
    // Record 2 is the second goods row of 000001. Holding this one row in one table must keep the
    // whole document from being deleted.
    const testsupport::RecordHolder holder(file("ARCHIV/ARCH_GRB.DBF"), 2);
    ASSERT_TRUE(holder.held());
    auto form = list();
    form->SetEditAllowed(true);
    rtl::ScriptedQuestioner messages;
    // The table catalogue the list misses is told of too.
    for (int i = 0; i < 2; ++i)
        messages.answer(rtl::mrOk);
    form_script::FormScript user;
    user.act([](QDialog& dialog) {
        deleteMarkedFirstTwo(static_cast<TfrmArchive&>(dialog));
        dialog.reject();
    });
    TArcDocument* document = nullptr;
    form->LoadSelected(document, true);
    QStringList told;
    for (const rtl::Question& q : messages.questions())
        told << q.text;
    // Other messages may come as well, so the text is looked for among them rather than compared
    // with the full list.
    EXPECT_TRUE(told.contains(u"Не удалены документы:\rГТД с номером : 000001"_s))
        << told.join(u'|').toStdString();
    // The refusal of 000001 does not stop the run: 000002, marked after it, is still deleted.
    EXPECT_EQ(rows("ARCHIV/ARCHIV.DBF"), (QStringList{"000001", "000002*", "000003"}));
    // Record 1 is not held, yet it must carry no star either, or the document would be left half
    // deleted.
    EXPECT_EQ(rows("ARCHIV/ARCH_GRB.DBF"),
              (QStringList{"000001", "000001", "000002*", "000002*", "000003", "000003"}));
}

TEST_F(ArchiveListTest, WithoutTheRightsNewAndDeleteAreOffAndRefuse) {
    // The users table is written before the login, so that the login finds these rights.
    admintest::ProgramUsers::write("++-+++-");
    admintest::ProgramUsers::logIn(u"Пользователь"_s);
    auto form = list();
    form->SetEditAllowed(true);
    bool insertEnabled = true;
    bool deleteEnabled = true;
    rtl::ScriptedQuestioner messages;
    for (int i = 0; i < 6; ++i)
        messages.answer(rtl::mrOk);
    form_script::FormScript user;
    user.act([&](QDialog& dialog) {
        auto& shown = static_cast<TfrmArchive&>(dialog);
        shown.SetEditMode(true);
        insertEnabled = shown.acInsert->isEnabled();
        deleteEnabled = shown.acDel->isEnabled();
        // The two methods are called directly because a disabled action would ignore trigger().
        // This way their own check of the rights is reached, and each must tell its refusal.
        shown.acInsertExecute();
        shown.acDelArchiveExecute();
        dialog.reject();
    });
    TArcDocument* document = nullptr;
    form->LoadSelected(document, true);
    // The login is not among the things the fixture restores, so the administrator is logged in
    // again here for the tests that follow.
    admintest::ProgramUsers::logIn(u"Администратор"_s);
    EXPECT_FALSE(insertEnabled);
    EXPECT_FALSE(deleteEnabled);
    QStringList told;
    for (const rtl::Question& q : messages.questions())
        told << q.text;
    EXPECT_TRUE(told.contains(u"У Вас нет права на создание документа!"_s)) << told.join(u'|').toStdString();
    EXPECT_TRUE(told.contains(u"У Вас нет права на удаление документа!"_s)) << told.join(u'|').toStdString();
    // The refused delete has left all three documents in place, and the refused insert has added
    // no row.
    EXPECT_EQ(rows("ARCHIV/ARCHIV.DBF"), (QStringList{"000001", "000002", "000003"}));
}

}  // namespace
