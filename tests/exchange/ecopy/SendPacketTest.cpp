// The remote check's packet over a copy the test makes and a list as the request builder writes it:
// the tables cut to the chosen declarations, the job table, what goes into DECL.ZIP and what does not,
// memos read back by another xBase reader, and the errors on the way.
#include "CopyFixture.h"

#include "core/data/LTable.h"
#include "exchange/ecopy/CopyEntries.h"
#include "exchange/ecopy/SendPacket.h"
#include "platform/rtl/Exceptions.h"
#include "platform/win/TextCodec.h"
#include "platform/zip/UnzipFiles.h"

#include <QRegularExpression>

using namespace copytest;
using namespace Qt::Literals::StringLiterals;

namespace {

// Shares its key with kSecond, so one chosen declaration selects two goods rows, one with a memo
// and one without. The line break inside the text shows whether memos survive unchanged.
const Row kMemo{"1000500", "20030815", "0000002", "с мемо", "строка 1\r\nстрока 2"};

// Adds an entry with no key, whose table cannot be cut by declaration.
std::vector<Entry> packetEntries() {
    std::vector<Entry> entries = standardEntries();
    entries.push_back({5, "DCLSUMPP.DBF", "", "", "Суммы", "Суммы", true, 1});
    return entries;
}

// The packing gets three separate places: the copy with its tables, a temporary folder already
// holding JOB.TXT, and the packet folder for DECL.ZIP. The last two are made here before any test
// packs.
class SendPacketTest : public ::testing::Test {
  protected:
    SendPacketTest() : f(packetEntries()) {
        f.table(u"DCLHEAD.DBF"_s, {kFirst, kSecond, kThird});
        f.table(u"DCLTOVAR.DBF"_s, {kFirst, kMemo, kSecond});
        f.table(u"DCLSUMPP.DBF"_s, {kFirst, kSecond});
        QDir().mkpath(temp());
        QDir().mkpath(packet());
        writeFile(temp() + u"JOB.TXT"_s, "CMD=CHECK");
    }
    QString temp() const { return f.root(u"TEMP/"_s); }
    QString packet() const { return f.root(u"PACKET/"_s); }
    // Writes the names exactly as given, line breaks included, and returns the stored form of the
    // path. The packing deletes this file, so every call to pack needs a new list.
    QString list(const QByteArray& names) const {
        const QString path = f.root(u"REQUEST.LST"_s);
        writeFile(path, names);
        return StoredPath(path);
    }
    void pack(const QString& listFile, int mode, const QStringList& keys) {
        PackForSending(StoredFolder(packet()), StoredFolder(temp()), f.copyFolder(), listFile, mode, keys);
    }
    QString unpacked(const QString& name = QString()) const { return f.root(u"OUT/"_s + name); }
    // A failed ASSERT leaves only this helper; the calling test goes on and then fails on the
    // files it does not find.
    void unpack() const {
        QDir().mkpath(unpacked());
        ASSERT_TRUE(UnzipFiles(packet() + u"DECL.ZIP"_s, unpacked(), false, {}));
    }

    CopyFolder f;
};

TEST_F(SendPacketTest, TheListedTablesGoCutToTheChosenDeclarationsWithTheJobAndNoStrayNames) {
    // A table the copy lacks is not looked for in the current folder, where a stale one may lie.
    const QString before = QDir::currentPath();
    // The current folder is moved to where the stale MISSING.DBF lies, so a lookup by bare name
    // would find it and put it into the archive. The old folder is restored straight after the
    // packing.
    QDir::setCurrent(f.root());
    writeFile(f.root(u"MISSING.DBF"_s), "stale");
    const QString listFile = list(
        "DCLHEAD.DBF\r\nDCLHEAD.FPT\r\nDCLTOVAR.DBF\r\nDCLTOVAR.FPT\r\nDCLSUMPP.DBF\r\nDCLSUMPP."
        "FPT\r\nDCLPLATR.FPT\r\n"
        "JOB.TXT\r\nJOB.DBF\r\nMISSING.DBF\r\n..\\TALVIR.INI\r\n");
    pack(listFile, 1, {u"1000500/150803/0000002"_s});
    QDir::setCurrent(before);
    // The archive follows the order of the list. DCLPLATR.FPT and MISSING.DBF are not in the copy
    // and are passed over without an error, and the name leading out of the folder is left out
    // too.
    EXPECT_EQ(QStringList(ListZipFiles(packet() + u"DECL.ZIP"_s)),
              (QStringList{u"DCLHEAD.DBF"_s, u"DCLHEAD.FPT"_s, u"DCLTOVAR.DBF"_s, u"DCLTOVAR.FPT"_s,
                           u"DCLSUMPP.DBF"_s, u"DCLSUMPP.FPT"_s, u"JOB.TXT"_s, u"JOB.DBF"_s}));
    // A successful packing uses up its input: the list and the whole temporary folder are gone.
    EXPECT_FALSE(QFile::exists(RealPath(listFile)));
    EXPECT_FALSE(QFileInfo::exists(temp()));

    unpack();
    EXPECT_EQ(f.column(unpacked(u"DCLHEAD.DBF"_s), "G073"), QStringList{u"0000002"_s});
    EXPECT_EQ(f.column(unpacked(u"DCLTOVAR.DBF"_s), "G073"), (QStringList{u"0000002"_s, u"0000002"_s}));
    EXPECT_EQ(f.column(unpacked(u"DCLSUMPP.DBF"_s), "G073").size(), 2) << "a table without a key goes whole";
    // One job row for the record of the first table.
    const QStringList ids = f.column(unpacked(u"JOB.DBF"_s), "TRANSACTID");
    // Only the header table, first in the list, gives job rows. Cut to one declaration it yields
    // one row, although two goods rows were packed as well.
    ASSERT_EQ(ids.size(), 1);
    EXPECT_TRUE(QRegularExpression(u"^[0-9]{15}$"_s).match(ids[0]).hasMatch()) << ids[0].toStdString();
    EXPECT_TRUE(QRegularExpression(u"^[0-9]{15}$"_s)
                    .match(f.column(unpacked(u"JOB.DBF"_s), "TRANSACTIS")[0])
                    .hasMatch());
    EXPECT_EQ(f.column(unpacked(u"JOB.DBF"_s), "RED"), QStringList{u"T"_s});
    // Memos arrive byte for byte: another reader sees the text and nothing after it.
    EXPECT_EQ(CopyFolder::memosByOtherReader(unpacked(u"DCLTOVAR.DBF"_s), "NOTE"),
              (QStringList{u"строка 1\r\nстрока 2"_s, QString()}));
}

TEST_F(SendPacketTest, TheJobMarksANumberedCheckAndTakesThePartyOfTheDeclarationsBox) {
    const struct {
        int mode;
        const char* red;
    } modes[] = {{0, "F"}, {1, "T"}, {10, "F"}, {11, "T"}, {9, ""}};
    // Each mode writes into a folder of its own, so its JOB.DBF holds just the three rows of the
    // header table. No keys are given, which copies every record. Modes 1 and 11 mark the rows T,
    // 0 and 10 mark them F, and 9 leaves the mark blank.
    for (const auto& m : modes) {
        const QString folder = f.root(u"MODE"_s + QString::number(m.mode) + u'/');
        QDir().mkpath(folder);
        CopyTableByKeys(StoredPath(folder + u"DCLHEAD.DBF"_s), StoredPath(f.copy(u"DCLHEAD.DBF"_s)),
                        CopyEntryForFile(u"DCLHEAD.DBF"_s), true, true, {}, m.mode);
        EXPECT_EQ(f.column(folder + u"JOB.DBF"_s, "RED"), QStringList(3, QString::fromLatin1(m.red)))
            << m.mode;
        EXPECT_EQ(f.column(folder + u"JOB.DBF"_s, "TRANSACTIN"), QStringList(3, QString())) << m.mode;
    }
    // The sender is box 2 of an export declaration, box 8 otherwise.
    testsupport::makeDbfTable(f.copy(u"PARTY.DBF"_s).toStdString(),
                              {{"G011", 'C', 2}, {"G021", 'C', 10}, {"G081", 'C', 10}},
                              {{"ЭК", "A", "P"}, {"ЭК", "B", "P"}, {"ИМ", "A", "P"}, {"ИМ", "B", "P"}});
    const QString folder = f.root(u"PARTY/"_s);
    QDir().mkpath(folder);
    CopyTableByKeys(StoredPath(folder + u"PARTY.DBF"_s), StoredPath(f.copy(u"PARTY.DBF"_s)), nullptr, true,
                    true, {}, 0);
    const QStringList senders = f.column(folder + u"JOB.DBF"_s, "TRANSACTIS");
    ASSERT_EQ(senders.size(), 4);
    // The export rows differ only in G021, so different senders show that box 2 was taken. The
    // other two rows differ in G021 as well but share G081, and their equal senders show that box
    // 8 was.
    EXPECT_NE(senders[0], senders[1]);
    EXPECT_EQ(senders[2], senders[3]);
}

// With JOB.TXT first, the header table no longer gives a job table. The archive also holds no
// DCLHEAD.FPT, because the list does not name it: memo files go only when listed.
TEST_F(SendPacketTest, AListBeginningWithTheJobTextMakesNoJobTableAndAnExistingTableIsAppendedTo) {
    pack(list("JOB.TXT\r\nDCLHEAD.DBF\r\n"), 0, {});
    EXPECT_EQ(QStringList(ListZipFiles(packet() + u"DECL.ZIP"_s)),
              (QStringList{u"JOB.TXT"_s, u"DCLHEAD.DBF"_s}));

    const QString target = StoredPath(f.root(u"TWICE.DBF"_s));
    for (int i = 0; i < 2; ++i)
        CopyTableByKeys(target, StoredPath(f.copy(u"DCLTOVAR.DBF"_s)), CopyEntryForFile(u"DCLTOVAR.DBF"_s),
                        false, false, {u"1000500/150803/0000002"_s}, 0);
    EXPECT_EQ(f.column(f.root(u"TWICE.DBF"_s), "DATA"),
              (QStringList{u"с мемо"_s, u"вторая"_s, u"с мемо"_s, u"вторая"_s}));
    // Appended records need memo references that hold in the target's own memo file. Reading all
    // four rows back shows that the second copy neither loses its text nor disturbs the first.
    EXPECT_EQ(CopyFolder::memosByOtherReader(f.root(u"TWICE.DBF"_s), "NOTE"),
              (QStringList{u"строка 1\r\nстрока 2"_s, QString(), u"строка 1\r\nстрока 2"_s, QString()}));
}

TEST_F(SendPacketTest, ATableThatDoesNotOpenOrAJobTableThatCannotBeMadeStopsThePacking) {
    const QString missing = StoredPath(f.copy(u"NONE.DBF"_s));
    try {
        CopyTableByKeys(StoredPath(temp() + u"NONE.DBF"_s), missing, nullptr, false, true, {}, 0);
        // Records a failure without leaving the test, so the remaining error cases still run.
        ADD_FAILURE() << "no error";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.message(), u"Невозможно открыть файл "_s + missing);
    }
    try {
        // The folder does not exist, so the table cannot be created; the message is the same one a
        // full disk would bring.
        CreateJobTable(StoredFolder(f.root(u"NO/SUCH/FOLDER"_s)));
        ADD_FAILURE() << "no error";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.message(), u"Ошибка создания файла JOB.DBF\rвозможно отсутствует свободное место"_s);
    }
    // A packing that fails leaves neither the list nor the temporary folder.
    writeFile(f.copy(u"DCLPLATR.DBF"_s), "no table");
    const QString listFile = list("DCLPLATR.DBF\r\n");
    EXPECT_THROW(pack(listFile, 0, {}), rtl::Exception);
    EXPECT_FALSE(QFile::exists(RealPath(listFile)));
    EXPECT_FALSE(QFileInfo::exists(temp()));
    EXPECT_FALSE(QFile::exists(packet() + u"DECL.ZIP"_s));
}

}  // namespace
