// A document as it stood before a write into the archive: the text of every value of its tree and its
// own marks (modified, written while its window is open, stamps pending). The write fills in numbers,
// the user and the time of the operation as it goes; when it fails, the state is put back, so that the
// document is again what the user left, with the number it had.
#pragma once

#include <QString>

#include <vector>

class TArcDocument;
class TGraphParent;
class TValue;

class TDocumentState {
  public:
    explicit TDocumentState(TArcDocument& document);

    // The values whose text the write had changed get their old text back without telling anyone,
    // and the document its marks; the values put back are returned, for the window to show again.
    std::vector<TValue*> Restore();

  private:
    struct Text {
        TValue* value;
        QString text;
        bool modified;
    };

    TArcDocument& document_;
    std::vector<Text> texts_;
    bool modified_;
    bool headerSaved_;
    bool dateStampPending_;
    bool saveComplete_;
    bool untouched_;
};
