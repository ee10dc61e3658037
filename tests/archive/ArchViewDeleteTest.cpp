// Deleting, restoring, packing and clearing in the archive service over a kind-0 archive whose first
// declaration has a ДТС-1 and a vehicle card: the questions answered by the scripted user, the records
// read back from the tables.
#include "archive/ArchView.h"

#include "ArchiveTestTables.h"
#include "archive/ArchiveChoice.h"
#include "core/base/ProgramPaths.h"
#include "core/settings/SetGroupsDocs.h"
#include "core/settings/Settings.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/DialogsHost.h"
#include "platform/widgets/SelectDir.h"
#include "platform/win/IniFile.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/DeletedScope.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/WorkArea.h"
#include "support/ArchiveModuleTags.h"
#include "support/CatalogueTables.h"
#include "support/DbfTables.h"
#include "support/FormScript.h"
#include "support/NoBusyFileWait.h"
#include "support/OwnConfigFolder.h"
#include "support/RecordHolder.h"
#include "support/TempDir.h"
#include "ui/dialogs/frmChoiceLinkedDocs.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using testsupport::DbfField;

namespace {

// The rows are laid out so that the mark strings tell the declarations apart: 000001 has two goods
// rows and 000002 has one, so "**-" in the goods table means that only the first declaration was
// deleted. Both linked documents belong to 000001.
class ArchViewDeleteTest : public ::testing::Test {
  protected:
    ArchViewDeleteTest() {
        InstallArchiveChoice();
        testsupport::makeDbfTable(archive("ARCHIV.DBF"), {{"FKOD_ARC", 'C', 6}}, {{"000001"}, {"000002"}});
        archivetest::tag(archive("ARCHIV.DBF"), {{"NOM_P", "FKOD_ARC"}, {"KODARC", "FKOD_ARC"}});
        testsupport::makeDbfTable(archive("ARCH_TOV.DBF"), {{"FKOD_ARC", 'C', 6}, {"FV32", 'N', 3}},
                                  {{"000001", "1"}, {"000001", "2"}, {"000002", "1"}});
        archivetest::tag(archive("ARCH_TOV.DBF"), {{"NOM_P", "FKOD_ARC+STRZERO(FV32,3)"}});
        for (const char* name : {"ARCH_OB.DBF", "ARCH_G47.DBF", "ARCH_GRB.DBF", "ARCH_GPL.DBF"})
            testsupport::makeDbfTable(archive(name), {{"FKOD_ARC", 'C', 6}}, {{"000001"}, {"000002"}});
        // The linked kinds: a ДТС-1 and a vehicle card of the first declaration, no ДТС-2 or КТС.
        const std::vector<DbfField> linked{{"FNOM_P", 'C', 6}, {"FKOD_ARC", 'C', 6}};
        testsupport::makeDbfTable(archive("ARCH_D1.DBF"), linked, {{"000010", "000001"}});
        testsupport::makeDbfTable(archive("ARCH_KAR.DBF"), linked, {{"000030", "000001"}});
        testsupport::makeDbfTable(archive("ARCH_D2.DBF"), linked);
        testsupport::makeDbfTable(archive("ARCH_K.DBF"), {{"NUM_KTS", 'C', 6}, {"FKOD_ARC", 'C', 6}});
        // The dependent tables of the linked kinds are created without rows, so the linked
        // documents consist of their main record only.
        for (const char* name :
             {"ARCH_DT1.DBF", "ARCH_DO1.DBF", "ARCH_DG1.DBF", "ARCH_DT2.DBF", "ARCH_DO2.DBF", "ARCH_DG2.DBF",
              "ARCH_K_T.DBF", "ARCH_K_D.DBF", "ARCH_K47.DBF"})
            testsupport::makeDbfTable(archive(name), {{"FNOM_P", 'C', 6}});
        for (const char* name : {"ARCH_D1.DBF", "ARCH_KAR.DBF", "ARCH_D2.DBF", "ARCH_K.DBF"})
            archivetest::tag(archive(name), {{"KODARC", "FKOD_ARC"}});
        // Each kind the tests open or look for links in gets its tags, after all the tables have
        // been created. Kind 21 is the ДТС-1 one, opened on its own in a later test.
        for (int kind : {0, 14, 21, 28, 42})
            testsupport::addModuleTags(folders_.archiveFolder(), kind);
        // Held in an optional so that the setting starts only here, after the tables are made and
        // before the form opens them. The destructor ends the two in reverse order.
        listed_.emplace();
        form_ = std::make_unique<TfrmArchView>();
        form_->SetMode(1);
        form_->FDocType = 0;
        form_->OpenKindTables(0);
    }
    ~ArchViewDeleteTest() override {
        form_.reset();
        listed_.reset();
    }

    std::string archive(const std::string& name) const { return folders_.archive(name); }

    // The deleted marks of a table's records, in file order ("-" live, "*" deleted).
    std::string marks(const std::string& name) const {
        // Goes by record number from 1, so position n of the string is record n whatever the index
        // order. For example "*-" is a deleted first record and a live second one. The previous
        // work area is selected again at the end, so the form's position is kept.
        std::string out;
        const int before = sx_WorkArea({});
        sx_Use(archive(name), "READ", xbase::kOpenShared, xbase::kDriverCdx);
        for (uint32_t r = 1; r <= sx_RecCount(); ++r) {
            sx_Go(r);
            out += sx_Deleted() ? '*' : '-';
        }
        sx_Close();
        sx_Select(before);
        return out;
    }
    uint32_t records(const std::string& name) const { return recordsAt(archive(name)); }
    // The count includes records that are marked deleted, so deletion alone does not lower it and
    // only packing or clearing does. It takes a full path because the long-term copies lie outside
    // the archive folder.
    static uint32_t recordsAt(const std::string& path) {
        const int before = sx_WorkArea({});
        sx_Use(path, "COUNT", xbase::kOpenShared, xbase::kDriverCdx);
        const uint32_t n = sx_RecCount();
        sx_Close();
        sx_Select(before);
        return n;
    }

    testsupport::OwnConfigFolder config_;
    vcl::DialogsHost host_;
    archivetest::ArchiveFolders folders_;
    std::optional<DeletedVisible> listed_;
    std::unique_ptr<TfrmArchView> form_;
};

TEST_F(ArchViewDeleteTest, WithoutTheLinkedTheCurrentDocumentsTablesOneToThreeAreMarkedAndRecalled) {
    form_script::FormScript user;
    // The second value of the step is the choice about linked documents: with false the deletion
    // starts straight after Да, with true the list of documents opens next.
    user.step({{}, false, u"Да"_s, false, {}});
    form_->FTables[0]->go(1);
    // The tests call this by hand after moving, so that the form takes up the new current record.
    // Whether the button deletes or restores depends on that record.
    form_->RecordChanged();
    form_->bnDelete->click();
    EXPECT_EQ(marks("ARCHIV.DBF"), "*-");
    EXPECT_EQ(marks("ARCH_TOV.DBF"), "**-");
    EXPECT_EQ(marks("ARCH_OB.DBF"), "*-");
    // The box 47 table is the fourth of the kind and keeps its row live: without the linked
    // documents only the declaration, goods and back side tables are touched. The linked ДТС-1
    // stays as well.
    EXPECT_EQ(marks("ARCH_G47.DBF"), "--");
    EXPECT_EQ(marks("ARCH_D1.DBF"), "-");
    // The current document is handled without a mark of the user's, and none may remain
    // afterwards.
    EXPECT_TRUE(form_->FMarked.isEmpty());
    // The same button now restores, because the current record is deleted; the second click below
    // takes that path.
    EXPECT_EQ(form_->bnDelete->text(), u"&Восстановить"_s);
    user.step({{}, false, u"Да"_s, false, {}});
    form_->bnDelete->click();
    EXPECT_EQ(marks("ARCHIV.DBF"), "--");
    EXPECT_EQ(marks("ARCH_TOV.DBF"), "---");
}

TEST_F(ArchViewDeleteTest, WithTheLinkedTheListNamesThemAndAnUntickedOneStays) {
    form_script::FormScript user;
    QStringList lines;
    user.step({{}, true, u"Да"_s, false, {}});
    // Runs while the list is open: the texts are read before anything is unticked, and the button
    // then accepts what is still ticked.
    user.act([&](QDialog& d) {
        auto& list = static_cast<TfrmChoiceLinkedDocs&>(d);
        for (int i = 0; i < list.cListDocs->count(); ++i)
            lines << list.cListDocs->item(i)->text();
        // Row 0 is the declaration itself, row 1 the ДТС-1 and row 2 the vehicle card, so this
        // leaves the card out of the deletion.
        list.cListDocs->item(2)->setCheckState(Qt::Unchecked);
        list.bnConvert->click();
    });
    form_->FTables[0]->go(1);
    form_->RecordChanged();
    form_->bnDelete->click();
    EXPECT_EQ(lines, (QStringList{u"ГТД с номером : 000001"_s, u" ... ДТС1 с номером : 000010"_s,
                                  u" ... Карточка ТС с номером : 000030"_s}));
    EXPECT_EQ(marks("ARCHIV.DBF"), "*-");
    EXPECT_EQ(marks("ARCH_D1.DBF"), "*");
    EXPECT_EQ(marks("ARCH_KAR.DBF"), "-");

    // Cancel changes nothing.
    user.step({{}, true, u"Да"_s, false, {}});
    user.act([](QDialog& d) { static_cast<TfrmChoiceLinkedDocs&>(d).bnCancel->click(); });
    form_->FTables[0]->go(2);
    form_->RecordChanged();
    form_->bnDelete->click();
    // The star is left over from the first half of the test; the dash shows that cancelling spared
    // record 2.
    EXPECT_EQ(marks("ARCHIV.DBF"), "*-");
}

TEST_F(ArchViewDeleteTest, PackRemovesTheDeletedAndClearEmptiesAllButTheSharedLinks) {
    form_script::FormScript user;
    user.step({{}, false, u"Да"_s, false, {}});
    form_->FTables[0]->go(1);
    form_->RecordChanged();
    form_->bnDelete->click();
    user.press(u"OK"_s);
    form_->bnPackClick();
    EXPECT_TRUE(user.asked().back().text.contains(u"Упаковать базу архива ГТД ?"_s));
    // One of the two declarations was deleted, so one remains. Of the three goods rows the two of
    // 000001 go, which also leaves one.
    EXPECT_EQ(records("ARCHIV.DBF"), 1u);
    EXPECT_EQ(records("ARCH_TOV.DBF"), 1u);

    // Clearing asks twice through different channels: this object answers the confirmation, and
    // the form script presses Да in the dialog that warns about the bases cleared together.
    rtl::ScriptedQuestioner confirm;
    confirm.answer(rtl::mrYes);
    user.press(u"Да"_s);
    form_->bnClearClick();
    ASSERT_EQ(confirm.questions().size(), 1u);
    EXPECT_EQ(confirm.questions()[0].text, u"Подтвердите ОЧИСТКУ базы документов!"_s);
    EXPECT_TRUE(user.asked().back().text.contains(
        u"Очистка баз ГТД, временных ГТД и ЗУВ происходит ОДНОВРЕМЕННО!"_s));
    EXPECT_EQ(records("ARCHIV.DBF"), 0u);
    EXPECT_EQ(records("ARCH_OB.DBF"), 0u);
    // ARCH_GPL holds the shared links, so both of its rows survive although the other tables
    // checked here are empty.
    EXPECT_EQ(records("ARCH_GPL.DBF"), 2u);
}

TEST_F(ArchViewDeleteTest, AnotherKindListsOnlyItsOwnDocuments) {
    // The kind field and the open tables have to be switched together; the form was set up for
    // kind 0 by the fixture.
    form_->FDocType = 21;
    form_->OpenKindTables(21);
    form_script::FormScript user;
    QStringList lines;
    user.step({{}, true, u"Да"_s, false, {}});
    user.act([&](QDialog& d) {
        auto& list = static_cast<TfrmChoiceLinkedDocs&>(d);
        for (int i = 0; i < list.cListDocs->count(); ++i)
            lines << list.cListDocs->item(i)->text();
        list.bnConvert->click();
    });
    form_->bnDelete->click();
    // The document heads its own list, so it appears without the " ... " that introduces a linked
    // one. The declaration it belongs to is not offered and stays live.
    EXPECT_EQ(lines, QStringList{u"ДТС1 с номером : 000010"_s});
    EXPECT_EQ(marks("ARCH_D1.DBF"), "*");
    EXPECT_EQ(marks("ARCHIV.DBF"), "--");
}

// The long-term archive's automatic copy on deletion, its folder given by hand: the settings made for the
// test and the program folder whose TALVIR.INI keeps the last folder.
class ArchViewDeleteBackupTest : public ArchViewDeleteTest {
  protected:
    // The base constructor has already built the form, so the settings are created after it and
    // reach it only through Settings(). ProgramDir is redirected before CreateSettings(), and both
    // old folders are saved before either global changes.
    ArchViewDeleteBackupTest() : savedProgram_(ProgramDir), savedDbf_(DbfDir) {
        ProgramDir = DbfDir = StoredFolder(QString::fromStdString(program_.path()));
        // The tags the long-term tables are given.
        cataloguetest::makeIndexes(program_.file("INDEXES.DBF"),
                                   {{"ARCHIV", "NOM_P", "FKOD_ARC"},
                                    {"ARCHIV", "KODARC", "FKOD_ARC"},
                                    {"ARCH_TOV", "NOM_P", "FKOD_ARC+STRZERO(FV32,3)"},
                                    {"ARCH_D1", "NOM_P", "FNOM_P"},
                                    {"ARCH_D1", "KODARC", "FKOD_ARC"}});
        testsupport::addTags(program_.file("INDEXES.DBF"), {{"DBNAME", "DBNAME"}});
        CreateSettings();
        // With these two switched on, a deletion first copies the documents to the long-term
        // archive; with the setting below, the tests have to answer a folder dialog.
        Settings()->DocBackup->BackArchUse->Value = true;
        Settings()->DocBackup->BackAutoBack->Value = true;
        Settings()->DocBackup->BackDirNameKind->Value = u"1"_s;
    }
    ~ArchViewDeleteBackupTest() override {
        DestroySettings();
        ProgramDir = savedProgram_;
        DbfDir = savedDbf_;
    }
    // The folder chosen when the copy asks for one.
    std::function<void(QDialog&)> chooseFolder() const {
        // The path is captured by value, because the returned step runs long after this method has
        // ended. The test does not create the HAND folder itself.
        const QString folder = StoredFolder(QString::fromStdString(program_.path())) + u"HAND"_s;
        return [folder](QDialog& dialog) {
            auto& d = static_cast<TSelectDir&>(dialog);
            d.DirEdit->setText(folder);
            d.OKButton->click();
        };
    }
    std::string hand(const std::string& name) const { return program_.file("HAND/" + name); }

    testsupport::TempDir program_;
    QString savedProgram_, savedDbf_;
};

TEST_F(ArchViewDeleteTest, ADocumentWhoseRowsAnotherProcessHoldsIsNamedAndTheOthersAreDeleted) {
    // Another process keeps record 1 of the ДТС-1 table, the only one there, so that document
    // cannot be marked deleted.
    const testsupport::RecordHolder holder(archive("ARCH_D1.DBF"), 1);
    // Stops the test when the other process did not get the record, since the checks below would
    // then say nothing about a busy row.
    ASSERT_TRUE(holder.held());
    form_script::FormScript user;
    user.step({{}, true, u"Да"_s, false, {}});
    user.act([](QDialog& d) { static_cast<TfrmChoiceLinkedDocs&>(d).bnConvert->click(); });
    user.press(u"OK"_s);
    form_->FTables[0]->go(1);
    form_->RecordChanged();
    form_->bnDelete->click();
    // The message lists only the failed document, after a carriage return and not a line feed.
    EXPECT_EQ(user.texts().last().toStdString(), "Не удалены документы:\rДТС1 с номером : 000010");
    EXPECT_EQ(marks("ARCHIV.DBF"), "*-");
    // The card comes after the ДТС-1 in the list, so its star shows that the run goes on past a
    // document that failed.
    EXPECT_EQ(marks("ARCH_KAR.DBF"), "*");
    EXPECT_EQ(marks("ARCH_D1.DBF"), "-");
    // The browser is back on the record it stood on.
    EXPECT_EQ(form_->FTables[0]->recNo(), 1u);
}

TEST_F(ArchViewDeleteTest, WithoutTheLinkedADocumentWithABusyRowIsNamedAndLeftWhole) {
    // The second goods row of the first declaration is held by another process.
    const testsupport::RecordHolder holder(archive("ARCH_TOV.DBF"), 2);
    ASSERT_TRUE(holder.held());
    form_script::FormScript user;
    user.step({{}, false, u"Да"_s, false, {}});
    user.press(u"OK"_s);
    // Both declarations are marked, and only the first owns the busy row; the second shows that
    // the others are still deleted.
    form_->FMarked = {1, 2};
    form_->bnDelete->click();
    EXPECT_EQ(user.pending(), 0u);
    EXPECT_EQ(user.texts().last().toStdString(), "Не удалены документы:\rГТД с номером : 000001");
    EXPECT_EQ(marks("ARCHIV.DBF"), "-*");
    // The first goods row of 000001 is free, yet it stays live too, as do the declaration record
    // and the back side: a document is deleted with all its rows or not at all. The star is the
    // goods row of 000002.
    EXPECT_EQ(marks("ARCH_TOV.DBF"), "--*");
    EXPECT_EQ(marks("ARCH_OB.DBF"), "-*");
}

TEST_F(ArchViewDeleteTest, MarksAlreadyInTheTargetStateChangeNothingWhateverTheAnswer) {
    form_script::FormScript user;
    user.step({{}, false, u"Да"_s, false, {}});
    form_->FTables[0]->go(1);
    form_->RecordChanged();
    form_->bnDelete->click();
    ASSERT_EQ(marks("ARCHIV.DBF"), "*-");
    // Record 2 is live, so the button deletes; the only mark is on the deleted record 1.
    form_->FTables[0]->go(2);
    form_->RecordChanged();
    // The current record sets the direction, here deletion, while the marks set what it applies
    // to. Record 1 is already deleted, so there is nothing left to do.
    form_->FMarked = {1};
    user.step({{}, false, u"Да"_s, false, {}});
    form_->bnDelete->click();
    // Record 2 stays live although the browser stands on it: once there are marks, the current
    // record is not added to them.
    EXPECT_EQ(marks("ARCHIV.DBF"), "*-");
    EXPECT_EQ(marks("ARCH_TOV.DBF"), "**-");
    EXPECT_EQ(form_->FMarked, QList<uint32_t>{1});
}

TEST_F(ArchViewDeleteTest, PackStopsAtATableAnotherProcessHoldsWithTheEarlierOnesPacked) {
    form_script::FormScript user;
    user.step({{}, false, u"Да"_s, false, {}});
    form_->FTables[0]->go(1);
    form_->RecordChanged();
    form_->bnDelete->click();
    // The second process is started with the browser's tables closed, so that it holds no more than
    // its own goods table open.
    form_->CloseTables();
    const testsupport::RecordHolder holder(archive("ARCH_TOV.DBF"), 3);
    ASSERT_TRUE(holder.held());
    form_->OpenKindTables(0);
    // OK starts the packing, and Отмена answers the question whether to try the busy table again.
    user.press(u"OK"_s).press(u"Отмена"_s);
    // Takes away the wait for a busy file, so that the question comes without delay.
    const testsupport::NoBusyFileWait atOnce;
    form_->bnPackClick();
    EXPECT_EQ(user.texts().last().toStdString(),
              "Файл \"ARCH_TOV.DBF\" занят другим пользователем. Повторить ?");
    // The tables are packed in order: ARCHIV had already shrunk from two records to one when
    // ARCH_TOV stopped the run. ARCH_TOV keeps its three records, two of them deleted, and
    // ARCH_OB, not reached, keeps its deleted one.
    EXPECT_EQ(records("ARCHIV.DBF"), 1u);
    EXPECT_EQ(records("ARCH_TOV.DBF"), 3u);
    EXPECT_EQ(records("ARCH_OB.DBF"), 2u);
    // Packing closes nothing for good: the browser's tables are open again even after the run was
    // broken off.
    EXPECT_TRUE(form_->FTables[0]->active());
}

TEST_F(ArchViewDeleteBackupTest,
       TheTickedDocumentsGoToTheLongTermArchiveFirstTheLaterKindsWhereTheFirstWent) {
    form_script::FormScript user;
    user.step({{}, true, u"Да"_s, false, {}});
    user.act([](QDialog& d) {
        auto& list = static_cast<TfrmChoiceLinkedDocs&>(d);
        list.cListDocs->item(2)->setCheckState(Qt::Unchecked);
        list.bnConvert->click();
    });
    // One folder answer serves two kinds: the declaration asks for the folder, and the ДТС-1
    // follows into the same one without a second dialog.
    user.act(chooseFolder());
    form_->FTables[0]->go(1);
    form_->RecordChanged();
    form_->bnDelete->click();
    EXPECT_EQ(user.pending(), 0u);
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(hand("ARCHIV.DBF"))));
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(hand("ARCH_D1.DBF"))));
    // The unticked vehicle card is neither copied nor deleted.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(hand("ARCH_KAR.DBF"))));
    EXPECT_EQ(marks("ARCHIV.DBF"), "*-");
    EXPECT_EQ(marks("ARCH_D1.DBF"), "*");

    // Restoring copies nothing: no folder is asked for.
    QFile::remove(QString::fromStdString(hand("ARCHIV.DBF")));
    user.step({{}, true, u"Да"_s, false, {}});
    // No folder step follows this one in the script, unlike in the deletion above.
    user.act([](QDialog& d) { static_cast<TfrmChoiceLinkedDocs&>(d).bnConvert->click(); });
    form_->FTables[0]->go(1);
    form_->RecordChanged();
    form_->bnDelete->click();
    EXPECT_EQ(user.pending(), 0u);
    EXPECT_EQ(marks("ARCHIV.DBF"), "--");
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(hand("ARCHIV.DBF"))));
}

TEST_F(ArchViewDeleteBackupTest, WithoutTheLinkedTheMarkedAreCopiedOnceBeforeTheFirstIsDeleted) {
    form_script::FormScript user;
    user.step({{}, false, u"Да"_s, false, {}});
    // A single folder answer for two documents: the marked ones are copied together and not one by
    // one.
    user.act(chooseFolder());
    form_->FMarked = {1, 2};
    form_->bnDelete->click();
    EXPECT_EQ(user.pending(), 0u);
    EXPECT_EQ(marks("ARCHIV.DBF"), "**");
    // Both declarations are in the copy, so the second was not lost to the deletion of the first.
    EXPECT_EQ(recordsAt(hand("ARCHIV.DBF")), 2u);
    // Marks set by the user are kept after a deletion, in contrast to the current document taken
    // without a mark.
    EXPECT_EQ(form_->FMarked, (QList<uint32_t>{1, 2}));
}

TEST_F(ArchViewDeleteBackupTest, MoveToTheArchiveTellsWhatWasCopiedAndLeavesNoMarkItMade) {
    // Three outcomes, each with its own message: the current document alone, two marked ones, and
    // a folder dialog that is refused.
    const struct {
        QList<uint32_t> marked;
        bool chosen;
        const char* message;
    } cases[] = {
        {{}, true, "Документ скопирован в архив"},
        {{1, 2}, true, "Отмеченные документы скопированы в архив"},
        {{}, false, "Документ(ы) не был(и) скопирован(ы) в архив!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // A new script for each case, so that the last text read below belongs to this case and
        // not to the one before.
        form_script::FormScript user;
        // The folder is asked each time: the copy of the menu item never reuses the last one.
        if (c.chosen)
            user.act(chooseFolder());
        else
            user.act([](QDialog& dialog) { dialog.reject(); });
        user.press(u"OK"_s);
        // With an empty list of marks, record 1 is the document that gets copied.
        form_->FTables[0]->go(1);
        form_->FMarked = c.marked;
        form_->mnuBakMove->setVisible(true);
        form_->mnuBakMove->trigger();
        EXPECT_EQ(user.texts().last().toStdString(), c.message);
        // The list is as it was before the command: empty when the current document was taken, and
        // still 1 and 2 when those were marked.
        EXPECT_EQ(form_->FMarked, c.marked);
    }
    // Despite its name the menu item only copies: after all three cases both declarations are live
    // in the working archive.
    EXPECT_EQ(marks("ARCHIV.DBF"), "--");
}

}  // namespace
