#include "platform/win/TextCodec.h"

namespace win {

QString toQString(std::string_view bytes, CodePage cp) {
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    for (unsigned char b : bytes) {
        const char32_t ch = b < 0x80 ? b : decodeByte(b, cp);
        if (ch < 0x10000)
            out += QChar(static_cast<char16_t>(ch));
        else
            out += QString::fromUcs4(&ch, 1);
    }
    return out;
}

std::string fromQString(const QString& text, CodePage cp) {
    std::string out;
    out.reserve(static_cast<size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t ch = text[i].unicode();
        if (QChar::isHighSurrogate(ch) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ch = QChar::surrogateToUcs4(static_cast<char16_t>(ch), text[++i].unicode());
        out += static_cast<char>(ch < 0x80 ? ch : encodeChar(ch, cp));
    }
    return out;
}

}  // namespace win
