// A declaration taken from the archive again while the window that had it is still on its way out: the
// menu's "Документ → ГТД → Из архива" right after the window's close command, before the event loop has
// come round to the closed window's delete, as a user's quick second choice lets it.
#include "ArchivedDeclarations.h"
#include "archive/ArchView.h"
#include "core/data/LTable.h"
#include "platform/vcl/Component.h"
#include "support/FormScript.h"
#include "support/RealProgram.h"
#include "ui/docwindow/DocOpen.h"
#include "ui/docwindow/DocShowForm.h"

#include <QAction>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

void chooseInBrowser(QDialog& d) {
    auto* browser = qobject_cast<TfrmArchView*>(&d);
    ASSERT_NE(browser, nullptr) << d.windowTitle().toStdString();
    QTest::mouseClick(browser->btnSelect, Qt::LeftButton);
}

void pressCommand(TDocShowForm& form, int tag) {
    for (QToolButton* button : form.findChildren<QToolButton*>())
        if (vcl::tag(button) == tag && button->isVisible()) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    ADD_FAILURE() << "no button of the command " << tag;
}

// The archived declarations' numbers, in the table's order.
QStringList archivedNumbers(const testsupport::ProgramFolders& folders) {
    TLTable table;
    table.OpenMode = 0;
    table.SetNormalName(folders.program(u"ARCHIV/ARCHIV.DBF"_s));
    QString message;
    if (table.TryOpen(message) != 1) {
        ADD_FAILURE() << message.toStdString();
        return {};
    }
    QStringList numbers;
    for (table.GoTop(); !table.Eof(); table.Skip(1))
        numbers << table.GetTrimText(u"FKOD_ARC"_s).trimmed();
    table.Close();
    return numbers;
}

TEST(DeclarationReopenProgram, ADeclarationTakenAgainWhileItsWindowClosesOpensInAWindowOfItsOwn) {
    for (const char* closeAnswer : {"Нет", "Да"}) {
        SCOPED_TRACE(closeAnswer);
        testsupport::ProgramFolders folders;
        form_script::FormScript user;
        user.letRun();
        user.act(chooseInBrowser);
        user.press(QString::fromUtf8(closeAnswer));  // the first window's save question
        user.act(chooseInBrowser);
        user.press(u"Да"_s);  // the second window's save question
        user.press(u"Да"_s);  // leaving the program
        bool firstGone = false, secondKept = false, secondSaved = false;
        QStringList afterFirst;
        folders.run([&](TMainFormTalvir& main) {
            testsupport::archiveDeclarations(folders, {"000001"});
            QAction* fromArchive = main.Item(u"mnuDeclArch"_s);
            ASSERT_NE(fromArchive, nullptr);
            fromArchive->trigger();
            const QPointer<TDocShowForm> first = FindDocumentWindow(0);
            ASSERT_FALSE(first.isNull());
            // Looked at, and counted changed.
            first->CurrentDocument()->SetModified(true);
            pressCommand(*first, 4);
            afterFirst = archivedNumbers(folders);
            fromArchive->trigger();
            const QPointer<TDocShowForm> second = FindDocumentWindow(0);
            ASSERT_FALSE(second.isNull());
            EXPECT_NE(second.data(), first.data());
            EXPECT_TRUE(second->isVisible());
            // The loop comes round: the closed window goes, the new one stays and saves its document.
            QTest::qWait(0);
            firstGone = first.isNull();
            secondKept = !second.isNull() && second->isVisible() && FindDocumentWindow(0) == second;
            ASSERT_FALSE(second.isNull());
            second->CurrentDocument()->SetModified(true);
            pressCommand(*second, 5);
            secondSaved = !second.isNull() && !second->CurrentDocument()->Modified();
            pressCommand(*second, 4);
            main.Item(u"mnuExit"_s)->trigger();
        });
        EXPECT_EQ(user.pending(), 0u) << user.texts().join(u'|').toStdString();
        EXPECT_EQ(afterFirst, QStringList{u"000001"_s});
        EXPECT_TRUE(firstGone);
        EXPECT_TRUE(secondKept);
        EXPECT_TRUE(secondSaved);
        EXPECT_EQ(archivedNumbers(folders), QStringList{u"000001"_s});
    }
}

}  // namespace
