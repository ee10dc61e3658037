// The jobs of chosen documents as the running program offers them: the main menu's "Заявление на
// упаковку" printed as a job's entry over the old print module's fake.
#include "archive/ArchView.h"
#include "platform/xbase/Sx.h"
#include "support/ArchiveModuleTags.h"
#include "support/DbfTables.h"
#include "support/FormScript.h"
#include "support/PrintFakes.h"
#include "support/RealProgram.h"
#include "support/TempDir.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The program's folders with the old print module in place and three declarations in the archive.
class DocumentJobs {
  public:
    DocumentJobs() : fakes(folders.program(), QString::fromStdString(logs_.path())) {
        fakes.installModule(QStringLiteral(TALV_FAKE_PAGEJOB));
    }
    void archiveThreeDeclarations() const {
        const std::string archive = folders.program(u"ARCHIV"_s).toStdString();
        testsupport::addModuleTags(archive, 0);
        const int area = sx_WorkArea({});
        sx_Use(archive + "/ARCHIV.DBF", "DECLS", xbase::kOpenExclusive, xbase::kDriverCdx);
        for (const char* number : {"000001", "000002", "000003"}) {
            sx_AppendBlank();
            sx_Replace("FKOD_ARC", xbase::kReplaceText, std::string_view(number));
        }
        sx_Commit();
        sx_Close();
        sx_Select(area);
    }
    // The work folder's last application, made on the declaration of the number.
    void lastApplication(const char* number) const {
        testsupport::makeDbfTable(folders.work(u"PRT1029.DBF"_s).toStdString(), {{"FKOD_ARC", 'C', 6}},
                                  {{number}});
        testsupport::makeDbfTable(folders.work(u"PRT2029.DBF"_s).toStdString(), {{"FKOD_ARC", 'C', 6}});
    }
    // The print jobs the module was given, as their record and their own tables.
    QStringList printJobs() const {
        QStringList jobs;
        for (const QString& line : fakes.moduleLog()) {
            const QStringList fields = line.split(u'\t');
            if (fields.value(0) == u"3"_s)
                jobs << fields.filter(u"NdxExt="_s).join(u"") + u" "_s + fields.filter(u"iRecNo="_s).join(u"") +
                            u" "_s + fields.filter(u"UserFiles="_s).join(u"");
        }
        return jobs;
    }

    testsupport::ProgramFolders folders;

  private:
    testsupport::TempDir logs_;

  public:
    testsupport::PrintFakes fakes;
};

QAction* packingItem(TMainFormTalvir& main, const char* name) {
    return main.Item(QString::fromLatin1(name));
}

TEST(DocumentJobsProgram, ThePackingApplicationPrintsBlankLastOrChosenAsAJobsEntry) {
    DocumentJobs jobs;
    form_script::FormScript user;
    user.letRun();
    // "На базе ГТД" twice: the second declaration chosen, whose application the work folder holds;
    // taken from the work folder once, made anew from the archive the second time.
    for (const char* answer : {"Да", "Нет"}) {
        user.act([](QDialog& d) {
            auto* browser = qobject_cast<TfrmArchView*>(&d);
            ASSERT_NE(browser, nullptr) << d.objectName().toStdString() << " " << d.windowTitle().toStdString();
            browser->FMarked = {2};
            browser->btnSelect->click();
        });
        user.press(QString::fromUtf8(answer));
    }
    user.press(u"Да"_s);
    bool lastKept = false, blankCleared = false;
    jobs.folders.run([&](TMainFormTalvir& main) {
        jobs.archiveThreeDeclarations();
        jobs.lastApplication("000002");
        packingItem(main, "mnuZAYPCLast")->trigger();
        lastKept = QFileInfo::exists(jobs.folders.work(u"PRT1029.DBF"_s));
        packingItem(main, "mnuZAYPCGtd")->trigger();
        packingItem(main, "mnuZAYPCGtd")->trigger();
        packingItem(main, "mnuZAYPCNew")->trigger();
        blankCleared = !QFileInfo::exists(jobs.folders.work(u"PRT1029.DBF"_s)) &&
                       !QFileInfo::exists(jobs.folders.work(u"PRT2029.DBF"_s));
        main.Item(u"mnuExit"_s)->trigger();
    });
    EXPECT_EQ(user.pending(), 0u) << user.texts().join(u'|').toStdString();
    EXPECT_TRUE(lastKept);
    EXPECT_TRUE(blankCleared);
    ASSERT_GE(user.asked().size(), 3u);
    EXPECT_EQ(user.asked()[2].text, u"В рабочем каталоге есть заявление на упаковку, составленное по этой ГТД.\r"
                                    u"Открыть его? (Нет - заполнить заявление заново)"_s);
    EXPECT_EQ(jobs.printJobs(), (QStringList{u"NdxExt=29 iRecNo=-1 UserFiles=PRT1029 PRT2029"_s,
                                             u"NdxExt=29 iRecNo=-1 UserFiles=PRT1029 PRT2029"_s,
                                             u"NdxExt=29 iRecNo=2 UserFiles="_s, u"NdxExt=29 iRecNo=-1 UserFiles="_s}));
}

}  // namespace
