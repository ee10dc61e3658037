/*
 * Opens one document base from an INI settings file, hands out its tables by name and runs a
 * picker made by class name. The constructor builds a chain: center, then manager, then tables. A
 * step that fails sets error_ and returns, so tables_ stays null, and Select answers false on
 * that. The picker gets the TNSIManager itself and reaches the tables through it.
 */
#include "framework/refpicker/UNSIManager.h"

#include "framework/dbmanager/DbPaths.h"
#include "framework/dbmanager/UQorDBCenter.h"
#include "framework/dbmanager/UQorDBManager.h"
#include "framework/refpicker/UVisualNSI.h"
#include "platform/vcl/classes/ClassRegistry.h"
#include "platform/win/IniFile.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kBase = QStringLiteral("Base");
const QString kVisual = QStringLiteral("Visual");

}  // namespace

TTablesManager::TTablesManager(TQorDBManager& manager) : DBManager(manager), Tables(manager.GetQorTables()) {}

TTablesManager::~TTablesManager() = default;

TQorTable* TTablesManager::GetQorTable(const QString& name) {
    // Tables is null when the manager gave none; the second GetActive test turns a table that
    // stayed closed after SetActive into nullptr.
    TQorTable* table = Tables ? Tables->GetAutoTables(name) : nullptr;
    if (!table || !table->GetPresent())
        return nullptr;
    if (!table->GetActive())
        table->SetActive(true);
    return table->GetActive() ? table : nullptr;
}

TNSIManager::TNSIManager(const QString& settingsFile) : settingsFile_(settingsFile) {
    const win::IniFile settings(settingsFile);
    // The slash is kept at the end because the file name is appended directly: settings in
    // /srv/app give /srv/app/dbcenter.ini for the default name.
    const QString folder = QFileInfo(settings.path()).absolutePath() + u'/';
    QString centerFile =
        settings.readString(kBase, QStringLiteral("DBCenter"), QStringLiteral("dbcenter.ini"));
    if (QFileInfo(dbpaths::realPath(centerFile)).isRelative())
        centerFile = folder + centerFile;
    const QString base = settings.readString(kBase, QStringLiteral("DocBase"), QString());
    if (base.isEmpty()) {
        error_ = QStringLiteral("В настройках справочников \"%1\" не указана база данных").arg(settingsFile);
        return;
    }
    if (!dbpaths::fileExists(centerFile)) {
        error_ = QStringLiteral("Не найден файл настроек баз данных \"%1\"").arg(centerFile);
        return;
    }
    center_ = std::make_unique<TQorDBCenter>(centerFile, folder);
    manager_ = center_->GetDBManager(base);
    if (!manager_) {
        error_ = QStringLiteral("Не удалось открыть базу справочников \"%1\"").arg(base);
        return;
    }
    manager_->PrepareDB();
    tables_ = std::make_unique<TTablesManager>(*manager_);
}

TNSIManager::~TNSIManager() {
    // The tables go before their manager, the manager before the center that loaded its class.
    tables_.reset();
    manager_.reset();
}

bool TNSIManager::Select(const QString& tableName, TVarSegment* locate, TVarSegment* result,
                         TVarSegment* params) {
    if (!tables_)
        return false;
    // The class name is read at each selection, not kept from the constructor.
    const QString className = win::IniFile(settingsFile_).readString(kVisual, QStringLiteral("VisualClass"),
                                                                     QStringLiteral("TSTDVisualNSI"));
    std::unique_ptr<QObject> made = vcl::createClass(className);
    // Null when nothing was made or the object is no TVisualNSI. made keeps the ownership, so the
    // picker ends with this call.
    auto* visual = qobject_cast<TVisualNSI*>(made.get());
    if (!visual) {
        error_ = QStringLiteral("Не зарегистрирован класс выбора из справочника \"%1\"").arg(className);
        return false;
    }
    // Must come before Select, since the picker finds its tables through Manager.
    visual->Create(this);
    return visual->Select(tableName, locate, result, params);
}
