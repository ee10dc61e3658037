// Sending a copy from the viewer's buttons through the communication manager's stand-in: the packet
// folder under RECEIVE\QUEUE, the send mode the selection gives, the refusals, the request already
// running, an answered earlier request, Cancel while the packet is built, the lock of the viewer, the
// direct check window, and the answer taken back into the copy folder.
#include "CopyFixture.h"

#include "core/base/LongProcess.h"
#include "core/base/ProgramPaths.h"
#include "exchange/comm/RequestQueue.h"
#include "exchange/comm/frmCommStatus.h"
#include "exchange/ecopy/CnvView.h"
#include "exchange/ecopy/CopyAnswer.h"
#include "exchange/ecopy/RemoteCheckStart.h"
#include "exchange/remotecheck/Environment.h"
#include "exchange/remotecheck/frmRemoteDeclChecking.h"
#include "platform/vcl/FolderEdit.h"
#include "platform/widgets/ApolloGrid.h"
#include "platform/win/StoredPath.h"
#include "platform/win/TextCodec.h"
#include "platform/zip/UnzipFiles.h"
#include "support/FormScript.h"

#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

#include <zip.h>

using namespace copytest;
using namespace Qt::Literals::StringLiterals;

namespace {

const char* kList = "DCLHEAD.DBF\r\nDCLHEAD.FPT\r\nAKTDOSM.DBF\r\nAKTDOSM.FPT\r\nJOB.TXT\r\n";

// Builds an archive with given contents, so that a test can put in names the real packing would
// not write.
void makeZip(const QString& path, const std::vector<std::pair<std::string, QByteArray>>& entries) {
    int error = 0;
    zip_t* z = zip_open(path.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(z, nullptr);
    for (const auto& [name, data] : entries) {
        // libzip reads the data only when the archive is closed, so each entry gets a copy of its
        // own. The last argument of zip_source_buffer hands that copy to libzip, which releases it
        // with free(); it therefore has to come from malloc and must not be freed here.
        void* copy = malloc(size_t(data.size()));
        memcpy(copy, data.constData(), size_t(data.size()));
        zip_file_add(z, name.c_str(), zip_source_buffer(z, copy, zip_uint64_t(data.size()), 1),
                     ZIP_FL_OVERWRITE);
    }
    // The archive is written to disk at this point; before it, the entries are only registered.
    zip_close(z);
}

// The copy holds one declaration and one act with different keys, and the viewer is already shown.
// The request queue and the run state are shared by the whole program, so they are cleared around
// each test.
class SendTest : public ::testing::Test {
  protected:
    SendTest() : f(standardEntries()) {
        RequestQueue().Clear();
        Settings()->SetGlobal->UseUK->Value = true;
        Settings()->SetGlobal->UseKGTD->Value = false;
        f.table(u"DCLHEAD.DBF"_s, {kFirst});
        f.table(u"AKTDOSM.DBF"_s, {kSecond});
        f.installManager({u"REZULT.TXT"_s}, kList);
        view = new TfrmCnvView;
        view->SetMode(0);
        view->show();
    }
    // The viewer goes first, because it can still hold a pointer to a request in the queue. Only
    // then are the run state and the queue reset. An exception from Clear is swallowed, as one
    // leaving a destructor would end the whole test program.
    ~SendTest() override {
        delete view.data();
        CopyRunState() = {};
        RequestQueue().MenuItem = nullptr;
        try {
            RequestQueue().Clear();
        } catch (...) {
        }
    }
    // Searches below the top level too, and the text must match completely, down to the blank at
    // its end. Returns null if there is no such line.
    QTreeWidgetItem* line(const QString& text) const {
        const QList<QTreeWidgetItem*> found =
            view->outPackets->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    // Only the act chosen.
    void chooseTheActAlone() {
        view->btnRemoveAll->click();
        view->outPackets->setCurrentItem(line(u"АТД  #1000500/150803/0000002# "_s));
        view->btnAdd->click();
    }

    CopyFolder f;
    QPointer<TfrmCnvView> view;
};

// The temporary folders "~FR….111" of the system's temporary folder.
QStringList temporaryFolders() {
    // Sorted by name, so that two listings with the same folders compare equal.
    return QDir(QDir::tempPath()).entryList({u"~FR*.111"_s}, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

TEST_F(SendTest, ADeclarationGoesAsAPrimaryCheckAndItsAnswerComesIntoTheCopyFolder) {
    // The system's temporary folder is shared with other programs, so the test compares it with
    // its earlier state and does not expect it to be empty.
    const QStringList before = temporaryFolders();
    form_script::FormScript user;
    user.letRun();
    ASSERT_TRUE(view->SelectionHasCode(0));
    // Code 0 is the declaration and 66 the act. With both selected the request still goes as kind
    // 0: the act travels along and does not decide the kind.
    ASSERT_TRUE(view->SelectionHasCode(66));
    view->btnCheck->click();
    // Nothing left pending means that the expected window really opened and used up its step;
    // otherwise the checks below would describe a send that never ran.
    EXPECT_EQ(user.pending(), 0u) << user.texts().join(u'|').toStdString();
    ASSERT_EQ(RequestQueue().Count(), 1);
    EXPECT_EQ(RequestQueue().GetRequest(0)->Kind, 0);
    EXPECT_EQ(view->PendingRequest, RequestQueue().GetRequest(0));
    const QStringList folders = f.requestFolders();
    ASSERT_EQ(folders.size(), 1);
    EXPECT_TRUE(folders[0].startsWith(u"~FR"_s) && folders[0].endsWith(u".000"_s))
        << folders[0].toStdString();
    EXPECT_EQ(
        QStringList(ListZipFiles(f.root(u"RECEIVE/QUEUE/"_s + folders[0] + u"/DECL.ZIP"_s))),
        (QStringList{u"DCLHEAD.DBF"_s, u"DCLHEAD.FPT"_s, u"AKTDOSM.DBF"_s, u"AKTDOSM.FPT"_s, u"JOB.TXT"_s}));
    EXPECT_EQ(temporaryFolders(), before) << "the temporary folder went with the packing";
    // The answer is in the copy folder and its report shown; the viewer is given back.
    EXPECT_EQ(readFile(f.copy(u"REZULT.TXT"_s)), "REZULT.TXT");
    EXPECT_TRUE(view->btnErrors->isEnabled());
    EXPECT_NE(view->ReportWindow(), nullptr);
    EXPECT_FALSE(view->pnlRemote->isHidden());
    EXPECT_TRUE(view->edConvertDir->isEnabled());
    EXPECT_FALSE(CopyRunState().Busy);
    // The run state still names the packet and copy folders after Busy has been cleared.
    EXPECT_EQ(CopyRunState().PacketFolder, view->PacketFolder);
    EXPECT_EQ(CopyRunState().CopyFolder, f.copyFolder());
}

TEST_F(SendTest, AnActAloneGoesAsAnActAndASelectionWithNeitherIsRefused) {
    form_script::FormScript user;
    user.letRun();
    chooseTheActAlone();
    view->btnCheck->click();
    ASSERT_EQ(RequestQueue().Count(), 1);
    // Without a declaration in the selection the act decides, and the request gets kind 9.
    EXPECT_EQ(RequestQueue().GetRequest(0)->Kind, 9);

    // The act table is emptied and another table added, then the folder is opened again so that
    // the viewer sees the change.
    f.table(u"AKTDOSM.DBF"_s, {});
    f.table(u"DCLNOREM.DBF"_s, {kThird});
    view->OpenFolder();
    view->lbSelected->clear();
    // A key whose entry is neither a declaration nor an act.
    auto* other = new QListWidgetItem(u"1000500/160803/Z000003"_s, view->lbSelected);
    other->setData(Qt::UserRole, 68);
    user.press(u"OK"_s);
    view->CheckClick();
    EXPECT_EQ(
        user.asked().back().text,
        u"Нечего слать\nДля посылки на удаленный контроль требуется наличие ГТД/ЗПР и/или АТД. В комплекте "
        u"документов они не найдены."_s);
    // Still the one request of the first send; the refused selection has added none.
    EXPECT_EQ(RequestQueue().Count(), 1);
}

// One setting, the station, is emptied, and both the check and the registration button must
// refuse. Each brings one box, hence two queued presses. The settings are tested before anything
// is created, so there is neither a packet folder nor a call to the manager.
TEST_F(SendTest, IncompleteSettingsSendNothing) {
    Settings()->SetTalvrel->Station->Value = QString();
    form_script::FormScript user;
    user.press(u"OK"_s).press(u"OK"_s);
    view->btnCheck->click();
    view->btnRegister->click();
    for (const vcl::DialogRecord& r : user.asked())
        EXPECT_TRUE(r.text.startsWith(u"Настройки некорректны.\nДля посылки документов"_s))
            << r.text.toStdString();
    EXPECT_TRUE(f.requestFolders().isEmpty());
    EXPECT_TRUE(f.managerCalls().isEmpty());
}

TEST_F(SendTest, ARequestRunningInTheStatusWindowRefusesTheSendAndThePacketFolderGoes) {
    TfrmCommStatus status;
    status.FirstActivation = false;
    status.FirstCall = false;
    status.show();
    form_script::FormScript user;
    user.press(u"OK"_s);
    view->btnCheck->click();
    status.StopTimer();
    // An index out of range gives an empty string here, so a box that never came up fails the
    // comparison and does not crash the test.
    EXPECT_TRUE(user.texts().value(0).contains(
        u"Уже есть запрос на удаленный контроль. Дождитесь его завершения или прервите его."_s))
        << user.texts().value(0).toStdString();
    // The refusal has to undo the start of the send: no packet folder remains, Busy is cleared,
    // and the panel and buttons are usable again.
    EXPECT_TRUE(f.requestFolders().isEmpty());
    EXPECT_FALSE(CopyRunState().Busy);
    EXPECT_FALSE(view->pnlRemote->isHidden());
    EXPECT_TRUE(view->btnAddAll->isEnabled());
}

TEST_F(SendTest, AnAnsweredEarlierRequestLeavesTheQueueWithTheNextSend) {
    form_script::FormScript user;
    // One step for each of the two sends.
    user.letRun().letRun();
    view->btnCheck->click();
    ASSERT_EQ(RequestQueue().Count(), 1);
    ASSERT_TRUE(RequestQueue().GetRequest(0)->Done);
    // Copied before the second send, because the request it belongs to is deleted with its entry
    // in the queue.
    const QString first = RequestQueue().GetRequest(0)->Directory;
    view->CloseReport();
    // The manager answers again on the next call.
    writeFile(f.root(u"MGR/ANSWER/REZULT.TXT"_s), "again");
    view->btnCheck->click();
    // Still one request, but in another folder: the answered one was removed before the new one
    // was added.
    ASSERT_EQ(RequestQueue().Count(), 1);
    EXPECT_NE(RequestQueue().GetRequest(0)->Directory, first);
    EXPECT_FALSE(QFileInfo::exists(RealPath(first))) << "a done request takes its folder with it";
}

// A progress window whose Cancel is pressed as soon as the packet's building moves on.
class CancelledPreparation : public TLongProcess {
  public:
    void SetProgress(int value) override {
        TLongProcess::SetProgress(value);
        cancelled_ = true;
    }
};

TEST_F(SendTest, CancelWhileThePacketIsBuiltKeepsThePacketAndHandsNothingOn) {
    CancelledPreparation progress;
    // Installed for the one click only; the earlier object is put back before this one is
    // destroyed.
    TLongProcess* saved = SetLongProcess(&progress);
    view->btnCheck->click();
    SetLongProcess(saved);
    const QStringList folders = f.requestFolders();
    ASSERT_EQ(folders.size(), 1);
    // Cancel takes effect after the packing: the finished archive stays in its folder, but the
    // manager is not called and no request enters the queue.
    EXPECT_TRUE(QFile::exists(f.root(u"RECEIVE/QUEUE/"_s + folders[0] + u"/DECL.ZIP"_s)));
    EXPECT_TRUE(f.managerCalls().isEmpty());
    EXPECT_EQ(RequestQueue().Count(), 0);
    EXPECT_FALSE(CopyRunState().Busy);
}

TEST_F(SendTest, TheLockHidesTheGridAndTheButtonsAndGivesThemBack) {
    // The grid is brought up first, since otherwise its being hidden under the lock would prove
    // nothing, nor would its return afterwards.
    view->btnShowHide->click();
    view->LockForSending(true);
    EXPECT_TRUE(view->grdMainDoc->isHidden());
    EXPECT_TRUE(view->pnlRemote->isHidden());
    EXPECT_FALSE(view->edConvertDir->isEnabled());
    for (QPushButton* b : {view->btnAdd, view->btnAddAll, view->btnRemove, view->btnRemoveAll})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    view->LockForSending(false);
    EXPECT_FALSE(view->grdMainDoc->isHidden());
    EXPECT_FALSE(view->pnlRemote->isHidden());
    EXPECT_TRUE(view->edConvertDir->isEnabled());
    for (QPushButton* b : {view->btnAdd, view->btnAddAll, view->btnRemove, view->btnRemoveAll})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
}

TEST_F(SendTest, TheDirectConnectionOpensTheCheckWindowAndNeverTheQueue) {
    // With this version value the check goes over the direct connection and not through the
    // manager.
    Settings()->SetTalvrel->TalvrelVersion->Value = u"3"_s;
    form_script::FormScript user;
    bool opened = false;
    // Runs when the dialog opens: it notes the window's type and closes it, which lets the click
    // return. If no dialog came, opened would stay false.
    user.act([&](QDialog& d) {
        opened = qobject_cast<TfrmRemoteDeclChecking*>(&d) != nullptr;
        d.done(0);
    });
    view->btnCheck->click();
    EXPECT_TRUE(opened);
    EXPECT_EQ(RequestQueue().Count(), 0);
    EXPECT_TRUE(f.managerCalls().isEmpty());
}

// The values come from the first header record: G073 is the number, and G542 the date, 20031224
// becoming 24.12.2003. The table has no field for DdeclFkn54, so that one is "no". The customs
// code is the first part of NDMask, not taken from the table.
TEST_F(SendTest, TheDirectCheckIsGivenTheHeadersValuesOrNoAndTheFolders) {
    Settings()->SetConv->NDMask->Value = u"10130/161226/0000001"_s;
    testsupport::makeDbfTable(f.copy(u"DCLHEAD.DBF"_s).toStdString(),
                              {{"G073", 'C', 7}, {"G542", 'D', 8}, {"G141", 'C', 3}},
                              {{"0000042", "20031224", "ABC"}});
    TEnvironment env;
    SetRemoteCheckParameters(env, u"C:\\PACKET"_s, f.copyFolder());
    EXPECT_EQ(env.Text(u"DdeclArchNum"_s), u"0000042"_s);
    EXPECT_EQ(env.Text(u"DdeclDate"_s), u"24.12.2003"_s);
    EXPECT_EQ(env.Text(u"DdeclFkn14"_s), u"ABC"_s);
    EXPECT_EQ(env.Text(u"DdeclFkn54"_s), u"no"_s);
    EXPECT_EQ(env.Text(u"DdeclCustoms"_s), u"10130"_s);
    EXPECT_EQ(env.Text(u"Pversion"_s), u"2.00.17.00"_s);
    EXPECT_EQ(env.Text(u"DpathDIZOV"_s), f.copyFolder());
    // The packet folder was given without a closing backslash and gets one.
    EXPECT_EQ(env.Text(u"DpathDECL"_s), u"C:\\PACKET\\"_s);
    // With no header table at all, the four values that depend on it fall back to "no" and nothing
    // is thrown.
    QFile::remove(f.copy(u"DCLHEAD.DBF"_s));
    TEnvironment without;
    SetRemoteCheckParameters(without, u"P"_s, f.copyFolder());
    for (const char* name : {"DdeclArchNum", "DdeclDate", "DdeclFkn14", "DdeclFkn54"})
        EXPECT_EQ(without.Text(QString::fromLatin1(name)), u"no"_s) << name;
}

// The answer's side: a packet folder with what the manager brought, the copy folder, the folder sent.
class AnswerTest : public ::testing::Test {
  protected:
    AnswerTest() : f(standardEntries()) {
        QDir().mkpath(packet());
        QDir().mkpath(sent());
        f.table(u"DCLHEAD.DBF"_s, {kFirst});
        f.table(u"DCLTOVAR.DBF"_s, {kFirst});
        writeFile(f.copy(u"TALVIR.INI"_s), "[Main]");
        writeFile(f.copy(u".keep"_s), "dot");
        makeZip(packet() + u"DECL.ZIP"_s, {{"DCLHEAD.DBF", "x"}, {"DCLHEAD.FPT", "x"}});
    }
    QString packet(const QString& name = QString()) const { return f.root(u"PACKET/"_s + name); }
    QString sent(const QString& name = QString()) const { return f.root(u"SENT/"_s + name); }
    // An error table of the checker with a row per key given.
    static QByteArray errorTable(const QString& path, const std::vector<Row>& rows) {
        testsupport::makeDbfTable(path.toStdString(), copyFields(), rows);
        return readFile(path);
    }
    bool take() { return TakeAnswerFiles(StoredFolder(packet()), f.copyFolder(), StoredFolder(sent())); }

    CopyFolder f;
};

// REZULT.TXT decides whether there is an answer. Without it the result is false, and even the
// goods table missing from the packet is not removed.
TEST_F(AnswerTest, NoAnswerTextChangesNothing) {
    EXPECT_FALSE(take());
    EXPECT_EQ(QDir(f.copy()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{u".keep"_s, u"DCLHEAD.DBF"_s, u"DCLHEAD.FPT"_s, u"DCLTOVAR.DBF"_s,
                           u"DCLTOVAR.FPT"_s, u"TALVIR.INI"_s}));
}

TEST_F(AnswerTest, TheAnswerReplacesTheCopysFilesThatWereNotSentAndMergesTheErrorsByDeclaration) {
    writeFile(packet(u"REZULT.TXT"_s), "ответ");
    // Two new rows with the same key: when the first has replaced the old row of that declaration,
    // the second must be added and not take the first away again.
    const QByteArray errors = errorTable(
        f.root(u"NEW_ERR.DBF"_s),
        {{"1000500", "20030814", "7000001", "новая", ""}, {"1000500", "20030814", "7000001", "новая 2", ""}});
    const QByteArray memo = readFile(f.root(u"NEW_ERR.FPT"_s));
    const QByteArray notes =
        errorTable(f.root(u"NEW_PRIM.DBF"_s), {{"1000500", "20030814", "7000001", "прим", ""}});
    makeZip(packet(u"REZULT.ZIP"_s), {{"ERRORS.DBF", errors},
                                      {"ERRORS.FPT", memo},
                                      {"ERRPRIM.DBF", notes},
                                      {"ERRPRIM.FPT", readFile(f.root(u"NEW_PRIM.FPT"_s))}});
    // The folder sent holds earlier errors of this declaration and of another.
    errorTable(sent(u"ERRORS.DBF"_s), {{"1000500", "20030814", "7000001", "старая", ""},
                                       {"1000500", "20030815", "0000002", "другая", ""}});
    EXPECT_TRUE(take());
    EXPECT_EQ(readFile(f.copy(u"REZULT.TXT"_s)), "ответ");
    // The goods table was not in DECL.ZIP, so it goes. The header table that was sent stays, as do
    // the INI file and the dot file, though neither was in the packet.
    EXPECT_FALSE(QFile::exists(f.copy(u"DCLTOVAR.DBF"_s))) << "not in the packet";
    for (const char* kept : {"DCLHEAD.DBF", "TALVIR.INI", ".keep", "ERRORS.DBF", "ERRPRIM.DBF"})
        EXPECT_TRUE(QFile::exists(f.copy(QString::fromLatin1(kept)))) << kept;
    // The old row of the answered declaration is gone, the row of the other declaration is kept,
    // and both new rows follow it.
    EXPECT_EQ(f.column(sent(u"ERRORS.DBF"_s), "DATA"), (QStringList{u"другая"_s, u"новая"_s, u"новая 2"_s}));
    // A table the sent folder lacks arrives as a copy, with its date.
    ASSERT_TRUE(QFile::exists(sent(u"ERRPRIM.DBF"_s)));
    EXPECT_EQ(QFileInfo(sent(u"ERRPRIM.DBF"_s)).lastModified(),
              QFileInfo(f.copy(u"ERRPRIM.DBF"_s)).lastModified());
}

TEST_F(AnswerTest, OnlyTheAnswersOwnFilesAreUnpackedAndTheOthersNamedInTheLog) {
    // The log is written beside the program under the program's name, so a changed name brings it
    // into the test's folder as talv_zrn.log. The real name is restored before the checks.
    const QString savedExe = ExeName();
    SetExeName(f.root(u"talv_zrn"_s));
    writeFile(packet(u"REZULT.TXT"_s), "ответ");
    const QByteArray errors = errorTable(f.root(u"NEW_ERR.DBF"_s), {kFirst});
    // Only the error table with its memo file belongs to an answer. TALVIR.INI would overwrite the
    // copy's settings, and the other name lies in a subfolder; both are to be left packed.
    makeZip(packet(u"REZULT.ZIP"_s), {{"ERRORS.DBF", errors},
                                      {"ERRORS.FPT", readFile(f.root(u"NEW_ERR.FPT"_s))},
                                      {"TALVIR.INI", "[Taken]"},
                                      {"SUB/DCLTOVAR.DBF", "x"}});
    EXPECT_TRUE(take());
    SetExeName(savedExe);
    EXPECT_EQ(f.recordCount(u"ERRORS.DBF"_s), 1);
    EXPECT_EQ(readFile(f.copy(u"TALVIR.INI"_s)), "[Main]");
    // The copy's own goods table was removed as not sent, so finding none here also shows that the
    // entry from the subfolder did not arrive in its place.
    EXPECT_FALSE(QFile::exists(f.copy(u"DCLTOVAR.DBF"_s)));
    const QByteArray bytes = readFile(f.root(u"talv_zrn.log"_s));
    // The log is in code page 1251 and has to be decoded before it is searched for Russian text.
    const QString log =
        win::toQString(std::string_view(bytes.constData(), size_t(bytes.size())), win::CodePage::Cp1251);
    EXPECT_TRUE(log.contains(u"TALVIR.INI архива ответа REZULT.ZIP не распакован"_s)) << log.toStdString();
    EXPECT_TRUE(log.contains(u"SUB/DCLTOVAR.DBF архива ответа REZULT.ZIP не распакован"_s))
        << log.toStdString();
}

TEST_F(AnswerTest, TheFolderSentIsNotMergedIntoItselfAndAFailedCopyOfTheTextStopsThere) {
    writeFile(packet(u"REZULT.TXT"_s), "ответ");
    const QByteArray errors = errorTable(f.root(u"NEW_ERR.DBF"_s), {kFirst});
    makeZip(packet(u"REZULT.ZIP"_s),
            {{"ERRORS.DBF", errors}, {"ERRORS.FPT", readFile(f.root(u"NEW_ERR.FPT"_s))}});
    // The sent folder and the copy folder are the same here. Merging the table into itself could
    // drop or double its rows, so exactly one record must remain.
    EXPECT_TRUE(TakeAnswerFiles(StoredFolder(packet()), f.copyFolder(), f.copyFolder()));
    EXPECT_EQ(f.recordCount(u"ERRORS.DBF"_s), 1);

    QFile::remove(f.copy(u"ERRORS.DBF"_s));
    QFile::remove(f.copy(u"REZULT.TXT"_s));
    // A folder bearing the text's name makes copying the text fail.
    QDir().mkpath(f.copy(u"REZULT.TXT"_s));
    // The result is still true, since there was an answer; it does not tell whether the files
    // arrived. The archive is not unpacked after the failed copy, and nothing is merged into the
    // sent folder.
    EXPECT_TRUE(take());
    EXPECT_FALSE(QFile::exists(f.copy(u"ERRORS.DBF"_s))) << "nothing unpacked after the failed copy";
    EXPECT_FALSE(QFile::exists(sent(u"ERRORS.DBF"_s)));
}

}  // namespace
