#include "framework/values/StreamIO.h"

#include "platform/rtl/Exceptions.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace qor {

namespace {

// A damaged length cannot make a reader allocate more than this before the bytes have arrived.
constexpr qint64 kPiece = 64 * 1024;

template <typename T>
T readLittle(QIODevice& stream) {
    unsigned char b[sizeof(T)];
    readExact(stream, reinterpret_cast<char*>(b), sizeof b);
    return qFromLittleEndian<T>(b);
}

template <typename T>
void writeLittle(QIODevice& stream, T v) {
    unsigned char b[sizeof(T)];
    qToLittleEndian<T>(v, b);
    writeBytes(stream, QByteArray(reinterpret_cast<const char*>(b), sizeof b));
}

}  // namespace

void readExact(QIODevice& stream, char* data, qint64 size) {
    qint64 done = 0;
    while (done < size) {
        const qint64 n = stream.read(data + done, size - done);
        if (n <= 0)
            throw rtl::ReadError();
        done += n;
    }
}

QByteArray readUpTo(QIODevice& stream, uint64_t size) {
    QByteArray out;
    while (uint64_t(out.size()) < size) {
        const qint64 want = qint64(std::min<uint64_t>(size - uint64_t(out.size()), kPiece));
        const QByteArray piece = stream.read(want);
        if (piece.isEmpty())
            break;
        out += piece;
    }
    return out;
}

QByteArray readBytes(QIODevice& stream, uint64_t size) {
    QByteArray out = readUpTo(stream, size);
    if (uint64_t(out.size()) != size)
        throw rtl::ReadError();
    return out;
}

uint8_t readUInt8(QIODevice& stream) {
    return readLittle<uint8_t>(stream);
}
int32_t readInt32(QIODevice& stream) {
    return readLittle<int32_t>(stream);
}
uint32_t readUInt32(QIODevice& stream) {
    return readLittle<uint32_t>(stream);
}

double readDouble(QIODevice& stream) {
    const uint64_t bits = readLittle<uint64_t>(stream);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

void writeBytes(QIODevice& stream, const QByteArray& bytes) {
    if (stream.write(bytes) != bytes.size())
        throw rtl::Exception(QStringLiteral("Stream write error"));
}

void writeUInt8(QIODevice& stream, uint8_t v) {
    writeLittle<uint8_t>(stream, v);
}
void writeInt32(QIODevice& stream, int32_t v) {
    writeLittle<int32_t>(stream, v);
}
void writeUInt32(QIODevice& stream, uint32_t v) {
    writeLittle<uint32_t>(stream, v);
}

void writeDouble(QIODevice& stream, double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    writeLittle<uint64_t>(stream, bits);
}

void writeShortString(QIODevice& stream, const QByteArray& bytes) {
    writeUInt8(stream, 0xFF);
    writeInt32(stream, int32_t(bytes.size()));
    writeBytes(stream, bytes);
}

QByteArray readShortString(QIODevice& stream) {
    const uint8_t first = readUInt8(stream);
    if (first != 0xFF)
        return readBytes(stream, first);
    const int32_t length = readInt32(stream);
    if (length < 0)
        throw rtl::ReadError();
    return readBytes(stream, uint64_t(length));
}

}  // namespace qor
