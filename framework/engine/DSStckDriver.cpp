// The local function library: the driver of a data source whose container is a stack (data source 0,
// "Local"), the language's built-in string, date, number, stack and file functions. A script makes one
// available by declaring a driver function of its name; the call arrives with the arguments in the
// current frame. Texts cut, copy and delete as the class library does: out-of-range positions and counts
// are clamped, never an error.
#include "framework/engine/DSDrivers.h"

#include "framework/engine/DriverValues.h"
#include "framework/engine/ScriptFiles.h"

#include "framework/values/AnsiText.h"
#include "framework/values/CompareNames.h"
#include "framework/values/Uresour.h"
#include "framework/values/Uvarstck.h"

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FloatText.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/TextCompare.h"
#include "platform/vcl/Application.h"
#include "platform/win/CodePage.h"
#include "platform/win/PathResolver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <ctime>
#include <vector>

namespace {

// Longest text, in characters, that Format takes from one string, date or memo argument. The
// format string itself is not cut.
constexpr int kMaxFormatText = 255;

// The serial is stored as given, so a date in the library's own count must go through
// dateTimeToSerial first. A bare time of day needs no conversion.
std::unique_ptr<TVarValue> dateTimeValue(double serial) {
    auto v = std::make_unique<TVarValue>(typDateTime);
    v->WAsDateTime(serial);
    return v;
}

// The result is a separate value of the same type, owned by the caller; Pop relies on this, since
// its original leaves the stack.
std::unique_ptr<TVarValue> copyOf(const TVarValue& v) {
    auto c = std::make_unique<TVarValue>(v.VarType());
    c->vLet(v);
    return c;
}

// Maps a path as the script wrote it to the one handed to Qt. The file checks and error messages
// keep the script's own spelling.
QString real(const QString& stored) {
    return QString::fromStdString(win::resolvePath(stored.toStdString()));
}

// a to z upper-cased, as the parser's reader does it.
QString UpStr(const QString& text) {
    return rtl::upperCase(text);
}

// The lower-case Cyrillic letters а to я (codes above 223 in code page 1251) to their capitals.
QString UpCase(const QString& text) {
    // Latin letters are raised first, then the Cyrillic row is moved down by 0x20: U+0430 (а)
    // becomes U+0410 (А). The letter ё, U+0451, lies outside the range and stays as it is.
    QString out = UpStr(text);
    for (QChar& c : out)
        if (c.unicode() >= 0x0430 && c.unicode() <= 0x044F)
            c = QChar(char16_t(c.unicode() - 0x20));
    return out;
}

// The text's bytes read in the other code page: OEM gives the text whose Windows-1251 bytes are its
// OEM bytes, ANSI the reverse.
QString recoded(const QString& text, win::CodePage from, win::CodePage to) {
    // Example for OEM: "А" is byte C0 in code page 1251 and 80 in 866, so the result holds byte
    // 80, which reads as "Ђ" in 1251.
    const QByteArray bytes = qor::toAnsi(text);
    const std::string converted =
        win::recode(std::string_view(bytes.constData(), size_t(bytes.size())), from, to);
    return qor::fromAnsi(QByteArray::fromStdString(converted));
}

// Positions count from 1. A start below 1 becomes 1 without shortening the count, so ("abcdef", 0,
// 2) gives "ab"; a count past the end is cut to what is left, so ("abcdef", 5, 10) gives "ef".
QString copy(const QString& s, int start, int count) {
    start = std::max(start, 1);
    if (count < 1 || start > s.size())
        return QString();
    return s.mid(start - 1, std::min<qsizetype>(count, s.size() - start + 1));
}

QString right(const QString& s, int count) {
    if (count <= 0)
        return QString();
    return count >= s.size() ? s : s.right(count);
}

// Works on its own copy of the text. Unlike copy, a start below 1 is not moved to 1: the text
// comes back whole. ("abcdef", 5, 10) removes the two characters left from position 5 and gives
// "abcd".
QString deleted(QString s, int start, int count) {
    if (start < 1 || start > s.size() || count < 1)
        return s;
    s.remove(start - 1, std::min<qsizetype>(count, s.size() - start + 1));
    return s;
}

// Cuts toward zero, so -2.7 gives -2. The range test is written negated so that NaN, which fails
// every comparison, also ends in the exception; casting such a value to int32_t would be
// undefined.
int32_t truncated(double x) {
    const double t = std::trunc(x);
    if (!(t >= -2147483648.0 && t <= 2147483647.0))
        rtl::throwNotValid(rtl::floatToStr(x), "integer value");
    return int32_t(t);
}

// Milliseconds of a clock that setting the system time does not move. Its zero point is arbitrary,
// and only the low 32 bits are kept, so the number turns negative once the count passes 2^31
// (about 24.8 days).
int32_t tickCount() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int32_t(uint32_t(uint64_t(ts.tv_sec) * 1000 + uint64_t(ts.tv_nsec) / 1000000));
}

}  // namespace

// A negative n asks for the caller's parameter count, otherwise the result is a copy of its
// parameter n. Arguments of the running call must be read before this is entered, because they go
// with its frame.
std::unique_ptr<TVarValue> TDSStckDriver::frameOfCaller(int n) {
    // The call's own frame goes (with its arguments), the caller's is read, and a fresh frame is entered
    // again so that the call's return finds the stack in order.
    TVarStack& own = *static_cast<TVarStack*>(Target);
    own.cmdExit();
    std::unique_ptr<TVarValue> result = n < 0 ? integerValue(own.cmdParamCount()) : copyOf(*own.cmdParam(n));
    own.cmdEnter();
    return result;
}

// Tries the names one after another; arguments are fetched and converted only inside the branch
// that matches. Commands without a value return nullptr.
std::unique_ptr<TVarValue> TDSStckDriver::RunName(const QString& name) {
    const auto is = [&](const char* command) { return CompareNames(name, QLatin1String(command)); };
    const auto text = [&](int n) { return Param(n)->RAsString(); };
    const auto number = [&](int n) { return Param(n)->RAsInteger(); };
    const auto when = [&](int n) { return rtl::serialToDateTime(Param(n)->RASDateTime()); };
    // The cast holds because SetDriver refuses this driver kind for a data source whose container
    // is no stack.
    TVarStack& own = *static_cast<TVarStack*>(Target);

    if (is("ConvertToMemo")) {
        auto memo = std::make_unique<TVarValue>(typMemo);
        memo->RASMemo()->add(text(0));
        return memo;
    }
    if (is("Push")) {
        const TVarValue* v = Param(0);
        own.cmdPush(v->VarType(), *v);
        return nullptr;
    }
    if (is("Pop")) {
        // Copied before cmdPop, which takes the item off the stack.
        std::unique_ptr<TVarValue> top = copyOf(*own.cmdTopValue());
        own.cmdPop();
        return top;
    }
    if (is("Top"))
        return copyOf(*own.cmdTopValue());
    // The current frame belongs to the ParamCount call itself, so the count has to come from the
    // frame below it.
    if (is("ParamCount"))
        return frameOfCaller(-1);
    // number(0) is evaluated before frameOfCaller runs, while the argument's frame still exists.
    if (is("GetParam"))
        return frameOfCaller(number(0));

    if (is("TimeToStr"))
        return stringValue(rtl::timeToStr(when(0)));
    if (is("DateToStr"))
        return stringValue(rtl::dateToStr(when(0)));
    if (is("StrToDate"))
        return dateTimeValue(rtl::dateTimeToSerial(rtl::strToDate(text(0))));
    if (is("StrToTime"))
        return dateTimeValue(rtl::strToTime(text(0)));  // a time of day is its fraction in both counts
    if (is("Date"))
        return dateTimeValue(rtl::dateTimeToSerial(rtl::currentDate()));
    // Taking off the whole days leaves the fraction of the day: 18:00 is 0.75. That fraction needs
    // no dateTimeToSerial.
    if (is("Time")) {
        const rtl::DateTime now = rtl::now();
        return dateTimeValue(now - std::floor(now));
    }
    if (is("Now"))
        return dateTimeValue(rtl::dateTimeToSerial(rtl::now()));
    if (is("EncodeDate"))
        return dateTimeValue(rtl::dateTimeToSerial(rtl::encodeDate(number(0), number(1), number(2))));
    if (is("EncodeTime"))
        return dateTimeValue(rtl::encodeTime(number(0), number(1), number(2), number(3)));
    if (is("FormatDateTime"))
        return stringValue(rtl::formatDateTime(text(0), when(1)));
    if (is("Year") || is("Month") || is("Day")) {
        int y = 0, m = 0, d = 0;
        rtl::decodeDate(when(0), y, m, d);
        return integerValue(is("Year") ? y : is("Month") ? m : d);
    }
    if (is("Trunc"))
        return integerValue(truncated(Param(0)->RAsFloat()));

    if (is("Copy"))
        return stringValue(copy(text(0), number(1), number(2)));
    if (is("Right"))
        return stringValue(right(text(0), number(1)));
    if (is("Delete"))
        return stringValue(deleted(text(0), number(1), number(2)));
    // Counts from 1: "cd" in "abcd" gives 3. A missing part makes indexOf return -1, hence 0; an
    // empty part is tested apart because indexOf would find it at the start and the answer would
    // be 1.
    if (is("Pos")) {
        const QString part = text(0);
        return integerValue(part.isEmpty() ? 0 : int32_t(text(1).indexOf(part) + 1));
    }
    if (is("Length") || is("Byte"))
        return integerValue(int32_t(text(0).size()));
    // Only the low byte of the number counts: 448 is cut to 192, which is "А" in code page 1251.
    if (is("Char"))
        return stringValue(QChar(char16_t(win::decodeByte(uint8_t(number(0)), win::CodePage::Cp1251))));
    if (is("OEM"))
        return stringValue(recoded(text(0), win::CodePage::Cp1251, win::CodePage::Cp866));
    if (is("ANSI"))
        return stringValue(recoded(text(0), win::CodePage::Cp866, win::CodePage::Cp1251));
    if (is("Type"))
        return integerValue(Param(0)->VarType());
    if (is("Format")) {
        std::vector<rtl::FormatArg> args;
        // Argument 0 is the format string, so the values start at 1. Each one keeps its kind as
        // text, integer or float; dates and memos go in as text, and a value of another type stops
        // the call before formatting.
        for (int i = 1; i < Stack->cmdParamCount(); ++i) {
            const TVarValue* v = Param(i);
            switch (v->VarType()) {
                case typString:
                case typDateTime:
                case typMemo:
                    args.emplace_back(v->RAsString().left(kMaxFormatText));
                    break;
                case typInteger:
                    args.emplace_back(v->RAsInteger());
                    break;
                case typFloat:
                    args.emplace_back(v->RAsFloat());
                    break;
                default:
                    throw rtl::Exception(QStringLiteral("Неизвестный тип "));
            }
        }
        return stringValue(rtl::format(text(0), std::span<const rtl::FormatArg>(args)));
    }
    if (is("UpCase"))
        return stringValue(UpCase(text(0)));
    if (is("UpperCase"))
        return stringValue(rtl::upperCase(UpStr(text(0))));
    if (is("LowerCase"))
        return stringValue(rtl::lowerCase(UpStr(text(0))));
    if (is("ANSIUpperCase"))
        return stringValue(rtl::ansiUpperCase(UpStr(text(0))));
    if (is("ANSILowerCase"))
        return stringValue(rtl::ansiLowerCase(UpStr(text(0))));

    if (is("GetResource"))
        return stringValue(GetResource(text(0)));
    // Waiting events are handled inside this call, so other code may run before the script goes
    // on.
    if (is("ProcessMessages")) {
        vcl::processMessages();
        return nullptr;
    }
    if (is("ForceDirectories")) {
        const QString folder = text(0);
        // Must stand before mkpath. Its result is not looked at here, so only an exception from it
        // keeps the folder from being made.
        CheckScriptFile(folder, TScriptFileAccess::Write);
        // mkpath also makes missing parent folders and succeeds when the folder is already there.
        if (!QDir().mkpath(real(folder)))
            throw rtl::Exception(QStringLiteral("Не удается создать папку \"%1\"").arg(folder));
        return nullptr;
    }
    // A folder of that name answers 0; a link to a file counts as a file.
    if (is("FileExists"))
        return integerValue(QFileInfo(real(text(0))).isFile() ? 1 : 0);
    if (is("DeleteFile")) {
        CheckScriptFile(text(0), TScriptFileAccess::Write);
        QFile::remove(real(text(0)));
        return nullptr;
    }
    if (is("GetTickCount"))
        return integerValue(tickCount());
    // Reached only when no name matched, since every branch above returns or throws.
    throwUnknownCommand("стека", name);
}
