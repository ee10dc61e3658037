// Copies between archive folders from the archive service of the running program ("Сервис → Архивы
// документов → Архив ГТД"): "Добавить/копия" → "Копировать в...." and the grid's "Экспорт" copy the
// current declaration into another folder under that folder's numbers; "Добавить из....." and "Импорт"
// open the merge window.
#include "archive/ArcMerge.h"
#include "archive/ArchView.h"
#include "archive/fmExport.h"
#include "platform/vcl/FolderEdit.h"
#include "platform/xbase/Sx.h"
#include "support/ArchiveModuleTags.h"
#include "support/FormScript.h"
#include "support/RealProgram.h"
#include "ui/dialogs/frmChoiceLinkedDocs.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

namespace archivecopyprogramtest {

QAction* item(QMenu* menu, const char* name) {
    return menu->findChild<QAction*>(QString::fromLatin1(name));
}

// The declarations of a folder's archive, in record order.
QStringList numbersIn(const QString& folder) {
    QStringList numbers;
    const int area = sx_WorkArea({});
    sx_Use((folder + QStringLiteral("/ARCHIV.DBF")).toStdString(), "COPIED", xbase::kOpenReadOnly,
           xbase::kDriverCdx);
    for (sx_GoTop(); !sx_Eof(); sx_Skip(1))
        numbers << QString::fromStdString(sx_GetTrimString("FKOD_ARC"));
    sx_Close();
    sx_Select(area);
    return numbers;
}

TEST(ArchiveCopyProgram, TheServiceCopiesToAnotherFolderAndOpensTheMergeWindow) {
    testsupport::ProgramFolders folders;
    const QString target = folders.work(QStringLiteral("COPY"));
    form_script::FormScript user;
    user.letRun();
    std::vector<int> modes;
    user.act([&](QDialog& dialog) {
        auto* form = qobject_cast<TfrmArchView*>(&dialog);
        ASSERT_NE(form, nullptr) << dialog.windowTitle().toStdString();
        item(form->popRec, "mnuCopyTo")->trigger();
        form->FTables[0]->next();
        item(form->pmSelect, "mnuExport")->trigger();
        item(form->popRec, "mnuImportFrom")->trigger();
        item(form->pmSelect, "mnuImport")->trigger();
        form->bnClose->click();
    });
    for (int i = 0; i < 2; ++i) {
        user.act([&](QDialog& dialog) {
            auto* copy = qobject_cast<TfmExport*>(&dialog);
            ASSERT_NE(copy, nullptr) << dialog.windowTitle().toStdString();
            copy->ediBaseDir->setText(StoredFolder(target));
            copy->btnCopy->click();
        });
        user.act([](QDialog& dialog) {
            auto* list = qobject_cast<TfrmChoiceLinkedDocs*>(&dialog);
            ASSERT_NE(list, nullptr) << dialog.windowTitle().toStdString();
            list->bnConvert->click();
        });
    }
    for (int i = 0; i < 2; ++i)
        user.act([&](QDialog& dialog) {
            auto* merge = qobject_cast<TfrmArcMerge*>(&dialog);
            ASSERT_NE(merge, nullptr) << dialog.windowTitle().toStdString();
            modes.push_back(merge->FMode);
            merge->btnExit->click();
        });
    user.press(QStringLiteral("Да"));
    folders.run([&](TMainFormTalvir& main) {
        const std::string archive = folders.program(QStringLiteral("ARCHIV")).toStdString();
        // The declarations' orders, and the tables of the kinds linked to them (the start-up's check
        // makes only some), searched by declaration.
        for (int kind : {0, 14, 21, 28, 42, 112}) {
            for (int t = 1; t <= 7; ++t) {
                TArchSlot slot;
                ArchiveSlots().GetSlot(kind + t - 1, slot);
                const QString name = ArchiveSlotFileName(slot, anArchive);
                const std::string file = archive + "/" + name.toStdString();
                if (!name.isEmpty() && !QFile::exists(QString::fromStdString(file)))
                    testsupport::makeDbfTable(file, {{"FKOD_ARC", 'C', 6}});
            }
            testsupport::addModuleTags(archive, kind);
        }
        for (const char* table : {"ARCH_D1", "ARCH_D2", "ARCH_K", "ARCH_KAR", "ARCH_OP"})
            if (QFile::exists(QString::fromStdString(archive + "/" + table + ".DBF")))
                testsupport::addTags(archive + "/" + table + ".DBF", {{"KODARC", "FKOD_ARC"}});
        const int area = sx_WorkArea({});
        sx_Use(archive + "/ARCHIV.DBF", "DECLS", xbase::kOpenExclusive, xbase::kDriverCdx);
        for (const char* number : {"000001", "000002"}) {
            sx_AppendBlank();
            sx_Replace("FKOD_ARC", xbase::kReplaceText, std::string_view(number));
        }
        sx_Commit();
        sx_Close();
        sx_Select(area);
        // The counter the target's own one is made from.
        testsupport::makeDbfTable(archive + "/LOCKS.DBF", {{"NAME", 'C', 10}, {"NUMBER", 'C', 10}},
                                  {{"ARCHIV", "100"}});
        main.Item(QStringLiteral("mnuArchGtd"))->trigger();
        main.Item(QStringLiteral("mnuExit"))->trigger();
    });
    EXPECT_EQ(user.pending(), 0u) << user.texts().join(u'|').toStdString();
    // The target's counter starts at its own highest number, none.
    EXPECT_EQ(numbersIn(target), (QStringList{QStringLiteral("000001"), QStringLiteral("000002")}));
    EXPECT_EQ(modes, (std::vector<int>{0, 0}));
}

}  // namespace archivecopyprogramtest
