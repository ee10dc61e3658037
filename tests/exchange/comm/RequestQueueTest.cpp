// The queue of deferred requests and its table RQ_QUEUE.DBF.
#include "CommFixture.h"
#include "core/data/LTable.h"
#include "exchange/comm/RequestQueue.h"
#include "platform/rtl/Questions.h"
#include "platform/xbase/Sx.h"
#include "support/RequestQueueTable.h"

#include <QAction>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

using commtest::at;

using commtest::CommFolders;

// Puts a request into the global queue and hands back a plain pointer for later changes. The queue
// owns the object, so the pointer must not be used once the request has been deleted or the queue
// cleared or loaded again.
TRequest* add(const QString& dir, int kind, rtl::DateTime created, const QString& id, bool done = false,
              bool locked = false) {
    auto r = TRequest::CreateFor(dir, kind, created, id);
    r->Done = done;
    r->Locked = locked;
    // Taken before the move, which leaves r empty.
    TRequest* kept = r.get();
    RequestQueue().Add(std::move(r));
    return kept;
}

// The table's place as a path the file system of the test machine understands; WorkDir is kept in
// the program's own stored form, which QFile and Python could not open.
QString tableFile() {
    return RealPath(WorkDir + QStringLiteral("RQ_QUEUE.DBF"));
}

TEST(RequestQueue, SavedAndLoadedAgainAsTheTableKeepsThem) {
    CommFolders f;
    const QString first = f.request(QStringLiteral("Первый"));
    const QString second = f.request(QStringLiteral("B"));
    const QString answered = f.request(QStringLiteral("C"));
    TRequest* r = add(first, 0, at(2026, 12, 16, 9, 5, 7), QStringLiteral("1234567890"));
    // LastCall is no parameter of CreateFor and is set on the queued object through the returned
    // pointer, before Save writes it.
    r->LastCall = at(2026, 12, 16, 10, 0, 1);
    // A creation time of 0 means none. It has to become a blank date and a blank time in the table
    // and come back as 0, not as the first day of the calendar. The negative id shows that ids are
    // kept as text.
    add(second, 2, 0, QStringLiteral("-42"), true, true);
    // Answered and not locked: the one combination that Save leaves out. The request before it is
    // answered too, but its lock keeps it in the table.
    add(answered, 1, at(2026, 1, 2, 3, 4, 5), QStringLiteral("7"), true, false);
    RequestQueue().Save();

    // Other xBase readers read it: the nine fields with their widths and the texts in the OEM page.
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             {QStringLiteral("-c"),
              QStringLiteral("import dbf,sys\n"
                             "t=dbf.Table(sys.argv[1], codepage='cp866'); t.open()\n"
                             "print(';'.join(t.structure()))\n"
                             "for r in t: print('|'.join(str(v).strip() for v in r))\n"),
              tableFile()});
    ASSERT_TRUE(py.waitForFinished(20000));
    const QStringList lines = QString::fromUtf8(py.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // One line for the structure and one for each of the two records kept. The reader's error
    // output is added to the message, since a script that failed would otherwise show up just as a
    // wrong count.
    ASSERT_EQ(lines.size(), 3) << py.readAllStandardError().toStdString();
    // The reader gives the names in lower case.
    EXPECT_EQ(lines[0].toUpper().remove(u' '),
              QStringLiteral("DIRECTORY C(255); ID C(10); TYPE N(2,0); DATE1 D; TIME1 C(8); "
                             "DATE2 D; TIME2 C(8); DONE L; LOCKED L")
                  .remove(u' '));
    // A moment is split over a date field and a text field of eight characters, so hours below ten
    // need their zero: 9:05:07 is written as 09:05:07.
    EXPECT_EQ(lines[1],
              first + QStringLiteral("|1234567890|0|2026-12-16|09:05:07|2026-12-16|10:00:01|False|False"));
    // The reader gives None for a blank date and an empty text for a blank time, which is why the
    // pairs look different.
    EXPECT_EQ(lines[2], second + QStringLiteral("|-42|2|None||None||True|True"));

    // Load replaces what the queue holds instead of adding to it, so r and the other pointers from
    // before are of no use from here on.
    RequestQueue().Load();
    ASSERT_EQ(RequestQueue().Count(), 2) << "the answered request was not kept";
    const TRequest* back = RequestQueue().GetRequest(0);
    EXPECT_EQ(back->Directory, first);
    EXPECT_EQ(back->Id, QStringLiteral("1234567890"));
    EXPECT_EQ(back->Kind, 0);
    // Moments are floating point numbers put together again from the date and the time text, so
    // they are compared with the small tolerance of EXPECT_DOUBLE_EQ.
    EXPECT_DOUBLE_EQ(back->Created, at(2026, 12, 16, 9, 5, 7));
    EXPECT_DOUBLE_EQ(back->LastCall, at(2026, 12, 16, 10, 0, 1));
    EXPECT_FALSE(back->Done);
    const TRequest* locked = RequestQueue().GetRequest(1);
    EXPECT_EQ(locked->Created, 0);
    EXPECT_EQ(locked->LastCall, 0);
    EXPECT_TRUE(locked->Done && locked->Locked);
}

TEST(RequestQueue, AnEmptyQueueLeavesNoTableAndOnlyAnsweredRequestsAnEmptyOne) {
    CommFolders f;
    // A leftover file is laid down first, so that its absence afterwards proves Save removed it.
    // Without it, a Save that did nothing at all would pass too.
    commtest::writeFile(tableFile(), "old");
    RequestQueue().Save();
    EXPECT_FALSE(QFileInfo::exists(tableFile()));
    // The queue is not empty now, but it holds nothing worth saving. Save therefore creates the
    // table and writes no record, unlike the empty queue above, which removes the file.
    add(f.request(QStringLiteral("A")), 0, rtl::now(), QStringLiteral("1"), true);
    RequestQueue().Save();
    ASSERT_TRUE(QFileInfo::exists(tableFile()));
    TLTable table;
    table.SetNormalName(StoredPath(tableFile()));
    ASSERT_EQ(table.OpenWithRetry(), orDone);
    EXPECT_EQ(table.RecCount(), 0u);
    table.Close();
}

// Writes the table directly, past Save, so that a test can offer Load records Save would not
// produce. A row has nine texts in field order: folder, id, kind, created date and time, last call
// date and time, done, locked.
void storedQueue(const std::vector<std::vector<std::string>>& rows) {
    testsupport::makeRequestQueueTable(tableFile().toStdString(), rows);
}

TEST(RequestQueue, LoadDropsRequestsWithoutTheirPackageOrOutsideTheQueueFolder) {
    CommFolders f;
    const QString kept = f.request(QStringLiteral("KEPT"));
    const QString gone = StoredFolder(f.queue(QStringLiteral("GONE")));
    // The folder exists but has no DECL.ZIP in it, which is what makes the request worthless.
    QDir().mkpath(f.queue(QStringLiteral("GONE")));
    const QString outside = StoredFolder(f.root(QStringLiteral("ELSEWHERE")));
    // The outside folder does get a package, so its place is the one reason left for dropping the
    // request.
    commtest::writeFile(f.root(QStringLiteral("ELSEWHERE/DECL.ZIP")), "p");
    // This path begins with the queue folder and then climbs: from X up to QUEUE, RECEIVE and the
    // root, and down into ELSEWHERE. A check that compared just the beginning of the text would
    // accept it.
    const QString climbing = f.request(QStringLiteral("X")) + QStringLiteral("..\\..\\..\\ELSEWHERE\\");
    // The three requests to be dropped are marked done and unlocked, the state in which a
    // request's folder may be deleted. So the test also shows that dropping a record never deletes
    // a folder outside the queue.
    storedQueue({{kept.toStdString(), "5", "3", "20261216", "bad time", "", "", "F", "F"},
                 {gone.toStdString(), "6", "0", "", "", "", "", "T", "F"},
                 {outside.toStdString(), "7", "0", "", "", "", "", "T", "F"},
                 {climbing.toStdString(), "8", "0", "", "", "", "", "T", "F"}});
    RequestQueue().Load();
    ASSERT_EQ(RequestQueue().Count(), 1);
    const TRequest* r = RequestQueue().GetRequest(0);
    EXPECT_EQ(r->Directory, kept);
    EXPECT_DOUBLE_EQ(r->Created, rtl::encodeDate(2026, 12, 16)) << "a bad time gives the bare date";
    EXPECT_FALSE(QFileInfo::exists(f.queue(QStringLiteral("GONE")))) << "done, unlocked, without its package";
    EXPECT_TRUE(QFileInfo::exists(f.root(QStringLiteral("ELSEWHERE/DECL.ZIP")))) << "not the queue's folder";
}

TEST(RequestQueue, TheMenuItemFollowsAddClearAndDelete) {
    CommFolders f;
    QAction item;
    item.setVisible(false);
    // The queue keeps a plain pointer to the action and switches its visibility itself; nothing
    // here refreshes the item between the calls.
    RequestQueue().MenuItem = &item;
    add(f.request(QStringLiteral("A")), 0, 0, QStringLiteral("1"));
    EXPECT_TRUE(item.isVisible());
    add(f.request(QStringLiteral("B")), 0, 0, QStringLiteral("2"));
    RequestQueue().Delete(0);
    EXPECT_TRUE(item.isVisible());
    // After the first Delete(0) request B has moved up to position 0, so the same index now
    // removes the last request and the item must disappear.
    RequestQueue().Delete(0);
    EXPECT_FALSE(item.isVisible());
    add(f.request(QStringLiteral("C")), 0, 0, QStringLiteral("3"));
    RequestQueue().Clear();
    EXPECT_FALSE(item.isVisible());
}

TEST(RequestQueue, DeletingKeepsALockedRequestsFolderAndPackingOnlyTakesTheAnswered) {
    CommFolders f;
    add(f.request(QStringLiteral("LOCKED")), 0, 0, QStringLiteral("1"), true, true);
    add(f.request(QStringLiteral("DONE")), 0, 0, QStringLiteral("2"), true);
    add(f.request(QStringLiteral("WAITING")), 0, 0, QStringLiteral("3"));
    // RemoveDone takes requests that are done and not locked. Request 1 is done but locked,
    // request 3 is still waiting, and both keep their order.
    RequestQueue().RemoveDone();
    ASSERT_EQ(RequestQueue().Count(), 2);
    EXPECT_EQ(RequestQueue().GetRequest(0)->Id, QStringLiteral("1"));
    EXPECT_EQ(RequestQueue().GetRequest(1)->Id, QStringLiteral("3"));
    EXPECT_FALSE(QFileInfo::exists(f.queue(QStringLiteral("DONE"))));
    // Position 0 is the locked request. An explicit Delete does take it out of the queue; the lock
    // protects its folder, which would otherwise go because the request is done.
    RequestQueue().Delete(0);
    EXPECT_TRUE(QFileInfo::exists(f.queue(QStringLiteral("LOCKED/DECL.ZIP"))));
}

TEST(RequestQueue, ClearAllEmptiesTheManagersMailFoldersAndTheQueueFolder) {
    for (const bool managerSet : {true, false}) {
        CommFolders f;
        // Locked and unanswered, so neither RemoveDone nor the folder rule of Delete would touch
        // its files. ClearAll empties the queue folder all the same.
        add(f.request(QStringLiteral("A")), 0, 0, QStringLiteral("1"), false, true);
        commtest::writeFile(f.manager(QStringLiteral("MAIL/M1")), "m");
        commtest::writeFile(f.manager(QStringLiteral("MAIL_QUE/Q1")), "q");
        // A subfolder among the mail: files are removed from the mail folders, folders inside them
        // stay.
        QDir().mkpath(f.manager(QStringLiteral("MAIL/SUB")));
        // Without the setting the folders of the current folder stay untouched.
        const QString current = QDir::currentPath();
        // With an empty manager path, "MAIL" and "MAIL_QUE" would turn into names relative to the
        // current folder. Making the manager folder the current one turns such a slip into lost
        // files that the checks below notice.
        QDir::setCurrent(f.manager());
        if (!managerSet)
            Settings()->SetTalvrel->TalvrelPath->Value.clear();
        RequestQueue().ClearAll();
        // Put back before the checks, as the current folder is shared by every test in the
        // process.
        QDir::setCurrent(current);
        EXPECT_EQ(RequestQueue().Count(), 0);
        EXPECT_EQ(QDir(f.queue()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{});
        EXPECT_EQ(QFileInfo::exists(f.manager(QStringLiteral("MAIL/M1"))), !managerSet);
        EXPECT_EQ(QFileInfo::exists(f.manager(QStringLiteral("MAIL_QUE/Q1"))), !managerSet);
        EXPECT_TRUE(QFileInfo::exists(f.manager(QStringLiteral("MAIL/SUB"))));
    }
}

TEST(RequestQueue, OnlyFoldersBelowTheQueueFolderCountAsRequestFolders) {
    CommFolders f;
    QDir().mkpath(f.queue(QStringLiteral("A")));
    QDir().mkpath(f.root(QStringLiteral("OUT")));
    // The link lies in the queue folder while its target lies outside, so judging by the link and
    // judging by its target give opposite answers.
    QFile::link(f.root(QStringLiteral("OUT")), f.queue(QStringLiteral("LINKED")));
    EXPECT_TRUE(IsRequestFolder(StoredFolder(f.queue(QStringLiteral("A")))));
    EXPECT_TRUE(IsRequestFolder(StoredFolder(f.queue(QStringLiteral("LINKED")))))
        << "the link is deleted itself, never followed";
    // Refused are the queue folder itself, a folder beside it, an empty path, a path that climbs
    // from A out to RECEIVE, and a relative path that would depend on the current folder.
    for (const QString& dir :
         {StoredFolder(f.queue()), StoredFolder(f.root(QStringLiteral("OUT"))), QString(),
          StoredFolder(f.queue(QStringLiteral("A"))) + QStringLiteral("..\\..\\"),
          QStringLiteral("RECEIVE\\QUEUE\\A")})
        EXPECT_FALSE(IsRequestFolder(dir)) << dir.toStdString();
    TRequest linked(StoredFolder(f.queue(QStringLiteral("LINKED"))), 0, 0, QStringLiteral("1"));
    commtest::writeFile(f.root(QStringLiteral("OUT/KEEP")), "k");
    linked.Done = true;
    // The deletion must take away the link and leave the target's content alone; a recursive
    // delete that followed the link would destroy OUT/KEEP.
    linked.DeleteFolderIfDone();
    EXPECT_TRUE(QFileInfo::exists(f.root(QStringLiteral("OUT/KEEP"))));
    EXPECT_FALSE(QFileInfo(f.queue(QStringLiteral("LINKED"))).isSymLink());
}

TEST(RequestQueue, KindNames) {
    EXPECT_EQ(RequestKindName(0), QStringLiteral("Первичная проверка ГТД"));
    // Kind 7 lies inside the known range but has an empty name. Beyond the range, at 12 and above
    // or below 0, the number itself is given as text, so a request of an unknown kind can still be
    // told apart.
    EXPECT_EQ(RequestKindName(7), QString());
    EXPECT_EQ(RequestKindName(11), QStringLiteral("Корректировка ГТД в ЦО (VIP)"));
    EXPECT_EQ(RequestKindName(12), QStringLiteral("12"));
    EXPECT_EQ(RequestKindName(-1), QStringLiteral("-1"));
}

}  // namespace
