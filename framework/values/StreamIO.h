// The primitive parts of the framework's stream forms: little-endian integers and doubles, and byte strings
// written as the byte 0xFF, a 32-bit length and the bytes (a reader also takes a single length byte below
// 255). Stream lengths come from files that may be damaged: a reader never allocates a stated length
// before the bytes are there, and a stream that ends early is rtl::ReadError.
#pragma once

#include <QByteArray>
#include <QIODevice>

#include <cstdint>

namespace qor {

// rtl::ReadError when the stream ends before size bytes.
void readExact(QIODevice& stream, char* data, qint64 size);
// Up to size bytes, fewer when the stream ends first; read in pieces, so a wrong size costs nothing.
QByteArray readUpTo(QIODevice& stream, uint64_t size);
// Exactly size bytes, or rtl::ReadError (nothing is allocated beyond what the stream holds).
QByteArray readBytes(QIODevice& stream, uint64_t size);

uint8_t readUInt8(QIODevice& stream);
int32_t readInt32(QIODevice& stream);
uint32_t readUInt32(QIODevice& stream);
double readDouble(QIODevice& stream);

// The write errors of a device are rtl::Exception "Stream write error".
void writeBytes(QIODevice& stream, const QByteArray& bytes);
void writeUInt8(QIODevice& stream, uint8_t v);
void writeInt32(QIODevice& stream, int32_t v);
void writeUInt32(QIODevice& stream, uint32_t v);
void writeDouble(QIODevice& stream, double v);

// 0xFF, the 32-bit length, the bytes.
void writeShortString(QIODevice& stream, const QByteArray& bytes);
// The 0xFF form or a length byte below 255 and that many bytes.
QByteArray readShortString(QIODevice& stream);

}  // namespace qor
