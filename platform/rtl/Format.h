// Format as the class library has it: "%" [index ":"] ["-"] [width] ["." precision] type, with width
// and precision also taken from the arguments as "*". Types: d (precision = least digits, "%2.2d" of 5
// is "05"), u, x, e, f (precision = decimals, 2 by default), g (significant digits, 15 by default),
// n (as f with thousands separators), s (precision = most characters), and "%%". An argument of the
// wrong sort, or a missing one, is a ConvertError.
#pragma once

#include "platform/rtl/FormatSettings.h"

#include <QString>

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <span>

namespace rtl {

class FormatArg {
  public:
    enum Kind { Integer, Float, String };

    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) FormatArg(T v)
        : kind_(Integer), int_(int64_t(v)) {}
    template <std::floating_point T>
    FormatArg(T v) : kind_(Float), float_(double(v)) {}
    FormatArg(const QString& s) : kind_(String), string_(s) {}
    FormatArg(const char* utf8) : kind_(String), string_(QString::fromUtf8(utf8)) {}
    FormatArg(QChar c) : kind_(String), string_(c) {}

    Kind kind() const { return kind_; }
    int64_t toInteger() const { return int_; }
    double toFloat() const { return float_; }
    const QString& toString() const { return string_; }

  private:
    Kind kind_;
    int64_t int_ = 0;
    double float_ = 0;
    QString string_;
};

QString format(const QString& fmt, std::initializer_list<FormatArg> args,
               const FormatSettings& fs = formatSettings());
// The same with arguments gathered at run time. A width or precision, also one taken from an argument by
// "*", asks for 2^20 characters at the most.
QString format(const QString& fmt, std::span<const FormatArg> args,
               const FormatSettings& fs = formatSettings());

}  // namespace rtl
