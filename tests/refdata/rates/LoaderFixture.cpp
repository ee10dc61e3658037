/*
 * Builds the folders and files a download test works on and reads its logs back. The constructor
 * creates the folders and redirects the program's shared folder to the temporary one; the
 * destructor puts the old path back. Tables are filled through the xbase engine, while ini files
 * are written as raw bytes. Date helpers count from today, so that expected texts follow the
 * clock.
 */
#include "LoaderFixture.h"

#include "core/base/ProgramPaths.h"
#include "core/data/EngineText.h"
#include "platform/win/TextCodec.h"
#include "platform/xbase/Sx.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace ratestest {

// The old path is saved in the initialiser, before the body replaces it. GETVAL lies inside the
// program folder, so creating it creates both.
LoaderFolders::LoaderFolders() : savedShared_(SharedFolderPath) {
    std::filesystem::create_directories(getval());
    std::filesystem::create_directories(shared());
    SharedFolderPath = QString::fromStdString(shared());
}

LoaderFolders::~LoaderFolders() {
    SharedFolderPath = savedShared_;
}

// Writes a new directory table. The two codes go in byte for byte, so they should be plain ASCII;
// the Russian name is converted to the engine's encoding first.
void LoaderFolders::currencies(const std::vector<CurrencyRow>& rows) const {
    const std::string table = getval() + "currency.dbf";
    xbase::Table::create(table, {{"CODE3", 'C', 3}, {"NAME3", 'C', 3}, {"NAMERUS", 'C', 50}},
                         xbase::TableKind::Fox);
    const int before = sx_WorkArea({});
    sx_Use(table, "CURRDIR", xbase::kOpenExclusive, xbase::kDriverCdx);
    sx_SetTranslate(true);
    for (const CurrencyRow& r : rows) {
        sx_AppendBlank();
        sx_Replace("CODE3", xbase::kReplaceText, std::string_view(r.code3));
        sx_Replace("NAME3", xbase::kReplaceText, std::string_view(r.name3));
        // A named local, because the view passed to sx_Replace must not outlive its bytes.
        const std::string name = ToEngineText(QString::fromUtf8(r.nameRus));
        sx_Replace("NAMERUS", xbase::kReplaceText, std::string_view(name));
    }
    sx_Commit();
    sx_Close();
    sx_Select(before);
}

// Replaces the whole file, so settings of an earlier call are gone. The extra text follows url
// directly and thus falls into [Site] unless it opens a section; "timeout=1\r\n" brings its own
// line end.
void LoaderFolders::loaderIni(const std::string& url, const std::string& extra) const {
    writeFile(getval() + "LoadCurrency.ini", "[Site]\r\nurl=" + url + "\r\n" + extra);
}

// Empty arguments leave both keys present without a value, as the tests that connect directly use
// it.
void LoaderFolders::remoteIni(const std::string& host, const std::string& port) const {
    writeFile(program() + "remote.ini", "[Proxy]\r\nproxyip=" + host + "\r\nproxyport=" + port + "\r\n");
}

// A missing or empty file gives an empty list. Blank lines are kept as empty strings, since the
// tests check where they stand.
QStringList LoaderFolders::logLines(const std::string& path) {
    static const QRegularExpression stamp(
        QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4}  \\d\\d:\\d\\d:\\d\\d  :  "));
    const std::string bytes = readFile(path);
    const QString text = win::toQString(bytes, win::CodePage::Cp1251);
    EXPECT_TRUE(text.isEmpty() || text.endsWith(QStringLiteral("\r\n"))) << path;
    QStringList lines = text.split(QStringLiteral("\r\n"));
    // The text after the final line end is an empty piece and not a line of the log.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    for (QString& line : lines) {
        if (line.isEmpty())
            continue;
        EXPECT_TRUE(stamp.match(line).hasMatch()) << line.toStdString();
        // The stamp is 25 characters long: 10 for the date, 2 spaces, 8 for the time and 5 for the
        // colon with its spaces.
        line = line.mid(25);
    }
    return lines;
}

std::string cp1251(const std::string& utf8) {
    return win::fromQString(QString::fromStdString(utf8), win::CodePage::Cp1251);
}

// Binary mode keeps \r\n as given.
void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A file that can't be opened reads as an empty string.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The time of day is cut off, so the result is a whole day and can be compared for equality.
rtl::DateTime today(int offset) {
    return std::floor(rtl::currentDate()) + offset;
}

namespace {

// Day, month and year of today plus the offset, in the order and with the separator of the format.
std::string dateOf(int offset, const char* format, bool yearFirst) {
    int y = 0, m = 0, d = 0;
    rtl::decodeDate(today(offset), y, m, d);
    // Both formats give at most ten characters for four-digit years, plus the closing zero.
    char text[16];
    if (yearFirst)
        std::snprintf(text, sizeof text, format, y, m, d);
    else
        std::snprintf(text, sizeof text, format, d, m, y);
    return text;
}

}  // namespace

std::string dateText(int offset) {
    return dateOf(offset, "%02d.%02d.%04d", false);
}

std::string dbfDate(int offset) {
    return dateOf(offset, "%04d%02d%02d", true);
}

// The name stays in UTF-8 here; tests pass the finished body through cp1251 where the encoding
// matters. Fields are joined without quoting, so a comma in a name would shift the rest.
std::string csvLine(int offset, const std::string& name, const std::string& code, const std::string& units,
                    const std::string& rate) {
    return dateText(offset) + "," + name + "," + code + "," + units + "," + rate + "\r\n";
}

}  // namespace ratestest
