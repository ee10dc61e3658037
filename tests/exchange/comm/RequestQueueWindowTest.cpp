// The queue window driven as a user works it, and the showing of a request's results.
#include "CommFixture.h"
#include "exchange/comm/RequestQueue.h"
#include "exchange/comm/RequestResults.h"
#include "exchange/comm/frmCommStatus.h"
#include "exchange/comm/frmRequestQueue.h"
#include "platform/widgets/DrawGrid.h"
#include "support/FormScript.h"

#include <QAction>
#include <QPushButton>
#include <QTest>

#include <zip.h>

#include <gtest/gtest.h>

namespace {

using commtest::CommFolders;

// Adds a request with a fixed creation time, so nothing depends on the clock. The flags are set
// before the queue takes ownership, and the returned pointer is good for as long as the queue
// keeps the request.
TRequest* queued(const QString& dir, int kind, const QString& id, bool done = false, bool locked = false) {
    auto r = TRequest::CreateFor(dir, kind, rtl::encodeDate(2026, 12, 16) + rtl::encodeTime(9, 5, 7, 0), id);
    r->Done = done;
    r->Locked = locked;
    TRequest* kept = r.get();
    RequestQueue().Add(std::move(r));
    return kept;
}

// The enabled states and the lock caption for the selected row.
struct ActionsSeen {
    bool dial, view, lock, del;
    QString lockCaption;
    // Lets the states gathered from several rows be compared with the expected ones as whole
    // lists.
    bool operator==(const ActionsSeen&) const = default;
};

ActionsSeen seen(TfrmRequestQueue& w) {
    // Called by hand so that the states belong to the row just selected; the test does not wait
    // for the event loop to refresh them.
    w.UpdateActions();
    return {w.actDial->isEnabled(), w.actViewRes->isEnabled(), w.actLock->isEnabled(),
            w.actDelete->isEnabled(), w.actLock->text()};
}

TEST(RequestQueueWindow, TheRowsTheirCommandsAndTheLockCaption) {
    CommFolders f;
    queued(f.request(QStringLiteral("A")), 0, QStringLiteral("11"));
    queued(f.request(QStringLiteral("B")), 2, QStringLiteral("22"), true);
    queued(f.request(QStringLiteral("C")), 14, QStringLiteral("33"), false, true);
    form_script::FormScript user;
    std::vector<ActionsSeen> states;
    int rows = 0;
    // Runs while ShowQueue() is still waiting for its window. What is seen goes into variables
    // outside and is checked once the window has closed.
    user.act([&](QDialog& d) {
        auto& w = static_cast<TfrmRequestQueue&>(d);
        rows = w.dgQueue->RowCount();
        // Row 0 holds the headings, so the requests are rows 1 to 3 and the grid has four rows.
        for (int row = 1; row <= 3; ++row) {
            w.dgQueue->SetRow(row);
            states.push_back(seen(w));
        }
        // The window must be closed from in here, otherwise ShowQueue() would not return.
        w.actExit->trigger();
    });
    RequestQueue().ShowQueue();
    EXPECT_EQ(rows, 4);
    // Dialling needs an unanswered request, viewing an answered one. The lock has no influence on
    // either; it changes just the caption, which names what the command would do next.
    const std::vector<ActionsSeen> expected{
        {true, false, true, true, QStringLiteral("Заблокировать")},
        {false, true, true, true, QStringLiteral("Заблокировать")},
        {true, false, true, true, QStringLiteral("Разблокировать")},
    };
    EXPECT_EQ(states, expected);
    // Closing saved the queue.
    EXPECT_TRUE(QFileInfo::exists(RealPath(WorkDir + QStringLiteral("RQ_QUEUE.DBF"))));
}

TEST(RequestQueueWindow, AnEmptyQueueShowsOneEmptyRowAndNoRequestCommands) {
    CommFolders f;
    TfrmRequestQueue w;
    // The headings and one blank row: the grid keeps a row to stand on even with no requests. That
    // row can be selected but has no request behind it, so Selected() must give null.
    EXPECT_EQ(w.dgQueue->RowCount(), 2);
    EXPECT_EQ(w.Selected(), nullptr);
    EXPECT_EQ(seen(w), (ActionsSeen{false, false, false, false, QStringLiteral("Заблокировать")}));
    // Packing and clearing work on the whole queue and so do not depend on a selected request.
    EXPECT_TRUE(w.actPack->isEnabled());
    EXPECT_TRUE(w.actClear->isEnabled());
}

TEST(RequestQueueWindow, LockDeletePackAndClear) {
    CommFolders f;
    queued(f.request(QStringLiteral("A")), 0, QStringLiteral("1"));
    queued(f.request(QStringLiteral("B")), 0, QStringLiteral("2"), true);
    queued(f.request(QStringLiteral("C")), 0, QStringLiteral("3"));
    TfrmRequestQueue w;
    // Row 1 is request 0 of the queue, because of the row of headings.
    w.dgQueue->SetRow(1);
    w.actLock->trigger();
    EXPECT_TRUE(RequestQueue().GetRequest(0)->Locked);
    // The caption follows at once after the trigger, without a call to UpdateActions() from the
    // test.
    EXPECT_EQ(w.actLock->text(), QStringLiteral("Разблокировать"));
    // A locked request leaves the queue and keeps its folder.
    w.actDelete->trigger();
    EXPECT_EQ(RequestQueue().Count(), 2);
    EXPECT_TRUE(QFileInfo::exists(f.queue(QStringLiteral("A/DECL.ZIP"))));
    // B is done and unlocked, so packing takes it together with its folder; C is still waiting and
    // stays.
    w.actPack->trigger();
    ASSERT_EQ(RequestQueue().Count(), 1);
    EXPECT_EQ(RequestQueue().GetRequest(0)->Id, QStringLiteral("3"));
    EXPECT_FALSE(QFileInfo::exists(f.queue(QStringLiteral("B"))));

    form_script::FormScript user;
    // The confirmation is answered from the script, which has to be ready before the command opens
    // it.
    user.press(QStringLiteral("Да"));
    w.actClear->trigger();
    ASSERT_EQ(user.asked().size(), 1u);
    EXPECT_EQ(user.texts()[0],
              QStringLiteral("Вы уверены, что хотите удалить ВСЕ запросы из очереди?\r(При этом "
                             "будут потеряны результаты предыдущих проверок)"));
    EXPECT_EQ(RequestQueue().Count(), 0);
    // C was never answered, yet its folder is gone too: clearing does not spare waiting requests
    // as packing does.
    EXPECT_FALSE(QFileInfo::exists(f.queue(QStringLiteral("C"))));
}

TEST(RequestQueueWindow, DialWithAStatusWindowOpenOnlyPressesItsCallButton) {
    CommFolders f;
    f.installManager();
    TRequest* r = queued(f.request(QStringLiteral("A")), 0, QStringLiteral("77"));
    TfrmCommStatus status;
    status.InitRequest();
    status.Request = r;
    status.PacketId = r->Id;
    // With both first-time marks off, showing the window must not place a call by itself.
    // Otherwise the call list would not be empty at the first check below.
    status.FirstActivation = false;
    status.FirstCall = false;
    status.show();
    TfrmRequestQueue w;
    w.dgQueue->SetRow(1);
    // Disabled: nothing happens, no window comes.
    status.btnPing->setEnabled(false);
    // A click on a disabled button has no effect in Qt, and the queue window must not get round
    // that by opening a second status window.
    w.actDial->trigger();
    EXPECT_TRUE(f.calls().isEmpty());
    status.btnPing->setEnabled(true);
    w.actDial->trigger();
    // Exactly one call, made for the id of the request in the open status window.
    EXPECT_EQ(f.calls(), QStringList{QStringLiteral("GETMAIL|3|ID=77")});
    status.StopTimer();
}

TEST(RequestQueueWindow, DoubleClickDialsAWaitingRequestAndShowsAnAnsweredOne) {
    CommFolders f;
    f.installManager();
    f.answer({QStringLiteral("REZULT.TXT")}, 1);
    TRequest* waiting = queued(f.request(QStringLiteral("A")), 0, QStringLiteral("5"));
    queued(f.request(QStringLiteral("B")), 2, QStringLiteral("6"), true);
    QStringList shown;
    // The viewers are global hooks, and these ones hold a reference to the local list. They are
    // reset before the list goes out of scope.
    RequestResultViewers().ShowCopyResults = [&](const QString& folder) {
        shown << QStringLiteral("copy ") + folder;
    };
    RequestResultViewers().ShowAccountAnswer = [&](const QString& folder) {
        shown << QStringLiteral("account ") + folder;
    };
    form_script::FormScript user;
    user.letRun();
    TfrmRequestQueue w;
    w.dgQueue->SetRow(1);
    // The handler is called directly and works on the selected row, so no mouse position has to be
    // worked out.
    w.dgQueue->OnDblClick(w.dgQueue);
    // The dial has finished by the time the handler returns: the fake manager's answer has arrived
    // and the request is marked done.
    EXPECT_TRUE(waiting->Done);
    w.dgQueue->SetRow(2);
    w.dgQueue->OnDblClick(w.dgQueue);
    RequestResultViewers() = {};
    // The two viewers get different folders. The copy results are read from the WORK subfolder
    // where the package and the answer are unpacked, the account answer from the request's own
    // folder.
    EXPECT_EQ(shown, (QStringList{
                         QStringLiteral("copy ") + f.request(QStringLiteral("A")) + QStringLiteral("WORK\\"),
                         QStringLiteral("account ") + f.request(QStringLiteral("B"))}));
}

// Writes an archive at the path, replacing one that is already there. Names with a slash are
// stored as they are, which gives the unpacking a folder level to flatten.
void makeZip(const QString& path, const std::vector<std::pair<std::string, std::string>>& entries) {
    int error = 0;
    zip_t* z = zip_open(path.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    for (const auto& [name, data] : entries) {
        // The last argument hands the buffer to libzip, which releases it with free(); hence the
        // copy from strdup. It must live until zip_close(), as the data is written there and not
        // when the entry is added.
        zip_source_t* s = zip_source_buffer(z, strdup(data.c_str()), data.size(), 1);
        zip_file_add(z, name.c_str(), s, ZIP_FL_OVERWRITE);
    }
    zip_close(z);
}

TEST(RequestResults, PackageAndAnswerUnpackedFlatIntoTheWorkFolder) {
    CommFolders f;
    const QString dir = f.request(QStringLiteral("R"));
    // SUB/JOB.TXT must end up without its folder. SAME.TXT is in both archives with different
    // text, so its content at the end shows which archive was unpacked last.
    makeZip(f.queue(QStringLiteral("R/DECL.ZIP")),
            {{"DECL.DBF", "decl"}, {"SUB/JOB.TXT", "job"}, {"SAME.TXT", "old"}});
    makeZip(f.queue(QStringLiteral("R/REZULT.ZIP")), {{"ERRORS.DBF", "err"}, {"SAME.TXT", "new"}});
    commtest::writeFile(f.queue(QStringLiteral("R/REZULT.TXT")), "answer");
    // A leftover file that must be gone before the new content is shown, while the subfolder KEPT
    // next to it has to survive the clearing.
    commtest::writeFile(f.queue(QStringLiteral("R/WORK/STALE.TXT")), "stale");
    QDir().mkpath(f.queue(QStringLiteral("R/WORK/KEPT")));
    const struct {
        int kind;
        const char* shown;
    } cases[] = {{0, "copy"},  {1, "copy"},    {9, "copy"}, {10, "copy"},
                 {11, "copy"}, {2, "account"}, {3, ""},     {8, ""}};
    // The same request folder is used in every round, so unpacking must also cope with the files
    // the round before left in WORK.
    for (const auto& c : cases) {
        QString shown;
        RequestResultViewers().ShowCopyResults = [&](const QString&) { shown = QStringLiteral("copy"); };
        RequestResultViewers().ShowAccountAnswer = [&](const QString&) { shown = QStringLiteral("account"); };
        // Not put into the queue: showing the results needs just the request's folder and kind.
        TRequest request(dir, c.kind, 0, QStringLiteral("1"));
        ViewRequestResults(request);
        // An empty text means that no viewer was called, as expected for kinds 3 and 8.
        EXPECT_EQ(shown.toStdString(), c.shown) << c.kind;
    }
    RequestResultViewers() = {};
    const QDir work(f.queue(QStringLiteral("R/WORK")));
    // REZULT.TXT is brought along from the request folder although it is in neither archive.
    // STALE.TXT is missing, and the archives themselves are not copied.
    EXPECT_EQ(work.entryList(QDir::Files, QDir::Name),
              (QStringList{"DECL.DBF", "ERRORS.DBF", "JOB.TXT", "REZULT.TXT", "SAME.TXT"}));
    // The answer is unpacked after the package and wins where the names are equal.
    EXPECT_EQ(commtest::readFile(work.filePath(QStringLiteral("SAME.TXT"))), "new");
    EXPECT_TRUE(work.exists(QStringLiteral("KEPT")));
}

}  // namespace
