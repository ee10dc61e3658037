/*
 * Checks how the rate loader reads and extends the archive while a second dataset has the same
 * files open, and how the table worker answers when closed and when open. The fixture writes a
 * currency directory, settings and a two-row archive, and a local server offers one dollar rate
 * for tomorrow. A test may first open the archive as another user or spoil its index, then runs a
 * fresh loader. Results are read from the return value, from the log files and through the other
 * user's index.
 */
#include "refdata/rates/DBFWorker.h"

#include "support/HttpTestServer.h"
#include "LoaderFixture.h"
#include "core/data/OpenRetry.h"
#include "core/data/Souz.h"
#include "refdata/rates/CurrencyRec.h"
#include "refdata/rates/RateDownload.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>

using namespace Qt::Literals::StringLiterals;
using namespace ratestest;
using testsupport::ClosedPort;
using testsupport::HttpTestServer;

namespace {

// Another user of the archive: the table with its index, open in a dataset of its own.
class OtherUser {
  public:
    // Type, sharing mode and file names are set before the open. The files stay open for the
    // object's life, so its scope decides how long the archive is held. A failed open is reported
    // by EXPECT, because ASSERT can't be used in a constructor.
    OtherUser(const std::string& folder, bool exclusive) {
        table_.setTableType(vcl::TableType::Ntx);
        table_.setExclusive(exclusive);
        table_.SetNormalName(QString::fromStdString(folder) + u"VALUTA.DBF"_s);
        table_.GetExtraIndexes() << QString::fromStdString(folder) + u"VALUTA.NTX"_s;
        QString message;
        EXPECT_EQ(table_.TryOpen(message), orDone) << message.toStdString();
    }
    // Seeks through this user's own index, so a hit shows that the key reached the NTX file and
    // not just the table.
    bool finds(const QString& key) { return table_.seek(key); }

  private:
    TSouz table_;
};

class DBFWorkerTest : public ::testing::Test {
  protected:
    // The archive ends three days ago and the server's line is for tomorrow, so a successful
    // download has exactly one row to append.
    void SetUp() override {
        folders.currencies({{"840", "USD", "Доллар США"}});
        folders.remoteIni("", "");
        folders.loaderIni(server.address("/csv.php"));
        server.respond(200, csvLine(1, "Доллар США", "USD", "1", "91"));
        folders.rates({{"840", 1, 90.0, date(-3)}, {"840", 1, 89.0, date(-7)}});
    }
    // Replaces the previous loader, so a reference from an earlier call is dead after the next
    // one. The settings are read again from the ini files.
    TRateDownload& loader() {
        run = std::make_unique<TRateDownload>(folders.getvalFolder(), folders.programFolder());
        run->ReadLoaderSettings();
        return *run;
    }
    // Rate rows hold bare char pointers. A deque leaves its elements in place when it grows, so
    // earlier pointers stay valid; a vector could move the strings.
    const char* date(int offset) { return keep.emplace_back(dbfDate(offset)).c_str(); }
    // The index key is the three-character code followed directly by the date: 840 on 6 March 2024
    // gives 84020240306.
    QString newKey() const { return u"840"_s + QString::fromStdString(dbfDate(1)); }

    LoaderFolders folders;
    HttpTestServer server;
    std::unique_ptr<TRateDownload> run;
    std::deque<std::string> keep;
};

// A shared open by someone else doesn't hinder reading. The expected log names the DBF alone, with
// no NTX line, because finding the latest date opens no index. Of the dates -3 and -7 the later
// wins.
TEST_F(DBFWorkerTest, LoadedRatesDate_TheLatestDateWhileAnotherUserHasTheRatesOpen) {
    OtherUser other(folders.shared(), false);
    EXPECT_EQ(loader().LoadedRatesDate(), today(-3));
    EXPECT_EQ(
        folders.processLog(),
        (QStringList{
            u"Определение даты курсов валют загруженных в базу программы. Начало."_s,
            u"Инициализация объектов доступа к данным программы ..."_s, u"ОК"_s,
            u"Работа с файлами базы данных программы. Начало."_s, u"Открытие файла DBF..."_s, u"Успешно."_s,
            u"Загрузка данных из файла валют DBF ..."_s, u"ОК"_s, u"Закрытие файла DBF..."_s, u"Успешно."_s,
            u"Работа с файлами базы данных программы. Конец."_s, u"Сортировка ..."_s, u"ОК   (2 записей)"_s,
            u"Последняя дата DBF : "_s + QString::fromStdString(dateText(-3)),
            u"Определение даты курсов валют загруженных в базу программы. Конец."_s, QString(65, u'-')}));
}

// Zero stands for both an empty and a locked archive; the log is what tells them apart.
TEST_F(DBFWorkerTest, LoadedRatesDate_ZeroForAnEmptyOrUnavailableArchive) {
    folders.rates({});
    EXPECT_EQ(loader().LoadedRatesDate(), 0);
    EXPECT_TRUE(folders.processLog().contains(u"Таблица валют DBF пустая"_s));

    // Opened exclusively, so the loader's own open must fail.
    OtherUser holder(folders.shared(), true);
    // Removed so that the lines checked below come from the second call.
    std::filesystem::remove(folders.getval() + "process.log");
    EXPECT_EQ(loader().LoadedRatesDate(), 0);
    const QString failure =
        u"Ошибка! Сообщение: Не могу подключиться к базе данных : "_s +
        QString::fromStdString(folders.shared()) +
        u"   Таблица : VALUTA.DBF Сообщение об ошибке: Файл \"VALUTA.DBF\" занят другим пользователем."_s;
    const QStringList log = folders.processLog();
    EXPECT_TRUE(log.contains(failure)) << log.join(u'\n').toStdString();
    EXPECT_EQ(log.back(), QString(65, u'-'));
    // The first entry is the blank line written ahead of the failure.
    EXPECT_EQ(folders.errorLog(), (QStringList{QString(), failure}));
}

// The new key must arrive in the existing index: there is no indexing line in the log, the file's
// time changes, and the dataset opened before the download finds the key.
TEST_F(DBFWorkerTest, DownloadRates_AppendsWhileAnotherUserHoldsTheTableAndIndex) {
    OtherUser other(folders.shared(), false);
    const auto indexTime = std::filesystem::last_write_time(folders.shared() + "VALUTA.NTX");
    loader().DownloadRates();
    EXPECT_EQ(run->Settings.Status, u"1"_s);
    EXPECT_FALSE(folders.processLog().contains(u"Индексация файла NTX..."_s));
    EXPECT_TRUE(other.finds(newKey()));
    EXPECT_NE(std::filesystem::last_write_time(folders.shared() + "VALUTA.NTX"), indexTime);
}

// Every round starts from a fresh archive and then loses its index in one of three ways: the file
// is gone, it holds 2048 bytes that are no index, or it is a readable index on DTOS(DATA) alone.
// Each must lead to a rebuild and a successful load.
TEST_F(DBFWorkerTest, DownloadRates_BuildsAMissingOrDamagedIndexOnTheRateKey) {
    const std::string index = folders.shared() + "VALUTA.NTX";
    const std::function<void()> spoil[] = {
        [&] { std::filesystem::remove(index); },
        [&] { writeFile(index, std::string(2048, '\x7f')); },
        [&] {
            // An index on another key would leave the rate cache seeking in the wrong order.
            const int before = sx_WorkArea({});
            sx_Use(folders.shared() + "VALUTA.DBF", "OTHERKEY", xbase::kOpenExclusive, xbase::kDriverNtx);
            sx_IndexTag(index, "VALUTA", "DTOS(DATA)", 0, false, {});
            sx_Close();
            sx_Select(before);
        },
    };
    for (size_t i = 0; i < std::size(spoil); ++i) {
        folders.rates({{"840", 1, 90.0, date(-3)}});
        std::filesystem::remove(folders.getval() + "process.log");
        spoil[i]();
        loader().DownloadRates();
        EXPECT_EQ(run->Settings.Status, u"1"_s) << i;
        EXPECT_TRUE(folders.processLog().contains(u"Индексация файла NTX..."_s)) << i;
        // Scoped to the round, so the files are released before the next round makes the archive
        // again.
        OtherUser other(folders.shared(), false);
        EXPECT_TRUE(other.finds(newKey())) << i;
        // The row that was there before must be found too, which shows that the rebuild covers old
        // records as well as the appended one.
        EXPECT_TRUE(other.finds(u"840"_s + QString::fromStdString(dbfDate(-3)))) << i;
    }
}

// Before Open the calls answer nullptr, false or -1 and don't throw. Eof is also false on a closed
// worker, so Eof alone can't end a loop over one.
TEST_F(DBFWorkerTest, Worker_ClosedWorkerAnswersNothing) {
    TGlobal log(folders.getvalFolder());
    DBFWorker worker(log, QString::fromStdString(folders.shared()), u"VALUTA.DBF"_s, true, true);
    EXPECT_EQ(worker.IndexName(), u"VALUTA.NTX"_s);
    EXPECT_EQ(worker.ReadRecord(), nullptr);
    EXPECT_FALSE(worker.AppendRecord(TCurrencyRec()));
    EXPECT_EQ(worker.GoTo(1), -1);
    EXPECT_EQ(worker.Query(u"KOD='840'"_s), -1);
    EXPECT_FALSE(worker.Eof());
    ASSERT_TRUE(worker.Prepare());
    worker.Open();
    // Prepare succeeds on a closed worker and is refused once the table is open.
    EXPECT_FALSE(worker.Prepare());
    EXPECT_EQ(worker.RecordCount(), 2);
    // Of the rows at -3 and -7 days only the latter lies before -5, so the query gives 1, and
    // RecordCount then counts the filtered rows, not the whole table.
    EXPECT_EQ(worker.Query(u"DATA < STOD('"_s + QString::fromStdString(dbfDate(-5)) + u"')"_s), 1);
    EXPECT_EQ(worker.RecordCount(), 1);
    EXPECT_EQ(worker.GoTo(-1), -1);
    worker.Close();
    // -1 means closed, as distinct from 0 for an open table without rows.
    EXPECT_EQ(worker.RecordCount(), -1);
}

}  // namespace
