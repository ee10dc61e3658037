// The jobs of chosen documents as the running program offers them, over the old print module's fake:
// the main menu's "Заявление на упаковку" printed as a job's entry; "Печать" and "Выбор документа..." of
// the main menu and the toolbar, a kind chosen and its documents taken from the archive browser; a
// declaration window's "Электронная копия" with the documents linked to the declaration.
#include "DeclarationPrintSetup.h"
#include "archive/ArchView.h"
#include "exchange/choice/ChoiceCommands.h"
#include "exchange/choice/frmGetCvDocument.h"
#include "ui/docwindow/DocShowForm.h"
#include "ui/docwindow/ElectronicCopy.h"
#include "platform/xbase/Sx.h"
#include "support/ArchiveModuleTags.h"
#include "support/DbfTables.h"
#include "support/FormScript.h"
#include "support/PrintFakes.h"
#include "support/RealProgram.h"
#include "support/TempDir.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QListWidget>
#include <QToolButton>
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

// The archive browser answered with the documents of these records marked.
std::function<void(QDialog&)> browserChoosing(QList<uint32_t> records) {
    return [records](QDialog& d) {
        auto* browser = qobject_cast<TfrmArchView*>(&d);
        ASSERT_NE(browser, nullptr) << d.objectName().toStdString() << " " << d.windowTitle().toStdString();
        browser->FMarked = records;
        browser->btnSelect->click();
    };
}

// The kinds window answered with these kinds ticked (the others not); its title is noted.
std::function<void(QDialog&)> kindsChoosing(QList<int> codes, QStringList& titles) {
    return [codes, &titles](QDialog& d) {
        auto* form = qobject_cast<TfrmGetCvDocument*>(&d);
        ASSERT_NE(form, nullptr) << d.objectName().toStdString();
        titles << form->windowTitle();
        const QSignalBlocker quiet(form->ListDocs);
        for (int row = 0; row < form->ListDocs->count(); ++row)
            form->ListDocs->item(row)->setCheckState(codes.contains(form->ItemCode(row)) ? Qt::Checked
                                                                                          : Qt::Unchecked);
        form->btnOk->click();
    };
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

namespace {

TEST(DocumentJobsProgram, PrintTakesOneKindsDocumentAndAnOpenWindowOfTheKindPrintsItsOwnOnOK) {
    DocumentJobs jobs;
    testsupport::writeDeclarationPrintOptions(jobs.folders);
    form_script::FormScript user;
    QStringList titles;
    user.letRun();
    // The menu's "Печать" with no window open, the toolbar's with the declaration window open (OK), the
    // menu's again (Отмена).
    user.act(kindsChoosing({0}, titles)).act(browserChoosing({2}));
    user.act(kindsChoosing({0}, titles)).act(browserChoosing({2})).press(u"OK"_s);
    user.act(kindsChoosing({0}, titles)).act(browserChoosing({3})).press(u"Отмена"_s);
    user.press(u"Да"_s);
    jobs.folders.run([&](TMainFormTalvir& main) {
        jobs.archiveThreeDeclarations();
        testsupport::makeDeclarationPrintTables(jobs.folders);
        main.Item(u"mnuPrintDoc"_s)->trigger();
        TDocShowForm* window = testsupport::OpenCargoDeclaration(main);
        ASSERT_NE(window, nullptr);
        window->CurrentDocument()->SetModified(false);
        main.Button(u"PrintBtn"_s)->click();
        window->CurrentDocument()->SetModified(false);
        main.Item(u"mnuPrintDoc"_s)->trigger();
        EXPECT_TRUE(main.Item(u"mnuPrintDoc"_s)->isEnabled());
        main.Item(u"mnuExit"_s)->trigger();
    });
    EXPECT_EQ(user.pending(), 0u) << user.texts().join(u'|').toStdString();
    EXPECT_EQ(titles, QStringList(3, u"Выбор документов для печати"_s));
    EXPECT_EQ(jobs.printJobs(), (QStringList{u"NdxExt=0 iRecNo=2 UserFiles="_s, u"NdxExt=0 iRecNo=0 UserFiles="_s}));
    QStringList questions;
    for (const vcl::DialogRecord& r : user.asked())
        if (r.text.contains(u"сейчас редактируется!"_s))
            questions << r.text;
    EXPECT_EQ(questions.size(), 2) << user.texts().join(u'|').toStdString();
    EXPECT_EQ(IdentListCount(), 0);
}

TEST(DocumentJobsProgram, TheConversionTakesTheChosenKindsDocumentsForTheElectronicCopy) {
    DocumentJobs jobs;
    form_script::FormScript user;
    QStringList titles;
    user.letRun();
    user.act(kindsChoosing({0}, titles)).act(browserChoosing({3, 1}));
    user.act(kindsChoosing({0}, titles)).act([](QDialog& d) {
        static_cast<TfrmArchView&>(d).btnCancel->click();
    });
    user.press(u"Да"_s);
    QList<QList<int>> copies;
    jobs.folders.run([&](TMainFormTalvir& main) {
        jobs.archiveThreeDeclarations();
        ElectronicCopyOfChosen() = [&copies](TDocs& docs) {
            QList<int> records;
            for (int d = 0; d < docs.Count(); ++d)
                for (int i = 0; i < docs.GetDoc(d)->Count(); ++i)
                    records << docs.GetDoc(d)->DocType * 1000 + docs.GetDoc(d)->GetIdent(i)->RecordNo;
            copies << records;
        };
        main.Item(u"mnuConvertDoc"_s)->trigger();
        main.Button(u"ConvertBtn"_s)->click();
        main.Item(u"mnuExit"_s)->trigger();
    });
    ElectronicCopyOfChosen() = nullptr;
    EXPECT_EQ(user.pending(), 0u) << user.texts().join(u'|').toStdString();
    EXPECT_EQ(titles, QStringList(2, u"Выбор документов для конвертирования"_s));
    EXPECT_EQ(copies, QList<QList<int>>{(QList<int>{3, 1})});
}

}  // namespace
