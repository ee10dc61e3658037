// The multi-page document's file: reading it record by record through the buffered file stream, so a
// large file spills its pages to the page files while it is read, writing it whole in place of the old
// one, and the update script between two documents.
#include "framework/multidoc/MultiDoc.h"

#include "framework/document/DocCompare.h"
#include "framework/document/DocFiles.h"

#include "framework/values/AnsiText.h"
#include "framework/values/StreamIO.h"
#include "framework/values/Ubstream.h"
#include "framework/values/Uppucod.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Questions.h"
#include "platform/win/PathResolver.h"

#include <QBuffer>
#include <QFileInfo>
#include <QIODevice>

namespace qor {

namespace {

const QString kDefaultName = QStringLiteral("Default");
// A record takes at least a one-byte empty name and an empty page's field count.
constexpr qint64 kLeastRecord = 1 + 4;

void tellUser(const QString& text) {
    rtl::ask(rtl::DlgKind::Error, QStringLiteral("Ошибка"), text, rtl::mbOK);
}

// The buffered file stream as the device the page's stream form reads from. It only reads on; the
// device's own buffer serves the page reader's look-ahead.
class BufStreamDevice : public QIODevice {
  public:
    explicit BufStreamDevice(TBufStream& stream) : stream_(stream) { open(ReadOnly); }
    qint64 size() const override { return stream_.File().size(); }

  protected:
    qint64 readData(char* data, qint64 maxSize) override { return stream_.Read(data, maxSize); }
    qint64 writeData(const char*, qint64) override { return -1; }

  private:
    TBufStream& stream_;
};

}  // namespace

void TMultiDoc::Load(const QString& fileName, const QString& /*mode*/) {
    Clear();
    if (!QFileInfo(QString::fromStdString(win::resolvePath(fileName.toStdString()))).isFile()) {
        tellUser(QStringLiteral("Файл \"%1\" не найден").arg(fileName));
        return;
    }
    TBufStream stream(fileName);
    BufStreamDevice in(stream);
    try {
        const int32_t signature = readInt32(in);
        if (signature < kSignature) {
            // A one-page file: the number read is the page's field count.
            in.close();
            auto page = std::make_unique<TDoc>();
            page->cmdLoad(fileName);
            AppendDoc(QString(), std::move(page));
            return;
        }
        if (signature == kSignatureWithHeader)
            readBytes(in, readUInt8(in));
        else if (signature != kSignature && signature != kSignatureRights) {
            tellUser(
                QStringLiteral("Документ \"%1\" не может быть прочитан данной версией Дизайнера документов")
                    .arg(fileName));
            return;
        }
        ReadRecords(in);
    } catch (const rtl::ReadError&) {
        throw EDocDamaged(fileName);
    }
}

void TMultiDoc::ReadRecords(QIODevice& in) {
    const int32_t count = readInt32(in);
    if (count < 0 || count > in.bytesAvailable() / kLeastRecord)
        throw rtl::ReadError();
    for (int32_t i = 0; i < count; ++i) {
        const QString name = fromAnsi(readShortString(in));
        // Read in place, so the Default document the views hold stays the same object.
        if (name == kDefaultName)
            default_->LoadFromStream(in);
        else
            AppendDoc(name, std::make_unique<TDoc>(in));
    }
    // A page "default" in another case is document-wide properties too.
    if (const int index = IndexOf(kDefaultName); index >= 0) {
        default_->CopyFromDoc(*GetDocs(index));
        SubDoc(index);
    }
}

void TMultiDoc::Save(const QString& fileName, const QString& mode) {
    if (GetCount() == 1 && pages_[0].name.isEmpty() && default_->cmdDFC() == 0) {
        GetDocs(0)->cmdSave(fileName);
        return;
    }
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    writeInt32(out, mode == QStringLiteral("Rights") ? kSignatureRights : kSignature);
    writeInt32(out, GetCount() + 1);
    for (int i = 0; i < GetCount(); ++i)
        WriteDoc(i, out);
    LWriteDoc(kDefaultName, *default_, out);
    writeInt32(out, 0);
    WriteDocFile(fileName, bytes);
}

void TMultiDoc::WriteDoc(int index, QIODevice& out) {
    LWriteDoc(pages_[size_t(index)].name, *GetDocs(index), out);
}

void TMultiDoc::LWriteDoc(const QString& name, const TDoc& doc, QIODevice& out) {
    writeShortString(out, toAnsi(name));
    doc.SaveToStream(out);
}

void TMultiDoc::Compare(TMultiDoc& other, const QString& prefix, TPPUCoder& coder) {
    for (int i = 0; i < other.GetCount(); ++i)
        if (IndexOf(other.PageName(i)) < 0)
            coder.Operation(QStringLiteral("Self.DDP"), prefix + QuotedName(other.PageName(i)));
    for (int i = 0; i < GetCount(); ++i) {
        const QString name = PageName(i);
        const QString target = prefix + QuotedName(name);
        const int older = other.IndexOf(name);
        if (older < 0)
            coder.Operation(QStringLiteral("Self.CDP"), target);
        coder.Operation(QStringLiteral("Self.SDP"), target);
        const TDoc* mine = GetDocs(i);
        if (older < 0) {
            mine->Compare(TDoc(), prefix, coder);
            continue;
        }
        mine->Compare(*other.GetDocs(older), prefix, coder);
    }
    coder.Operation(QStringLiteral("Self.Properties"), prefix);
    default_->Compare(*other.default_, prefix, coder);
}

}  // namespace qor
