// The picker tests' reference base: the manager tests' fixture tables (DECL with tag NUM, GOODS with tag
// NUM and the NTX file of names) and an empty EMPTY.DBF, described by a profile in which only DECL has a
// sort order and field captions, reached through the center's settings (the direct manager's package in
// [DBPacks]) by the reference-book manager's settings, with the picker's package loaded as a program
// loads it. A table is picked through the manager by its name, as the manager's callers do.
#pragma once

#include "framework/dbmanager/BaseSupport.h"
#include "framework/dbmanager/UQorApolloDBManager.h"
#include "framework/refpicker/FSprav.h"
#include "framework/refpicker/UNSIManager.h"
#include "framework/values/Uvarseg.h"
#include "support/FormScript.h"

#include <QLibrary>

namespace pickertest {

inline const char* kReferenceProfile = R"([root.]
queryes=..
[queryes.root.]
TableType=2
DECL=..
GOODS=..
EMPTY=..
[DECL.queryes.root.]
caption=Декларации
dbtblname=decl.dbf
indexes=..
[indexes.DECL.queryes.root.]
BYNUM=..
[BYNUM.indexes.DECL.queryes.root.]
sTagName=NUM
sExpr=NUM
UseInSort=1
SortCaption=По номеру
[fieldcaptions.DECL.queryes.root.]
NUM=Номер
G072=Дата
NOTE=Примечание
[GOODS.queryes.root.]
indexes=..
[indexes.GOODS.queryes.root.]
TAGNUM=..
[TAGNUM.indexes.GOODS.queryes.root.]
sTagName=NUM
sExpr=NUM
[EMPTY.queryes.root.]
)";

inline bool pickerLoaded() {
    static QLibrary package(QStringLiteral(REFPICKER_PACKAGE));
    return package.isLoaded() || package.load();
}

struct ReferenceBase {
    explicit ReferenceBase(const QString& gridSetupDir = {}) {
        testsupport::makeDbfTable(dbtest::Base::file(base.data(), "EMPTY.DBF"), {{"KOD", 'C', 3}}, {});
        base.writeDocProfile(QString::fromUtf8(kReferenceProfile));
        QDir().mkpath(QString::fromStdString(base.dir.file("Profiles")));
        for (const char* file : {"gtd.edd", "gtd.edp"})
            QFile::copy(QString::fromStdString(base.dir.file(file)),
                        QString::fromStdString(base.dir.file("Profiles/") + file));
        dbtest::writeProfile(base.dir.file("dbcenter.ini"),
                             "[Aliases]\ngtd=\n[DBPacks]\n" DIRECT_MANAGER_PACKAGE "=\n");
        const QString views = gridSetupDir.isEmpty() ? folder() + "views" : gridSetupDir;
        dbtest::writeProfile(settings(), "[Base]\nDBCenter=dbcenter.ini\nDocBase=gtd\n[Visual]\nGridSetupDir=" +
                                             views + "\n");
        manager = std::make_unique<TNSIManager>(QString::fromStdString(settings()));
    }

    QString folder() const { return QString::fromStdString(base.dir.path()) + u'/'; }
    std::string settings() const { return base.dir.file("nsimanager.ini"); }
    QString viewFile(const char* table) const { return folder() + "views/" + table + ".ini"; }
    TQorTable* table(const char* name) const {
        return manager->GetTablesManager()->GetQorTable(QString::fromUtf8(name));
    }
    TQorApolloDBManager& dbManager() const {
        return dynamic_cast<TQorApolloDBManager&>(*manager->GetDBManager());
    }
    // The picker of the table, worked by the steps given to the script.
    bool pick(const char* name, TVarSegment* locate = nullptr, TVarSegment* params = nullptr) {
        return manager->Select(QString::fromUtf8(name), locate, &result, params);
    }

    dbtest::Base base;
    std::unique_ptr<TNSIManager> manager;
    TVarSegment result;
    form_script::FormScript user;
};

inline TSpravForm& picker(QDialog& dialog) {
    return dynamic_cast<TSpravForm&>(dialog);
}

}  // namespace pickertest
