/*
 * Expands a format text in one pass from left to right, copying plain characters and replacing
 * each specifier with the text of an argument. Both public overloads hand their arguments to a
 * Formatter, whose run parses a specifier and whose convert turns the argument into text. One
 * cursor into the arguments is shared by the index, by each "*" and by the value itself, so they
 * must be read in the order they are written: index, width, precision, value. A failure throws,
 * and the text built so far is dropped.
 */
#include "platform/rtl/Format.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FloatText.h"

#include <algorithm>
#include <vector>

namespace rtl {

namespace {

// The most a width or precision may ask for.
constexpr int kMaxWidth = 1 << 20;

class Formatter {
  public:
    // The arguments are copied, but the format text and settings are held by reference and must
    // outlive the Formatter; both callers use it as a temporary within one expression.
    Formatter(const QString& fmt, std::span<const FormatArg> args, const FormatSettings& fs)
        : fmt_(fmt), args_(args.begin(), args.end()), fs_(fs) {}

    QString run();

  private:
    [[noreturn]] void invalid() const {
        throw ConvertError(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(fmt_));
    }
    const FormatArg& nextArg() {
        // An explicit index is not checked where it is parsed; one past the end, such as "%9:d"
        // with two arguments, is caught here.
        if (next_ >= args_.size())
            throw ConvertError(QStringLiteral("No argument for format '%1'").arg(fmt_));
        return args_[next_++];
    }
    bool digit(qsizetype i) const {
        return i < fmt_.size() && fmt_[i].unicode() >= u'0' && fmt_[i].unicode() <= u'9';
    }
    // A number of the specifier, or "*" taking the next argument; -1 when there is none.
    int number(qsizetype& i) {
        if (i < fmt_.size() && fmt_[i] == u'*') {
            ++i;
            const FormatArg& a = nextArg();
            // The argument must be an integer. A negative one becomes -1, which reads as no width,
            // while run turns it into precision 0.
            if (a.kind() != FormatArg::Integer)
                invalid();
            // A width or precision from the arguments is held to what digits may ask for.
            return int(std::clamp<int64_t>(a.toInteger(), -1, kMaxWidth));
        }
        if (!digit(i))
            return -1;
        int v = 0;
        // Capping at each step also keeps v * 10 within int, however many digits the text has.
        while (digit(i))
            v = std::min(v * 10 + (fmt_[i++].unicode() - u'0'), kMaxWidth);
        return v;
    }
    QString convert(QChar type, int precision);

    const QString& fmt_;
    std::vector<FormatArg> args_;
    const FormatSettings& fs_;
    size_t next_ = 0;
};

QString Formatter::convert(QChar type, int precision) {
    const FormatArg& a = nextArg();
    switch (type.toUpper().unicode()) {
        case u'D':
        case u'U':
        case u'X': {
            if (a.kind() != FormatArg::Integer)
                invalid();
            int64_t v = a.toInteger();
            const char16_t t = type.toUpper().unicode();
            QString digits;
            bool negative = false;
            if (t == u'X') {
                // The argument does not remember the size of its integer type, so a negative value
                // that fits 32 bits is written as 32 bits: -1 gives "FFFFFFFF". Smaller values
                // give all 64 bits.
                digits = QString::number(v < 0 && v >= INT32_MIN ? uint64_t(uint32_t(v)) : uint64_t(v), 16)
                             .toUpper();
            } else if (t == u'U') {
                digits = QString::number(v < 0 && v >= INT32_MIN ? uint64_t(uint32_t(v)) : uint64_t(v));
            } else {
                negative = v < 0;
                // The magnitude is formed in unsigned arithmetic because the lowest int64_t has no
                // positive counterpart.
                digits = QString::number(negative ? ~uint64_t(v) + 1 : uint64_t(v));
            }
            // Zeros are added before the sign, so the precision counts digits alone: "%.3d" of -5
            // is "-005".
            if (precision > digits.size())
                digits = digits.rightJustified(precision, u'0');
            return negative ? QStringLiteral("-") + digits : digits;
        }
        case u'E':
        case u'F':
        case u'G':
        case u'N': {
            if (a.kind() != FormatArg::Float)
                invalid();
            const double v = a.toFloat();
            switch (type.toUpper().unicode()) {
                case u'E':
                    return floatToStrF(v, FloatFormat::Exponent, precision < 0 ? 15 : precision, 3, fs_);
                case u'G':
                    return floatToStrF(v, FloatFormat::General, precision < 0 ? 15 : std::max(precision, 1),
                                       0, fs_);
                case u'F':
                    return floatToStrF(v, FloatFormat::Fixed, 15, precision < 0 ? 2 : precision, fs_);
                default:
                    return floatToStrF(v, FloatFormat::Number, 15, precision < 0 ? 2 : precision, fs_);
            }
        }
        case u'S': {
            if (a.kind() != FormatArg::String)
                invalid();
            return precision >= 0 ? a.toString().left(precision) : a.toString();
        }
        default:
            invalid();
    }
}

QString Formatter::run() {
    QString out;
    const qsizetype n = fmt_.size();
    for (qsizetype i = 0; i < n;) {
        if (fmt_[i] != u'%') {
            out += fmt_[i++];
            continue;
        }
        ++i;
        if (i < n && fmt_[i] == u'%') {
            out += u'%';
            ++i;
            continue;
        }
        // An index: digits or "*" followed by ":".
        {
            // The number is read ahead with its own position, since only a ":" shows that it is an
            // index. In "%5d" the 5 is read again as the width; in "%*d" the argument taken by "*"
            // is given back by restoring next_. After "%2:s" the following specifier goes on with
            // argument 3.
            qsizetype j = i;
            const size_t before = next_;
            const int index = number(j);
            if (index >= 0 && j < n && fmt_[j] == u':') {
                next_ = size_t(index);
                i = j + 1;
            } else {
                next_ = before;
            }
        }
        bool left = false;
        if (i < n && fmt_[i] == u'-')
            left = true, ++i;
        const int width = number(i);
        int precision = -1;
        if (i < n && fmt_[i] == u'.') {
            ++i;
            precision = number(i);
            // A point without a number means precision 0, not the default: "%.f" writes no
            // decimals.
            if (precision < 0)
                precision = 0;
        }
        // A text that ends inside a specifier, such as "50%", has no type letter to convert.
        if (i >= n)
            invalid();
        QString text = convert(fmt_[i++], precision);
        // The width only pads; a longer text is kept whole.
        if (width > text.size())
            text = left ? text.leftJustified(width) : text.rightJustified(width);
        out += text;
    }
    return out;
}

}  // namespace

QString format(const QString& fmt, std::initializer_list<FormatArg> args, const FormatSettings& fs) {
    return Formatter(fmt, std::span<const FormatArg>(args.begin(), args.size()), fs).run();
}

QString format(const QString& fmt, std::span<const FormatArg> args, const FormatSettings& fs) {
    return Formatter(fmt, args, fs).run();
}

}  // namespace rtl
