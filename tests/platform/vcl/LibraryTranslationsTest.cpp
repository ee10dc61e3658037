#include "platform/vcl/LibraryTranslations.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

TEST(LibraryTranslations, QtsOwnDialogsSpeakRussian) {
    ASSERT_TRUE(vcl::installLibraryTranslations());
    EXPECT_TRUE(vcl::installLibraryTranslations()) << "a second call keeps the one translator";
    // The folder dialog as the program opens it (Qt's own, not the desktop's).
    QFileDialog dialog(nullptr, QString(), QDir::tempPath());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    QStringList texts;
    for (QLabel* label : dialog.findChildren<QLabel*>())
        texts << label->text();
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        texts << button->text();
    const QString all = texts.join(u'|');
    for (const char* english : {"Look in", "Choose", "Files of type", "Cancel"})
        EXPECT_FALSE(all.contains(QString::fromLatin1(english))) << english << ": " << all.toStdString();
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
}

}  // namespace
