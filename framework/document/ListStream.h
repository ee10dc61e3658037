// The stream form of the named lists under a document and a field (see DocStream.cpp for the layout): a
// 32-bit count, then each name and object. Every count is checked against the bytes left, so a damaged
// file can never make a reader allocate or loop beyond the data.
#pragma once

#include "framework/document/NamedList.h"
#include "framework/values/AnsiText.h"
#include "framework/values/StreamIO.h"

#include <QBuffer>
#include <QIODevice>

#include <memory>

namespace qor {

// The least a field takes in the stream: a one-byte empty name and its property count; a property: a
// one-byte empty name and its type byte.
constexpr qint64 kLeastField = 1 + 4;
constexpr qint64 kLeastProperty = 1 + 1;

// A binary value keeps what a short stream holds, which would hide a damaged end of file: its stated size
// must be there.
void checkBinarySize(QIODevice& stream);
inline void noCheck(QIODevice&) {}

int32_t readListCount(QIODevice& stream, qint64 leastEach);

// Built in memory and written at once, so a name or text the code page cannot hold leaves the stream as
// it was.
template <class T>
void writeList(QIODevice& stream, const NamedList<T>& list) {
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    writeInt32(out, list.Count());
    for (const auto& e : list.Entries()) {
        writeShortString(out, toAnsi(e.Name));
        e.Object->SaveToStream(out);
    }
    writeBytes(stream, bytes);
}

template <class T>
NamedList<T> readList(QIODevice& stream, qint64 leastEach, void (*checkEach)(QIODevice&)) {
    NamedList<T> read;
    const int32_t count = readListCount(stream, leastEach);
    for (int32_t i = 0; i < count; ++i) {
        const QString name = fromAnsi(readShortString(stream));
        checkEach(stream);
        read.Add(name, std::make_unique<T>(stream));
    }
    return read;
}

}  // namespace qor
