// The pages of a multi-page document as the page-level components read them (the preview list): the
// count, the names in page order and the page at an index. The document keeps its pages and may free one
// at any later access (a page cache writes pages back to their files); before it frees a page it tells
// its listeners, so a holder drops the page and takes it again by index when it needs it.
#pragma once

#include <QStringList>

#include <vector>

namespace qor {

class TDoc;
class TPageSource;

class TPageListener {
  public:
    virtual ~TPageListener() = default;
    // The page is about to be freed: no pointer to it may be used after this call.
    virtual void PageFreed(TPageSource* Source, TDoc* Page) = 0;
    // The source itself is going; the listener is forgotten.
    virtual void SourceFreed(TPageSource* Source) = 0;
};

class TPageSource {
  public:
    TPageSource() = default;
    TPageSource(const TPageSource&) = delete;
    TPageSource& operator=(const TPageSource&) = delete;
    virtual ~TPageSource();

    virtual int GetCount() const = 0;
    virtual QStringList PageNames() const = 0;
    // nullptr outside 0 ... count - 1. Taking a page may free another one.
    virtual TDoc* GetDocs(int index) = 0;

    // Not owned; a listener added twice is told once.
    void AddListener(TPageListener* listener);
    void RemoveListener(TPageListener* listener);

  protected:
    void NotifyPageFreed(TDoc* page);

  private:
    std::vector<TPageListener*> listeners_;
};

}  // namespace qor
