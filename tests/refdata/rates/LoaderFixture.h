// The folders of a download test: a program folder with its GETVAL folder and a common-files folder
// holding the rate archive, made the program's common-files folder while the test runs; with the
// settings files, the currency directory and the logs as the tests write and read them.
#pragma once

#include "support/RatesTable.h"
#include "support/TempDir.h"

#include <QString>
#include <QStringList>

#include <ostream>
#include <string>
#include <vector>

// Texts in failure messages as text, not as code units.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* out) {
    *out << '{';
    for (const QString& text : list)
        *out << "\n  \"" << text.toStdString() << '"';
    *out << " }";
}

namespace ratestest {

struct CurrencyRow {
    const char* code3;
    const char* name3;
    const char* nameRus;
};

class LoaderFolders {
  public:
    LoaderFolders();
    ~LoaderFolders();

    std::string program() const { return dir_.path() + "/PROG/"; }
    std::string getval() const { return dir_.path() + "/PROG/GETVAL/"; }
    std::string shared() const { return dir_.path() + "/SHARED/"; }
    QString getvalFolder() const { return QString::fromStdString(getval()); }
    QString programFolder() const { return QString::fromStdString(program()); }

    void rates(const std::vector<RateRow>& rows) const { makeRatesTable(shared(), rows); }
    void currencies(const std::vector<CurrencyRow>& rows) const;
    // LoadCurrency.ini with [Site] url (and the extra lines given), remote.ini with [Proxy].
    void loaderIni(const std::string& url, const std::string& extra = {}) const;
    void remoteIni(const std::string& host, const std::string& port) const;

    // The log's lines without their time stamps (every stamped line's stamp checked).
    QStringList processLog() const { return logLines(getval() + "process.log"); }
    QStringList errorLog() const { return logLines(getval() + "errors.log"); }
    static QStringList logLines(const std::string& path);

  private:
    testsupport::TempDir dir_;
    QString savedShared_;
};

// The Windows-1251 bytes of a UTF-8 text, as the rate server sends its answer.
std::string cp1251(const std::string& utf8);

void writeFile(const std::string& path, const std::string& bytes);
std::string readFile(const std::string& path);

// Today plus a number of days, as a date and as "dd.mm.yyyy" and "YYYYMMDD".
rtl::DateTime today(int offset = 0);
std::string dateText(int offset);
std::string dbfDate(int offset);
// One CSV line of the rate server: "dd.mm.yyyy,name,code,units,rate".
std::string csvLine(int offset, const std::string& name, const std::string& code, const std::string& units,
                    const std::string& rate);

}  // namespace ratestest
