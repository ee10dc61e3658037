// The multi-page printed document as far as the page-level components use it: pages in page order with a
// name each, and the Default document of document-wide properties. Pages are kept in memory. It reads and
// writes every form of the multi-page file and the one-page ".ppd" form:
//   signature  32-bit 0x8000, 0x8001 (then a length byte and a header text, ignored) or 0x8002 ("Rights")
//   count      32-bit number of page records plus one for the Default record
//   records    0xFF, 32-bit name length, the name (Windows-1251), the page in the document stream form;
//              a first byte other than 0xFF is itself the name length
//   0          a 32-bit zero after the last record, not read back
// A file that begins with a number below 0x8000 is a one-page document: that number is its field count.
#pragma once

#include "framework/document/NamedList.h"
#include "framework/document/PageSource.h"
#include "framework/document/Udoc.h"

#include <QString>
#include <QStringList>

#include <memory>

class QIODevice;

namespace qor {

class TMultiDoc : public TPageSource {
  public:
    static constexpr int32_t kSignature = 0x8000;
    static constexpr int32_t kSignatureWithHeader = 0x8001;
    static constexpr int32_t kSignatureRights = 0x8002;

    TMultiDoc() = default;
    TMultiDoc(const TMultiDoc&) = delete;
    TMultiDoc& operator=(const TMultiDoc&) = delete;

    // Pages are there only while active; leaving the active state drops them.
    void SetActive(bool active);
    bool Active() const { return active_; }

    // 0 while inactive.
    int GetCount() const override;
    // nullptr while inactive or out of range. The document keeps the page.
    TDoc* GetDocs(int index) const override;
    // The first page of the name (without regard to case), or nullptr.
    TDoc* GetDoc(const QString& name) const;
    QStringList PageNames() const override;
    TDoc& DefaultDoc() { return *default_; }

    // A new empty page at the end; its index.
    int AddDoc(const QString& name);
    // Takes the page; its index.
    int AppendDoc(const QString& name, std::unique_ptr<TDoc> doc);
    // Nothing for a negative index; rtl::StringListError past the end.
    void SubDoc(int index);
    // No pages, an empty Default document.
    void Clear();

    // Replaces the content by the file. A missing file and an unknown signature are told to the user and
    // leave the document empty; a damaged file is EDocDamaged, keeping the pages read before the damage.
    void Load(const QString& fileName, const QString& mode = QString());
    // One unnamed page and an empty Default document go as a one-page file; everything else as records,
    // the pages in order and "Default" last, signature 0x8002 for the mode "Rights". The file is put in
    // place whole, so a failed save leaves the old one.
    void Save(const QString& fileName, const QString& mode = QString());

  private:
    void readRecords(QIODevice& stream);

    bool active_ = false;
    NamedList<TDoc> pages_;
    std::unique_ptr<TDoc> default_ = std::make_unique<TDoc>();
};

}  // namespace qor
