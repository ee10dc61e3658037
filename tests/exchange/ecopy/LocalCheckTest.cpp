// The local check from the viewer's "Проверка" with the fake inspector's program: its command line and
// working folder, where the program is looked for, the old results that go first, the wait that Cancel
// ends, and the report shown after the run.
#include "CopyFixture.h"

#include "core/base/LongProcess.h"
#include "exchange/checkerrors/frmRCReport.h"
#include "exchange/ecopy/CnvView.h"
#include "support/FormScript.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QRegularExpression>
#include <QThread>

using namespace copytest;
using namespace Qt::Literals::StringLiterals;

namespace {

// Settings, tables and the checker's folder are ready before the viewer is made. The program
// itself is not installed here, so a test can also run without it.
class LocalCheckTest : public ::testing::Test {
  protected:
    LocalCheckTest() : f(standardEntries()) {
        Settings()->SetGlobal->UseUK->Value = false;
        Settings()->SetGlobal->UseKGTD->Value = true;
        f.table(u"DCLHEAD.DBF"_s, {kFirst});
        checker = f.root(u"KGTD"_s);
        view = new TfrmCnvView;
        view->SetMode(1);
    }
    ~LocalCheckTest() override { delete view.data(); }

    // The instructions tell the fake program what to do when started. The setting then names
    // either its folder or the program file, since both forms have to work.
    void install(const QStringList& todo, bool asFolder = true) {
        const QString program = f.installChecker(checker, todo);
        Settings()->SetGlobal->KGTDPath->Value = asFolder ? StoredFolder(checker) : StoredPath(program);
    }
    // The fake program leaves its arguments in ARGS.TXT, one to a line; the empty part after the
    // last line break is dropped.
    QStringList arguments() const {
        return QString::fromUtf8(readFile(checker + u"/ARGS.TXT"_s)).split(u'\n', Qt::SkipEmptyParts);
    }
    QString work(const QString& name = QString()) const { return f.root(u"DIZOV/"_s + name); }

    CopyFolder f;
    QString checker;
    // A guarded pointer becomes null when the viewer is destroyed, so the deletion in the
    // destructor is harmless if the window has already gone.
    QPointer<TfrmCnvView> view;
};

TEST_F(LocalCheckTest, TheProgramRunsInTheWorkingFolderOnTheCopyAndItsReportIsShown) {
    install({u"text REZULT.TXT Ошибок нет"_s});
    // The working folder is emptied first; the copy's earlier results stay outside the fixed folder.
    writeFile(work(u"OLD.TXT"_s), "old");
    writeFile(f.copy(u"ERRPRIM.DBF"_s), "earlier");
    view->show();
    form_script::FormScript user;
    view->btnCheck->click();
    const QStringList args = arguments();
    // Later lines index the list, so a wrong count has to end the test here.
    ASSERT_EQ(args.size(), 5) << args.join(u'|').toStdString();
    EXPECT_EQ(args[0], u"TALVIR"_s);
    // Folders are compared by canonical path because the program may be handed another spelling of
    // the same one. The closing slash is lost that way and is checked separately.
    EXPECT_EQ(QDir(args[1]).canonicalPath(), QDir(f.copy()).canonicalPath());
    EXPECT_TRUE(args[1].endsWith(u'/'));
    EXPECT_EQ(args[2], u"/Q"_s);
    EXPECT_TRUE(QRegularExpression(u"^[0-9]{5}$"_s).match(args[3]).hasMatch()) << args[3].toStdString();
    // The last argument carries four characters before the working folder, which are skipped.
    EXPECT_EQ(QDir(args[4].mid(4)).canonicalPath(), QDir(work()).canonicalPath());
    EXPECT_FALSE(QFile::exists(work(u"OLD.TXT"_s)));
    EXPECT_TRUE(QFile::exists(f.copy(u"ERRPRIM.DBF"_s)));
    EXPECT_EQ(view->ReportWindow() != nullptr, true) << "the report follows the run";
    EXPECT_FALSE(CopyRunState().Busy);
    EXPECT_TRUE(view->btnClose->isEnabled());
    EXPECT_TRUE(view->btnCheck->isEnabled());
}

TEST_F(LocalCheckTest, ThePathMayNameTheProgramItselfAndAProgramThatWritesNothingLeavesTheErrorsOff) {
    install({}, false);
    view->show();
    view->btnCheck->click();
    EXPECT_EQ(arguments().value(0), u"TALVIR"_s);
    EXPECT_FALSE(view->btnErrors->isEnabled());
    EXPECT_EQ(view->ReportWindow(), nullptr);
}

// The setting names a folder but no program was installed in it, so the check ends in the message.
// The press is queued before the click because the box holds the click until it is answered.
TEST_F(LocalCheckTest, WithoutTheProgramTheUserIsToldThePathIsNotSet) {
    Settings()->SetGlobal->KGTDPath->Value = StoredFolder(checker);
    form_script::FormScript user;
    user.press(u"OK"_s);
    view->show();
    view->btnCheck->click();
    EXPECT_EQ(user.texts(), QStringList{u"Не настроен путь к ПП \"Контроль ГТД\""_s});
}

// Both passes start with three old result files beside a table. Only the table and its memo file
// may remain, so the clearing goes by result names and must not empty a working folder that is
// itself the copy.
TEST_F(LocalCheckTest, TheFixedFolderAndACopyInTheWorkingFolderLoseOnlyTheirOldResults) {
    install({});
    for (bool fixed : {true, false}) {
        for (const char* name : {"ERRORS.DBF", "ERRPRIM.DBF", "REZULT.TXT"})
            writeFile(work(QString::fromLatin1(name)), "old");
        testsupport::makeDbfTable(work(u"DCLHEAD.DBF"_s).toStdString(), copyFields(), {kFirst});
        delete view.data();
        view = new TfrmCnvView;
        view->SetMode(1);
        if (fixed) {
            view->SetCheckFolderMode(true);
            view->PrimaryCheck = true;
        } else {
            Settings()->SetConvert->SetConvDefPath->Value = StoredFolder(work());
        }
        // The fixed folder runs the check as it is shown.
        view->show();
        if (!fixed)
            view->btnCheck->click();
        EXPECT_EQ(QDir(work()).entryList(QDir::Files, QDir::Name),
                  (QStringList{u"DCLHEAD.DBF"_s, u"DCLHEAD.FPT"_s}))
            << fixed;
        EXPECT_FALSE(arguments().isEmpty()) << fixed;
        // Without this removal the second pass could find the arguments of the first and seem to
        // have run the program.
        QFile::remove(checker + u"/ARGS.TXT"_s);
    }
}

// A progress window whose Cancel is pressed while the check is waited for.
// Cancelled at the fourth time the wait asks, noting each time what the user could press meanwhile.
class CancelledWait : public TLongProcess {
  public:
    explicit CancelledWait(const TfrmCnvView& view) : view_(view) {}
    // False for the first three questions and true from the fourth. Both notes gather over all of
    // them: one moment without Busy, or with the close button enabled, is enough to change its
    // flag for good. The method is const, hence the mutable fields.
    bool Cancelled() const override {
        busyMeanwhile = busyMeanwhile && CopyRunState().Busy;
        closeMeanwhile = closeMeanwhile || view_.btnClose->isEnabled();
        return ++asked_ > 3;
    }
    mutable bool busyMeanwhile = true, closeMeanwhile = false;

  private:
    const TfrmCnvView& view_;
    mutable int asked_ = 0;
};

TEST_F(LocalCheckTest, CancelEndsTheWaitLeavesTheProgramRunningAndGivesTheButtonsBack) {
    install({u"wait"_s});
    view->show();
    CancelledWait progress(*view);
    // The previous progress object is put back right after the run, before the local one goes out
    // of scope, so no pointer to it is left behind.
    TLongProcess* saved = SetLongProcess(&progress);
    EXPECT_FALSE(view->RunLocalCheck());
    SetLongProcess(saved);
    EXPECT_TRUE(progress.busyMeanwhile);
    EXPECT_FALSE(progress.closeMeanwhile);
    EXPECT_FALSE(CopyRunState().Busy);
    EXPECT_TRUE(view->btnClose->isEnabled());
    EXPECT_TRUE(view->btnCheck->isEnabled());
    // Still running: it ends only when told.
    EXPECT_FALSE(QFile::exists(checker + u"/STOPPED"_s));
    // The program waits for this file and answers with STOPPED. The loop allows it 30 seconds, so
    // that it does not run on after the test.
    writeFile(checker + u"/STOP"_s, "");
    QElapsedTimer clock;
    clock.start();
    while (!QFile::exists(checker + u"/STOPPED"_s) && clock.elapsed() < 30000)
        QThread::msleep(10);
    EXPECT_TRUE(QFile::exists(checker + u"/STOPPED"_s));
}

}  // namespace
