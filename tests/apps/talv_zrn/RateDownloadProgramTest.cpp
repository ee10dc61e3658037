// The internet settings of the currency-rate download reached in the running program: the main menu's
// "Настройка ИНТЕРНЕТа" (hidden in the standard menu) asks for the connection and keeps it in TALVIR.INI
// of the program folder; the currency book's "Из интернета" stays off.
#include "exchange/comm/frmFTPSetup.h"
#include "platform/win/IniFile.h"
#include "support/FormScript.h"
#include "support/RealProgram.h"
#include "ui/shell/MainFormTalvir.h"

#include <QAction>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

TEST(RateDownloadProgram, TheInternetSettingsItemAsksForTheConnectionAndKeepsIt) {
    testsupport::ProgramFolders folders;
    form_script::FormScript user;
    user.letRun();
    QString caption;
    QStringList items;
    bool hidden = false;
    user.act([&](QDialog& d) {
        auto* setup = qobject_cast<TfrmFTPSetup*>(&d);
        ASSERT_NE(setup, nullptr);
        caption = setup->windowTitle();
        for (int i = 0; i < setup->lbConnections->count(); ++i)
            items << setup->lbConnections->item(i)->text();
        setup->btnOK->click();
    });
    user.press(QStringLiteral("Да"));
    folders.run([&](TMainFormTalvir& main) {
        QAction* item = main.Item(QStringLiteral("mnuSetINET"));
        ASSERT_NE(item, nullptr);
        hidden = !item->isVisible();
        item->trigger();
        main.Item(QStringLiteral("mnuExit"))->trigger();
    });
    EXPECT_EQ(user.pending(), 0u) << user.texts().join(u'|').toStdString();
    EXPECT_TRUE(hidden);
    EXPECT_EQ(caption, QStringLiteral("Выберите соединение для связи с ИНТЕРНЕТ"));
    EXPECT_EQ(items, QStringList{QStringLiteral("Постоянное подключение")});
    const win::IniFile ini(folders.program(QStringLiteral("TALVIR.INI")));
    EXPECT_EQ(ini.readString(QStringLiteral("INTERNET"), QStringLiteral("DialUp"), QString()),
              QStringLiteral("0"));
    EXPECT_EQ(ini.keys(QStringLiteral("INTERNET")).size(), 5);
}

}  // namespace
