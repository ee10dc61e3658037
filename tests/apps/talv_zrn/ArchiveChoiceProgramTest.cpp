// Choosing, marking, filtering and maintenance in the archive browser as the running program offers them:
// the grid's marking menu and "Выбрать по архивному номеру" in the archive service of "Сервис → Архивы
// документов", its search and filter buttons, deleting, packing and clearing, and the book menu of
// "Брокер → Учет операций".
#include "ArchivedDeclarations.h"
#include "archive/ArchView.h"
#include "archive/Arfilter.h"
#include "platform/xbase/Sx.h"
#include "support/ArchiveModuleTags.h"
#include "support/FormScript.h"
#include "support/RealProgram.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace {

// The program with the three declarations, the main menu's item, then the program left ("Да" to the
// question); every scripted step used.
void runItem(testsupport::ProgramFolders& folders, form_script::FormScript& user, const char* menuItem) {
    user.press(QStringLiteral("Да"));
    folders.run([&](TMainFormTalvir& main) {
        testsupport::archiveDeclarations(folders);
        main.Item(QString::fromLatin1(menuItem))->trigger();
        main.Item(QStringLiteral("mnuExit"))->trigger();
    });
    EXPECT_EQ(user.pending(), 0u) << user.texts().join(u'|').toStdString();
}

QAction* item(QMenu* menu, const char* name) {
    return menu->findChild<QAction*>(QString::fromLatin1(name));
}

TEST(ArchiveChoiceProgram, TheServiceMarksByItsMenuAndNumbersAndOpensItsSearchAndFilter) {
    testsupport::ProgramFolders folders;
    form_script::FormScript user;
    user.letRun();
    int all = -1, ranged = -1;
    bool searchShown = false, filterShown = false;
    user.act([&](QDialog& d) {
        auto& form = static_cast<TfrmArchView&>(d);
        item(form.pmSelect, "N1")->trigger();
        all = form.FMarked.size();
        item(form.pmSelect, "N3")->trigger();
        ranged = form.FMarked.size();
        form.bnSeek->click();
        searchShown = form.FFilterForms[0] && form.FFilterForms[0]->isVisible();
        form.BitBtn1->click();
        filterShown = form.FFilterForms[1] && form.FFilterForms[1]->isVisible() &&
                      form.FFilterForms[1]->windowTitle() == QStringLiteral("Фильтр");
        form.FFilterForms[1]->btnClose->click();
        form.bnClose->click();
    });
    user.act([](QDialog& numbers) {
        numbers.findChild<QSpinBox*>(QStringLiteral("Spin1"))->setValue(2);
        numbers.findChild<QSpinBox*>(QStringLiteral("Spin2"))->setValue(3);
        numbers.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    });
    runItem(folders, user, "mnuArchGtd");
    EXPECT_EQ(all, 3);
    EXPECT_EQ(ranged, 2);
    EXPECT_TRUE(searchShown);
    EXPECT_TRUE(filterShown);
}

TEST(ArchiveChoiceProgram, TheBookMenuFiltersTheDeclarationsAndCountsThem) {
    testsupport::ProgramFolders folders;
    form_script::FormScript user;
    user.letRun();
    QString counted, registered;
    user.act([&](QDialog& d) {
        auto& form = static_cast<TfrmArchView&>(d);
        counted = form.lblCount->text();
        item(form.mnuBroker, "mnuRegList")->trigger();
        registered = form.lblCount->text();
        form.btnCancel->click();
    });
    runItem(folders, user, "mnuBrokGtdArch");
    EXPECT_EQ(counted, QStringLiteral("Выбрано 3 документа"));
    // The program's archive keeps no status flags: the list stays whole.
    EXPECT_EQ(registered, QStringLiteral("Выбрано 3 документа"));
}

TEST(ArchiveChoiceProgram, TheServiceDeletesTheCurrentDeclarationAndPacksTheArchive) {
    testsupport::ProgramFolders folders;
    form_script::FormScript user;
    user.letRun();
    QString after;
    uint32_t packed = 0;
    user.act([&](QDialog& d) {
        auto& form = static_cast<TfrmArchView&>(d);
        form.bnDelete->click();
        after = form.bnDelete->text();
        item(form.popArch, "mnuPack")->trigger();
        packed = form.FTables[0]->recordCount();
        form.bnClose->click();
    });
    user.step({{}, false, QStringLiteral("Да"), false, {}});  // without the linked documents
    user.press(QStringLiteral("OK"));                         // pack
    runItem(folders, user, "mnuArchGtd");
    EXPECT_EQ(after, QStringLiteral("&Восстановить"));
    EXPECT_EQ(packed, 2u);
}

TEST(ArchiveChoiceProgram, TheServiceClearsTheArchiveAfterBothQuestions) {
    testsupport::ProgramFolders folders;
    form_script::FormScript user;
    user.letRun();
    uint32_t left = 99;
    user.act([&](QDialog& d) {
        auto& form = static_cast<TfrmArchView&>(d);
        item(form.popArch, "mnuZAP")->trigger();
        left = form.FTables[0]->recordCount();
        form.bnClose->click();
    });
    user.press(QStringLiteral("Да"));  // "Подтверждение очистки"
    user.press(QStringLiteral("Да"));  // "Подтвердите ОЧИСТКУ базы документов!"
    runItem(folders, user, "mnuArchGtd");
    EXPECT_EQ(left, 0u);
    EXPECT_TRUE(user.texts().contains(QStringLiteral("Подтвердите ОЧИСТКУ базы документов!")))
        << user.texts().join(u'|').toStdString();
}

}  // namespace
