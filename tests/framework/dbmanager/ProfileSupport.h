// Profiles of the document-base tests: INI text written as the profiles are stored (Windows-1251, CRLF
// lines) into a test's folder, read back as text, and opened as a configuration tree with its queries.
#pragma once

#include "framework/dbmanager/UDICfg.h"
#include "framework/dbmanager/uquerydefs.h"
#include "platform/win/FileOps.h"
#include "platform/win/TextCodec.h"

#include <QString>

#include <memory>
#include <string>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace dbtest {

inline void writeProfile(const std::string& path, const QString& text) {
    QString crlf = text;
    crlf.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\r\n"));
    win::replaceFile(path, win::fromQString(crlf, win::CodePage::Cp1251));
}

inline QString readProfile(const std::string& path) {
    const auto bytes = win::readFileIfExists(path);
    return bytes ? win::toQString(*bytes, win::CodePage::Cp1251) : QString();
}

inline QString fixture(const char* name) {
    return QStringLiteral(TALV_FIXTURES_DIR "/dbmanager/") + QString::fromUtf8(name);
}

// A profile opened as the document-base manager opens it: the root "root" and its "queryes".
struct OpenProfile {
    explicit OpenProfile(const QString& path) : manager(path) {
        root.Associate(QStringLiteral("root"), &manager);
        queries.SetConfObj(root.GetAutoSubObject(QStringLiteral("queryes")));
    }
    TConfManager manager;
    TConfOBj root;
    TQueryDefsObj queries;
};

}  // namespace dbtest
