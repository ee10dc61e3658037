// The rate book's download of the national bank's rates and its two status questions: up to which date
// the rate server publishes rates from today on, and the latest date in the rate archive VALUTA.DBF of
// the common-files folder. Each procedure writes its steps to the loader's process log and its failure
// to both logs; none raises and none asks the user anything. The book's window owns one of these for
// as long as it lives, with the loader's settings read at its creation.
#pragma once

#include "platform/http/LoaderPage.h"
#include "platform/rtl/DateTime.h"
#include "refdata/rates/Global.h"

#include <QString>

#include <memory>

class DBFWorker;
class TCurrencyArray;
class TCurrencySpr;

// LoadCurrency.ini of the loader's folder and remote.ini of the program folder.
struct TLoaderSettings {
    QString Url;                           // [Site] url: the request template
    QString ScriptPath;                    // [Site] script: the script path in the server's notice lines
    TLoaderLimits Limits;                  // [Site] timeout (seconds) and maxsize (kilobytes)
    QString Run = QStringLiteral("0");     // [Result] run: when the last download ran
    QString Status = QStringLiteral("2");  // [Result] status: "1" done, "0" failed, "2" not yet
    QString ProxyIp = QStringLiteral("127.0.0.1");  // [Proxy] proxyip; blank: no proxy
    QString ProxyPort = QStringLiteral("80");       // [Proxy] proxyport
};

class TRateDownload {
  public:
    // The loader's folder (GETVAL under the program folder) holds the logs, the settings and the currency
    // directory; remote.ini lies in the program folder.
    TRateDownload(const QString& loaderFolder, const QString& programFolder);
    ~TRateDownload();
    TRateDownload(const TRateDownload&) = delete;
    TRateDownload& operator=(const TRateDownload&) = delete;

    void ReadLoaderSettings();
    // False when LoadCurrency.ini refused the write, which is then logged.
    bool WriteLoadResult();

    // Appends the published rates after the archive's latest date; leaves the outcome in Settings.Run
    // and Settings.Status.
    void DownloadRates();
    // The latest date the server publishes from today to 14 days on; 0 when none or on a failure.
    rtl::DateTime PublishedRatesDate();
    // The latest date in the archive; 0 for an empty archive or on a failure.
    rtl::DateTime LoadedRatesDate();

    TLoaderSettings Settings;
    TLogEcho Echo;  // none for the book
    const TGlobal& Log() const { return log_; }

  private:
    void process(const QString& text) const { log_.WriteProcessLog(text, Echo); }
    void error(const QString& text) const { log_.WriteErrorLog(text, Echo); }
    // The procedure's closing line and the line of dashes that ends its block.
    void endBlock(const QString& line) const;
    void logFailure(const QString& processPrefix, const QString& message) const;
    std::unique_ptr<TLoaderPage> makePage() const;
    std::unique_ptr<DBFWorker> makeArchiveWorker(bool readOnly) const;
    rtl::DateTime readLatestDate(DBFWorker& reader) const;
    int appendNewRates(DBFWorker& writer, const TCurrencyArray& rates, rtl::DateTime from, rtl::DateTime to,
                       rtl::DateTime latest) const;
    const TCurrencySpr& directory() const;

    TGlobal log_;
    QString programFolder_;
    std::unique_ptr<TCurrencySpr> directory_;
    QString directoryError_;
};
