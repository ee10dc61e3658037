// The child-document library: the component libraries (multi-page ".ppl" files) in use, and the child
// operations of the page view's field drawers. A child field names its component in "Parent"
// (reference ":" page) and carries overrides "Field.Property" that are laid over the component while it
// is drawn, located or crossed, by exchanging value objects, and taken off again afterwards. The
// component is drawn scaled from its own extent onto the field's box.
#pragma once

#include "framework/multidoc/MultiDoc.h"
#include "framework/render/page/FldHandlers.h"
#include "framework/render/page/Udocdraw.h"

#include <QString>

#include <memory>
#include <vector>

namespace qor {

class TFldHandlerLibrary;

class TChildLibrary : public TChildHandler {
  public:
    TChildLibrary();
    ~TChildLibrary() override;
    TChildLibrary(const TChildLibrary&) = delete;
    TChildLibrary& operator=(const TChildLibrary&) = delete;

    void DrawChild(TAbstractDocDraw* FDocDraw) override;
    void DemoChild(TAbstractDocDraw* FDocDraw) override;
    void EditChild(TAbstractDocDraw* FDocDraw) override;
    void PostChild(TAbstractDocDraw*) override {}
    void RecalcChild(TAbstractDocDraw*) override {}
    void LocateChild(TAbstractDocDraw* FDocDraw) override;
    void CrossChild(TAbstractDocDraw* FDocDraw) override;

    // The library's index, or -1 for a missing file (Library is then nullptr).
    int LoadDoc(const QString& Reference);
    // A library with the single page "Компонент0" saved over the reference's file; its index.
    int NewDoc(const QString& Reference);
    // Frees and forgets the library, changes and all.
    void ShutDoc(int Index);
    void SaveChanges();
    void CancelChanges();
    void ClearCache();
    int CacheSize() const { return cacheSize_; }
    void SetCacheSize(int Value);

    int GetCount() const { return int(libraries_.size()); }
    TMultiDoc* GetMultiDocs(int Index) const;
    QString GetReference(int Index) const;
    int IndexOf(const QString& Reference) const;
    bool GetModified(int Index) const;
    void SetModified(int Index, bool Flag);

    void PrepareChild(const QString& Reference, const QString& PageName);
    void PrepareFldChild(const TDocFld& Fld);
    // "Parent" as reference and page name, split at the first colon after a drive letter.
    static void SplitParent(const QString& Parent, QString& Reference, QString& PageName);

    void OverlapChild(TDocFld& Fld, bool Permanent);
    void RestoreChild();
    // The properties Child changed against the library's saved file become the field's overrides.
    void InheritChild(TDocFld& Fld, int LibraryIndex, int PageIndex);

    bool Editing() const { return editing_; }
    TMultiDoc* Library = nullptr;
    TDoc* Child = nullptr;
    // Handed to the librarian; nothing sets it in this system.
    TFldHandlerLibrary* FldLibrary = nullptr;

  private:
    struct Entry {
        QString Reference;
        std::unique_ptr<TMultiDoc> Doc;
        bool Modified = false;
    };
    // An override in force: the component field and property, and where the override's value came from.
    struct Override {
        TDocFld* Target = nullptr;
        int Prop = -1;
        TDocFld* Source = nullptr;
        int SourceProp = -1;
        bool Created = false;
    };

    // Shuts the oldest unchanged libraries while more than CacheSize are loaded; changed ones stay.
    void TrimCache();
    void PrinterPrint();
    // Draws Child scaled onto the field's box of the given drawer.
    void DrawScaled(TAbstractDocDraw& Outer);
    // Runs a locate or cross on Child; false when the child takes no part (plain box test then).
    bool InnerTest(TAbstractDocDraw& Outer, const char* Flag, bool Cross);

    std::vector<Entry> libraries_;
    std::vector<Override> overrides_;
    int cacheSize_ = 10;
    bool editing_ = false;
    bool demoMode_ = false;
    std::unique_ptr<TPPUPrinter> printer_;
    TDocDraw docDraw_;
};

}  // namespace qor
