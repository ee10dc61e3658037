// The setting groups as the container holds them, walked the same way without its normalisation, and a
// test folder with the program's folders pointing into it.
#pragma once

#include "SettingsTestSupport.h"
#include "core/base/ProgramPaths.h"
#include "core/settings/Profile.h"
#include "core/settings/SetGroups.h"
#include "core/settings/SetGroupsCommon.h"
#include "platform/win/CodePage.h"
#include "platform/win/StoredPath.h"

#include <QDir>

#include <vector>

namespace setgroups_tests {

using settings_tests::Folder;

// The twenty groups in the container's child order, over a profile of the work folder's settings file;
// loading and saving walk them as the container does, without its normalisation.
struct Groups {
    Groups() {
        all = {Global = new TSetGlobal(&root),   Gr47 = new TSetGr47(&root),
               GrB = new TSetGrB(&root),         Access = new TSetAccess(&root),
               Special = new TSetSpecial(&root), Conv = new TSetConv(&root),
               Print = new TSetPrint(&root),     AutoUpdate = new TSetAutoUpdate(&root),
               Talvrel = new TSetTalvrel(&root), RReport = new TSetRReport(&root),
               Convert = new TSetConvert(&root), Documents = new TDocuments(&root),
               TNVED = new TSetTNVED(&root),     Sarvent = new TSetSarvent(&root),
               Menu = new TMenuSetup(&root),     QZV = new TQZV(&root),
               Packet = new TPacket(&root),      Valute = new TSetValute(&root),
               Brocker = new TSetBrocker(&root), DocBackup = new TDocBackup(&root)};
        for (TSaveStatComponent* g : all)
            g->SetDefaults();
        profile.SetFileName(WorkDir + QStringLiteral("TALVIR.INI"));
    }
    void load() {
        for (TSaveStatComponent* g : all)
            g->LoadFromProfile(profile);
    }
    void save() {
        for (TSaveStatComponent* g : all)
            g->SaveToProfile(profile);
    }
    void toForm(QObject* form) {
        for (TSaveStatComponent* g : all)
            if (auto* s = qobject_cast<TSettingComponent*>(g))
                s->ToForm(form);
    }
    bool fromForm(QObject* form, bool store) {
        bool same = true;
        for (TSaveStatComponent* g : all)
            if (auto* s = qobject_cast<TSettingComponent*>(g))
                same = s->FromForm(form, store) && same;
        return same;
    }

    QObject root;
    TProfile profile;
    std::vector<TSaveStatComponent*> all;
    TSetGlobal* Global;
    TSetGr47* Gr47;
    TSetGrB* GrB;
    TSetAccess* Access;
    TSetSpecial* Special;
    TSetConv* Conv;
    TSetPrint* Print;
    TSetAutoUpdate* AutoUpdate;
    TSetTalvrel* Talvrel;
    TSetRReport* RReport;
    TSetConvert* Convert;
    TDocuments* Documents;
    TSetTNVED* TNVED;
    TSetSarvent* Sarvent;
    TMenuSetup* Menu;
    TQZV* QZV;
    TPacket* Packet;
    TSetValute* Valute;
    TSetBrocker* Brocker;
    TDocBackup* DocBackup;
};

// A work folder and a program folder of their own, the program's folders and flags pointing at them.
class SetGroupsFile : public ::testing::Test {
  protected:
    SetGroupsFile() {
        QDir(f.dir.path()).mkpath("work");
        QDir(f.dir.path()).mkpath("prog");
        WorkDir = StoredFolder(f.file("work"));
        ProgramDir = StoredFolder(f.file("prog"));
        SettingsChanged = false;
        VerDizOvFormatAsked = false;
    }
    ~SetGroupsFile() override {
        WorkDir = saved_.work;
        ProgramDir = saved_.prog;
        CdMode = saved_.cd;
        SharedFolderPath = saved_.shared;
        ArchiveFolderPath = saved_.arch;
        SettingsChanged = false;
    }
    std::optional<QString> work(const QString& section, const QString& key) const {
        return f.value("work/TALVIR.INI", section, key);
    }
    // The settings file is in Windows-1251, as the system writes it.
    void writeWork(const QByteArray& utf8) {
        const std::string bytes = win::fromUtf8(utf8.toStdString(), win::CodePage::Cp1251);
        f.write("work/TALVIR.INI", QByteArray::fromStdString(bytes));
    }
    QStringList keys(const QString& file, const QString& section) const {
        return win::IniFile(f.file(file)).keys(section);
    }

    struct Saved {
        QString work = WorkDir, prog = ProgramDir, shared = SharedFolderPath, arch = ArchiveFolderPath;
        bool cd = CdMode;
    } saved_;
    Folder f;
};

inline QString u(const char* text) {
    return QString::fromUtf8(text);
}

}  // namespace setgroups_tests
