// What the currency book uses of the communications' dial-up and FTP service, which this program does
// not have yet: the service is made for one download of rate files into a folder it names, and can be
// told to give up. Without a fetcher installed (the communications install theirs) every download fails
// with a message.
#pragma once

#include "platform/rtl/DateTime.h"

#include <QString>

#include <functional>

class QWidget;

class TdtmFTPService {
  public:
    // Fetches the rate files from the date into the folder; false with the reason on failure.
    using Fetcher = std::function<bool(const QString& folder, rtl::DateTime from, QString& error)>;
    static void SetFetcher(Fetcher fetcher);

    // The service of the running download, if any.
    static TdtmFTPService* Running();
    // Raises the cancel flag of the running download.
    void Cancel() { cancelled_ = true; }
    bool Cancelled() const { return cancelled_; }

  private:
    friend bool DownloadCurrencyFiles(QWidget*, QString&, rtl::DateTime, bool);
    bool cancelled_ = false;
};

// Makes the service, has it download the rate files from the date into the folder it names (given back
// in folder), shows the error on failure and frees the service; true on success.
bool DownloadCurrencyFiles(QWidget* form, QString& folder, rtl::DateTime from, bool flag);
