/*
 * Computes the CRC-32 register of a text, turns it into the padded decimal form an act stores, and
 * writes the text itself to a file.
 */
#include "model/inspection/AktChecksum.h"

#include "core/text/Checksum.h"

#include <QSaveFile>

#include <algorithm>
#include <limits>

uint32_t Crc32Register(const QByteArray& bytes) {
    uint32_t crc = Crc32StartValue;
    // One step takes at most Crc32MaxLength bytes; the register simply carries over between steps.
    for (qsizetype at = 0; at < bytes.size(); at += Crc32MaxLength)
        Crc32Update(bytes.constData() + at, crc, int(std::min<qsizetype>(Crc32MaxLength, bytes.size() - at)));
    return crc;
}

QString KeepDigits(const QString& text) {
    QString digits;
    for (const QChar c : text)
        if (c >= u'0' && c <= u'9')
            digits += c;
    return digits;
}

QString AktChecksumText(uint32_t crcRegister) {
    const auto value = static_cast<int32_t>(crcRegister);
    // A register of 0xFFFFFFFF reads as -1 and gives "00000000001"; "-2147483648" already has 11
    // characters and gets no padding.
    const int64_t shown =
        value == std::numeric_limits<int32_t>::min() ? int64_t(value) : std::abs(int64_t(value));
    return QString::number(shown).rightJustified(11, u'0');
}

bool WriteChecksumFile(const QString& path, const QString& text) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text.toLatin1());
    // The old file is replaced only here, and an earlier failed write makes commit return false,
    // so write needs no check of its own.
    return file.commit();
}
