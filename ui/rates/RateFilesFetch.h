// How the currency book gets rate files from the internet. The communications install the download
// (into a folder it hands back, from the start date on, which it may move) and its abort; while they are
// not installed "Из интернета" answers that the download is not available.
#pragma once

#include "platform/rtl/DateTime.h"

#include <QString>

#include <functional>

class QWidget;

struct TRateFilesFetch {
    std::function<bool(QWidget* book, QString& folder, rtl::DateTime& from, bool automatic)> Download;
    std::function<void()> Abort;
};

TRateFilesFetch& RateFilesFetch();
