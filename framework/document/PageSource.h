// The pages of a multi-page document as the page-level components read them (the preview list): the
// count, the names in page order and the page at an index. The document keeps its pages; a caller takes
// a page by index whenever it needs one and keeps none past the document's next change.
#pragma once

#include <QStringList>

namespace qor {

class TDoc;

class TPageSource {
  public:
    virtual ~TPageSource() = default;
    virtual int GetCount() const = 0;
    virtual QStringList PageNames() const = 0;
    // nullptr outside 0 ... count - 1.
    virtual TDoc* GetDocs(int index) const = 0;
};

}  // namespace qor
