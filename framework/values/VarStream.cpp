// The stream form of one value: the type byte, then the data by type (little-endian).
//   string    0xFF, 32-bit length, Windows-1251 bytes (a reader also takes one length byte below 255)
//   integer   4 bytes; float and date-time 8 bytes, IEEE double
//   memo      the marker 0x10000, 32-bit length, the Text bytes (every line ending CR LF); an older form
//             has a line count in place of the marker and each line as a length byte and its bytes
//   any       nothing; binary: 32-bit size, the bytes
// Lengths come from files that may be damaged and are never trusted beyond the bytes the stream holds: a
// string or memo that claims more is a read error, a binary value keeps what there is.
#include "framework/values/Uvar.h"

#include "framework/values/AnsiText.h"
#include "framework/values/StreamIO.h"

#include "platform/rtl/Exceptions.h"

namespace {

constexpr uint32_t kMemoMarker = 0x10000;

}  // namespace

TVarValue::TVarValue(QIODevice& stream) : type_(typAnyType) {
    LoadFromStream(stream);
}

QByteArray TVarValue::dataBytes() const {
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    switch (type_) {
        case typString:
            qor::writeShortString(out, qor::toAnsi(string_));
            break;
        case typInteger:
            qor::writeInt32(out, integer_);
            break;
        case typFloat:
        case typDateTime:
            qor::writeDouble(out, float_);
            break;
        case typMemo: {
            const QByteArray text = qor::toAnsi(MemoText(*memo_));
            qor::writeUInt32(out, kMemoMarker);
            qor::writeInt32(out, int32_t(text.size()));
            qor::writeBytes(out, text);
            break;
        }
        case typBinary: {
            const QByteArray& data = binary_->data();
            qor::writeInt32(out, int32_t(data.size()));
            qor::writeBytes(out, data);
            break;
        }
        default:
            break;
    }
    return bytes;
}

void TVarValue::WriteData(QIODevice& stream) const {
    qor::writeBytes(stream, dataBytes());
}

void TVarValue::SaveToStream(QIODevice& stream) const {
    QByteArray bytes(1, char(type_));
    bytes += dataBytes();
    qor::writeBytes(stream, bytes);
}

void TVarValue::ReadData(QIODevice& stream) {
    TVarValue read(type_);
    switch (type_) {
        case typString:
            read.string_ = qor::fromAnsi(qor::readShortString(stream));
            break;
        case typInteger:
            read.integer_ = qor::readInt32(stream);
            break;
        case typFloat:
        case typDateTime:
            read.float_ = qor::readDouble(stream);
            break;
        case typMemo: {
            const uint32_t first = qor::readUInt32(stream);
            if (first == kMemoMarker) {
                const int32_t length = qor::readInt32(stream);
                if (length < 0)
                    throw rtl::ReadError();
                read.memo_->SetText(qor::fromAnsi(qor::readBytes(stream, uint64_t(length))));
            } else {
                // Every line takes at least its length byte, so a wrong count ends at the stream's end.
                for (uint32_t i = 0; i < first; ++i)
                    read.memo_->add(qor::fromAnsi(qor::readBytes(stream, qor::readUInt8(stream))));
            }
            break;
        }
        case typBinary: {
            // A damaged size keeps what the stream holds; reading errors are not the reader's to report.
            QByteArray data;
            try {
                const int32_t size = qor::readInt32(stream);
                if (size > 0)
                    data = qor::readUpTo(stream, uint64_t(size));
            } catch (const rtl::ReadError&) {
            }
            read.setBinary(data);
            break;
        }
        default:
            break;
    }
    *this = std::move(read);
}

void TVarValue::LoadFromStream(QIODevice& stream) {
    TVarValue read(TVarType(qor::readUInt8(stream)));
    read.ReadData(stream);
    *this = std::move(read);
}
