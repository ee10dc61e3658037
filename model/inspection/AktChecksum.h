// The checksum an inspection act carries in its field CRC: the CRC-32 register over a text of the digits
// of the act's key values, read as a signed number and written as 11 decimal characters. The text itself
// goes into CRC.TXT of the work folder beside it, for the outside checker that recomputes it.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// The CRC-32 register after the bytes, started from 0xFFFFFFFF and not inverted at the end (the
// complement of the published check value), over a text of any length.
uint32_t Crc32Register(const QByteArray& bytes);
// The characters "0" to "9" of the text, in order.
QString KeepDigits(const QString& text);
// The register read as a signed 32-bit number, its absolute value (-2147483648, which has none, keeps its
// sign), in decimal, padded with "0" on the left to 11 characters.
QString AktChecksumText(uint32_t crcRegister);
// Writes the text as the whole of the file, replacing what was there; false when it cannot be written,
// and the file is then as it was.
bool WriteChecksumFile(const QString& path, const QString& text);
