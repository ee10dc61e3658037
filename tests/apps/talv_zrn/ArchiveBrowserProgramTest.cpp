// The archive browser "Выбор из архива документов" reached in the running program as the user reaches it:
// the archive service from "Сервис → Архивы документов", the book of operations from "Брокер", the choice
// from "Документ → ГТД → Из архива", and the goods of another declaration from the declaration window.
#include "archive/ArchView.h"
#include "platform/xbase/Environment.h"
#include "platform/xbase/Sx.h"
#include "support/ArchiveModuleTags.h"
#include "support/FormScript.h"
#include "support/RealProgram.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Two declarations in the archive, the second one marked deleted, with the archive's orders; put in once
// the program's start-up has checked the archive tables.
void archiveTwoDeclarations(const testsupport::ProgramFolders& folders) {
    const std::string archive = folders.program(QStringLiteral("ARCHIV")).toStdString();
    testsupport::addModuleTags(archive, 0);
    const int area = sx_WorkArea({});
    sx_Use(archive + "/ARCHIV.DBF", "DECLS", xbase::kOpenExclusive, xbase::kDriverCdx);
    for (const char* number : {"000001", "000002"}) {
        sx_AppendBlank();
        sx_Replace("FKOD_ARC", xbase::kReplaceText, std::string_view(number));
    }
    sx_Delete();
    sx_Commit();
    sx_Close();
    sx_Select(area);
}

struct Seen {
    bool shown = false;
    int mode = -1;
    int kind = -1;
    bool serviceShown = false;
    QString select;
    uint32_t listed = 0;
    bool deletedListed = false;
};

// Looks at the browser, then leaves it by the button.
std::function<void(QDialog&)> lookAndLeave(Seen& seen, const char* leave) {
    return [&seen, leave](QDialog& dialog) {
        auto* form = qobject_cast<TfrmArchView*>(&dialog);
        ASSERT_NE(form, nullptr);
        seen.shown = true;
        seen.mode = form->FMode;
        seen.kind = form->FShownKind;
        seen.serviceShown = !form->Panel2->isHidden();
        seen.select = form->btnSelect->text();
        seen.listed = form->FTables[0]->active() ? form->FTables[0]->visibleCount() : 0;
        seen.deletedListed = sx_SysProp(xbase::kPropDeleted) == 0;
        form->findChild<QPushButton*>(QString::fromLatin1(leave))->click();
    };
}

TEST(ArchiveBrowserProgram, TheMenuItemsOpenTheBrowserInTheirModes) {
    const struct {
        const char* item;
        int mode;
        bool service;
        const char* select;
        const char* leave;
        bool deletedListed;  // by the window itself
    } cases[] = {
        {"mnuArchGtd", 1, true, "&Выбрать", "bnClose", true},
        {"mnuBrokGtdArch", 2, false, "О&бработать", "btnCancel", true},
        {"mnuDeclArch", 0, false, "&Выбрать", "btnCancel", false},
    };
    testsupport::ProgramFolders folders;
    form_script::FormScript user;
    user.letRun();
    std::vector<Seen> seen(std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        user.act(lookAndLeave(seen[i], cases[i].leave));
    user.press(QStringLiteral("Да"));
    std::vector<bool> hiddenBefore, hiddenAfter;
    folders.run([&](TMainFormTalvir& main) {
        archiveTwoDeclarations(folders);
        for (const auto& c : cases) {
            hiddenBefore.push_back(sx_SysProp(xbase::kPropDeleted) != 0);
            main.Item(QString::fromLatin1(c.item))->trigger();
            hiddenAfter.push_back(sx_SysProp(xbase::kPropDeleted) != 0);
        }
        main.Item(QStringLiteral("mnuExit"))->trigger();
    });
    EXPECT_EQ(user.pending(), 0u) << user.texts().join(u'|').toStdString();
    ASSERT_EQ(hiddenAfter.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        EXPECT_TRUE(seen[i].shown) << c.item;
        EXPECT_EQ(seen[i].mode, c.mode) << c.item;
        EXPECT_EQ(seen[i].kind, 0) << c.item;
        EXPECT_EQ(seen[i].serviceShown, c.service) << c.item;
        EXPECT_EQ(seen[i].select.toStdString(), c.select) << c.item;
        // The archive menus list the deleted declaration too, while the window is open.
        if (c.deletedListed) {
            EXPECT_TRUE(seen[i].deletedListed) << c.item;
            EXPECT_EQ(seen[i].listed, 2u) << c.item;
        }
        EXPECT_EQ(hiddenAfter[i], hiddenBefore[i]) << c.item;
    }
}

TEST(ArchiveBrowserProgram, TheDeclarationWindowTakesGoodsFromAnotherDeclarationThroughTheBrowser) {
    testsupport::ProgramFolders folders;
    form_script::FormScript user;
    user.letRun();
    Seen seen;
    user.act(lookAndLeave(seen, "btnCancel"));
    user.press(QStringLiteral("Да"));
    folders.run([&](TMainFormTalvir& main) {
        archiveTwoDeclarations(folders);
        TDocShowForm* window = testsupport::OpenCargoDeclaration(main);
        ASSERT_NE(window, nullptr);
        QAction* other = window->findChild<QAction*>(QStringLiteral("mnuGoodInsOther"));
        ASSERT_NE(other, nullptr);
        other->trigger();
        window->close();
        main.Item(QStringLiteral("mnuExit"))->trigger();
    });
    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(seen.mode, 0);
    EXPECT_EQ(seen.kind, 0);
}

}  // namespace
