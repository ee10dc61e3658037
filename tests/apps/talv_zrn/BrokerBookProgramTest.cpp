// The broker's book of operations in the running program: the declaration window's "Внести в книгу
// операций" with its split arrows, "Брокер → Учет операций" entering a declaration of the archive through
// "О&бработать", and the archive service's "Перенести в архив".
#include "archive/ArchView.h"
#include "archive/ArchivGrid.h"
#include "archive/Broktov.h"
#include "archive/Brovw.h"
#include "core/base/ArchStatus.h"
#include "core/settings/SetGroupsDocs.h"
#include "core/settings/Settings.h"
#include "model/declaration/DclMainInternal.h"
#include "platform/vcl/MaskedEdit.h"
#include "platform/xbase/Sx.h"
#include "support/ArchiveModuleTags.h"
#include "support/CatalogueTables.h"
#include "support/FormScript.h"
#include "support/RealProgram.h"
#include "ui/declaration/FormDclView.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include <gtest/gtest.h>

namespace brokerbookprogramtest {

// Runs the real program against scripted dialogs and checks what it leaves behind. Each test first
// queues the answers in a FormScript, in the order the dialogs will appear, and only then calls
// run, whose callback triggers the menu items that open them. Values seen in a dialog or window
// are copied into locals of the test, because those objects are not there to ask after the run.
// The expectations come last, starting with a check that no queued answer is left over. The two
// archive tests build their tables inside the run and before the menu item that reads them.
const std::string kPrintedAndConverted = "0000000000000011";

// The program's declaration archive made again once the start-up has checked it: two printed and
// converted declarations with their reference numbers and no goods records (a goods record read looks up
// reference books this program folder lacks), the other tables in the orders a declaration is read in,
// and the units book.
void archiveTwoDeclarations(const testsupport::ProgramFolders& folders) {
    const std::string archive = folders.program(QStringLiteral("ARCHIV/")).toStdString();
    // The status has 16 characters and so fills FSTATUS exactly. FV_OTSR starts empty in both
    // records, which lets a test tell the record that was written from the one that was not.
    testsupport::makeDbfTable(
        archive + "ARCHIV.DBF",
        {{"FKOD_ARC", 'C', 6}, {"FV7", 'C', 30}, {"FV_OTSR", 'C', 15}, {"FSTATUS", 'C', 16}},
        {{"000001", "10000010/010120/000001", "", kPrintedAndConverted},
         {"000002", "10000010/010120/000002", "", kPrintedAndConverted}});
    testsupport::addTags(archive + "ARCHIV.DBF", {{"NOM_P", "FKOD_ARC"}, {"KODARC", "FKOD_ARC"}});
    testsupport::makeDbfTable(archive + "ARCH_TOV.DBF", {{"FKOD_ARC", 'C', 6}, {"FV32", 'N', 3}});
    // The goods number is padded to three digits so that text order follows number order: goods 2
    // of declaration 000001 has the key 000001002, before 000001010 for goods 10.
    testsupport::addTags(archive + "ARCH_TOV.DBF", {{"NOM_P", "FKOD_ARC+STRZERO(FV32,3)"}});
    testsupport::makeDbfTable(archive + "ARCH_OB.DBF", {{"FKOD_ARC", 'C', 6},
                                                        {"N_TOV", 'N', 3},
                                                        {"PR_GR", 'C', 2},
                                                        {"D_GR", 'C', 1},
                                                        {"FIELD_NAME", 'C', 10},
                                                        {"FIELD_DATA", 'M', 10}});
    // NOM_P finds all rows of a declaration, OBTYPE those of one goods item and kind. N_TOV 2 with
    // PR_GR 31 and D_GR 3 in declaration 000001 gives 000001002313.
    testsupport::addTags(archive + "ARCH_OB.DBF",
                         {{"NOM_P", "FKOD_ARC"}, {"OBTYPE", "FKOD_ARC+STRZERO(N_TOV,3)+PR_GR+D_GR"}});
    // N_TOV is text in this table, unlike in ARCH_OB, so its key joins the fields without STRZERO.
    testsupport::makeDbfTable(archive + "ARCH_G47.DBF", {{"FKOD_ARC", 'C', 6}, {"N_TOV", 'C', 3}});
    testsupport::addTags(archive + "ARCH_G47.DBF", {{"NOM_P", "FKOD_ARC+N_TOV"}});
    testsupport::addModuleTags(folders.program(QStringLiteral("ARCHIV")).toStdString(), 0);
    // The payment lines look their units up as they are read.
    const std::string units = folders.program(QStringLiteral("DBF/ED_IZM2.DBF")).toStdString();
    testsupport::makeDbfTable(units, {{"KOD", 'C', 3}, {"SOKR_NAME", 'C', 20}, {"NAME", 'C', 60}});
    testsupport::addTags(units, {{"KOD", "KOD"}});
}

// A field of the archived declarations, in record order.
QStringList column(const testsupport::ProgramFolders& folders, const char* field) {
    QStringList out;
    // The selected work area is remembered and selected again at the end, so reading here does not
    // move the area other code is working in.
    const int area = sx_WorkArea({});
    sx_Use(folders.program(QStringLiteral("ARCHIV/ARCHIV.DBF")).toStdString(), "READ", xbase::kOpenShared,
           xbase::kDriverCdx);
    // Order 0 is the physical record order. It makes index n of the result record n + 1, which the
    // tests rely on when they tell the two declarations apart.
    sx_SetOrder(0);
    for (sx_GoTop(); !sx_Eof(); sx_Skip(1))
        out << QString::fromStdString(sx_GetTrimString(field));
    sx_Close();
    sx_Select(area);
    return out;
}

// The search goes down through the menu's children by object name and gives null when no action
// has that name.
QAction* item(QMenu* menu, const char* name) {
    return menu->findChild<QAction*>(QString::fromLatin1(name));
}

TEST(BrokerBookProgram, TheDeclarationWindowEntersItsDeclarationAndSplitsTheChargesByItsArrows) {
    testsupport::ProgramFolders folders;
    form_script::FormScript user;
    user.letRun();
    user.press(QStringLiteral("Пропустить"));  // "ГТД не была напечатана"
    // These start with values the expectations reject. An ASSERT inside a dialog's lambda returns
    // from that lambda alone, so after a wrong dialog the test goes on and these must still fail
    // it.
    int tag = 0;
    QString header;
    user.act([&](QDialog& dialog) {
        auto* window = qobject_cast<TfrmBrokOp*>(&dialog);
        ASSERT_NE(window, nullptr) << dialog.windowTitle().toStdString();
        auto& book = *window;
        book.dbeFV7->setValue(QStringLiteral("10000010/010120/000001"));
        book.dbeFV_Otsr->setText(QStringLiteral("100"));
        // click() returns only after its handlers have run, so modal dialogs opened by the arrow
        // are answered by the next queued entries before btnOK is clicked.
        book.SplitButtons[0]->click();
        book.btnOK->click();
    });
    user.press(QStringLiteral("OK"));  // spread the new total
    user.act([&](QDialog& dialog) {
        auto* window = qobject_cast<TfrmDivTov*>(&dialog);
        ASSERT_NE(window, nullptr) << dialog.windowTitle().toStdString();
        auto& split = *window;
        // Tag and the column header are read before btnWrite is clicked, while the split window is
        // still open.
        tag = split.Tag;
        header = split.grdTov->horizontalHeaderItem(2)->text();
        split.btnWrite->click();
    });
    user.press(QStringLiteral("Нет"));  // the dollar rate of the number's date
    user.press(QStringLiteral("Да"));
    bool pending = false;
    QString status, charge;
    folders.run([&](TMainFormTalvir& main) {
        // The setting is turned on before the declaration window is opened, so the window comes up
        // with it already in force.
        Settings()->SetBrocker->BROCKER_USE->Value = true;
        TDocShowForm* window = testsupport::OpenCargoDeclaration(main);
        ASSERT_NE(window, nullptr);
        auto* form = dynamic_cast<TFormDclView*>(window);
        ASSERT_NE(form, nullptr);
        QAction* enter = window->findChild<QAction*>(QStringLiteral("N13"));
        ASSERT_NE(enter, nullptr);
        // trigger() runs the whole entry, with its dialogs, before it returns. The three values
        // read next are therefore the finished result.
        enter->trigger();
        pending = form->FArchiveUpdatePending;
        status = form->Declaration()->StatusValue()->GetText();
        charge = form->Declaration()->FV_OTSR->GetText();
        // Closed without saving: this test's archive has no counter to number the declaration from.
        form->FArchiveUpdatePending = false;
        form->Declaration()->SetModified(false);
        window->close();
        main.Item(QStringLiteral("mnuExit"))->trigger();
    });
    EXPECT_EQ(user.pending(), 0u) << user.texts().join(u'|').toStdString();
    // The arrow at index 0 opens the split window with Tag 1, and the header of its column 2 names
    // the sum being split.
    EXPECT_EQ(tag, 1);
    EXPECT_EQ(header, QStringLiteral("Сумма нач."));
    EXPECT_TRUE(pending);
    EXPECT_TRUE(ArchStatusHasFlag(status, 4)) << status.toStdString();
    EXPECT_EQ(charge, QStringLiteral("100"));
}

TEST(BrokerBookProgram, TheBookOfOperationsEntersTheCurrentDeclarationAndWritesItBack) {
    testsupport::ProgramFolders folders;
    form_script::FormScript user;
    user.letRun();
    QString title;
    user.act([&](QDialog& dialog) {
        auto* browser = qobject_cast<TfrmArchView*>(&dialog);
        ASSERT_NE(browser, nullptr) << dialog.windowTitle().toStdString();
        auto& form = *browser;
        // The grid and its table are both moved to record 2, declaration 000002, before the
        // selection is made.
        form.grdArchiv->GotoRecord(2);
        form.FTables[0]->go(2);
        // Selecting leads to the book window that the next queued entry answers. The browser is
        // closed afterwards through btnCancel, so the menu command can return.
        form.btnSelect->click();
        form.btnCancel->click();
    });
    user.act([&](QDialog& dialog) {
        auto* window = qobject_cast<TfrmBrokOp*>(&dialog);
        ASSERT_NE(window, nullptr) << dialog.windowTitle().toStdString();
        auto& book = *window;
        title = book.windowTitle();
        // Only the charge is typed in. The reference number is already in the archived record,
        // unlike in the new declaration of the first test.
        book.dbeFV_Otsr->setText(QStringLiteral("12.5"));
        book.btnOK->click();
    });
    user.press(QStringLiteral("Нет"));  // the dollar rate of the number's date
    user.press(QStringLiteral("Да"));
    folders.run([&](TMainFormTalvir& main) {
        // The archive must be in place before the menu item opens the browser on it.
        archiveTwoDeclarations(folders);
        main.Item(QStringLiteral("mnuBrokGtdArch"))->trigger();
        main.Item(QStringLiteral("mnuExit"))->trigger();
    });
    EXPECT_EQ(user.pending(), 0u) << user.texts().join(u'|').toStdString();
    EXPECT_EQ(title, QStringLiteral("Запись из книги учета операций брокера; ГТД № 000002"));
    // Record 1 keeps its empty charge and record 2 gets 12.5, so the write went to the chosen
    // declaration and to no other.
    EXPECT_EQ(column(folders, "FV_OTSR"), (QStringList{QString(), QStringLiteral("12.5")}));
    const QStringList statuses = column(folders, "FSTATUS");
    // The size is asserted because the two lines after it index the list directly.
    ASSERT_EQ(statuses.size(), 2);
    // Both records began with the same status, so flag 4 on the second alone comes from entering
    // it in the book.
    EXPECT_FALSE(ArchStatusHasFlag(statuses[0], 4));
    EXPECT_TRUE(ArchStatusHasFlag(statuses[1], 4));
}

TEST(BrokerBookProgram, TheServiceMovesTheCurrentDeclarationIntoTheLongTermArchive) {
    testsupport::ProgramFolders folders;
    // The tags the long-term tables are given.
    cataloguetest::makeIndexes(folders.program(QStringLiteral("DBF/INDEXES.DBF")).toStdString(),
                               {{"ARCHIV", "NOM_P", "FKOD_ARC"}, {"ARCHIV", "KODARC", "FKOD_ARC"}});
    // The list of indexes gets its own tag on DBNAME, the table name its rows are grouped under.
    testsupport::addTags(folders.program(QStringLiteral("DBF/INDEXES.DBF")).toStdString(),
                         {{"DBNAME", "DBNAME"}});
    form_script::FormScript user;
    user.letRun();
    bool shown = false;
    user.act([&](QDialog& dialog) {
        auto* browser = qobject_cast<TfrmArchView*>(&dialog);
        ASSERT_NE(browser, nullptr) << dialog.windowTitle().toStdString();
        auto& form = *browser;
        // Visibility is read before the item is triggered, since trigger() would also run an
        // action that the user cannot see.
        shown = form.mnuBakMove->isVisible();
        // The item is looked up by name under popRec, so it also has to belong to that popup menu.
        item(form.popRec, "mnuBakMove")->trigger();
        form.bnClose->click();
    });
    user.press(QStringLiteral("OK"));
    user.press(QStringLiteral("Да"));
    folders.run([&](TMainFormTalvir& main) {
        archiveTwoDeclarations(folders);
        // Both backup settings are set before the archive window opens, because the window's menu
        // and the move are tried under them.
        Settings()->DocBackup->BackArchUse->Value = true;
        // With this kind the target folder is named by year and month: the zero date, 30.12.1899,
        // gives 189912.
        Settings()->DocBackup->BackDirNameKind->Value = QStringLiteral("2");
        main.Item(QStringLiteral("mnuArchGtd"))->trigger();
        main.Item(QStringLiteral("mnuExit"))->trigger();
    });
    EXPECT_EQ(user.pending(), 0u) << user.texts().join(u'|').toStdString();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(user.texts().contains(QStringLiteral("Документ скопирован в архив")))
        << user.texts().join(u'|').toStdString();
    // Undated, the declaration goes to the folder of the zero date's month.
    EXPECT_TRUE(QFileInfo::exists(folders.program(QStringLiteral("ARCHIV/189912/ARCHIV.DBF"))));
}

}  // namespace brokerbookprogramtest
