/*
 * Keeps named pages and one Default document in memory, and reads and writes them as a file. Load
 * empties the document, then lets the leading number decide between a single page and a list of
 * records; Save chooses between the same two forms by content. The active flag governs only what
 * the look-ups by index and name hand out: pages can be added or loaded while inactive and show
 * once SetActive turns it on.
 */
#include "framework/document/MultiDocStandIn.h"

#include "framework/document/DocFiles.h"

#include "framework/values/AnsiText.h"
#include "framework/values/StreamIO.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Questions.h"

#include <QBuffer>

namespace qor {

namespace {

const QString kDefaultName = QStringLiteral("Default");
// A record takes at least a one-byte empty name and an empty page's field count.
constexpr qint64 kLeastRecord = 1 + 4;

void tellUser(const QString& text) {
    rtl::ask(rtl::DlgKind::Error, QStringLiteral("Ошибка"), text, rtl::mbOK);
}

void writeRecord(QIODevice& out, const QString& name, const TDoc& doc) {
    writeShortString(out, toAnsi(name));
    doc.SaveToStream(out);
}

}  // namespace

void TMultiDoc::SetActive(bool active) {
    if (active == active_)
        return;
    if (!active)
        Clear();
    active_ = active;
}

int TMultiDoc::GetCount() const {
    return active_ ? pages_.Count() : 0;
}

TDoc* TMultiDoc::GetDocs(int index) const {
    return active_ ? pages_.At(index) : nullptr;
}

// An unknown name gives -1, which GetDocs answers with nullptr, as it does for any name while
// inactive.
TDoc* TMultiDoc::GetDoc(const QString& name) const {
    return GetDocs(pages_.IndexOf(name));
}

QStringList TMultiDoc::PageNames() const {
    QStringList names;
    for (const auto& e : pages_.Entries())
        names << e.Name;
    return names;
}

int TMultiDoc::AddDoc(const QString& name) {
    return AppendDoc(name, std::make_unique<TDoc>());
}

// Names are not checked, so a repeated name makes a second page that GetDoc will not reach, only
// GetDocs.
int TMultiDoc::AppendDoc(const QString& name, std::unique_ptr<TDoc> doc) {
    return pages_.Add(name, std::move(doc));
}

void TMultiDoc::SubDoc(int index) {
    if (index < 0)
        return;
    // Delete would silently ignore such an index, so the error is raised here.
    if (index >= pages_.Count())
        rtl::throwStringListIndexError(index);
    pages_.Delete(index);
}

void TMultiDoc::Clear() {
    pages_.Clear();
    default_->Clear();
}

// Clearing comes before the file is looked at, so the early exits below leave an empty document.
void TMultiDoc::Load(const QString& fileName, const QString& /*mode*/) {
    Clear();
    const std::optional<QByteArray> bytes = ReadDocFileIfExists(fileName);
    if (!bytes) {
        tellUser(QStringLiteral("Файл \"%1\" не найден").arg(fileName));
        return;
    }
    ReadDocBytes(fileName, *bytes, [&](QIODevice& in) {
        const int32_t signature = readInt32(in);
        // A page with 3 fields begins with 3 and lands here. So does a negative number, which the
        // page's own count check then refuses.
        if (signature < kSignature) {
            // A one-page file: the number read is the page's field count.
            in.seek(0);
            AppendDoc(QString(), std::make_unique<TDoc>(in));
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
        readRecords(in);
    });
}

void TMultiDoc::readRecords(QIODevice& in) {
    // The count includes the Default record. At five bytes or more a record, 23 bytes left allow 4
    // records at most.
    const int32_t count = readInt32(in);
    if (count < 0 || count > in.bytesAvailable() / kLeastRecord)
        throw rtl::ReadError();
    for (int32_t i = 0; i < count; ++i) {
        const QString name = fromAnsi(readShortString(in));
        auto doc = std::make_unique<TDoc>(in);
        // This test is exact, so "default" goes among the pages first and is merged below.
        if (name == kDefaultName)
            default_ = std::move(doc);
        else
            AppendDoc(name, std::move(doc));
    }
    // A page "default" in another case is document-wide properties too.
    const int index = pages_.IndexOf(kDefaultName);
    // The copy must come before the deletion, which frees the page.
    if (index >= 0) {
        default_->CopyFromDoc(*pages_.At(index));
        pages_.Delete(index);
    }
}

void TMultiDoc::Save(const QString& fileName, const QString& mode) {
    // The one-page form has no place for a name or for document-wide properties, so either of them
    // forces the record form.
    if (pages_.Count() == 1 && pages_.Name(0).isEmpty() && default_->cmdDFC() == 0) {
        pages_.At(0)->cmdSave(fileName);
        return;
    }
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    writeInt32(out, mode == QStringLiteral("Rights") ? kSignatureRights : kSignature);
    // One more than the pages, for the Default record: 3 pages give 4.
    writeInt32(out, pages_.Count() + 1);
    for (const auto& e : pages_.Entries())
        writeRecord(out, e.Name, *e.Object);
    writeRecord(out, kDefaultName, *default_);
    writeInt32(out, 0);
    WriteDocFile(fileName, bytes);
}

}  // namespace qor
