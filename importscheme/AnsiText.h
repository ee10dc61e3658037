// Text as the library's files and tables hold it: Windows-1251 bytes.
#pragma once

#include "platform/win/CodePage.h"

#include <QString>

#include <string>

inline std::string AnsiBytes(const QString& s) {
    return win::fromUtf8(s.toStdString(), win::CodePage::Cp1251);
}

inline QString AnsiText(const std::string& bytes) {
    return QString::fromStdString(win::toUtf8(bytes, win::CodePage::Cp1251));
}
