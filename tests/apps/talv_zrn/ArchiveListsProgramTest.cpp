// The archive's lists and services reached in the running program: the correction form's "Связать с
// ГТД..." picks a declaration from the archived documents list, the archive data module and the operations
// journal come with the main window, and the broker's contract register opens from its menu.
#include "KindTables.h"
#include "archive/dmArchiv32.h"
#include "archive/frmArchive.h"
#include "core/data/Souz.h"
#include "model/documents/ArcDocument.h"
#include "platform/vcl/DateEdit.h"
#include "platform/vcl/MaskedEdit.h"
#include "platform/widgets/ApolloGrid.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "support/ArchiveModuleTags.h"
#include "support/DbfTables.h"
#include "support/FormScript.h"
#include "support/RealProgram.h"
#include "ui/books/Adddog.h"
#include "ui/books/SpravDOG.h"
#include "ui/docwindow/DocOpen.h"
#include "ui/docwindow/DocShowForm.h"

#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Two declarations in the archive, put in once the start-up has checked the archive tables.
void archiveDeclarationPair(const testsupport::ProgramFolders& folders) {
    const std::string archive = folders.program(QStringLiteral("ARCHIV")).toStdString();
    // Adds the orders for kind 0 before the table is opened exclusively below.
    testsupport::addModuleTags(archive, 0);
    // The declaration's back side and box 47 rows are sought by their own order.
    for (const char* rows : {"/ARCH_OB.DBF", "/ARCH_G47.DBF"})
        testsupport::addTags(archive + rows, {{"OBTYPE", "FKOD_ARC"}});
    // The caller may have a table of its own selected, so its work area is noted here and selected
    // again at the end.
    const int area = sx_WorkArea({});
    sx_Use(archive + "/ARCHIV.DBF", "DECLS", xbase::kOpenExclusive, xbase::kDriverCdx);
    for (const char* number : {"000001", "000002"}) {
        // Records are appended in the order of the numbers, so record 1 holds 000001 and record 2
        // holds 000002. The test that follows relies on this when it goes to a record by its
        // number.
        sx_AppendBlank();
        sx_Replace("FKOD_ARC", xbase::kReplaceText, std::string_view(number));
    }
    sx_Commit();
    sx_Close();
    sx_Select(area);
}

// Clicking the link button opens the list, whose scripted step picks a record; two messages
// follow, and the inventory then carries the chosen declaration's number. The last scripted answer
// is for leaving the program.
TEST(ArchiveListsProgram, TheInventoryLinksTheDeclarationChosenInTheArchivedDocumentsList) {
    testsupport::ProgramFolders folders;
    windowstest::describeKind(folders, 112, QStringLiteral("VAROP.DBF"));
    form_script::FormScript user;
    user.letRun();
    QString caption;
    uint32_t shownOn = 0;
    user.act([&](QDialog& dialog) {
        auto* list = qobject_cast<TfrmArchive*>(&dialog);
        ASSERT_NE(list, nullptr);
        caption = list->windowTitle();
        // Noted before the move: the list opens on record 2, the last one. Choosing record 1
        // therefore proves that the linked number comes from the choice and not from the record
        // the list happened to stand on.
        shownOn = list->szBase->recNo();
        list->grdBase->GotoRecord(1);
        list->acChoice->trigger();
    });
    // The fixture's declaration has no goods items where a new one has one.
    user.press(QStringLiteral("OK"));
    user.press(QStringLiteral("Нет"));  // the declaration's data is not taken over
    user.press(QStringLiteral("Да"));
    QString linked;
    folders.run([&](TMainFormTalvir& main) {
        // The declarations must be in the archive before the link button opens the list over it.
        archiveDeclarationPair(folders);
        main.OnGTDClick(main.Item(QStringLiteral("mnuOpisNew")));
        TDocShowForm* window = FindDocumentWindow(112);
        ASSERT_NE(window, nullptr);
        auto* link = window->findChild<QAbstractButton*>(QStringLiteral("abtnFV7"));
        ASSERT_NE(link, nullptr);
        // Returns only after the list and both messages have been answered, so the number can be
        // read straight away.
        link->click();
        TArcDocument* inventory = window->CurrentDocument();
        ASSERT_NE(inventory, nullptr);
        linked = inventory->ArchNumber()->GetText().trimmed();
        // Without this, the changed inventory could raise a question about saving that the script
        // has no step for.
        inventory->SetModified(false);
        main.Item(QStringLiteral("mnuExit"))->trigger();
    });
    EXPECT_EQ(user.pending(), 0u) << user.texts().join(u'|').toStdString();
    EXPECT_EQ(caption.toStdString(), "ГТД");
    EXPECT_EQ(shownOn, 2u);
    EXPECT_EQ(linked.toStdString(), "000001");
}

// The journal table is made with fields only. The orders and the encryption found on it after the
// run are therefore the program's work.
TEST(ArchiveListsProgram, TheArchiveModuleAndTheJournalComeWithTheMainWindow) {
    testsupport::ProgramFolders folders;
    const std::string journal = folders.work(QStringLiteral("ABSU.DBF")).toStdString();
    testsupport::makeDbfTable(journal, {{"FKOD", 'C', 4},
                                        {"FDOC", 'N', 2},
                                        {"FDATEOP", 'D', 8},
                                        {"FTIMEOP", 'C', 8},
                                        {"FUNIQUE", 'N', 6},
                                        {"FLINK", 'C', 10},
                                        {"FLUPDATE", 'D', 8},
                                        {"FLUPTIME", 'C', 8}});
    form_script::FormScript user;
    user.letRun();
    user.press(QStringLiteral("Да"));
    bool module = false;
    bool spy = false;
    folders.run([&](TMainFormTalvir& main) {
        module = dmArchiv32() != nullptr && dmArchiv32()->objectName() == QStringLiteral("dmArchiv32");
        // Only a direct child of the main window counts; an object of that name deeper in the tree
        // would not be found.
        spy = main.findChild<QObject*>(QStringLiteral("Spy"), Qt::FindDirectChildrenOnly) != nullptr;
        main.Item(QStringLiteral("mnuExit"))->trigger();
    });
    EXPECT_TRUE(module);
    EXPECT_TRUE(spy);
    // The module goes away with the main window: the same function that returned it during the run
    // now returns null.
    EXPECT_EQ(dmArchiv32(), nullptr);
    const int area = sx_WorkArea({});
    sx_Use(journal, "J", xbase::kOpenShared, xbase::kDriverCdx);
    QStringList tags;
    // Orders are numbered from 1, and an empty tag name marks the end of the list. Names are put
    // in upper case so that the comparison does not depend on how the file stores them.
    for (int order = 1; !sx_TagName(order).empty(); ++order)
        tags << QString::fromStdString(sx_TagName(order)).toUpper();
    EXPECT_TRUE(sx_IsEncrypted(0));
    sx_Close();
    sx_Select(area);
    EXPECT_EQ(tags, (QStringList{"IDEAL", "FLINK", "FKODDOC", "FDATETIMEO", "FORUPDATE"}));
}

}  // namespace

namespace {

// The register starts empty, so the count of one record and the proposed number ending in 001 both
// follow from this single insertion.
TEST(ArchiveListsProgram, TheContractRegisterAddsAContractInItsCard) {
    testsupport::ProgramFolders folders;
    const std::string register_ = folders.program(QStringLiteral("ARCHIV/ARCH_DOG.DBF")).toStdString();
    testsupport::makeDbfTable(register_, {{"NDOG", 'C', 17},
                                          {"NAIM", 'C', 26},
                                          {"INN", 'C', 12},
                                          {"DATAZ", 'D', 8},
                                          {"DATAB", 'D', 8},
                                          {"DATAE", 'D', 8}});
    form_script::FormScript user;
    user.letRun();
    uint32_t rows = 0;
    // This step is still running when the card opens: acInsert shows the card, the next scripted
    // step fills it in and confirms it, and only then is the record count read and the book
    // closed.
    user.act([&rows](QDialog& dialog) {
        auto* book = qobject_cast<TfrmSpravDOG*>(&dialog);
        ASSERT_NE(book, nullptr);
        book->SetEditMode(true);
        book->acInsert->trigger();
        rows = book->szBase->recordCount();
        dialog.reject();
    });
    QString proposed;
    user.act([&proposed](QDialog& dialog) {
        auto* card = qobject_cast<TfrmAddDogovor*>(&dialog);
        ASSERT_NE(card, nullptr);
        // Read before anything is typed, so it is the number the card proposes by itself.
        proposed = card->edNumberDog->value();
        card->edNameS->setText(QStringLiteral("ооо ромашка"));
        card->edINN->setText(QStringLiteral("7701234567"));
        for (vcl::DateEdit* d : {card->edDateZ, card->edDateB, card->edDateE})
            d->setDate(QDate(2024, 1, 10));
        card->btnOK->click();
    });
    user.press(QStringLiteral("Да"));
    folders.run([&](TMainFormTalvir& main) {
        main.Item(QStringLiteral("mnuRegDog"))->trigger();
        main.Item(QStringLiteral("mnuExit"))->trigger();
    });
    EXPECT_EQ(user.pending(), 0u) << user.texts().join(u'|').toStdString();
    EXPECT_EQ(rows, 1u);
    // The last two digits of the current year, padded so that 2005 would give "05" and not "5".
    const QString year = QString::number(QDate::currentDate().year() % 100).rightJustified(2, u'0');
    // Five blanks, a slash, four blanks, a dash, the year, a dash and 001 make 17 characters, the
    // full width of NDOG. The year is today's and not the 2024 of the dates typed into the card.
    EXPECT_EQ(proposed.toStdString(), ("     /    -" + year + "-001").toStdString());
    const int area = sx_WorkArea({});
    // The table is opened afresh after the program has ended, so the checks see what was really
    // stored on disk.
    sx_Use(register_, "R", xbase::kOpenShared, xbase::kDriverCdx);
    sx_GoTop();
    EXPECT_EQ(sx_GetTrimString("INN"), "7701234567");
    // Checks only that a date was stored, not which one.
    EXPECT_EQ(sx_GetDateString("DATAB").empty(), false);
    sx_Close();
    sx_Select(area);
}

}  // namespace
