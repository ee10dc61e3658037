/*
 * Imports rate telegrams, text files in code page 866, into the rate archive. The file is cut into
 * upper-case lines and one date is found for all of them; each line is then read as a row with a
 * currency code or, failing that, matched against word rules that lead to a code in the book
 * table. Rates are kept per single unit between reading and writing. The sort functions are
 * separate: they put a set of files in date order before they are imported one by one.
 */
#include "refdata/rates/RateTelegram.h"

#include "core/data/Souz.h"
#include "core/text/TextEdit.h"
#include "model/documents/RateDate.h"
#include "model/documents/ValKurs.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Cursors.h"
#include "platform/win/StoredPath.h"
#include "platform/win/TextCodec.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <map>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// In capitals, because the telegram's lines are upper-cased before the search. The position plus
// one is the month's number.
const char16_t* const kTelegramMonths[12] = {u"ЯНВАРЯ",   u"ФЕВРАЛЯ", u"МАРТА",  u"АПРЕЛЯ",
                                             u"МАЯ",      u"ИЮНЯ",    u"ИЮЛЯ",   u"АВГУСТА",
                                             u"СЕНТЯБРЯ", u"ОКТЯБРЯ", u"НОЯБРЯ", u"ДЕКАБРЯ"};

QStringList telegramWords(const QString& line) {
    return QString(line).replace(u'\t', u' ').split(u' ', Qt::SkipEmptyParts);
}

// Only digits are let through, as toInt alone would also take a sign or blanks around the number.
// A number too large for an int is refused by toInt itself.
bool wholeNumber(const QString& text, int& value) {
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (!c.isDigit())
            return false;
    bool ok = false;
    value = text.toInt(&ok);
    return ok;
}

// A number with "," or "." as its decimal separator.
bool rateNumber(const QString& text, double& value) {
    QString t = text;
    t.replace(u',', u'.');
    if (t.isEmpty() || t.startsWith(u'+') || t.contains(u'e', Qt::CaseInsensitive))
        return false;
    bool ok = false;
    value = t.toDouble(&ok);
    return ok && std::isfinite(value);
}

// The text of the line between its first two and its last two words.
QString middleWords(const QString& line) {
    // "12 USD ДОЛЛАР США 100 325,50" gives "ДОЛЛАР США". Positions are kept instead of split words
    // so that the blanks inside the name survive; a tab is replaced by one blank, which shifts
    // nothing.
    const QString t = QString(line).replace(u'\t', u' ');
    // Word boundaries: starts and ends of the blank-separated words.
    std::vector<std::pair<int, int>> words;
    for (int i = 0; i < t.size();) {
        while (i < t.size() && t[i] == u' ')
            ++i;
        if (i >= t.size())
            break;
        const int from = i;
        while (i < t.size() && t[i] != u' ')
            ++i;
        words.emplace_back(from, i);
    }
    if (words.size() < 5)
        return {};
    const int from = words[1].second;
    const int to = words[words.size() - 2].first;
    return t.mid(from, to - from).trimmed();
}

bool endsWithAny(const QString& word, const char16_t* letters) {
    return !word.isEmpty() && QString::fromUtf16(letters).contains(word.back());
}

QString withoutChars(QString text, const char16_t* chars) {
    for (QChar c : QString::fromUtf16(chars))
        text.remove(c);
    return text;
}

// Takes exactly dd.mm.yyyy; another form or an impossible day such as 31.02.2024 gives 0.
rtl::DateTime dateOfText(const QString& text) {
    if (text.size() != 10 || text[2] != u'.' || text[5] != u'.')
        return 0;
    int d = 0, m = 0, y = 0;
    if (!wholeNumber(text.mid(0, 2), d) || !wholeNumber(text.mid(3, 2), m) || !wholeNumber(text.mid(6, 4), y))
        return 0;
    rtl::DateTime date = 0;
    return rtl::tryEncodeDate(y, m, d, date) ? date : 0;
}

// Restores the book table and releases the archive on every way out of the import.
class TelegramImportScope {
  public:
    // The order in use is remembered before the switch to KOD, which the import needs to find
    // currencies by code. The table may be null; the archive is opened all the same.
    explicit TelegramImportScope(TSouz* table) : table_(table) {
        if (table_) {
            table_->disableControls();
            order_ = table_->activeOrder();
            table_->setIndexName(u"KOD"_s);
        }
        archiveOpen_ = ValKurs().OpenTable();
    }
    ~TelegramImportScope() {
        if (table_) {
            try {
                // An exception between append and post leaves a record half made; it is dropped
                // before the order changes.
                if (table_->state() != vcl::DatasetState::Browse && table_->active())
                    table_->cancel();
                table_->setActiveOrder(order_);
                table_->first();
            } catch (const std::exception&) {
                // The table is shown again as it stands.
            }
            table_->enableControls();
        }
        // Only an opening that succeeded is paired with a close.
        if (archiveOpen_)
            ValKurs().CloseTable();
    }
    TelegramImportScope(const TelegramImportScope&) = delete;
    TelegramImportScope& operator=(const TelegramImportScope&) = delete;
    bool ArchiveOpen() const { return archiveOpen_; }

  private:
    TSouz* table_;
    int order_ = 0;
    bool archiveOpen_ = false;
    vcl::BusyCursor busy_;
};

// The record holds the rate of one unit, and the archive is given the units with the amount for
// all of them: 100 units at 3.255 are passed on as 100 and 325.5.
void writeTelegramRate(const QString& code, const TValRecord& record, rtl::DateTime date) {
    // A rate of 0 would convert every amount of the currency to 0 from that day on.
    if (record.Rate > 0)
        ValKurs().SetKurs(code, record.Units, date, record.Units * record.Rate);
}

}  // namespace

// A rule without words matches nothing; without this test an AND rule with no words would match
// every line.
bool TFindValute::Matches(const QString& line) const {
    if (Words.isEmpty())
        return false;
    for (const QString& word : Words) {
        const bool found = line.contains(word);
        if (MatchAll && !found)
            return false;
        if (!MatchAll && found)
            return true;
    }
    // At the end of the loop an AND rule has found all its words and an OR rule none.
    return MatchAll;
}

// Each rule is the value-first flag, AND or OR, the words to find and the codes to try. The words
// are mostly stems, so that they fit any ending. The order matters, because rules are tried from
// the top: a line with both "ДОЛЛАР" and "США" meets the rule for 840 before the one for J95.
const QStringList& StandardRateRules() {
    static const QStringList rules = {
        u"F;AND;АВСТРАЛ;036"_s,      u"F;AND;АВСТРИ;040"_s,        u"F;AND;АНГЛИ;826"_s,
        u"F;AND;БЕЛЬГИ;056"_s,       u"F;AND;НЕМЕЦ;280 276"_s,     u"F;OR;ГОЛЛАНД НИДЕРЛАНД;528"_s,
        u"F;OR;ДАТСК ДАНИИ;208"_s,   u"F;OR;ИТАЛЬЯН ИТАЛИИ;380"_s, u"F;AND;КАНАД;124"_s,
        u"F;AND;НОРВЕ;578"_s,        u"F;AND;ДОЛЛАР США;840"_s,    u"F;OR;ФИНЛЯНД ФИНСК;246"_s,
        u"F;AND;ФРАНЦ;250"_s,        u"F;AND;ШВЕД;752"_s,          u"F;AND;ШВЕЙЦАР;756"_s,
        u"F;OR;ЯПОНСК ЯПОНИИ;392"_s, u"F;OR;ЭКЮ ЕВРО;978"_s,       u"F;AND;ИСПАН;724"_s,
        u"F;OR;ГРЕЧЕС ГРЕЦИИ;300"_s, u"F;AND;ИРЛАНД;372"_s,        u"F;AND;ИСЛАНД;352"_s,
        u"F;AND;ПОРТУГАЛ;620"_s,     u"F;AND;СИНГАПУР;702"_s,      u"F;OR;ТУРЕЦ ТУРЦ;792"_s,
        u"F;AND;УКРАИН ГРИВН;980"_s, u"F;AND;КАЗАХ;398"_s,         u"F;OR;БЕЛАР БЕЛОР;112"_s,
        u"T;AND;ЭСТОН;233"_s,        u"T;AND;ЛАТВИ;428"_s,         u"T;OR;ЛИТОВ ЛИТВ;440"_s,
        u"T;AND;ДОЛЛ США ИНД;J95"_s, u"T;AND;КУВЕЙТ;414"_s,        u"T;AND;ЛИВАН;422"_s,
        u"T;AND;МОЛДАВ;498"_s,       u"T;AND;КИРГИЗ;417"_s,        u"T;AND;ЕГИП;818"_s,
        u"T;AND;ИНДИ;356"_s,         u"T;AND;УЗБЕК;860"_s,         u"T;AND;АЗЕРБ;031"_s,
        u"T;OR;АРМЯН АРМЕН;051"_s,
    };
    return rules;
}

// The flag is set by a first letter T or Y in either case. Anything other than "AND" in capitals
// means OR. The words are not upper-cased here, so they must be written in capitals to match the
// telegram's lines. Fields after the fourth are ignored.
bool ParseRateRule(const QString& line, TFindValute& rule) {
    const QStringList fields = line.split(u';');
    if (fields.size() < 4)
        return false;
    const QString flag = fields[0].trimmed();
    rule.ValueFirst = !flag.isEmpty() && QStringLiteral("TYty").contains(flag[0]);
    rule.MatchAll = fields[1].trimmed() == u"AND"_s;
    rule.Words = fields[2].split(u' ', Qt::SkipEmptyParts);
    rule.Codes = fields[3].split(u' ', Qt::SkipEmptyParts);
    return true;
}

// "12 USD ДОЛЛАР США 100 325,50" gives the code USD, 100 units and a rate of 3.255 for one. The
// record is filled only when every test has passed, so a refused line leaves it unchanged. A rate
// of 0 is accepted as a readable row and is held back later, when it is written.
bool ParseCodedRateLine(const QString& line, TValRecord& record) {
    const QStringList words = telegramWords(line);
    const qsizetype n = words.size();
    int number = 0, units = 0;
    double rate = 0;
    if (n < 5 || !wholeNumber(words[0], number) || words[1].size() != 3 ||
        !wholeNumber(words[n - 2], units) || units <= 0 || !rateNumber(words[n - 1], rate) || rate < 0)
        return false;
    record.Code = words[1];
    record.Units = units;
    record.Rate = rate / units;
    return true;
}

bool ParseNamedRateLine(const QString& line, bool valueFirst, TValRecord& record) {
    if (ParseCodedRateLine(line, record))
        return true;
    const QStringList words = telegramWords(line.trimmed());
    const qsizetype n = words.size();
    if (n < 2)
        return false;
    bool valueLine = false;
    if (valueFirst) {
        // With the flag set, the last two words are taken as units and rate unless one ends in a
        // rouble or kopeck letter. Both the Latin and the Cyrillic letter are listed, since they
        // look alike.
        valueLine = !(endsWithAny(words[n - 2], u"PР") || endsWithAny(words[n - 1], u"KК"));
    } else {
        int units = 0;
        double rate = 0;
        // Without the flag the line has to prove itself: a second word of three characters ending
        // in a digit, then whole units and a positive rate. Other lines are read as roubles and
        // kopecks.
        valueLine = n > 2 && words[1].size() == 3 && words[1][2].isDigit() &&
                    wholeNumber(words[n - 2], units) && units > 0 && rateNumber(words[n - 1], rate) &&
                    rate > 0;
    }
    int units = 0;
    double rate = 0;
    if (valueLine) {
        if (!wholeNumber(words[n - 2], units) || !rateNumber(words[n - 1], rate))
            return false;
        record.Code = words[1];
    } else {
        // In this form the units come first and the price is in the last two words: "100 ФИНСКИХ
        // МАРОК 25Р 50К" gives 25.50 for 100 units, so 0.255 for one.
        const QString rubles = withoutChars(words[n - 2], u"РрPp");
        const QString kopecks = withoutChars(words[n - 1], u",КкKk");
        if (!wholeNumber(words[0], units) || !rateNumber(rubles + u'.' + kopecks, rate))
            return false;
        // The line carries no code of its own; ImportRateTelegram uses the one found through the
        // rule.
        record.Code.clear();
    }
    // "0" is a whole number to the tests above, and the division below needs more than that.
    if (units <= 0)
        return false;
    record.Units = units;
    record.Rate = rate / units;
    return true;
}

// "НА 5 МАРТА 2024 ГОДА" gives 05.03.2024. The first line with a month name decides, even when its
// date proves unreadable; a line without one is searched for a word like 05.03.2024.
rtl::DateTime FindTelegramDate(const QStringList& lines) {
    for (const QString& raw : lines) {
        const QString line = QString(raw).replace(u'\t', u' ');
        for (int m = 0; m < 12; ++m) {
            const QString month = QString::fromUtf16(kTelegramMonths[m]);
            const qsizetype at = line.indexOf(month);
            if (at < 0)
                continue;
            const qsizetype after = at + month.size();
            const qsizetype yearEnd = line.indexOf(u"ГОДА"_s, after);
            // Without "ГОДА" the rest of the line is taken as the year. Anything but four digits
            // makes dateOfText answer 0.
            const QString year = line.mid(after, yearEnd < 0 ? -1 : yearEnd - after).trimmed();
            qsizetype last = -1;
            // The day is looked for in at most ten characters before the month, from right to
            // left.
            for (qsizetype i = at - 1; i >= 0 && i >= at - 10; --i)
                if (line[i] != u' ') {
                    last = i;
                    break;
                }
            // The day is the character found and the one before it; at the start of the line there
            // is only one.
            int day = 0;
            if (last < 0 ||
                !wholeNumber(line.mid(std::max<qsizetype>(0, last - 1), last == 0 ? 1 : 2).trimmed(), day))
                return 0;
            return dateOfText(
                u"%1.%2.%3"_s.arg(day, 2, 10, QChar(u'0')).arg(m + 1, 2, 10, QChar(u'0')).arg(year));
        }
        for (const QString& word : telegramWords(line))
            if (const rtl::DateTime date = dateOfText(word))
                return date;
    }
    return 0;
}

// With a today in March 2024, "VAL1503.TXT" gives "202403151" and "ZAMV03.TXT" gives "202403010".
// The last digit puts a ZAMV file before the VAL file of the first of the same month. Other names
// are their own key.
QString RateFileSortKey(const QString& fileName, rtl::DateTime today) {
    const QString name = QFileInfo(QString(fileName).replace(u'\\', u'/')).fileName().toUpper();
    const auto part = [&name](int from, int count) {
        int value = 0;
        // An unreadable day or month counts as 1, so a key is always formed.
        return wholeNumber(name.mid(from, count), value) ? value : 1;
    };
    int day = 0, month = 0;
    QChar kind;
    if (name.startsWith(u"VAL"_s)) {
        day = part(3, 2);
        month = part(5, 2);
        kind = u'1';
    } else if (name.startsWith(u"ZAMV"_s)) {
        day = 1;
        month = part(4, 2);
        kind = u'0';
    } else {
        return fileName.toUpper();
    }
    int year = 0, m = 0, d = 0;
    rtl::decodeDate(today, year, m, d);
    rtl::DateTime date = 0;
    // The names carry no year. On 10 January 2025 "VAL3112" would be 355 days ahead, so it is
    // taken for 31 December 2024.
    if (rtl::tryEncodeDate(year, month, day, date) && date - today > 300)
        --year;
    return u"%1%2%3"_s.arg(year, 4, 10, QChar(u'0'))
               .arg(month, 2, 10, QChar(u'0'))
               .arg(day, 2, 10, QChar(u'0')) +
           kind;
}

QStringList SortRateFiles(const QStringList& fileNames, rtl::DateTime today) {
    std::map<QString, QString> byKey;
    // emplace keeps the first name of a key, so of two files with the same key, such as one name
    // in two folders, only the first listed is returned.
    for (const QString& name : fileNames)
        byKey.emplace(RateFileSortKey(name, today), name);
    QStringList sorted;
    for (const auto& [key, name] : byKey)
        sorted << name;
    return sorted;
}

// Returns the telegram's date, or 0 when the file, a rule or the date could not be read or the
// user stopped the import.
rtl::DateTime ImportRateTelegram(const QString& fileName, const QStringList& rules, TSouz* table,
                                 rtl::DateTime minDate, bool interactive) {
    // Made before anything else, so that each return below restores the table and closes the
    // archive.
    TelegramImportScope scope(table);
    QFile file(RealPath(fileName));
    while (!file.open(QIODevice::ReadOnly)) {
        if (rtl::ask(rtl::DlgKind::Warning, QString(), u"Ошибка открытия файла\r"_s + fileName,
                     rtl::mbRetry | rtl::mbIgnore) != rtl::mrRetry)
            return 0;
    }
    // Lines of any length: the whole file is read and cut at its line breaks.
    QStringList lines;
    for (QByteArray bytes : file.readAll().split('\n')) {
        if (bytes.endsWith('\r'))
            bytes.chop(1);
        const QString line =
            ReplaceLookAlikes(win::toQString(bytes.toStdString(), win::CodePage::Cp866).toUpper());
        // Blank lines are dropped here, so the line number in a later error message counts only
        // the lines that remain.
        if (!line.trimmed().isEmpty())
            lines << line;
    }
    file.close();

    // All rules are read before the first rate is written; a faulty one ends the import with the
    // archive unchanged.
    std::vector<TFindValute> parsed;
    for (const QString& text : rules) {
        TFindValute rule;
        if (!ParseRateRule(text, rule)) {
            if (interactive)
                rtl::ask(rtl::DlgKind::Error, QString(),
                         u"Ошибка в правиле разбора телетайпограммы:\r\""_s + text + u'"', rtl::mbOK);
            return 0;
        }
        parsed.push_back(rule);
    }

    const rtl::DateTime date = FindTelegramDate(lines);
    if (date == 0)
        return 0;
    // A minDate of 0 sets no limit, and a telegram of that very date is still imported. An older
    // one writes no rates, but its date is assigned and returned below.
    if (!(minDate > 0 && minDate > date) && scope.ArchiveOpen() && table && table->active()) {
        bool asking = interactive;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString& line = lines[i];
            TValRecord record;
            if (ParseCodedRateLine(line, record)) {
                // Only a row with its own code can add a currency to the book; a line matched by
                // words needs one that is already there.
                if (!table->seek(record.Code)) {
                    table->append();
                    table->fieldByName(u"KOD"_s).setAsString(record.Code);
                    table->fieldByName(u"KRNAIM"_s).setAsString(middleWords(line));
                    table->post();
                }
                writeTelegramRate(record.Code, record, date);
                continue;
            }
            // The first rule that matches and has a code in the table takes the line, even if its
            // numbers then prove unreadable. A rule whose codes are all missing leaves the line to
            // the rules after it.
            for (const TFindValute& rule : parsed) {
                if (!rule.Matches(line))
                    continue;
                QString code;
                for (const QString& candidate : rule.Codes)
                    if (table->seek(candidate)) {
                        code = candidate;
                        break;
                    }
                if (code.isEmpty())
                    continue;
                if (ParseNamedRateLine(line, rule.ValueFirst, record)) {
                    writeTelegramRate(code, record, date);
                } else if (asking) {
                    // OK passes over this line, Ignore also silences the question for the rest of
                    // the file, and any other answer stops the import. Rates written from earlier
                    // lines are not taken back then, and the rate date is not assigned.
                    const int answer =
                        rtl::ask(rtl::DlgKind::Error, QString(),
                                 u"Ошибка интерпретации %1-й строки:\r\"%2\""_s.arg(i + 1).arg(line),
                                 rtl::mbOK | rtl::mbCancel | rtl::mbIgnore);
                    if (answer == rtl::mrIgnore)
                        asking = false;
                    else if (answer != rtl::mrOk)
                        return 0;
                }
                break;
            }
        }
    }
    AssignRateDate(date);
    return date;
}
