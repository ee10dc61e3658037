/*
 * Runs the path dialog twice with a scripted user: the first run accepts a subfolder, the second
 * is cancelled and must leave the folder string as it was. The callback checks the dialog from the
 * inside, and the string passed by reference shows the result outside.
 */
#include "core/ui/frmGetP.h"

#include "platform/vcl/DialogsHost.h"
#include "platform/widgets/DirectoryList.h"
#include "platform/win/StoredPath.h"
#include "support/LookingUser.h"
#include "support/TempDir.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

TEST(FrmGetP, PathDialogGivesTheListedFolderWithABackslash) {
    testsupport::TempDir dir;
    vcl::DialogsHost host;
    const auto real = [&](const QString& sub) { return QDir::cleanPath(QString::fromStdString(dir.path()) + u'/' + sub); };
    const auto stored = [&](const QString& sub) { return StoredPath(real(sub)); };
    QDir().mkpath(real("Archive/Old"));
    QString folder = stored("Archive") + u'\\';
    int shown = 0;
    LookingUser user([&](QDialog& dialog) {
        // Only the first dialog is checked and moved; the second stays as it opened, so its cancel
        // is tested without a new choice in the list.
        if (++shown > 1)
            return;
        auto& d = static_cast<TfrmGetP&>(dialog);
        EXPECT_EQ(d.DirectoryListBox1->Directory(), real("Archive"));
        d.DirectoryListBox1->SetDirectory(real("Archive/Old"));
    });
    user.scripted.press("Выбрать").press("Отмена");
    ASSERT_TRUE(TfrmGetP().Execute(QStringLiteral("Выбор пути к папке общих файлов..."), folder));
    EXPECT_EQ(folder, stored("Archive/Old") + u'\\');
    EXPECT_EQ(user.asked[0].title, "Выбор пути к папке общих файлов...");
    EXPECT_FALSE(TfrmGetP().Execute(QString(), folder));
    EXPECT_EQ(user.asked[1].title, "Выбор пути...");
    EXPECT_EQ(folder, stored("Archive/Old") + u'\\');
}

}  // namespace
