// What every step of the rate download shares: the two logs in the loader's folder (process.log gets
// every step, errors.log every failure), the request address made from the settings' template, and the
// reading of the rate server's CSV answer into rate records.
#pragma once

#include "platform/rtl/DateTime.h"

#include <QString>

#include <functional>
#include <memory>

class TCurrencyArray;

// Where a log line is echoed besides its file (a memo of a window); empty: nowhere.
using TLogEcho = std::function<void(const QString& line)>;

// A folder as the loader keeps it: a "/" among the last two characters becomes "\", trailing "\"
// collapse to one and one is added when missing. Texts of two characters or fewer stay as they are.
QString NormalizeLoaderFolder(const QString& folder);

class TGlobal {
  public:
    explicit TGlobal(const QString& logFolder);

    const QString& LogFolder() const { return logFolder_; }
    QString ProcessLogName() const { return logFolder_ + QStringLiteral("process.log"); }
    QString ErrorLogName() const { return logFolder_ + QStringLiteral("errors.log"); }

    // The path of the rate server's script as its notice lines name it; those two lines come before
    // the data and are no rates.
    QString ScriptPath;

    // One line "dd.mm.yyyy  hh:nn:ss  :  " + the trimmed text (a blank text: an empty line), appended to
    // the log and echoed. A line that cannot be written is not lost from sight: it goes to the echo with
    // the reason, and the step that logged it goes on.
    void WriteProcessLog(const QString& text, const TLogEcho& echo = {}) const;
    void WriteErrorLog(const QString& text, const TLogEcho& echo = {}) const;

    // The trimmed template with the first "%FromYear%", "%FromMonth%", "%FromDay%", "%ToYear%",
    // "%ToMonth%" and "%ToDay%" replaced in that order, the text trimmed after each.
    static QString ExpandUrlTemplate(const QString& urlTemplate, rtl::DateTime toDate,
                                     rtl::DateTime fromDate);

    // The rates of the server's answer without duplicates (the first of a letter code and date stays),
    // sorted by date. A data line that cannot be read raises rtl::Exception with the reason.
    std::unique_ptr<TCurrencyArray> ParseCsv(const QString& body) const;

  private:
    void writeLog(const QString& fileName, const QString& text, const TLogEcho& echo) const;

    QString logFolder_;
};

// "Ошибка конвертации строки в число. Исключение: " + the reason, for a units or rate text.
int ReadRateUnits(const QString& text);
// A rate written with "," or "." as its decimal separator.
double ReadRateValue(const QString& text);
