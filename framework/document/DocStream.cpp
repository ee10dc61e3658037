// The stream form of a document and of a field, the form of ".ppd" files, of the pages of a multi-page
// document and of style libraries. Little-endian throughout, names as Windows-1251 bytes:
//   document   32-bit field count F, then F times: name, field
//   field      32-bit property count P, then P times: name, value (type byte and data)
//   name       0xFF, 32-bit length, the bytes; older files: one length byte below 255 and the bytes
// There is no header and nothing follows the last field. Names may be empty or repeat and are kept as read;
// a type code the program does not know is kept and written back. The format cannot tell a damaged file,
// so a reader checks every count and length against the bytes left: a count can then never make it
// allocate or loop beyond the data, and a shortfall is a read error rather than half a document.
#include "framework/document/DocFiles.h"
#include "framework/document/ListStream.h"
#include "framework/document/Udoc.h"

#include "platform/rtl/Exceptions.h"

#include <QBuffer>
#include <QtEndian>

namespace qor {

int32_t readListCount(QIODevice& stream, qint64 leastEach) {
    const int32_t count = readInt32(stream);
    if (count < 0 || count > stream.bytesAvailable() / leastEach)
        throw rtl::ReadError();
    return count;
}

void checkBinarySize(QIODevice& stream) {
    const QByteArray head = stream.peek(5);
    if (head.isEmpty() || uint8_t(head[0]) != typBinary)
        return;
    if (head.size() < 5)
        throw rtl::ReadError();
    const int32_t size = qFromLittleEndian<int32_t>(head.constData() + 1);
    if (size < 0 || size > stream.bytesAvailable() - 5)
        throw rtl::ReadError();
}

TDoc::TDoc(QIODevice& stream) {
    LoadFromStream(stream);
}

void TDoc::SaveToStream(QIODevice& stream) const {
    writeList(stream, flds_);
}

void TDoc::LoadFromStream(QIODevice& stream) {
    NamedList<TDocFld> read = readList<TDocFld>(stream, kLeastField, noCheck);
    Clear();
    flds_.TakeFrom(read);
}

void TDoc::cmdSave(const QString& fileName) const {
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    SaveToStream(out);
    WriteDocFile(fileName, bytes);
}

void TDoc::cmdLoad(const QString& fileName) {
    ReadDocBytes(fileName, ReadDocFile(fileName), [this](QIODevice& in) { LoadFromStream(in); });
}

}  // namespace qor
