// The currency-rate download: the choice of the way to the internet (a permanent connection or a
// dial-up entry, optionally through an FTP proxy; section "INTERNET" of TALVIR.INI in the program folder),
// the dial with redials while the line is busy, and the FTP session that fetches the rate files dated
// from a start day on into a new temporary folder. One module per download or per choice.
#pragma once

#include "platform/rtl/DateTime.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class QWidget;
class TFtpClient;

// The clock of the download: today, a millisecond counter and the pause that lets window messages
// run. Tests put their own in.
struct TFtpServiceTime {
    std::function<rtl::DateTime()> Today;
    std::function<int64_t()> NowMs;
    std::function<void(int ms)> Pause;
};
TFtpServiceTime& FtpServiceTime();

// The date a rate file's name carries, relative to today; false when the name carries none.
bool RateFileDate(const QString& name, rtl::DateTime today, rtl::DateTime& date);

class TdtmFTPService {
  public:
    // Progress texts go to the rate window's status label when it is the owner, else only to the log.
    explicit TdtmFTPService(QWidget* owner);
    ~TdtmFTPService();
    TdtmFTPService(const TdtmFTPService&) = delete;
    TdtmFTPService& operator=(const TdtmFTPService&) = delete;

    // The download under way, for the rate window's abort.
    static TdtmFTPService* Running();

    bool ChooseConnection(bool forced);
    // Raises rtl::Exception with the text to show.
    bool DownloadRates(QString& folder, bool automatic, rtl::DateTime& from);
    void Cancel() { CancelRequested = true; }

    // Dial-up events.
    void DialUpAsyncEvent(int state, const QString& message, int code);
    void DialUpError(int code, const QString& message);

    QStringList Active;
    QStringList Choices;
    bool DialUp = false;
    bool ViaProxy = false;
    QString ProxyName;
    bool PassiveMode = false;
    QString Connection;

    bool Connected = false;
    bool DialFailed = false;
    int DialError = 0;
    int DialState = 0;
    bool CancelRequested = false;
    QString DialErrorText;

  private:
    void show(const QString& text);
    bool dial();
    bool waitForDial();
    void fetch(QString& folder, rtl::DateTime from);

    QWidget* owner_ = nullptr;
    bool ownedByBook_ = false;
    TdtmFTPService* previous_ = nullptr;
};

// Runs one download for the rate window; an error is shown in an error box and gives false.
bool DownloadCurrencyFiles(QWidget* book, QString& folder, rtl::DateTime& from, bool automatic);
// The choice of the connection on its own ("Настройка ИНТЕРНЕТа"); errors are ignored.
void RunFtpServiceUpdate();
