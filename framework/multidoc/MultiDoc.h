// The multi-page printed document (a ".ppd" file of several pages): named pages in page order and the
// Default document of document-wide properties. Pages are not all held in memory: each lives in a file
// of its own in a private work folder, and a page cache of at most CacheSize pages holds those used last
// (oldest out first). A page handed out stays the document's and is valid only until the next call that
// loads, adds, deletes, exchanges or clears pages; the document tells its listeners before it frees one.
//
// The file:
//   signature  32-bit 0x8000, 0x8001 (then a length byte and a header text, ignored) or 0x8002 ("Rights")
//   count      32-bit number of page records plus one for the Default record
//   records    0xFF, 32-bit name length, the name (Windows-1251), the page in the document stream form;
//              a first byte other than 0xFF is itself the name length
//   0          a 32-bit zero after the last record, not read back
// A file that begins with a number below 0x8000 is a one-page document: that number is its field count.
//
// Reports whose length depends on data are laid out here too, by rolling bands (small one-page documents,
// such as one table row) onto the pages one under the other, with page headers and footers, and by
// signing the pages with their numbers, the total and the print date (MultiDocRoll.cpp).
#pragma once

#include "framework/document/NamedList.h"
#include "framework/document/PageSource.h"
#include "framework/document/Udoc.h"

#include "platform/rtl/DateTime.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TPPUCoder;

namespace qor {

class TDocDraw;

// Band documents by name, as a report's page headers or footers.
using TBandList = NamedList<TDoc>;

class TMultiDoc : public TPageSource {
  public:
    static constexpr int32_t kSignature = 0x8000;
    static constexpr int32_t kSignatureWithHeader = 0x8001;
    static constexpr int32_t kSignatureRights = 0x8002;

    TMultiDoc();
    ~TMultiDoc() override;

    // True makes the work folder; False drops every page and removes it. Pages exist only while active.
    void SetActive(bool active);
    bool Active() const { return active_; }
    // The folder the work folder is made in; "Disable MultiDoc" while active.
    void SetTempPath(const QString& path);
    const QString& TempPath() const { return tempPath_; }
    // Empty while inactive.
    const QString& WorkFolder() const { return workFolder_; }
    // At least 1 (a smaller size counts as 1); while active, pages are written back until one more fits.
    void SetCacheSize(int size);
    int CacheSize() const { return cacheSize_; }
    // Pages in memory now.
    int CachedCount() const { return int(cache_.size()); }
    void SetPageHeight(int height) { pageHeight_ = height; }
    int PageHeight() const { return pageHeight_; }

    // 0 while inactive.
    int GetCount() const override;
    QStringList PageNames() const override;
    // Empty out of range.
    QString PageName(int index) const;
    // -1 when no page has the name (the framework's name rule); the first of a repeated name.
    int IndexOf(const QString& name) const;
    // nullptr while inactive or out of range; a page not in memory is read from its file first.
    TDoc* GetDocs(int index) override;
    TDoc* GetDoc(const QString& name) { return GetDocs(IndexOf(name)); }
    TDoc& DefaultDoc() { return *default_; }
    const TDoc& DefaultDoc() const { return *default_; }
    // The file that holds the page of that index while it is not in memory.
    QString GetName(int index) const;
    // rtl::StringListError out of range. Names are not checked for repeats.
    void SetName(int index, const QString& name);

    // A new empty page at the end; its index.
    int AddDoc(const QString& name);
    // Takes the page; its index.
    int AppendDoc(const QString& name, std::unique_ptr<TDoc> doc);
    // Nothing for a negative index; rtl::StringListError past the end.
    void SubDoc(int index);
    void ExchangeDoc(int a, int b);
    // No pages, an empty Default document.
    void Clear();

    // Replaces the content by the file. A missing file and an unknown signature are told to the user and
    // leave the document empty; a damaged file is EDocDamaged, keeping the pages read before the damage.
    void Load(const QString& fileName, const QString& mode = QString());
    // One unnamed page and an empty Default document go as a one-page file; everything else as records,
    // the pages in order and "Default" last, signature 0x8002 for the mode "Rights". The file is put in
    // place whole, so a failed save leaves the old one.
    void Save(const QString& fileName, const QString& mode = QString());
    // The update script operations that turn other into this document: other's pages this one lacks
    // deleted, then each page of this one created when new and compared, then the Default documents.
    void Compare(TMultiDoc& other, const QString& prefix, TPPUCoder& coder);

    // Every page in memory written back to its file and freed.
    void SwapCache();
    // Every page in memory freed unwritten: its changes are lost.
    void DropCache();

    // Bands. A roll fills pages from the start page on, each page named roll name + its number (counted
    // from the start page when relative); pages before the start page are added named by their index.
    void BeginRoll(const QString& rollName, int startPage, bool relative);
    // Owned copies of the bands (nullptr: none) and the sum of their heights.
    void SetTopBands(const TBandList* bands);
    void SetBottomBands(const TBandList* bands);
    int TopBandHeight() const { return topBandHeight_; }
    int BottomBandHeight() const { return bottomBandHeight_; }
    // Where the roll stands: whether the next band begins a page, the page it goes on and how far down.
    bool NewPage() const { return newPage_; }
    int CurrentPage() const { return currentPage_; }
    int CurrentOffset() const { return currentOffset_; }
    // Measures the band and closes the page when the band does not fit on it; nothing for no band.
    void PrepareRoll(TDoc* band, int x, int yGap);
    // Places the band under the last one, x shifted, yGap below it, on a new page with its headers
    // when the last page was closed; nothing for no band.
    void CommitRoll(TDoc* band, int xShift, int yGap);
    void Roll(TDoc* band, int xShift, int yGap);
    // Closes the page with its footers: the next band begins a new page.
    void RollBreak();
    // Closes the last page (when a band was placed) and drops the bands.
    void EndRoll();
    void TopBand();
    void BottomBand();
    // Copies the band's fields onto the page, each name followed by the number of this placement ("r"
    // put in front while the page has the name), Left shifted by xShift, Top by y, and the placement's
    // number appended to an AutoGroup.
    void PasteDocToPage(int pageIndex, int xShift, const TDoc& band, int y);
    // Fills the fields whose names hold "PageNumber" (PrintFormat with the number and the total, "%d" by
    // default), "TotalPages" and "CurrentDateTime" (PrintFormat as a date-time format) on every page from
    // firstIndex on, and blanks them on the pages before it. A PrintFormat that does not fit its two
    // numbers is a conversion error naming the field.
    void SignPages(int firstIndex);
    // The clock SignPages dates the pages by.
    std::function<rtl::DateTime()> Now = [] { return rtl::now(); };

  private:
    struct Page {
        QString name;
        uint64_t id;  // the cache's key: names may repeat
    };
    struct Cached {
        uint64_t id;
        std::unique_ptr<TDoc> doc;
    };

    void OpenTemp();
    void CloseTemp();
    void ClearTemp();
    void NormalizeCache();
    void PopCache();
    TDoc* PushCache(int index);
    int IndexOfId(uint64_t id) const;
    void CheckIndex(int index) const;
    void RenameTemp(const QString& from, const QString& to) const;

    void ReadRecords(QIODevice& in);
    void WriteDoc(int index, QIODevice& out);
    static void LWriteDoc(const QString& name, const TDoc& doc, QIODevice& out);

    bool active_ = false;
    std::vector<Page> pages_;
    QString tempPath_;
    QString workFolder_;
    std::vector<Cached> cache_;  // oldest first
    int cacheSize_ = 32767;
    int pageHeight_ = 0;
    uint64_t nextId_ = 0;
    std::unique_ptr<TDoc> default_ = std::make_unique<TDoc>();

    int Measure(TDoc& band);
    int SetBands(TBandList& own, const TBandList* bands);
    void NumberRoll(TDoc& band);
    QString UniquePageName(QString name, const QString& suffix) const;

    TBandList topBands_, bottomBands_;
    int topBandHeight_ = 0, bottomBandHeight_ = 0;
    QString rollName_;
    int startPage_ = 0;
    bool relative_ = false;
    int currentPage_ = -1;
    int currentOffset_ = 0;
    bool newPage_ = true;
    int lastBandHeight_ = 0;
    int pasteCounter_ = 0;
    std::unique_ptr<TDocDraw> measurer_;
};

}  // namespace qor
