/*
 * Carries parameters between this program and the print module through sections of PAGEJOB.INI.
 * The command given to the constructor selects one section, and Write and Read move only the
 * matching structure to or from it. Numbers, flags, dates and raw bytes travel as text, and the
 * helpers at the top turn unreadable text into a default instead of raising an error. Fill the
 * structure before Write, which flushes the file so that the module finds it complete.
 */
#include "exchange/print/Exchange.h"

#include "core/base/ProgramPaths.h"
#include "core/text/PathText.h"

#include <QStringList>

#include <optional>

namespace {

const QString kPrintInfo = QStringLiteral("PrintInfo");
const QString kPrintDocData = QStringLiteral("PrintDocData");
const QString kErrPrintInfo = QStringLiteral("ErrPrintInfo");
const QString kAddPrintInfo = QStringLiteral("AddPrintInfo");

// These two limits are applied on writing and again on reading, so a longer text in the file is
// cut as well.
constexpr int kGreetingLength = 20;
constexpr int kUserFilesLength = 62;

// The module reads its dates as "dd.mm.yyyy" whatever the program's own short date format is; the
// program's format itself is left alone.
const rtl::FormatSettings& exchangeDateFormat() {
    // Built once, at the first call, and shared by the reading and the writing of dates.
    static const rtl::FormatSettings fs = [] {
        rtl::FormatSettings s;
        s.shortDateFormat = QStringLiteral("dd.MM.yyyy");
        s.dateSeparator = u'.';
        return s;
    }();
    return fs;
}

QString boolText(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// An empty result means unreadable text, which lets flag() tell it from a real 0.
std::optional<int> integerOf(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

class SectionReader {
  public:
    // Both arguments are kept as references, so they must outlive the reader; a section name made
    // on the spot would not do.
    SectionReader(const win::IniFile& ini, const QString& section) : ini_(ini), section_(section) {}
    QString text(const QString& key, const QString& fallback = QString()) const {
        return ini_.readString(section_, key, fallback);
    }
    int integer(const QString& key) const { return integerOf(text(key)).value_or(0); }
    uint8_t byte(const QString& key) const {
        const int value = integer(key);
        // A value out of range becomes 0 instead of wrapping: 300 gives 0, not 44.
        return value >= 0 && value <= 255 ? uint8_t(value) : 0;
    }
    bool flag(const QString& key, bool fallback) const {
        const std::optional<int> value = integerOf(text(key));
        // "0" is false and any other number is true; a missing key or a text such as "yes" gives
        // the fallback.
        return value ? *value != 0 : fallback;
    }
    rtl::DateTime date(const QString& key) const {
        rtl::DateTime d = 0;
        // An unreadable or empty date is 0, which dateText writes back as an empty text, so "no
        // date" survives the round trip.
        return rtl::tryStrToDate(text(key).trimmed(), d, exchangeDateFormat()) ? d : 0;
    }

  private:
    const win::IniFile& ini_;
    const QString& section_;
};

QString dateText(rtl::DateTime d) {
    return d > 0 ? rtl::dateToStr(d, exchangeDateFormat()) : QString();
}

}  // namespace

QString ExchangeFileName() {
    return AddBackslash(WorkDir) + QStringLiteral("PAGEJOB.INI");
}

// Lists the numbers of the set bits between bars: 5 has bits 0 and 2 and gives "|0|2|", while 0
// gives a single "|".
QString ModeFlagsText(uint8_t flags) {
    QString text = QStringLiteral("|");
    for (int n = 0; n < 8; ++n)
        if (flags & (1u << n))
            text += QString::number(n) + u'|';
    return text;
}

uint8_t ModeFlagsFromText(const QString& text) {
    uint8_t flags = 0;
    for (int n = 0; n < 8; ++n)
        if (text.contains(u'|' + QString::number(n) + u'|'))
            flags |= uint8_t(1u << n);
    return flags;
}

// Writes each byte as # and its decimal value, so that any data fits on one line of the file: the
// bytes 65, 0 and 255 give "#65#0#255".
QString PrintDataText(const QByteArray& data) {
    QString text;
    for (const char c : data)
        text += u'#' + QString::number(uint8_t(c));
    return text;
}

QByteArray PrintDataFromText(const QString& text) {
    QByteArray data;
    // The text starts with #, so the first piece is empty and is passed over like any other that
    // is not a number from 0 to 255: "#65##300#10" gives the two bytes 65 and 10.
    for (const QString& piece : text.split(u'#')) {
        const std::optional<int> code = integerOf(piece);
        if (code && *code >= 0 && *code <= 255)
            data += char(uint8_t(*code));
    }
    return data;
}

TExchange::TExchange(int command) : ini_(ExchangeFileName()), command_(command) {}

// Several commands share one section. A command not listed gives skNone, for which Write leaves
// the file alone and Read leaves the structures as they are.
TSectionKind TExchange::SectionKind() const {
    switch (command_) {
        case 1:
        case 2:
            return skPrintInfo;
        case 3:
            return skPrintDocData;
        case 8:
        case 9:
        case 10:
        case 12:
            return skErrPrintInfo;
        case 4:
        case 7:
        case 11:
            return skAddPrintInfo;
        default:
            return skNone;
    }
}

QString TExchange::SectionName() const {
    switch (SectionKind()) {
        case skPrintInfo:
            return kPrintInfo;
        case skPrintDocData:
            return kPrintDocData;
        case skErrPrintInfo:
            return kErrPrintInfo;
        case skAddPrintInfo:
            return kAddPrintInfo;
        case skNone:
            break;
    }
    return {};
}

void TExchange::Write() {
    switch (SectionKind()) {
        case skPrintInfo:
            writePrintInfo();
            break;
        case skPrintDocData:
            writePrintDocData();
            break;
        case skErrPrintInfo:
            writeErrPrintInfo();
            break;
        case skAddPrintInfo:
            writeAddPrintInfo();
            break;
        case skNone:
            return;
    }
    // The module reads the file as soon as it gets the command.
    ini_.flush();
}

void TExchange::Read() {
    switch (SectionKind()) {
        case skPrintInfo:
            readPrintInfo();
            break;
        case skPrintDocData:
            readPrintDocData();
            break;
        case skErrPrintInfo:
            readErrPrintInfo();
            break;
        case skAddPrintInfo:
            readAddPrintInfo();
            break;
        case skNone:
            break;
    }
}

void TExchange::writePrintInfo() {
    const TPrintInfo& p = PrintInfo;
    const auto put = [this](const QString& key, const QString& value) {
        ini_.writeString(kPrintInfo, key, value);
    };
    put(QStringLiteral("AplFont"), p.AplFont);
    put(QStringLiteral("UserPrintIniDir"), p.UserPrintIniDir);
    put(QStringLiteral("ArchivDir"), p.ArchivDir);
    put(QStringLiteral("DbfDir"), p.DbfDir);
    put(QStringLiteral("UserDir"), p.UserDir);
    put(QStringLiteral("MainDir"), p.MainDir);
    put(QStringLiteral("AppsDir"), p.AppsDir);
    put(QStringLiteral("SharedDir"), p.SharedDir);
    put(QStringLiteral("TALVIRMode"), ModeFlagsText(p.TALVIRMode));
    // Cut on a copy; the structure keeps the full text.
    put(QStringLiteral("CongratulationString"), p.CongratulationString.left(kGreetingLength));
    put(QStringLiteral("Prt44SubZero"), boolText(p.Prt44SubZero));
    put(QStringLiteral("Prt44Delim"), QString(p.Prt44Delim));
    put(QStringLiteral("PrtOpisRazd"), boolText(p.PrtOpisRazd));
    // This program always sends it set.
    put(QStringLiteral("PK_900"), QStringLiteral("1"));
}

void TExchange::readPrintInfo() {
    const SectionReader r(ini_, kPrintInfo);
    TPrintInfo& p = PrintInfo;
    p.AplFont = r.text(QStringLiteral("AplFont"));
    p.UserPrintIniDir = r.text(QStringLiteral("UserPrintIniDir"));
    p.ArchivDir = r.text(QStringLiteral("ArchivDir"));
    p.DbfDir = r.text(QStringLiteral("DbfDir"));
    p.UserDir = r.text(QStringLiteral("UserDir"));
    p.MainDir = r.text(QStringLiteral("MainDir"));
    p.AppsDir = r.text(QStringLiteral("AppsDir"));
    p.SharedDir = r.text(QStringLiteral("SharedDir"));
    p.TALVIRMode = ModeFlagsFromText(r.text(QStringLiteral("TALVIRMode")));
    p.CongratulationString = r.text(QStringLiteral("CongratulationString")).left(kGreetingLength);
    p.Prt44SubZero = r.flag(QStringLiteral("Prt44SubZero"), false);
    const QString delimiter = r.text(QStringLiteral("Prt44Delim"));
    // Only the first character counts, and a missing or empty value is read as a space.
    p.Prt44Delim = delimiter.isEmpty() ? QChar(u' ') : delimiter.at(0);
    p.PrtOpisRazd = r.flag(QStringLiteral("PrtOpisRazd"), false);
    // A file without the key reads as set, in line with the value that is written.
    p.PK_900 = r.flag(QStringLiteral("PK_900"), true);
}

void TExchange::writePrintDocData() {
    const TPrintDocData& d = PrintDocData;
    const auto put = [this](const QString& key, const QString& value) {
        ini_.writeString(kPrintDocData, key, value);
    };
    put(QStringLiteral("PrintType"), QString::number(d.PrintType));
    put(QStringLiteral("PrintPage"), QString::number(d.PrintPage));
    put(QStringLiteral("NdxExt"), QString::number(d.NdxExt));
    put(QStringLiteral("NdxInt"), QString::number(d.NdxInt));
    put(QStringLiteral("iRecNo"), QString::number(d.iRecNo));
    // -3 says that the records are given as a list. Records 4, 7 and 12 are then written as
    // "4,7,12".
    if (d.iRecNo == -3 && RecNos.Count() > 0) {
        QStringList numbers;
        for (int i = 0; i < RecNos.Count(); ++i)
            numbers << QString::number(RecNos.GetItem(i));
        put(QStringLiteral("ijRecno"), numbers.join(u','));
    } else {
        // The file outlives a command, so a list left by an earlier one is removed.
        ini_.deleteKey(kPrintDocData, QStringLiteral("ijRecno"));
    }
    put(QStringLiteral("UserFiles"), d.UserFiles.left(kUserFilesLength));
}

void TExchange::readPrintDocData() {
    const SectionReader r(ini_, kPrintDocData);
    TPrintDocData& d = PrintDocData;
    d.PrintType = r.byte(QStringLiteral("PrintType"));
    d.PrintPage = r.integer(QStringLiteral("PrintPage"));
    d.NdxExt = r.integer(QStringLiteral("NdxExt"));
    d.NdxInt = r.byte(QStringLiteral("NdxInt"));
    d.iRecNo = r.integer(QStringLiteral("iRecNo"));
    // Emptied first, so that a second Read does not add to the numbers of the one before.
    RecNos.Clear();
    if (d.iRecNo == -3) {
        // Only positive numbers are kept: "4,x,-2,7" gives 4 and 7. The default "-2" is dropped in
        // the same way, so a missing key leaves the list empty.
        for (const QString& piece : r.text(QStringLiteral("ijRecno"), QStringLiteral("-2")).split(u','))
            if (const std::optional<int> number = integerOf(piece); number && *number > 0)
                RecNos.Add(*number);
    } else {
        // Without a list the single number goes in as it is, zero or negative included, so a
        // reader of RecNos finds the record there in both cases.
        RecNos.Add(d.iRecNo);
    }
    d.UserFiles = r.text(QStringLiteral("UserFiles")).left(kUserFilesLength);
}

void TExchange::writeErrPrintInfo() {
    const TErrPrintInfo& e = ErrPrintInfo;
    const auto put = [this](const QString& key, const QString& value) {
        ini_.writeString(kErrPrintInfo, key, value);
    };
    put(QStringLiteral("FileName"), e.FileName);
    put(QStringLiteral("IndexName"), e.IndexName);
    put(QStringLiteral("qrExpr"), e.qrExpr);
    put(QStringLiteral("MaxErrLevel"), QString::number(e.MaxErrLevel));
    put(QStringLiteral("ErrMode"), QString::number(e.ErrMode));
    put(QStringLiteral("Title"), e.Title);
}

void TExchange::readErrPrintInfo() {
    const SectionReader r(ini_, kErrPrintInfo);
    TErrPrintInfo& e = ErrPrintInfo;
    e.FileName = r.text(QStringLiteral("FileName"));
    e.IndexName = r.text(QStringLiteral("IndexName"));
    e.qrExpr = r.text(QStringLiteral("qrExpr"));
    e.MaxErrLevel = r.integer(QStringLiteral("MaxErrLevel"));
    // Read through byte(), so a mode outside 0 to 255 becomes 0.
    e.ErrMode = r.byte(QStringLiteral("ErrMode"));
    e.Title = r.text(QStringLiteral("Title"));
}

void TExchange::writeAddPrintInfo() {
    const TAddPrintInfo& a = AddPrintInfo;
    const auto put = [this](const QString& key, const QString& value) {
        ini_.writeString(kAddPrintInfo, key, value);
    };
    // A date of 0 is written as an empty value rather than left out, which replaces a date from an
    // earlier command.
    put(QStringLiteral("DateFrom"), dateText(a.DateFrom));
    put(QStringLiteral("DateTo"), dateText(a.DateTo));
    put(QStringLiteral("FileName"), a.FileName);
    put(QStringLiteral("PrintData"), PrintDataText(a.PrintData));
}

void TExchange::readAddPrintInfo() {
    const SectionReader r(ini_, kAddPrintInfo);
    TAddPrintInfo& a = AddPrintInfo;
    a.DateFrom = r.date(QStringLiteral("DateFrom"));
    a.DateTo = r.date(QStringLiteral("DateTo"));
    a.FileName = r.text(QStringLiteral("FileName"));
    // Pieces that are not byte values are dropped, so damaged text gives shorter data, not an
    // error.
    a.PrintData = PrintDataFromText(r.text(QStringLiteral("PrintData")));
}
