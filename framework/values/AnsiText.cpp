/*
 * Converts between QString and Windows-1251 bytes through the platform codec; toAnsiMarked alone
 * catches the codec's CodePageError and writes a mark in place of the character.
 */
#include "framework/values/AnsiText.h"

#include "platform/win/TextCodec.h"

#include <QList>

#include <string_view>

namespace qor {

QByteArray toAnsi(const QString& text) {
    const std::string bytes = win::fromQString(text, win::CodePage::Cp1251);
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

QString fromAnsi(const QByteArray& bytes) {
    return win::toQString(std::string_view(bytes.constData(), size_t(bytes.size())), win::CodePage::Cp1251);
}

QByteArray toAnsiMarked(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    // Walking whole code points keeps a surrogate pair together: U+1F600 gives one mark,
    // "<U+1F600>", as padding to four digits cuts nothing.
    for (const char32_t c : text.toUcs4()) {
        try {
            out += char(win::encodeChar(c, win::CodePage::Cp1251));
        } catch (const win::CodePageError&) {
            out += QByteArray("<U+") + QByteArray::number(uint(c), 16).toUpper().rightJustified(4, '0') + ">";
        }
    }
    return out;
}

int compareAnsi(const QString& a, const QString& b) {
    return toAnsi(a).compare(toAnsi(b));  // unsigned bytes
}

}  // namespace qor
