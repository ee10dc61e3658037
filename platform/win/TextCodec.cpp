#include "platform/win/TextCodec.h"

namespace win {

QString toQString(std::string_view bytes, CodePage cp) {
    // One UTF-16 unit a byte, written in place: both pages decode into the basic plane (a byte a page
    // leaves undefined stands for itself). Appending character by character cost more than the decoding,
    // on every field a table read gives back.
    if (bytes.empty())
        return QStringLiteral("");  // empty, not null, as before, without the buffer writing would make
    QString out(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    char16_t* units = reinterpret_cast<char16_t*>(out.data());
    for (size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        units[i] = static_cast<char16_t>(b < 0x80 ? b : decodeByte(b, cp));
    }
    return out;
}

std::string fromQString(const QString& text, CodePage cp) {
    std::string out(static_cast<size_t>(text.size()), '\0');
    size_t n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t ch = text[i].unicode();
        if (QChar::isHighSurrogate(ch) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ch = QChar::surrogateToUcs4(static_cast<char16_t>(ch), text[++i].unicode());
        out[n++] = static_cast<char>(ch < 0x80 ? ch : encodeChar(ch, cp));
    }
    out.resize(n);
    return out;
}

}  // namespace win
