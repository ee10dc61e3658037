// The jobs of chosen documents as the running program offers them, over the old print module's fake:
// the main menu's "Заявление на упаковку" printed as a job's entry; "Печать" and "Выбор документа..." of
// the main menu and the toolbar, a kind chosen and its documents taken from the archive browser; a
// declaration window's "Электронная копия" with the documents linked to the declaration.
#include "ArchivedDeclarations.h"
#include "CopyPrograms.h"
#include "DeclarationPrintSetup.h"
#include "archive/ArchView.h"
#include "exchange/choice/ChoiceCommands.h"
#include "exchange/choice/frmGetCvDocument.h"
#include "exchange/ecopy/CnvView.h"
#include "exchange/ecopy/RemoteHost.h"
#include "exchange/remotecheck/frmRemoteDeclChecking.h"
#include "platform/win/IniFile.h"
#include "platform/xbase/Sx.h"
#include "support/ArchiveModuleTags.h"
#include "support/DbfTables.h"
#include "support/ExternalDocumentsTable.h"
#include "support/FormScript.h"
#include "support/PrintFakes.h"
#include "support/RealProgram.h"
#include "support/TempDir.h"
#include "ui/dialogs/frmChoiceLinkedDocs.h"
#include "ui/docwindow/DocShowForm.h"
#include "ui/docwindow/ElectronicCopy.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The program's folders with the old print module in place and three declarations in the archive.
class DocumentJobs {
  public:
    // The fake print module is set up from the program folder and the log folder, so both members
    // are declared ahead of `fakes` and exist by the time it is constructed; members are built in
    // declaration order, whatever this list says.
    DocumentJobs() : fakes(folders.program(), QString::fromStdString(logs_.path())) {
        fakes.installModule(QStringLiteral(TALV_FAKE_PAGEJOB));
    }
    void archiveThreeDeclarations() const { testsupport::archiveDeclarations(folders); }
    // The work folder's last application, made on the declaration of the number.
    void lastApplication(const char* number) const {
        // One record holds the number, so PRT1029 says which declaration the application belongs
        // to. Archive numbers are six characters wide, hence "000002" for declaration 2.
        testsupport::makeDbfTable(folders.work(u"PRT1029.DBF"_s).toStdString(), {{"FKOD_ARC", 'C', 6}},
                                  {{number}});
        // The second table has the same field but no records: the number is found in PRT1029
        // alone, while both file names turn up in the job's UserFiles.
        testsupport::makeDbfTable(folders.work(u"PRT2029.DBF"_s).toStdString(), {{"FKOD_ARC", 'C', 6}});
    }
    // The print jobs the module was given, as their record and their own tables.
    QStringList printJobs() const {
        QStringList jobs;
        // Each log line is split at its tabs, and a line counts as a print job only when its first
        // field is "3". The three wanted fields are picked by the text they contain, not by
        // position, so a field that is absent leaves an empty place in the result. A job reads,
        // for example, "NdxExt=29 iRecNo=2 UserFiles=".
        for (const QString& line : fakes.moduleLog()) {
            const QStringList fields = line.split(u'\t');
            if (fields.value(0) == u"3"_s)
                jobs << fields.filter(u"NdxExt="_s).join(u"") + u" "_s +
                            fields.filter(u"iRecNo="_s).join(u"") + u" "_s +
                            fields.filter(u"UserFiles="_s).join(u"");
        }
        return jobs;
    }

    testsupport::ProgramFolders folders;

  private:
    // Declared between `folders` and `fakes` because the constructor passes its path to `fakes`;
    // moving it below would hand over the path of an object not yet built.
    testsupport::TempDir logs_;

  public:
    testsupport::PrintFakes fakes;
};

QAction* packingItem(TMainFormTalvir& main, const char* name) {
    return main.Item(QString::fromLatin1(name));
}

// A kind's archive tables, the main one holding the documents (own key, declaration key), with the
// orders the browser and the linked search open them in.
void archiveKind(const DocumentJobs& jobs, int kind, const char* ownKey,
                 const std::vector<std::vector<std::string>>& rows) {
    const std::string folder = jobs.folders.program(u"ARCHIV"_s).toStdString();
    // A kind takes up to seven consecutive slots starting at its own number, so kind 14 covers 14
    // to 20. Slots that name no table are skipped.
    for (int t = 0; t < 7; ++t) {
        TArchSlot slot;
        ArchiveSlots().GetSlot(kind + t, slot);
        if (slot.ArchiveTable.isEmpty())
            continue;
        const std::string file = folder + "/" + slot.ArchiveTable.toStdString();
        // Only the kind's first table gets the rows, each written as own key, then declaration
        // key: {"000011", "000002"} is document 11 linked to declaration 2. The remaining tables
        // are created empty with the own key alone.
        if (t == 0)
            testsupport::makeDbfTable(file, {{ownKey, 'C', 6}, {"FKOD_ARC", 'C', 6}}, rows);
        else
            testsupport::makeDbfTable(file, {{ownKey, 'C', 6}});
    }
    // Tags are added once the tables exist. KODARC on FKOD_ARC goes to the main table only, the
    // one table here that has the declaration key.
    testsupport::addModuleTags(folder, kind);
    TArchSlot main;
    ArchiveSlots().GetSlot(kind, main);
    testsupport::addTags(folder + "/" + main.ArchiveTable.toStdString(), {{"KODARC", "FKOD_ARC"}});
}

// The archive browser answered with the documents of these records marked.
std::function<void(QDialog&)> browserChoosing(QList<uint32_t> records) {
    // The records are captured by value because the handler runs later, when the dialog comes up
    // and the caller's list is gone. Their order is kept, which the conversion test relies on: {3,
    // 1} gives declaration 3 first.
    return [records](QDialog& d) {
        auto* browser = qobject_cast<TfrmArchView*>(&d);
        ASSERT_NE(browser, nullptr) << d.objectName().toStdString() << " " << d.windowTitle().toStdString();
        browser->FMarked = records;
        browser->btnSelect->click();
    };
}

// The kinds window answered with these kinds ticked (the others not); its title is noted.
std::function<void(QDialog&)> kindsChoosing(QList<int> codes, QStringList& titles) {
    // `codes` is copied into the handler, but `titles` is a reference, so the caller's list has to
    // outlive the script that holds this handler.
    return [codes, &titles](QDialog& d) {
        auto* form = qobject_cast<TfrmGetCvDocument*>(&d);
        ASSERT_NE(form, nullptr) << d.objectName().toStdString();
        titles << form->windowTitle();
        // Ticks are set from code without the list announcing each change, so the form's own
        // reactions cannot alter other rows halfway through. Only the list's signals are blocked;
        // the OK button below still works while the blocker is in scope.
        const QSignalBlocker quiet(form->ListDocs);
        // Rows are matched by the code the form gives them, not by row number, so the order of
        // kinds in the window does not matter. Kinds not asked for are unticked explicitly,
        // whatever the window had ticked beforehand.
        for (int row = 0; row < form->ListDocs->count(); ++row)
            form->ListDocs->item(row)->setCheckState(codes.contains(form->ItemCode(row)) ? Qt::Checked
                                                                                         : Qt::Unchecked);
        form->btnOk->click();
    };
}

// Four commands give four jobs. The last application prints from the PRT tables. "На базе ГТД"
// with "Да" prints the same tables, and with "Нет" goes to archive record 2 with no user files.
// The blank one has iRecNo=-1 and no user files. The script's answers are used in the order
// queued, so the two rounds in the loop have to match the two mnuZAYPCGtd triggers.
TEST(DocumentJobsProgram, ThePackingApplicationPrintsBlankLastOrChosenAsAJobsEntry) {
    DocumentJobs jobs;
    form_script::FormScript user;
    user.letRun();
    // "На базе ГТД" twice: the second declaration chosen, whose application the work folder holds;
    // taken from the work folder once, made anew from the archive the second time.
    for (const char* answer : {"Да", "Нет"}) {
        user.act([](QDialog& d) {
            auto* browser = qobject_cast<TfrmArchView*>(&d);
            ASSERT_NE(browser, nullptr)
                << d.objectName().toStdString() << " " << d.windowTitle().toStdString();
            // Record 2 is the declaration numbered 000002, the number written to PRT1029 below.
            // That match is what brings up the question about the application already in the work
            // folder; another record would leave the "Да" or "Нет" without its question.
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
        // Noted at once, because the blank application triggered last removes both tables; checked
        // after the run, it would say nothing about this command.
        lastKept = QFileInfo::exists(jobs.folders.work(u"PRT1029.DBF"_s));
        packingItem(main, "mnuZAYPCGtd")->trigger();
        packingItem(main, "mnuZAYPCGtd")->trigger();
        packingItem(main, "mnuZAYPCNew")->trigger();
        blankCleared = !QFileInfo::exists(jobs.folders.work(u"PRT1029.DBF"_s)) &&
                       !QFileInfo::exists(jobs.folders.work(u"PRT2029.DBF"_s));
        main.Item(u"mnuExit"_s)->trigger();
    });
    // Nothing left pending means that the run used up all the scripted answers. On failure the
    // texts that did come up are printed, which shows where the sequence went astray.
    EXPECT_EQ(user.pending(), 0u) << user.texts().join(u'|').toStdString();
    EXPECT_TRUE(lastKept);
    EXPECT_TRUE(blankCleared);
    // Guards the index below, since reading past the end of the list would crash the test instead
    // of failing it.
    ASSERT_GE(user.asked().size(), 3u);
    EXPECT_EQ(user.asked()[2].text,
              u"В рабочем каталоге есть заявление на упаковку, составленное по этой ГТД.\r"
              u"Открыть его? (Нет - заполнить заявление заново)"_s);
    EXPECT_EQ(jobs.printJobs(),
              (QStringList{u"NdxExt=29 iRecNo=-1 UserFiles=PRT1029 PRT2029"_s,
                           u"NdxExt=29 iRecNo=-1 UserFiles=PRT1029 PRT2029"_s,
                           u"NdxExt=29 iRecNo=2 UserFiles="_s, u"NdxExt=29 iRecNo=-1 UserFiles="_s}));
}

// Three rounds give two jobs. With no window open, record 2 prints from the archive. With the
// declaration window open, "OK" prints the window's own document, seen as iRecNo=0 although record
// 2 was chosen. "Отмена" prints nothing, so record 3 does not appear in the log.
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
        // The script has no answer for a question about unsaved changes. The changed mark is
        // therefore cleared here and again after the toolbar's print, so that such a question
        // cannot use up an answer meant for another dialog.
        window->CurrentDocument()->SetModified(false);
        main.Button(u"PrintBtn"_s)->click();
        window->CurrentDocument()->SetModified(false);
        main.Item(u"mnuPrintDoc"_s)->trigger();
        // The command is available again once the cancelled round is over.
        EXPECT_TRUE(main.Item(u"mnuPrintDoc"_s)->isEnabled());
        main.Item(u"mnuExit"_s)->trigger();
    });
    EXPECT_EQ(user.pending(), 0u) << user.texts().join(u'|').toStdString();
    EXPECT_EQ(titles, QStringList(3, u"Выбор документов для печати"_s));
    EXPECT_EQ(jobs.printJobs(),
              (QStringList{u"NdxExt=0 iRecNo=2 UserFiles="_s, u"NdxExt=0 iRecNo=0 UserFiles="_s}));
    // The question about the document being edited is counted by its wording. Two are expected
    // from three rounds, as the first ran before the declaration window was opened.
    QStringList questions;
    for (const vcl::DialogRecord& r : user.asked())
        if (r.text.contains(u"сейчас редактируется!"_s))
            questions << r.text;
    EXPECT_EQ(questions.size(), 2) << user.texts().join(u'|').toStdString();
    // No entries remain in the list of identifiers after the run, the cancelled round included.
    EXPECT_EQ(IdentListCount(), 0);
}

// In the first round kinds 0 and 6 are ticked and declarations 3 and 1 chosen. Declaration 3 has
// form 000021 linked to it; declaration 1 has none, so "Продолжить" passes it over. The next
// browser answer picks the form itself, as record 1 of its own table. In the second round the
// browser is cancelled and nothing is added to the copies.
TEST(DocumentJobsProgram, TheConversionTakesTheChosenKindsDocumentsForTheElectronicCopy) {
    DocumentJobs jobs;
    form_script::FormScript user;
    QStringList titles;
    user.letRun();
    // Declarations 3 and 1 with their correction forms: the first declaration has one, the second none
    // (asked about and passed over); then a correction form on its own.
    user.act(kindsChoosing({0, 6}, titles)).act(browserChoosing({3, 1})).press(u"Продолжить"_s);
    user.act(browserChoosing({1}));
    user.act(kindsChoosing({0}, titles)).act([](QDialog& d) {
        static_cast<TfrmArchView&>(d).btnCancel->click();
    });
    user.press(u"Да"_s);
    QStringList copies;
    jobs.folders.run([&](TMainFormTalvir& main) {
        jobs.archiveThreeDeclarations();
        archiveKind(jobs, 14, "NUM_KTS", {{"000021", "000003"}});
        // A global hook stands in for the conversion and only writes down what it is given: for
        // each kind, its chosen documents first and then the linked ones with the declaration they
        // belong to. That is why both declarations come before the linked form in the expected
        // list.
        ElectronicCopyOfChosen() = [&copies](TDocs& docs) {
            for (int d = 0; d < docs.Count(); ++d) {
                const TDoc& doc = *docs.GetDoc(d);
                for (int i = 0; i < doc.Count(); ++i)
                    copies << u"%1:%2"_s.arg(doc.Title, doc.GetIdent(i)->ArchNumber);
                for (int l = 0; l < doc.LinkedCount(); ++l)
                    for (int i = 0; i < doc.GetLinked(l)->Count(); ++i)
                        copies << u" ... %1:%2 of %3"_s.arg(doc.GetLinked(l)->Title,
                                                            doc.GetLinked(l)->GetIdent(i)->ArchNumber,
                                                            doc.GetLinked(l)->GetIdent(i)->DeclNumber);
            }
        };
        main.Item(u"mnuConvertDoc"_s)->trigger();
        main.Button(u"ConvertBtn"_s)->click();
        main.Item(u"mnuExit"_s)->trigger();
    });
    // The hook outlives this test while `copies` does not, so it is emptied before the captured
    // reference becomes invalid.
    ElectronicCopyOfChosen() = nullptr;
    EXPECT_EQ(user.pending(), 0u) << user.texts().join(u'|').toStdString();
    // Both rounds show the kinds window, also the one whose browser is cancelled, so its title is
    // noted twice.
    EXPECT_EQ(titles, QStringList(2, u"Выбор документов для конвертирования"_s));
    EXPECT_EQ(copies, (QStringList{u"ГТД:000003"_s, u"ГТД:000001"_s, u" ... КТС:000021 of 000003"_s,
                                   u"КТС:000021"_s}));
    EXPECT_TRUE(user.texts().contains(
        u"В архиве КТС не найдено документов, привязанных\nк ГТД №000001.\nЧто необходимо сделать?"_s))
        << user.texts().join(u'|').toStdString();
}

// The copy starts from the window's declaration, number 000002, and looks for documents linked to
// it. Forms 000011 and 000013 have that declaration key and are taken; 000012 belongs to
// declaration 1 and is left out. The expected entries give the kind, the slot code, the title and
// the number without its leading zeros.
TEST(DocumentJobsProgram, TheDeclarationWindowsElectronicCopyTakesTheDocumentsLinkedToItsDeclaration) {
    DocumentJobs jobs;
    form_script::FormScript user;
    bool selectorOff = false, ownKindOff = false, allTicked = false;
    user.letRun();
    user.act([&](QDialog& d) {
        auto* form = qobject_cast<TfrmGetCvDocument*>(&d);
        ASSERT_NE(form, nullptr) << d.objectName().toStdString();
        // The window's state is read before anything is changed: the type selector is disabled,
        // the declaration's own row cannot be altered, and all the rows start out ticked. One row
        // found unticked would turn `allTicked` false for good.
        selectorOff = !form->cbTypeDocs->isEnabled();
        ownKindOff = !(form->ListDocs->item(0)->flags() & Qt::ItemIsEnabled);
        allTicked = true;
        for (int row = 0; row < form->ListDocs->count(); ++row)
            allTicked = allTicked && form->ItemTicked(row);
        // The declaration with its correction forms only.
        const QSignalBlocker quiet(form->ListDocs);
        // Starts at row 1 because row 0 is the declaration itself, which is disabled and stays
        // ticked.
        for (int row = 1; row < form->ListDocs->count(); ++row)
            form->ListDocs->item(row)->setCheckState(form->ItemCode(row) == 6 ? Qt::Checked : Qt::Unchecked);
        form->btnOk->click();
    });
    user.press(u"Да"_s);
    QList<TConvertEntry> copied;
    jobs.folders.run([&](TMainFormTalvir& main) {
        jobs.archiveThreeDeclarations();
        TDocShowForm* window = testsupport::OpenCargoDeclaration(main);
        ASSERT_NE(window, nullptr);
        // The linked documents are searched by the archive number in the window, so it is set
        // before the command is triggered. The changed mark is cleared after that, not before, so
        // that setting the number does not leave the document counted as changed.
        window->CurrentDocument()->ArchNumber()->SetText(u"000002"_s);
        window->CurrentDocument()->SetModified(false);
        archiveKind(jobs, 14, "NUM_KTS", {{"000011", "000002"}, {"000012", "000001"}, {"000013", "000002"}});
        // The bridge's function is replaced by one that keeps a copy of the list, so the entries
        // can be examined after the run. It refers to a local variable and is therefore reset once
        // the run is over.
        ElectronicCopyBridge().MakeElectronicCopy = [&copied](const QList<TConvertEntry>& list, QWidget*,
                                                              bool, bool, bool) { copied = list; };
        auto* copy = window->findChild<QAction*>(u"mnuElCopy"_s);
        ASSERT_NE(copy, nullptr);
        copy->trigger();
        main.Item(u"mnuExit"_s)->trigger();
    });
    ElectronicCopyBridge().MakeElectronicCopy = nullptr;
    EXPECT_EQ(user.pending(), 0u) << user.texts().join(u'|').toStdString();
    EXPECT_TRUE(selectorOff);
    EXPECT_TRUE(ownKindOff);
    EXPECT_TRUE(allTicked);
    QStringList entries;
    for (const TConvertEntry& e : copied)
        entries << u"%1 %2 %3 %4"_s.arg(e.Kind).arg(e.SlotCode).arg(e.Title).arg(e.ArchiveNumber);
    EXPECT_EQ(entries, (QStringList{u"0 0 ГТД 2"_s, u"14 6 КТС 11"_s, u"14 6 КТС 13"_s}));
}

// The converter of the test's own, and the external documents list naming its header table for the cargo
// declaration.
void installConverter(const DocumentJobs& jobs) {
    testsupport::makeExternalDocuments(
        jobs.folders.program(u"DBF/EXTDOCS.DBF"_s).toStdString(),
        {{"0", "DCLHEAD.DBF", "", "G073", "Декларация на товары", "ГТД", "T", "0", "1", "0"}});
    testsupport::installCopyConverter(jobs.folders);
}

// The list window noted (its lines and its top against the main window's bottom) and closed on the
// folder.
std::function<void(QDialog&)> listChoosing(const QString& folder, QStringList& lines, int& belowMain) {
    // The folder is copied into the handler; `lines` and `belowMain` are references and have to
    // outlive the script.
    return [folder, &lines, &belowMain](QDialog& d) {
        auto* form = qobject_cast<TfrmChoiceLinkedDocs*>(&d);
        ASSERT_NE(form, nullptr) << d.objectName().toStdString();
        for (int row = 0; row < form->cListDocs->count(); ++row)
            lines << form->cListDocs->item(row)->text();
        // `bottom()` is the last pixel row inside the frame, so one is added to reach the first
        // row below it. With a frame ending at row 599 and the list at 610, the result is 10.
        // Without a parent window the caller's starting value of -1 stays and the test's check
        // fails.
        if (QWidget* main = form->parentWidget())
            belowMain = form->pos().y() - (main->frameGeometry().bottom() + 1);
        // The folder is set in its stored form before the dialog is closed, so that it is there
        // when the accepted dialog's result is read.
        form->OutputFolder = StoredFolder(folder);
        form->done(QDialog::Accepted);
    };
}

// Declaration 2 is converted into a folder that already has a copy. "Добавить" keeps what is
// there, which the converter's task shows as ClearOut=NO, and the task's first document points to
// record 2.
TEST(DocumentJobsProgram, TheConversionOfChosenDeclarationsAddsToTheCopyInTheChosenFolderAndStampsIt) {
    DocumentJobs jobs;
    installConverter(jobs);
    const QString out = jobs.folders.work(u"OUT/"_s);
    QDir().mkpath(out);
    // An empty header table placed in the folder beforehand makes it count as holding a copy; this
    // is what the scripted "Добавить" answers.
    testsupport::makeDbfTable((out + u"DCLHEAD.DBF"_s).toStdString(), {{"G05", 'C', 10}});
    form_script::FormScript user;
    QStringList titles, lines;
    int belowMain = -1;
    user.letRun();
    user.act(kindsChoosing({0}, titles)).act(browserChoosing({2}));
    user.act(listChoosing(out, lines, belowMain));
    user.press(u"Добавить"_s);
    user.press(u"Да"_s);
    int viewerMode = -1;
    jobs.folders.run([&](TMainFormTalvir& main) {
        jobs.archiveThreeDeclarations();
        main.Item(u"mnuConvertDoc"_s)->trigger();
        // The copy is shown after conversion, as the setting has it.
        if (TfrmCnvView* view = GetCnvView(false); view && view->isVisible()) {
            // The mode is noted before the viewer is closed. The starting value -1 would remain if
            // no visible viewer had come up, so the later check for 2 also proves that it was
            // shown.
            viewerMode = view->Mode();
            view->close();
        }
        main.Item(u"mnuExit"_s)->trigger();
    });
    EXPECT_EQ(user.pending(), 0u) << user.texts().join(u'|').toStdString();
    EXPECT_EQ(lines, QStringList{u"ГТД с номером: 000002"_s});
    EXPECT_EQ(belowMain, 10);
    EXPECT_EQ(viewerMode, 2);
    EXPECT_EQ(testsupport::copyTaskValue(jobs.folders, u"Common"_s, u"ClearOut"_s), u"NO"_s);
    EXPECT_EQ(testsupport::copyTaskValue(jobs.folders, u"Doc1"_s, u"Record"_s), u"2"_s);
    EXPECT_EQ(testsupport::copyReleases(out + u"DCLHEAD.DBF"_s), QStringList(3, u"2.00.17.00"_s));
    EXPECT_EQ(IdentListCount(), 0);
}

// A cargo declaration window on the archived declaration 2, whose correction form 11 is archived too; the
// other kinds a declaration's copy takes have archives of no documents, searched by the checks' silent
// choice.
TDocShowForm* declarationWindow(const DocumentJobs& jobs, TMainFormTalvir& main) {
    // The declarations are archived before the window is opened, and the linked kinds are in place
    // before the window is returned, so a caller can trigger its commands straight away. Form
    // 000012 is linked to declaration 1 and is there to be left out.
    jobs.archiveThreeDeclarations();
    for (const int kind : {21, 28, 112})
        archiveKind(jobs, kind, "FNOM_P", {});
    TDocShowForm* window = testsupport::OpenCargoDeclaration(main);
    // A window that did not open is passed on as null, and the callers assert on it before use.
    if (!window)
        return nullptr;
    window->CurrentDocument()->ArchNumber()->SetText(u"000002"_s);
    window->CurrentDocument()->SetModified(false);
    archiveKind(jobs, 14, "NUM_KTS", {{"000011", "000002"}, {"000012", "000001"}});
    return window;
}

// The button is found by its object name. It has to be enabled, because `click()` on a disabled
// button does nothing and the test would then fail far from the cause.
void pressCommand(TDocShowForm& window, const char* button) {
    auto* command = window.findChild<QToolButton*>(QString::fromLatin1(button));
    ASSERT_NE(command, nullptr) << button;
    ASSERT_TRUE(command->isEnabled()) << button;
    command->click();
}

// One copy goes to the folder picked in the list window, then two checks make their copies in
// DIZOV. The task's "To" value is compared after each check to tell the two destinations apart,
// and the release stamps are read from both folders at the end.
TEST(DocumentJobsProgram, TheDeclarationWindowsCopyGoesWhereTheUserSaysAndItsChecksIntoTheCheckFolder) {
    DocumentJobs jobs;
    installConverter(jobs);
    testsupport::installCommManager(jobs.folders, u"2"_s);
    testsupport::installCopyChecker(jobs.folders, "text REZULT.TXT Проверено\n");
    // Written before the run so that the program finds the setting when it starts.
    win::IniFile(jobs.folders.work(u"TALVIR.INI"_s)).writeString(u"GtdGlobals"_s, u"UseUK"_s, u"1"_s);
    const QString out = jobs.folders.work(u"OUT/"_s);
    QDir().mkpath(out);
    form_script::FormScript user;
    QStringList lines;
    int belowMain = -1;
    user.letRun();
    user.act([](QDialog& d) {
        auto* form = qobject_cast<TfrmGetCvDocument*>(&d);
        ASSERT_NE(form, nullptr) << d.objectName().toStdString();
        // The declaration with its correction forms only.
        const QSignalBlocker quiet(form->ListDocs);
        for (int row = 1; row < form->ListDocs->count(); ++row)
            form->ListDocs->item(row)->setCheckState(form->ItemCode(row) == 6 ? Qt::Checked : Qt::Unchecked);
        form->btnOk->click();
    });
    user.act(listChoosing(out, lines, belowMain));
    // "Достоверность" and "Удаленный контроль" ask nothing; each sends its request through the
    // communication manager, whose status window closes when the answer is in.
    user.letRun();
    user.letRun();
    user.press(u"Да"_s);
    QStringList checks;
    jobs.folders.run([&](TMainFormTalvir& main) {
        TDocShowForm* window = declarationWindow(jobs, main);
        ASSERT_NE(window, nullptr);
        window->findChild<QAction*>(u"mnuElCopy"_s)->trigger();
        // The viewer left by the first copy is closed here, so that "closed" in the notes below
        // speaks of the checks and not of this copy.
        if (TfrmCnvView* view = GetCnvView(false))
            view->close();
        auto* answer = window->findChild<QPlainTextEdit*>(u"meRezultTxt"_s);
        ASSERT_NE(answer, nullptr);
        for (const char* button : {"btnKGTD", "btnUKGTD"}) {
            // The panel is emptied before each command; otherwise the first check's text could
            // pass for the second's, as both expect the same answer. The communication manager is
            // likewise given its answer anew, since each command sends a request of its own.
            answer->clear();
            testsupport::commManagerAnswer(jobs.folders);
            pressCommand(*window, button);
            checks << u"%1 %2 %3 %4"_s.arg(QString::fromLatin1(button),
                                           testsupport::copyTaskValue(jobs.folders, u"Common"_s, u"To"_s) ==
                                                   StoredFolder(jobs.folders.work(u"DIZOV"_s))
                                               ? u"DIZOV"_s
                                               : u"elsewhere"_s,
                                           answer->toPlainText(),
                                           GetCnvView(false) ? u"viewer"_s : u"closed"_s);
        }
        main.Item(u"mnuExit"_s)->trigger();
    });
    EXPECT_EQ(user.pending(), 0u) << user.texts().join(u'|').toStdString();
    EXPECT_EQ(lines, (QStringList{u"ГТД с номером: 000002"_s, u" ... КТС с номером: 000011"_s}));
    EXPECT_EQ(belowMain, 10);
    EXPECT_EQ(testsupport::copyReleases(out + u"DCLHEAD.DBF"_s), QStringList(3, u"2.00.17.00"_s));
    // The answer is shown in the window's own error panel, and the viewer that checked is gone.
    EXPECT_EQ(checks,
              (QStringList{u"btnKGTD DIZOV Ошибок нет closed"_s, u"btnUKGTD DIZOV Ошибок нет closed"_s}));
    EXPECT_EQ(testsupport::copyReleases(jobs.folders.work(u"DIZOV/DCLHEAD.DBF"_s)),
              QStringList(3, u"2.00.17.00"_s));
}

// Both commands are expected to open the remote check window, the first with no host named in
// remote.ini and the second with the built-in host written there. Each window is closed at once,
// as only its appearance matters.
TEST(DocumentJobsProgram, WithTheDirectRemoteCheckTheWindowsCommandsSendTheCopyInTheModesOfTheirHost) {
    DocumentJobs jobs;
    installConverter(jobs);
    // Only the kinds the two commands send in: the primary check to a host of the user's own (remote.ini
    // names none), the second sending to the built-in host.
    testsupport::installCommManager(jobs.folders, u"3"_s, {"10", "1"});
    win::IniFile(jobs.folders.work(u"TALVIR.INI"_s)).writeString(u"GtdGlobals"_s, u"UseUK"_s, u"1"_s);
    form_script::FormScript user;
    user.letRun();
    QStringList windows;
    for (int i = 0; i < 2; ++i)
        user.act([&](QDialog& d) {
            // Another dialog is noted by its object name, so a failed comparison shows what came
            // up in place of the check window.
            windows << (qobject_cast<TfrmRemoteDeclChecking*>(&d) ? u"check"_s : d.objectName());
            d.done(0);
        });
    user.press(u"Да"_s);
    jobs.folders.run([&](TMainFormTalvir& main) {
        TDocShowForm* window = declarationWindow(jobs, main);
        ASSERT_NE(window, nullptr);
        pressCommand(*window, "btnUKGTD");
        // Changed between the two commands while the program is running, so the second one meets a
        // different host from the first.
        win::IniFile(jobs.folders.program(u"remote.ini"_s))
            .writeString(u"Connection"_s, u"host"_s, QString::fromLatin1(kDefaultRemoteHost));
        pressCommand(*window, "btnUKGTD2");
        main.Item(u"mnuExit"_s)->trigger();
    });
    EXPECT_EQ(user.pending(), 0u) << user.texts().join(u'|').toStdString();
    EXPECT_EQ(windows, (QStringList{u"check"_s, u"check"_s}));
}

// Declaration 2 is marked for deletion in the archive service. The list has to show it together
// with document 000031 of kind 21 and form 000011 of kind 14, all ticked; form 000012 belongs to
// declaration 1 and has to be missing. Kinds 28 and 42 have empty archives and add no lines.
TEST(DocumentJobsProgram, TheArchiveServiceListsADeclarationsLinkedDocumentsBeforeDeletingThem) {
    DocumentJobs jobs;
    form_script::FormScript user;
    QStringList lines;
    bool confirmShown = false;
    user.letRun();
    user.act([&](QDialog& d) {
        auto& form = static_cast<TfrmArchView&>(d);
        // The record is marked before the delete button is pressed, and the browser is closed
        // last, so the deletion is asked for while it is still open.
        form.FMarked = {2};
        form.bnDelete->click();
        form.bnClose->click();
    });
    user.step({{}, true, u"Да"_s, false, {}});  // with the linked documents
    user.act([&](QDialog& d) {
        auto* list = qobject_cast<TfrmChoiceLinkedDocs*>(&d);
        ASSERT_NE(list, nullptr) << d.objectName().toStdString();
        // `isHidden()` tells whether the widget itself was hidden, independent of its parents. The
        // confirming form of the list has the button without the conversion panel.
        confirmShown = !list->bnConvert->isHidden() && list->pnlConvert->isHidden();
        // A leading "+" records the tick, so one comparison checks the lines, their order and
        // their ticks together.
        for (int row = 0; row < list->cListDocs->count(); ++row)
            lines << (list->cListDocs->item(row)->checkState() == Qt::Checked ? u"+"_s : QString()) +
                         list->cListDocs->item(row)->text();
        list->bnConvert->click();
    });
    user.press(u"Да"_s);
    jobs.folders.run([&](TMainFormTalvir& main) {
        jobs.archiveThreeDeclarations();
        archiveKind(jobs, 21, "FNOM_P", {{"000031", "000002"}});
        archiveKind(jobs, 28, "FNOM_P", {});
        archiveKind(jobs, 14, "NUM_KTS", {{"000011", "000002"}, {"000012", "000001"}});
        archiveKind(jobs, 42, "FNOM_P", {});
        main.Item(u"mnuArchGtd"_s)->trigger();
        main.Item(u"mnuExit"_s)->trigger();
    });
    EXPECT_EQ(user.pending(), 0u) << user.texts().join(u'|').toStdString();
    EXPECT_TRUE(confirmShown);
    EXPECT_EQ(lines, (QStringList{u"+ГТД с номером : 000002"_s, u"+ ... ДТС1 с номером : 000031"_s,
                                  u"+ ... КТС с номером : 000011"_s}));
}

}  // namespace
