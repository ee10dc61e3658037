// "Сервис → Пополнение архивов" in the running program: each item opens "Конвертация файлов" in its mode,
// the one not built yet says so, and another archive folder merged through the window's button lands in
// the program's archive.
#include "archive/ArcMerge.h"
#include "platform/vcl/FolderEdit.h"
#include "platform/xbase/Sx.h"
#include "support/ArchiveModuleTags.h"
#include "support/FormScript.h"
#include "support/RealProgram.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

namespace archiveimportprogramtest {

// The scripted steps are used in the order in which windows appear: five import windows, the
// message of mnuImportDUExt, then the question on leaving. The menu items must be triggered in
// that same order.
TEST(ArchiveImportProgram, TheImportItemsOpenTheWindowInTheirModes) {
    const struct {
        const char* item;
        int mode;
    } cases[] = {
        {"mnuImportTalvir", 0}, {"mnuImportDost", 1},   {"mnuImportDizOv", 2},
        {"mnuImportZUVMTD", 4}, {"mnuImportAktMTD", 5},
    };
    testsupport::ProgramFolders folders;
    form_script::FormScript user;
    user.letRun();
    std::vector<int> modes;
    std::vector<QString> captions;
    // Each step appends to the vectors as its window opens, so modes[i] and captions[i] belong to
    // cases[i].
    for (size_t i = 0; i < std::size(cases); ++i)
        user.act([&](QDialog& dialog) {
            auto* form = qobject_cast<TfrmArcMerge*>(&dialog);
            ASSERT_NE(form, nullptr);
            modes.push_back(form->FMode);
            captions.push_back(form->windowTitle());
            form->btnExit->click();
        });
    // Closes the message that mnuImportDUExt shows instead of an import window.
    user.press(QStringLiteral("OK"));
    user.press(QStringLiteral("Да"));
    folders.run([&](TMainFormTalvir& main) {
        for (const auto& c : cases)
            main.Item(QString::fromLatin1(c.item))->trigger();
        main.Item(QStringLiteral("mnuImportDUExt"))->trigger();
        main.Item(QStringLiteral("mnuExit"))->trigger();
    });
    EXPECT_EQ(user.pending(), 0u) << user.texts().join(u'|').toStdString();
    // Stops here if a window did not open, since the loop below indexes both vectors by case.
    ASSERT_EQ(modes.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(modes[i], cases[i].mode) << cases[i].item;
        EXPECT_EQ(captions[i], QStringLiteral("Конвертация файлов")) << cases[i].item;
    }
    EXPECT_TRUE(user.texts().contains(QStringLiteral("Прием из ДУ пока не работает!!!")))
        << user.texts().join(u'|').toStdString();
}

// Merges a folder holding one declaration, 000042, and checks the number it gets in the program's
// archive. The source tables are made before the program starts, while the archive's orders and
// counter are set up inside run, when the program's own tables are there.
TEST(ArchiveImportProgram, AnotherArchiveFolderMergedThroughTheWindowLandsInTheArchive) {
    testsupport::ProgramFolders folders;
    const QString source = folders.work(QStringLiteral("OLDARCH"));
    QDir().mkpath(source);
    testsupport::makeDbfTable((source + QStringLiteral("/ARCHIV.DBF")).toStdString(), {{"FKOD_ARC", 'C', 6}},
                              {{"000042"}});
    testsupport::makeDbfTable((source + QStringLiteral("/ARCH_TOV.DBF")).toStdString(),
                              {{"FKOD_ARC", 'C', 6}}, {{"000042"}});
    form_script::FormScript user;
    user.letRun();
    // The window stays open through the whole merge: the button starts it, the closing message is
    // answered by the next scripted step, and only then does the exit button close the window.
    user.act([&](QDialog& dialog) {
        auto* form = qobject_cast<TfrmArcMerge*>(&dialog);
        ASSERT_NE(form, nullptr);
        form->ediBaseDir->setText(StoredFolder(source));
        // Only the declarations' archive is in the folder.
        for (int i = 0; i < form->rcList->count(); ++i)
            if (!form->rcList->item(i)->text().startsWith(QStringLiteral("ARCHIV.DBF")))
                form->rcList->item(i)->setCheckState(Qt::Unchecked);
        form->btnAdd->click();
        form->btnExit->click();
    });
    // Answers "Перенос данных окончен.", the message whose text is checked at the end.
    user.press(QStringLiteral("OK"));
    user.press(QStringLiteral("Да"));
    QStringList numbers;
    folders.run([&](TMainFormTalvir& main) {
        const std::string archive = folders.program(QStringLiteral("ARCHIV")).toStdString();
        // The orders have to be in place before the menu item below opens the window and the merge
        // runs.
        testsupport::addModuleTags(archive, 0);
        // The archive counter the new numbers come from.
        if (!QFile::exists(QString::fromStdString(archive + "/LOCKS.DBF")))
            testsupport::makeDbfTable(archive + "/LOCKS.DBF", {{"NAME", 'C', 10}, {"NUMBER", 'C', 10}},
                                      {{"ARCHIV", "100"}});
        main.Item(QStringLiteral("mnuImportTalvir"))->trigger();
        // The current work area is remembered and selected again after the reading, so that the
        // program goes on to its exit with the area it had.
        const int area = sx_WorkArea({});
        // Read only after trigger has returned, when the import window has been left and the merge
        // is over.
        sx_Use(archive + "/ARCHIV.DBF", "MERGED", xbase::kOpenReadOnly, xbase::kDriverCdx);
        for (sx_GoTop(); !sx_Eof(); sx_Skip(1))
            numbers << QString::fromStdString(sx_GetTrimString("FKOD_ARC"));
        sx_Close();
        sx_Select(area);
        main.Item(QStringLiteral("mnuExit"))->trigger();
    });
    EXPECT_EQ(user.pending(), 0u) << user.texts().join(u'|').toStdString();
    EXPECT_TRUE(user.texts().contains(QStringLiteral("Перенос данных окончен.")))
        << user.texts().join(u'|').toStdString();
    // The declaration does not keep its source number 000042. It gets the next one after the
    // counter: 100 gives 101, padded with zeros to the six characters of FKOD_ARC. Comparing the
    // whole list also shows that nothing else was added.
    EXPECT_EQ(numbers, QStringList{QStringLiteral("000101")});
}

}  // namespace archiveimportprogramtest
