// The electronic-copy viewer as a user reaches it in the running program: the main window's items and
// buttons open it in their modes, a document window that goes lets go of it, the request queue shows an
// answer in it, and from its tree and buttons the pictures, the number dialog, the report, the local
// check and the two roads of the remote check.
#include "CopyPrograms.h"
#include "core/settings/Settings.h"
#include "exchange/checkerrors/frmRCReport.h"
#include "exchange/comm/RequestQueue.h"
#include "exchange/comm/RequestResults.h"
#include "exchange/ecopy/CnvView.h"
#include "exchange/ecopy/DbPictForm.h"
#include "exchange/remotecheck/frmRemoteDeclChecking.h"
#include "support/FormScript.h"
#include "support/RealProgram.h"
#include "support/TestFiles.h"
#include "ui/transit/frmChangeNd.h"

#include <QAction>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Builds the number as office/ddmmyy/serial: DTOS gives yyyymmdd, from which the day, month and
// last two year digits are cut in that order. The record made below, 1000500 with 20030814 and
// 0000001, yields "1000500/140803/0000001". TRIM is needed because G071 is eight characters wide
// and the value fills only seven.
const std::string kKey =
    "TRIM(G071)+\"/\"+SUBSTR(DTOS(G072),7,2)+SUBSTR(DTOS(G072),5,2)+SUBSTR(DTOS(G072),3,2)+\"/\"+G073";

using testsupport::writeFile;

// The program's folders with a copy of one declaration in the work folder (the viewer's folder when
// nothing else is set), its entry in the external documents list, and the settings of both checks.
struct CopyInWorkFolder {
    testsupport::ProgramFolders folders;
    CopyInWorkFolder() {
        testsupport::makeExternalDocuments(
            folders.program(u"DBF/EXTDOCS.DBF"_s).toStdString(),
            {{"0", "DCLHEAD.DBF", "", kKey, "Декларация на товары", "ГТД", "T", "0", "0", "0"}});
        testsupport::makeDbfTable(folders.work(u"DCLHEAD.DBF"_s).toStdString(),
                                  {{"G071", 'C', 8}, {"G072", 'D', 8}, {"G073", 'C', 7}},
                                  {{"1000500", "20030814", "0000001"}});
        win::IniFile settings(folders.work(u"TALVIR.INI"_s));
        settings.writeString(u"GtdGlobals"_s, u"UseUK"_s, u"1"_s);
        settings.writeString(u"GtdGlobals"_s, u"UseKGTD"_s, u"1"_s);
        settings.writeString(u"FormConvert"_s, u"SetConvDefPath"_s, StoredFolder(folders.work()));
    }
    QString work(const QString& name = QString()) const { return folders.work(name); }
    // The communication manager's stand-in and the request kinds' lists.
    void installManager(const QString& version) { testsupport::installCommManager(folders, version); }
};

// The viewer the main window showed; nullptr when none came.
TfrmCnvView* shownViewer() {
    // A viewer that still exists but is hidden counts as none, so a window closed in an earlier
    // step is not mistaken for one that the latest step opened.
    TfrmCnvView* view = GetCnvView(false);
    return view && view->isVisible() ? view : nullptr;
}

TEST(CopyViewerProgram, TheMainWindowsItemsAndButtonsOpenTheViewerInTheirModes) {
    CopyInWorkFolder c;
    form_script::FormScript user;
    user.letRun().press(u"Да"_s);
    std::vector<std::pair<std::string, int>> seen;
    c.folders.run([&](TMainFormTalvir& main) {
        // The sender may be a menu action or a tool button, so both casts are tried; a null sender
        // matches neither and nothing is pressed. A step that shows no viewer is recorded as -1,
        // which fails the comparison beside the name of the item at fault. Each viewer is closed
        // before the next step, so that every mode read belongs to the item just used.
        const auto open = [&](QObject* sender, const char* name) {
            if (auto* item = qobject_cast<QAction*>(sender))
                item->trigger();
            else if (auto* button = qobject_cast<QToolButton*>(sender))
                button->click();
            TfrmCnvView* view = shownViewer();
            seen.emplace_back(name, view ? view->Mode() : -1);
            if (view)
                view->close();
        };
        open(main.Item(u"mnuRemoteControl"_s), "Просмотр электронной копии");
        open(main.Button(u"btnElCopy"_s), "Электронная копия");
        open(main.Item(u"mnuVRTN"_s), "Веритон");
        open(main.Item(u"mnuRemoteControl2"_s), "Проверка на достоверность");
        open(main.Button(u"btnRemoteControl"_s), "Удаленный контроль");
        main.Item(u"mnuExit"_s)->trigger();
    });
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, int>>{{"Просмотр электронной копии", 2},
                                                              {"Электронная копия", 2},
                                                              {"Веритон", 1},
                                                              {"Проверка на достоверность", 0},
                                                              {"Удаленный контроль", 0}}));
}

TEST(CopyViewerProgram, AClosedDocumentWindowLetsTheViewerGoAndAnAnswerOpensItInResultMode) {
    CopyInWorkFolder c;
    // The answer lies in a folder of its own, apart from the viewer's default one, so the folder
    // compared later shows which of the two was opened.
    writeFile(c.work(u"RESULTS/REZULT.TXT"_s), "Ошибок нет");
    form_script::FormScript user;
    user.letRun().press(u"Да"_s);
    bool released = false, resultShown = false, report = false;
    c.folders.run([&](TMainFormTalvir& main) {
        main.Item(u"mnuRemoteControl2"_s)->trigger();
        // A guarded pointer, because the closing below runs deferred deletions: if the viewer were
        // destroyed along with the document window, this would turn null and the released check
        // would fail instead of reading freed memory.
        QPointer<TfrmCnvView> view = shownViewer();
        TDocShowForm* window = testsupport::OpenCargoDeclaration(main);
        if (view && window) {
            view->SetReportForm(window->Document());
            // With the modified mark cleared the close has no changes to ask about; the script
            // holds no answer for such a question.
            window->CurrentDocument()->SetModified(false);
            window->close();
            QCoreApplication::processEvents();
            // processEvents does not deliver deferred deletions by itself, so they are sent
            // explicitly. Only then is a window that deletes itself on closing really gone when
            // the viewer's link is read.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            released = view && view->ReportForm() == nullptr;
        }
        RequestResultViewers().ShowCopyResults(StoredFolder(c.work(u"RESULTS"_s)));
        TfrmCnvView* results = shownViewer();
        // The first viewer is still open here, so being visible is not enough: the answer must
        // come up in another viewer, in result mode and on the answer's folder.
        resultShown = results && results != view && results->ResultMode &&
                      results->Folder() == StoredFolder(c.work(u"RESULTS"_s));
        report = results && results->ReportWindow();
        main.Item(u"mnuExit"_s)->trigger();
    });
    EXPECT_TRUE(released);
    EXPECT_TRUE(resultShown);
    EXPECT_TRUE(report);
}

TEST(CopyViewerProgram, TheTreesItemsOpenThePicturesAndTheNumberAndTheButtonsTheReportAndTheChecks) {
    CopyInWorkFolder c;
    writeFile(c.work(u"REZULT.TXT"_s), "Ошибок нет");
    // The inspector's program answers the local check with its report.
    testsupport::installCopyChecker(c.folders, "text REZULT.TXT Проверено\n");
    form_script::FormScript user;
    user.letRun();
    QStringList windows;
    // The scripted steps are used in the order the windows appear, pictures first and number
    // second. An unexpected window is recorded under its object name, so the failed comparison
    // tells what came instead. done(0) ends the dialog so that the menu action that opened it can
    // return.
    user.act([&](QDialog& d) {
        windows << (qobject_cast<TfrmDbPict*>(&d) ? u"pictures"_s : d.objectName());
        d.done(0);
    });
    user.act([&](QDialog& d) {
        windows << (qobject_cast<TfrmChangeNd*>(&d) ? u"number"_s : d.objectName());
        d.done(0);
    });
    user.press(u"Да"_s);
    bool reported = false, checked = false;
    c.folders.run([&](TMainFormTalvir& main) {
        main.Item(u"mnuRemoteControl2"_s)->trigger();
        TfrmCnvView* view = shownViewer();
        // Without a viewer or with an empty tree the steps are skipped; the list then stays empty
        // and both flags false, and the expectations after the run report it.
        if (view && view->outPackets->topLevelItemCount() > 0) {
            view->outPackets->setCurrentItem(view->outPackets->topLevelItem(0));
            view->miPictures->trigger();
            view->miChangeNd->trigger();
            view->btnErrors->click();
            reported = view->ReportWindow() != nullptr;
            // The first report is closed so that the report window found after the local check can
            // only be the one the check itself brought.
            view->CloseReport();
            view->rbLocal->click();
            view->btnCheck->click();
            // The setup puts only the program and its task lines into KGTD, so ARGS.TXT appearing
            // there shows that the program was started; the report window shows that its answer
            // was taken up.
            checked = QFileInfo(c.work(u"KGTD/ARGS.TXT"_s)).exists() && view->ReportWindow();
            view->close();
        }
        main.Item(u"mnuExit"_s)->trigger();
    });
    EXPECT_EQ(windows, (QStringList{u"pictures"_s, u"number"_s}));
    EXPECT_TRUE(reported);
    EXPECT_TRUE(checked);
}

TEST(CopyViewerProgram, TheRemoteCheckGoesThroughTheManagerOrTheDirectCheckWindow) {
    for (const bool direct : {false, true}) {
        // Built anew for each pass: the manager's pass leaves one request in the queue, while the
        // direct pass expects none.
        CopyInWorkFolder c;
        // The version set here decides the road: "2" sends the check through the manager, "3"
        // opens the direct check window.
        c.installManager(direct ? u"3"_s : u"2"_s);
        form_script::FormScript user;
        user.letRun();
        bool checkWindow = false;
        if (direct)
            user.act([&](QDialog& d) {
                checkWindow = qobject_cast<TfrmRemoteDeclChecking*>(&d) != nullptr;
                d.done(0);
            });
        else
            user.letRun();  // the communication status window, which closes when the answer is in
        user.press(u"Да"_s);
        // Starts at -1, which neither pass expects, so a viewer that never came cannot pass for an
        // empty queue.
        int queued = -1;
        bool answered = false;
        c.folders.run([&](TMainFormTalvir& main) {
            main.Item(u"mnuRemoteControl"_s)->trigger();
            TfrmCnvView* view = shownViewer();
            if (view) {
                view->tsVid->setCurrentIndex(TfrmCnvView::pgTreePage);
                (direct ? view->btnRegister : view->btnCheck)->click();
                // Both values are read as soon as the click returns, so on the manager's road the
                // request must already be queued and its answer shown by then.
                queued = RequestQueue().Count();
                answered = view->ReportWindow() != nullptr;
                view->close();
            }
            main.Item(u"mnuExit"_s)->trigger();
        });
        // The manager's pass expects one request, a report and no check window; the direct pass
        // expects no request, no report and the check window. The streamed flag names the failing
        // pass.
        EXPECT_EQ(queued, direct ? 0 : 1) << direct;
        EXPECT_EQ(answered, !direct) << direct;
        EXPECT_EQ(checkWindow, direct);
    }
}

}  // namespace
