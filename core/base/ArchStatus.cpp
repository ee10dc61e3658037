/*
 * Converts status flags between a bit set and their text, and reads or sets single flags in the
 * text itself.
 */
#include "core/base/ArchStatus.h"

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int statusWidth = 16;

QString padded(const QString& text) {
    return text.left(statusWidth).leftJustified(statusWidth, u'0');
}

}  // namespace

QString ArchStatusToStr(uint8_t flags) {
    return u"%1"_s.arg(unsigned(flags & 0x3F), statusWidth, 2, QChar(u'0'));
}

// Reads the text as a number, without padding: "1" is flag 0 here, while ArchStatusHasFlag pads it
// to "1000000000000000" and finds flag 15.
uint8_t StrToArchStatus(const QString& text) {
    QString digits = text;
    digits.replace(u' ', u'0');
    bool ok = false;
    const qulonglong value = digits.isEmpty() ? 0 : digits.toULongLong(&ok, 2);
    if (!digits.isEmpty() && !ok)
        return 0;
    return uint8_t(value & 0x3F);
}

bool ArchStatusHasFlag(const QString& text, int flag) {
    if (flag < 0 || flag >= statusWidth)
        return false;
    // Flag 0 is the last character, index 15.
    return padded(text).at(statusWidth - 1 - flag) == u'1';
}

void SetArchStatusBit(QString& text, int flag) {
    text = padded(text);
    if (flag >= 0 && flag < statusWidth)
        text[statusWidth - 1 - flag] = u'1';
}
