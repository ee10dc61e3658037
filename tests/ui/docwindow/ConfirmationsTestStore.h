// The remembered answers of a test: a registry file in the test's own folder, the program's store while
// the object lives.
#pragma once

#include "core/ui/AskOnce.h"
#include "platform/win/Registry.h"

#include <QByteArray>

#include <memory>
#include <string>

namespace docwindow_test {

class ConfirmationsTestStore {
  public:
    explicit ConfirmationsTestStore(const std::string& folder) : previous_(qgetenv("XDG_CONFIG_HOME")) {
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(folder));
        store = std::make_unique<win::RegistryIniFile>(win::RegistryRoot::CurrentUser,
                                                       QStringLiteral("/opt/talv/TALVIR.ini"));
        SetConfirmationsStore(store.get());
    }
    ~ConfirmationsTestStore() {
        SetConfirmationsStore(nullptr);
        store.reset();
        qputenv("XDG_CONFIG_HOME", previous_);
    }
    ConfirmationsTestStore(const ConfirmationsTestStore&) = delete;
    ConfirmationsTestStore& operator=(const ConfirmationsTestStore&) = delete;
    std::unique_ptr<win::RegistryIniFile> store;

  private:
    QByteArray previous_;
};

}  // namespace docwindow_test
