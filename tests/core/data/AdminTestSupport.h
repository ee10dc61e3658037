// Helpers of the users and login tests: an application for the real dialogs (this test program has no
// widget main of its own), program and work folders in a temporary folder, users tables written as an
// older version of the program left them, and the users table read back record by record.
#pragma once

#include "TableTestSupport.h"
#include "UsersTableSupport.h"
#include "core/base/ProgramPaths.h"
#include "platform/vcl/DialogsHost.h"
#include "support/FormScript.h"
#include "support/OffscreenTestMain.h"

#include <QApplication>
#include <QDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace admintest {

// Made before the first test; the offscreen platform needs no display.
class Application : public ::testing::Environment {
  public:
    void SetUp() override {
        if (QCoreApplication::instance())
            return;
        offscreen_tests::qtDefault = qInstallMessageHandler(offscreen_tests::quietHandler);
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "core_data_tests";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QApplication>(argc, argv);
    }
    // Gone before the program's static objects are: an application left to the end crashes the exit.
    void TearDown() override { app_.reset(); }

  private:
    std::unique_ptr<QApplication> app_;
};

// What a record holds, blanks behind the texts removed, and whether it is deleted.
struct StoredUser {
    bool deleted = false;
    int nomp = 0;
    QString fio, passw, rights, group;
};

class Folders : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

  public:
    // The program folder and, unless sameFolder, a work folder beside it.
    void useFolders(bool sameFolder);
    std::string adminFile() const;
    // A users table without encryption and with plain passwords, as an older version wrote it.
    void olderTable(const std::vector<UserRow>& rows);
    // Every record of ADMIN.DBF, opened with the users-table password.
    std::vector<StoredUser> storedUsers();
    // An entry of the work folder's settings file.
    void setSetting(const QString& section, const QString& key, const QString& value);
    QString setting(const QString& section, const QString& key);

    tabletest::TempDir dir;
    vcl::DialogsHost host;
    form_script::FormScript user;

  private:
    QString programDir_, workDir_;
};

}  // namespace admintest
