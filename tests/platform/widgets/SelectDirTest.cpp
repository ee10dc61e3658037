/*
 * Runs the folder dialogs against a small real folder tree, with scripted users looking at the
 * widgets and pressing the buttons. Two forms of a path are in play: real() gives the path on
 * disk, stored() the form the dialogs show and return. The last test stands apart and checks that
 * SendUndoKey undoes an edit.
 */
#include "platform/widgets/SelectDir.h"

#include "platform/vcl/DialogsHost.h"
#include "platform/widgets/DirectoryList.h"
#include "platform/win/StoredPath.h"
#include "support/LookingUser.h"
#include "support/TempDir.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

class FolderDialogs : public ::testing::Test {
  protected:
    FolderDialogs() {
        QDir().mkpath(real("Archive/Old"));
        QFile file(real("Archive/readme.txt"));
        // Opening for writing creates the empty file, and the QFile closes it at the end of the
        // constructor.
        file.open(QIODevice::WriteOnly);
    }
    QString real(const QString& sub = {}) const {
        return QDir::cleanPath(QString::fromStdString(dir_.path()) + u'/' + sub);
    }
    QString stored(const QString& sub = {}) const { return StoredPath(real(sub)); }

    testsupport::TempDir dir_;
    vcl::DialogsHost host_;
};

TEST_F(FolderDialogs, SelectDirShowsTheFolderAndItsFilesAndGivesItAsChosen) {
    // The trailing backslash must not reach the label, which shows the folder without it.
    QString folder = stored("Archive") + u'\\';
    LookingUser user([&](QDialog& dialog) {
        auto& d = static_cast<TSelectDir&>(dialog);
        EXPECT_EQ(d.windowTitle(), "Выбор папки");
        EXPECT_EQ(d.DirLabel->text(), stored("Archive"));
        // The options are 0, so the path edit, drive list and network button stay hidden.
        // isVisibleTo asks about the widget's own state relative to the dialog.
        EXPECT_FALSE(d.DirEdit->isVisibleTo(&d));
        EXPECT_FALSE(d.DriveList->isVisibleTo(&d));
        EXPECT_FALSE(d.NetButton->isVisibleTo(&d));
        ASSERT_EQ(d.FileList->count(), 1);
        EXPECT_EQ(d.FileList->item(0)->text(), "readme.txt");
        // Into the sub-folder "Old" by activating its line, the last of the list.
        QListWidgetItem* old = d.DirList->item(d.DirList->count() - 1);
        EXPECT_EQ(old->text().trimmed(), "Old");
        emit d.DirList->itemActivated(old);
    });
    user.scripted.press("OK");
    ASSERT_TRUE(SelectDirDialog(folder, QString(), 0, QString(), 0));
    EXPECT_EQ(folder, stored("Archive/Old"));
}

TEST_F(FolderDialogs, AStartFolderThatCannotBeOpenedGivesTheCurrentFolder) {
    QString folder = stored("Missing");
    LookingUser user([](QDialog& d) { d.reject(); });
    EXPECT_FALSE(SelectDirDialog(folder, "Папка архива", 0, QString(), 0));
    EXPECT_EQ(user.asked[0].title, "Папка архива");
    EXPECT_EQ(user.asked[0].text, StoredPath(QDir::currentPath()));
    // Rejecting the dialog leaves the caller's folder as it was, even though the dialog had moved
    // to the current one.
    EXPECT_EQ(folder, stored("Missing"));
}

// A typed folder that does not exist is asked about; "Нет" keeps the dialog open, "Да" takes it and,
// with the create option, makes it with its parents.
TEST_F(FolderDialogs, ANewFolderIsAskedAboutAndCreated) {
    QString folder = stored("Archive");
    const QString typed = stored("Archive/New/Deep");
    LookingUser user([&](QDialog& dialog) {
        // The question box passes through here too, and the cast leaves it alone.
        if (auto* d = qobject_cast<TSelectDir*>(&dialog)) {
            EXPECT_TRUE(d->DirEdit->isVisibleTo(d));
            d->DirEdit->setText(typed);
        }
    });
    // The first OK raises the question and "Нет" returns to the same dialog; the second OK asks
    // again and "Да" accepts. That makes three dialogs asked for: the folder dialog once and the
    // question twice.
    user.scripted.press("OK").press("Нет").press("OK").press("Да");
    ASSERT_TRUE(SelectDirDialog(folder, QString(), sdAllowCreate | sdPerformCreate | sdPrompt, QString(), 0));
    EXPECT_EQ(folder, typed);
    EXPECT_TRUE(QFileInfo(real("Archive/New/Deep")).isDir());
    ASSERT_EQ(user.asked.size(), 3u);
    EXPECT_EQ(user.asked[1].text, "Указанная папка не существует. Создать ее?");
}

TEST_F(FolderDialogs, SelectDirectoryDlgGivesTheFolderAsListed) {
    QString folder = stored("Archive");
    vcl::ScriptedDialogs user;
    // The path is typed in its real form but comes back in the stored form.
    user.type(real("Archive/Old"));
    ASSERT_TRUE(SelectDirectoryDlg("Папка", folder, 0, 0));
    EXPECT_EQ(folder, stored("Archive/Old"));
}

TEST(SendUndoKey, AnEditTakesItAsUndo) {
    QLineEdit line;
    line.setText("было");
    // Inserting over the selection replaces the old text in one undoable step; setText itself
    // leaves nothing to undo.
    line.selectAll();
    line.insert("стало");
    SendUndoKey(&line);
    EXPECT_EQ(line.text(), "было");
    QPlainTextEdit memo;
    memo.insertPlainText("текст");
    SendUndoKey(&memo);
    EXPECT_EQ(memo.toPlainText(), QString());
}

}  // namespace
