// Copying the marked documents of the archive browser into another archive folder over real tables: the
// target's own counter, the linked documents following their declaration, what is left out, the archive
// folder refused, a target held at reindex, and the merge window of the import items.
#include "archive/ArchView.h"

#include "MergeFolders.h"
#include "archive/ArcMerge.h"
#include "archive/ArchiveChoice.h"
#include "archive/fmExport.h"
#include "platform/vcl/FolderEdit.h"
#include "platform/xbase/DeletedScope.h"
#include "support/FormScript.h"
#include "support/OwnConfigFolder.h"
#include "support/ProcessHolder.h"
#include "ui/dialogs/frmChoiceLinkedDocs.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using mergetest::readRows;

namespace archviewexporttest {

// Each test queues the answers to the coming dialogs in a FormScript, calls the browser's own
// method, and then reads the tables on disk. The source archive and an open browser on kind 0 are
// made anew for every test, and TGT starts as an empty folder without a counter or tables, so what
// a test finds there was put there by the test or by the copy.
class ArchViewExportTest : public ::testing::Test {
  protected:
    ArchViewExportTest() {
        InstallArchiveChoice();
        // Two declarations, the second with goods rows of which the middle one is deleted, and the first
        // with two ДТС-1.
        folders.makeKinds(
            "ARCHIV",
            {
                {"ARCHIV", {{"000001", "1", "ПЕРВАЯ"}, {"000002", "2", "ВТОРАЯ"}, {"000003", "1", "ТРЕТЬЯ"}}},
                {"ARCH_TOV",
                 {{"000001", "1", "ТОВАР11"},
                  {"000002", "1", "ТОВАР21"},
                  {"000002", "2", "УДАЛЕН"},
                  {"000002", "3", "ТОВАР23"},
                  {"000003", "1", "ТОВАР31"}}},
                {"ARCH_D1", {{"000010", "000001", "1"}, {"000011", "000001", "1"}}},
                {"ARCH_DT1", {{"000010", "000001", "1"}, {"000011", "000001", "1"}}},
            });
        // Record 3 is goods row 2 of declaration 000002. It stays in the table with a deletion
        // mark, between the live rows 1 and 3.
        mergetest::deleteRecords(folders.file("ARCHIV/ARCH_TOV.DBF"), {3});
        // The other kinds linked to a declaration, without documents.
        for (int kind : {14, 28, 42, 112}) {
            // Each kind takes up to seven consecutive slots from its own number, so kind 14 goes
            // through 14 to 20. A slot without a file name gets no table.
            for (int t = 1; t <= 7; ++t) {
                TArchSlot slot;
                ArchiveSlots().GetSlot(kind + t - 1, slot);
                const QString name = ArchiveSlotFileName(slot, anArchive);
                if (!name.isEmpty())
                    testsupport::makeDbfTable(folders.file("ARCHIV/" + name.toStdString()),
                                              {{"FNOM_P", 'C', 6}, {"FKOD_ARC", 'C', 6}});
            }
            // The module's tags need the tables of the kind on disk, so this follows the loop that
            // makes them.
            testsupport::addModuleTags(folders.file("ARCHIV"), kind);
            TArchSlot main;
            ArchiveSlots().GetSlot(kind, main);
            mergetest::MergeFolders::tagTable(
                folders.file("ARCHIV/" + ArchiveSlotFileName(main, anArchive).toStdString()), "KODARC",
                "FKOD_ARC");
        }
        for (const char* table : {"ARCHIV/ARCHIV.DBF", "ARCHIV/ARCH_D1.DBF"})
            mergetest::MergeFolders::tagTable(folders.file(table), "KODARC", "FKOD_ARC");
        QDir().mkpath(QString::fromStdString(folders.file("TGT")));
        // Deleted records have to be visible before the browser opens its tables, and stay so
        // until it is gone. The test of a deleted declaration depends on seeing it in the list.
        listed_.emplace();
        form_ = std::make_unique<TfrmArchView>();
        form_->SetMode(1);
        form_->FDocType = 0;
        form_->OpenKindTables(0);
    }
    ~ArchViewExportTest() override {
        // The form goes before the setting, so the browser never works with its tables under
        // another view of deleted records than the one it opened them with.
        form_.reset();
        listed_.reset();
    }

    // The target folder's counter at the number.
    void counterAt(int number) const {
        // The counter holds the last number given out, as text: with 40 here the first document
        // copied becomes 000041.
        testsupport::makeDbfTable(folders.file("TGT/LOCKS.DBF"), {{"NAME", 'C', 10}, {"NUMBER", 'C', 10}},
                                  {{"ARCHIV", std::to_string(number)}});
    }
    // The scripted user of a copy: the folder, then the list of documents worked by the function.
    void copyTo(form_script::FormScript& user, const QString& folder,
                const std::function<void(TfrmChoiceLinkedDocs&)>& list) {
        // Steps are used up in the order they are queued, so the folder dialog must come first.
        // The cast is unchecked and relies on that order. The dialog is also expected to propose
        // the archive's own folder before the test overwrites it.
        user.act([folder](QDialog& dialog) {
            auto& d = static_cast<TfmExport&>(dialog);
            EXPECT_EQ(d.ediBaseDir->text(), ArchiveFolderPath);
            d.ediBaseDir->setText(folder);
            d.btnCopy->click();
        });
        // An empty function means that the list of documents is not expected to open, as when the
        // folder is refused.
        if (list)
            user.act([list](QDialog& dialog) { list(static_cast<TfrmChoiceLinkedDocs&>(dialog)); });
    }
    // With a null pointer the loop ends at once and the list is only confirmed. Otherwise the
    // lines are collected when the dialog runs, so the list passed in must live until the export
    // has returned.
    static std::function<void(TfrmChoiceLinkedDocs&)> confirm(QStringList* lines = nullptr) {
        return [lines](TfrmChoiceLinkedDocs& list) {
            for (int i = 0; lines && i < list.cListDocs->count(); ++i)
                *lines << list.cListDocs->item(i)->text();
            list.bnConvert->click();
        };
    }
    QString target() const { return folders.stored("TGT"); }

    testsupport::OwnConfigFolder config_;
    mergetest::MergeFolders folders;
    // Declared before the form because members are destroyed in reverse order.
    std::optional<DeletedVisible> listed_;
    std::unique_ptr<TfrmArchView> form_;
};

TEST_F(ArchViewExportTest, ADeclarationGetsTheTargetsNextNumberAndItsDts1TheirOwnFollowingIt) {
    counterAt(40);
    form_->FTables[0]->go(1);
    // The browser is left on record 2, which is where it must stand again after the copy.
    form_->FTables[0]->go(2);
    // Marks are record numbers in the main table, not archive numbers.
    form_->FMarked = {1, 2};
    form_script::FormScript user;
    QStringList lines;
    copyTo(user, target(), confirm(&lines));
    form_->ExportDocuments();
    // A step left over would mean that an expected dialog never opened; the texts of those that
    // did are printed to show where the script stopped.
    EXPECT_EQ(user.pending(), 0u) << user.texts().join(u'|').toStdString();
    ASSERT_EQ(user.asked().size(), 2u);
    EXPECT_EQ(user.asked()[1].title, u"Выбраны следующие документы для копирования"_s);
    // Linked documents come right after the declaration they point to. Both ДТС-1 carry 000001 as
    // their declaration, so nothing stands under 000002.
    EXPECT_EQ(lines, (QStringList{u"ГТД с номером : 000001"_s, u" ... ДТС1 с номером : 000010"_s,
                                  u" ... ДТС1 с номером : 000011"_s, u"ГТД с номером : 000002"_s}));
    // Declaration 1 is 41, declaration 2 is 42; the ДТС-1 take 43 and 44 and the number of their
    // declaration, their rows too; a deleted goods row between two others stays behind.
    EXPECT_EQ(readRows(folders.file("TGT/ARCHIV.DBF")), "000041|1|ПЕРВАЯ, 000042|0|ВТОРАЯ");
    // Goods rows take the new number of their declaration but keep their own row number, so the
    // gap left by row 2 is not closed up.
    EXPECT_EQ(readRows(folders.file("TGT/ARCH_TOV.DBF")),
              "000041|1|ТОВАР11, 000042|1|ТОВАР21, 000042|3|ТОВАР23");
    EXPECT_EQ(readRows(folders.file("TGT/ARCH_D1.DBF")), "000043|000041|1, 000044|000041|1");
    // The second table of the ДТС-1 has to get the same pair of new numbers as the first, or its
    // rows would no longer belong to their document.
    EXPECT_EQ(readRows(folders.file("TGT/ARCH_DT1.DBF")), "000043|000041|1, 000044|000041|1");
    // Two declarations and two ДТС-1 were numbered from one counter: 40 + 2 + 2 = 44.
    EXPECT_EQ(readRows(folders.file("TGT/LOCKS.DBF")), "ARCHIV|44");
    // The archive is as it was, and the browser open on it again, on its record, the marks kept.
    EXPECT_EQ(readRows(folders.file("ARCHIV/ARCHIV.DBF")),
              "000001|1|ПЕРВАЯ, 000002|2|ВТОРАЯ, 000003|1|ТРЕТЬЯ");
    EXPECT_TRUE(form_->FTables[0]->active());
    EXPECT_EQ(form_->FTables[0]->recNo(), 2u);
    EXPECT_EQ(form_->FMarked, (QList<uint32_t>{1, 2}));
}

TEST_F(ArchViewExportTest, TheMarkedGetNumbersInMarkingOrderAndANewFolderItsCounterFromItsTables) {
    // The marks are 3, 1, 2 in both cases. With the counter at 40 they become 41, 42 and 43 in
    // that order; without a counter the highest number present is 7, so they become 8, 9 and 10
    // after the row already there.
    const struct {
        bool counter;          // the folder has a counter at 40
        const char* existing;  // a declaration the folder holds already
        const char* expected;
    } cases[] = {
        {true, nullptr, "000041|1|ТРЕТЬЯ, 000042|1|ПЕРВАЯ, 000043|0|ВТОРАЯ"},
        {false, "000007", "000007|1|СТАРАЯ, 000008|1|ТРЕТЬЯ, 000009|1|ПЕРВАЯ, 000010|0|ВТОРАЯ"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.counter);
        // The folder is emptied for each case, or the counter and tables of the first would decide
        // the numbers of the second.
        QDir(QString::fromStdString(folders.file("TGT"))).removeRecursively();
        QDir().mkpath(QString::fromStdString(folders.file("TGT")));
        if (c.counter)
            counterAt(40);
        if (c.existing) {
            testsupport::makeDbfTable(folders.file("TGT/ARCHIV.DBF"), mergetest::archiveTables().at("ARCHIV"),
                                      {{c.existing, "1", "СТАРАЯ"}}, false);
            mergetest::MergeFolders::tagTable(folders.file("TGT/ARCHIV.DBF"), "KODARC", "FKOD_ARC");
        }
        form_->FMarked = {3, 1, 2};
        form_script::FormScript user;
        // The linked documents unticked are not copied.
        copyTo(user, target(), [](TfrmChoiceLinkedDocs& list) {
            // Linked documents are told from declarations by the prefix of their line, so only
            // these lose their tick.
            for (int i = 0; i < list.cListDocs->count(); ++i)
                if (list.cListDocs->item(i)->text().startsWith(u" ... "_s))
                    list.cListDocs->item(i)->setCheckState(Qt::Unchecked);
            list.bnConvert->click();
        });
        form_->ExportDocuments();
        EXPECT_EQ(user.pending(), 0u) << user.texts().join(u'|').toStdString();
        EXPECT_EQ(readRows(folders.file("TGT/ARCHIV.DBF")), c.expected);
        // No ДТС-1 left ticked: the kind is not copied at all.
        EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(folders.file("TGT/ARCH_D1.DBF"))));
    }
}

TEST_F(ArchViewExportTest, ADeletedDeclarationIsListedButNeitherItNorItsLinkedDocumentsAreCopied) {
    counterAt(40);
    // The record is deleted while the browser has its tables closed, and the browser then opens
    // them with the mark already in place.
    form_->CloseTables();
    mergetest::deleteRecords(folders.file("ARCHIV/ARCHIV.DBF"), {1});
    form_->OpenKindTables(0);
    // Record 1 is the deleted declaration that both ДТС-1 belong to; record 3 is a live one
    // without linked documents.
    form_->FMarked = {1, 3};
    form_script::FormScript user;
    QStringList lines;
    copyTo(user, target(), confirm(&lines));
    form_->ExportDocuments();
    EXPECT_EQ(user.pending(), 0u) << user.texts().join(u'|').toStdString();
    // One deleted declaration, its two ДТС-1 and one live declaration make four lines, all left
    // ticked.
    EXPECT_EQ(lines.size(), 4);
    // The deleted declaration uses up no number: the live one gets 41, not 42.
    EXPECT_EQ(readRows(folders.file("TGT/ARCHIV.DBF")), "000041|1|ТРЕТЬЯ");
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(folders.file("TGT/ARCH_D1.DBF"))));
}

TEST_F(ArchViewExportTest, NothingMarkedCopiesTheCurrentDocumentAndLeavesNoMark) {
    counterAt(40);
    // Record 3 is only the current one; FMarked is still empty when the copy starts.
    form_->FTables[0]->go(3);
    form_script::FormScript user;
    copyTo(user, target(), confirm());
    form_->ExportDocuments();
    EXPECT_EQ(readRows(folders.file("TGT/ARCHIV.DBF")), "000041|1|ТРЕТЬЯ");
    EXPECT_TRUE(form_->FMarked.isEmpty());
    EXPECT_EQ(form_->FTables[0]->recNo(), 3u);
}

TEST_F(ArchViewExportTest, TheArchiveFolderItselfIsRefusedAndCancelCopiesNothing) {
    const QString archive = ArchiveFolderPath;
    // The same folder is given as it is, in lower case and without its last character, so a plain
    // comparison of the strings would miss two of the three.
    for (const QString& folder : {archive, archive.toLower(), archive.chopped(1)}) {
        form_script::FormScript user;
        // No list step is queued: the refusal has to come straight after the folder dialog.
        copyTo(user, folder, {});
        user.press(u"OK"_s);
        form_->ExportDocuments();
        EXPECT_EQ(user.pending(), 0u);
        ASSERT_EQ(user.asked().size(), 2u);
        const QString text = user.asked()[1].title + user.asked()[1].text;
        EXPECT_TRUE(text.contains(u"Архивы невозможно скопировать."_s)) << folder.toStdString();
        EXPECT_TRUE(text.contains(u"Невозможно скопировать архивы сами в себя."_s));
        EXPECT_TRUE(text.contains(u"Укажите другой путь к новым архивам."_s));
    }
    form_script::FormScript user;
    // Cancelling at the list comes after the folder was accepted, yet the target must not even
    // have an empty main table.
    copyTo(user, target(), [](TfrmChoiceLinkedDocs& list) { list.bnCancel->click(); });
    form_->ExportDocuments();
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(folders.file("TGT/ARCHIV.DBF"))));
    EXPECT_EQ(readRows(folders.file("ARCHIV/ARCHIV.DBF")),
              "000001|1|ПЕРВАЯ, 000002|2|ВТОРАЯ, 000003|1|ТРЕТЬЯ");
}

TEST_F(ArchViewExportTest, ATargetAnotherProcessHoldsAtReindexIsNamedAndKeepsItsRows) {
    counterAt(40);
    // The goods table is made beforehand and empty, so that the other process has a file to hold
    // before the copy starts.
    testsupport::makeDbfTable(folders.file("TGT/ARCH_TOV.DBF"), mergetest::archiveTables().at("ARCH_TOV"), {},
                              false);
    testsupport::addModuleTags(folders.file("TGT"), 0);
    // The holder starts with the browser's tables closed: it keeps no more than its own table open.
    form_->CloseTables();
    const std::string held = folders.file("TGT/ARCH_TOV.DBF");
    // The holder opens the table shared. Rows can therefore still be added to it, while the
    // exclusive opening that reindexing needs fails.
    testsupport::ProcessHolder holder(
        [held] { sx_Use(held, "HOLDER", xbase::kOpenShared, xbase::kDriverCdx); });
    form_->OpenKindTables(0);
    form_->FTables[0]->go(2);
    form_script::FormScript user;
    copyTo(user, target(), confirm());
    user.press(u"OK"_s);
    form_->ExportDocuments();
    EXPECT_EQ(user.pending(), 0u) << user.texts().join(u'|').toStdString();
    // The folder dialog, the list and then the error message.
    ASSERT_EQ(user.asked().size(), 3u);
    const QString text = user.asked()[2].title + user.asked()[2].text;
    EXPECT_TRUE(text.contains(u"Ошибка индексации ГТД"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"не может быть открыт монопольно"_s));
    holder.release();
    // Declaration 2 was copied as 41 with its two live goods rows: the failed reindex does not
    // take back what was written.
    EXPECT_EQ(readRows(held), "000041|1|ТОВАР21, 000041|3|ТОВАР23");
    EXPECT_TRUE(form_->FTables[0]->active());
    EXPECT_EQ(form_->FTables[0]->recNo(), 2u);
}

TEST_F(ArchViewExportTest, ALinkedKindWhoseTablesCannotBeMadeIsSkippedTheMainKindsEndsTheCopy) {
    counterAt(40);
    // A folder where the ДТС-1's table would be.
    QDir().mkpath(QString::fromStdString(folders.file("TGT/ARCH_D1.DBF")));
    // Declaration 1 is the one with linked ДТС-1, so the copy does reach the blocked table.
    form_->FTables[0]->go(1);
    form_script::FormScript user;
    copyTo(user, target(), confirm());
    user.press(u"OK"_s);  // the error of the table not made
    form_->ExportDocuments();
    EXPECT_EQ(user.pending(), 0u) << user.texts().join(u'|').toStdString();
    EXPECT_EQ(readRows(folders.file("TGT/ARCHIV.DBF")), "000041|1|ПЕРВАЯ");
    // Only the first table of the ДТС-1 was blocked, but the second is not made either: the kind
    // is skipped as a whole.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(folders.file("TGT/ARCH_DT1.DBF"))));

    // Emptying the folder also removes the counter, which is why it is set to 40 again below. This
    // time the main kind's table is the one blocked.
    QDir(QString::fromStdString(folders.file("TGT"))).removeRecursively();
    QDir().mkpath(QString::fromStdString(folders.file("TGT/ARCHIV.DBF")));
    counterAt(40);
    form_script::FormScript again;
    copyTo(again, target(), confirm());
    again.press(u"OK"_s);
    form_->ExportDocuments();
    EXPECT_EQ(again.pending(), 0u) << again.texts().join(u'|').toStdString();
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(folders.file("TGT/ARCH_D1.DBF"))));
    // The counter still stands at 40, so no number was spent on a copy that could not begin.
    EXPECT_EQ(readRows(folders.file("TGT/LOCKS.DBF")), "ARCHIV|40");
}

TEST_F(ArchViewExportTest, TheImportItemsOpenTheMergeWindowOnClosedTablesAndTheKindAgainAfter) {
    form_->ApplyMode();
    const struct {
        int kind;
        int mode;
        bool nothingListed;  // the register's tables are not in the folder the window starts on
    } cases[] = {{0, 0, false}, {168, 3, true}};
    for (const auto& c : cases) {
        form_->FDocType = c.kind;
        form_script::FormScript user;
        // Both start at values the checks below reject, so a window that never opens fails the
        // test instead of passing unnoticed.
        int mode = -1;
        bool open = true;
        if (c.nothingListed)
            user.press(u"OK"_s);  // "Не найдены файлы архивов."
        user.act([&](QDialog& dialog) {
            // The type of the window is itself in question here, hence a checked cast. The
            // assertion leaves only this lambda, and the mode then stays -1 for the check after
            // the call.
            auto* shown = qobject_cast<TfrmArcMerge*>(&dialog);
            ASSERT_NE(shown, nullptr) << dialog.windowTitle().toStdString();
            auto& merge = *shown;
            mode = merge.FMode;
            // Read while the window is up, since the tables are open again once it has closed.
            open = form_->FTables[0]->active();
            merge.btnExit->click();
        });
        form_->cbArchives->setCurrentIndex(form_->cbArchives->findData(0));
        form_->mnuImportClick();
        EXPECT_EQ(mode, c.mode) << c.kind;
        EXPECT_FALSE(open);
        EXPECT_TRUE(form_->FTables[0]->active());
        // Kind 0 is shown again in both cases, also in the second, which ran with FDocType 168.
        EXPECT_EQ(form_->FShownKind, 0);
    }
}

}  // namespace archviewexporttest
