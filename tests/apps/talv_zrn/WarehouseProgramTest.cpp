// The warehouse add-on "Сарвент" as the running program reaches it from the main menu, over its library's
// fake in an add-on folder: new documents, blank or made from a declaration chosen in the archive (its
// electronic copy written into the add-on's folder first) or from the copy made before; an add-on too old
// for that; and its two bases.
#include "ArchivedDeclarations.h"
#include "CopyPrograms.h"
#include "archive/ArchView.h"
#include "support/ExternalDocumentsTable.h"
#include "support/FormScript.h"
#include "support/RealProgram.h"

#include <QAction>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

struct AddOnFolders {
    testsupport::ProgramFolders folders;
    AddOnFolders() {
        QDir().mkpath(addOn());
        QFile::copy(QStringLiteral(TALV_FAKE_SARVENT), addOn(u"SARVENT.DLL"_s));
        win::IniFile settings(folders.work(u"TALVIR.INI"_s));
        settings.writeString(u"GtdGlobals"_s, u"UseSarvent"_s, u"1"_s);
        settings.writeString(u"GtdGlobals"_s, u"SarventDir"_s, StoredFolder(addOn()));
        testsupport::makeExternalDocuments(
            folders.program(u"DBF/EXTDOCS.DBF"_s).toStdString(),
            {{"0", "DCLHEAD.DBF", "", "G073", "Декларация на товары", "ГТД", "T", "0", "1", "0"}});
        testsupport::installCopyConverter(folders);
        qputenv("FAKE_SARVENT_LOG", folders.work(u"SARVENT.LOG"_s).toUtf8());
    }
    ~AddOnFolders() {
        qunsetenv("FAKE_SARVENT_LOG");
        qunsetenv("FAKE_SARVENT_VERSION");
    }
    QString addOn(const QString& name = QString()) const { return folders.work(u"SKLAD/"_s + name); }
    // The add-on's calls, without the window they were given.
    QStringList calls() const {
        QFile log(folders.work(u"SARVENT.LOG"_s));
        if (!log.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
        for (QString& line : lines)
            line.replace(u" window "_s, u" "_s).replace(u" none "_s, u" "_s);
        return lines;
    }
};

std::function<void(QDialog&)> browser(std::function<void(TfrmArchView&)> answer) {
    return [answer](QDialog& d) {
        auto* view = qobject_cast<TfrmArchView*>(&d);
        ASSERT_NE(view, nullptr) << d.objectName().toStdString();
        answer(*view);
    };
}

TEST(WarehouseProgram, TheMenusNewDocumentsAndBasesReachTheAddOn) {
    AddOnFolders f;
    form_script::FormScript user;
    user.letRun();
    // "ДУ → На базе ГТД" with the browser's "Новый" before any copy was made.
    user.act(browser([](TfrmArchView& v) { v.btnNew->click(); })).press(u"OK"_s);
    // "ДО → На базе ГТД" on the declaration 2, then "ДУ → На базе ГТД" on the copy it left.
    user.act(browser([](TfrmArchView& v) {
        v.FMarked = {2};
        v.btnSelect->click();
    }));
    user.act(browser([](TfrmArchView& v) { v.btnNew->click(); }));
    // Too old an add-on.
    user.press(u"OK"_s);
    user.press(u"Да"_s);
    bool oldOneOff = false;
    f.folders.run([&](TMainFormTalvir& main) {
        testsupport::archiveDeclarations(f.folders);
        for (const char* item : {"mnuDUFromGtd", "mnuDOFromGtd", "mnuDUFromGtd", "mnuDUNew", "mnuNewDO",
                                 "mnuCreateDU", "mnuDUArch", "mnuDOArch"})
            main.Item(QString::fromLatin1(item))->trigger();
        qputenv("FAKE_SARVENT_VERSION", "2.528");
        main.Item(u"mnuDOFromGtd"_s)->trigger();
        oldOneOff = !main.Item(u"mnuDOFromGtd"_s)->isEnabled();
        main.Item(u"mnuExit"_s)->trigger();
    });
    EXPECT_EQ(user.pending(), 0u) << user.texts().join(u'|').toStdString();
    EXPECT_TRUE(user.texts().contains(u"Последней ГТД не найдено.\rВыберите документ из архива!"_s))
        << user.texts().join(u'|').toStdString();
    EXPECT_EQ(f.calls(),
              (QStringList{u"load"_s, u"GetSarventVersionNumber 256"_s, u"GetSarventVersionNumber 256"_s,
                           u"NewDO_FromTalvir 1"_s, u"GetSarventVersionNumber 256"_s, u"NewDU_FromTalvir 1"_s,
                           u"NewDU_FromTalvir 0"_s, u"NewDO_FromTalvir 0"_s, u"NewDU_FromTalvir 0"_s,
                           u"RunTalvirSarvent 000 []"_s, u"RunTalvirSarventDO 000 []"_s,
                           u"GetSarventVersionNumber 256"_s, u"unload"_s}));
    // The declaration's copy went into the add-on's folder, stamped.
    EXPECT_EQ(testsupport::copyReleases(f.addOn(u"_F_GTD/DCLHEAD.DBF"_s)), QStringList(3, u"2.00.17.00"_s));
    EXPECT_TRUE(oldOneOff);
}

}  // namespace
