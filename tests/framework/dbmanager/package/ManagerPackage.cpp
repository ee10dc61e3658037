// A manager package: its load registers "TPackTestManager", its unload withdraws it. The manager's setup
// answers "SetupResult" of its base profile and marks the profile with "SetupCalls".
#include "framework/dbmanager/UQorDBCenter.h"
#include "framework/dbmanager/UQorDBManager.h"
#include "platform/win/IniFile.h"

namespace {

class TPackTestManager : public TQorDBManager {
  public:
    using TQorDBManager::TQorDBManager;

    bool InternalTableExists(TQueryDefObj&) override { return false; }
    bool InternalIndexExists(TQueryDefObj&, TIndexDefObj&) override { return false; }
    std::unique_ptr<TQorTables> NewTableList() override { return nullptr; }
    std::unique_ptr<TQorTable> NewTable(TQorTables&, TQueryDefObj*) override { return nullptr; }
    void LoadDBProfil() override {}
    void SaveDBProfil() override {}
    bool Setup() override {
        win::IniFile ini(BaseFileName);
        const int calls =
            ini.readString(QStringLiteral("Root"), QStringLiteral("SetupCalls"), QStringLiteral("0")).toInt();
        ini.writeString(QStringLiteral("Root"), QStringLiteral("SetupCalls"), QString::number(calls + 1));
        return ini.readString(QStringLiteral("Root"), QStringLiteral("SetupResult"), QStringLiteral("1")) ==
               u'1';
    }
};

const TQorDBManagerRegistration registration(QStringLiteral("TPackTestManager"), [](const QString& file) {
    return std::unique_ptr<TQorDBManager>(new TPackTestManager(file));
});

}  // namespace
