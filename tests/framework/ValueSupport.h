// Script values of every type in one line each, and the program's number and date settings, for the tests
// of the framework's folders that read or write texts.
#pragma once

#include "framework/values/Uvar.h"
#include "framework/values/Uvarseg.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <functional>

#include <gtest/gtest.h>

inline TVarValue str(const QString& s) {
    TVarValue v(typString);
    v.WAsString(s);
    return v;
}
inline TVarValue integer(int32_t i) {
    TVarValue v(typInteger);
    v.WAsInteger(i);
    return v;
}
inline TVarValue flt(double x) {
    TVarValue v(typFloat);
    v.WAsFloat(x);
    return v;
}
inline TVarValue dateTime(double serial) {
    TVarValue v(typDateTime);
    v.WAsDateTime(serial);
    return v;
}
inline TVarValue memo(const QStringList& lines) {
    TVarValue v(typMemo);
    v.RASMemo()->addStrings(lines);
    return v;
}
inline TVarValue binary(const QByteArray& bytes) {
    TVarValue v(typBinary);
    v.RAsBinary()->write(bytes);
    v.RAsBinary()->seek(0);
    return v;
}
// What a file holds; empty when it cannot be read.
inline QByteArray fileBytes(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

inline QStringList linesOf(const TVarValue& v) {
    return v.RASMemo() ? v.RASMemo()->toStringList() : QStringList();
}

// A segment's entries in order as name=text.
inline QStringList entriesOf(const TVarSegment& s) {
    QStringList entries;
    for (int i = 0; i < s.cmdSizeOfVarSegment(); ++i)
        entries << s.cmdVarNameByIndex(i) + "=" + s.cmdVarByIndex(i)->RAsString();
    return entries;
}

// The message of the error a step raises; empty when it raises none.
inline QString messageOf(const std::function<void()>& step) {
    try {
        step();
    } catch (const rtl::Exception& e) {
        return e.message();
    }
    return QString();
}

// "." for decimals, dates as dd.mm.yyyy and times as hh:nn:ss, as the program sets them.
class ProgramSettings : public testing::Test {
  protected:
    ProgramSettings() {
        rtl::FormatSettings& fs = rtl::formatSettings();
        fs.decimalSeparator = u'.';
        fs.dateSeparator = u'.';
        fs.shortDateFormat = QStringLiteral("dd.mm.yyyy");
        fs.longTimeFormat = QStringLiteral("hh:nn:ss");
    }

  private:
    rtl::FormatSettingsGuard guard_;
};
