/*
 * Translates texts between the Windows and OEM Cyrillic code pages.
 */
#include "framework/values100a/UqOrStr.h"

#include "framework/values/AnsiText.h"

#include "platform/win/CodePage.h"

namespace {

// The moved bytes are read as ANSI again: "А" is C0 in page 1251 and 80 in page 866, so it comes
// back as "Ђ".
QString recoded(const QString& text, win::CodePage from, win::CodePage to) {
    const QByteArray bytes = qor::toAnsi(text);
    const std::string moved =
        win::recode(std::string_view(bytes.constData(), size_t(bytes.size())), from, to);
    return qor::fromAnsi(QByteArray(moved.data(), qsizetype(moved.size())));
}

}  // namespace

QString qOrGetOEM(const QString& text) {
    return recoded(text, win::CodePage::Cp1251, win::CodePage::Cp866);
}

QString qOrGetANSI(const QString& text) {
    return recoded(text, win::CodePage::Cp866, win::CodePage::Cp1251);
}
