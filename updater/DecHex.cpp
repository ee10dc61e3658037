#include "updater/DecHex.h"

namespace updater {

namespace {

// The library's table: the digits and its two prefix marks first, then what a reader passes over.
constexpr char kTable[] = "0123456789ABCDEFX$ abcdefhHx()[]{},;:-_/\\*+\"'\t\n\r";
constexpr int kMarks = 18;  // the digits and the marks are looked up among the first 18

int indexIn(char c, int count) {
    for (int i = 0; i < count; ++i) {
        if (kTable[i] == c)
            return i;
    }
    return -1;
}

char upper(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

}  // namespace

QByteArray decHexText(const QByteArray& bytes) {
    return bytes.toHex().toUpper();
}

std::optional<QByteArray> decHexBytes(const QByteArray& text) {
    const int tableSize = int(sizeof(kTable)) - 1;
    for (const char c : text) {
        if (indexIn(c, tableSize) < 0)
            return std::nullopt;
    }
    QByteArray out;
    out.reserve(text.size() / 2 + 1);
    bool restarted = false;
    bool half = false;
    unsigned char current = 0;
    for (const char c : text) {
        const int p = indexIn(upper(c), kMarks);
        if (p < 0)
            continue;
        if (p > 16) {
            if (!restarted) {
                restarted = true;
                out.clear();
                half = false;
            }
            continue;
        }
        if (half) {
            out.append(char(current | p));
        } else {
            current = static_cast<unsigned char>(p << 4);
        }
        half = !half;
    }
    return out;
}

}  // namespace updater
