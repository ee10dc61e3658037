// The preview list: the pages of a multi-page document, or any named documents, as page views stacked
// from top to bottom, each sized to its document. Pages are taken from the document by index; the list
// keeps none of its own: when the document frees a page, its view lets it go, and takes the page of its
// index again when it next draws or is used. The caller that deletes or exchanges pages of the document
// does the same here (Sub, Exchange), so view i stays page i.
#pragma once

#include "framework/document/PageSource.h"
#include "framework/render/page/Uprv.h"

#include <QScrollArea>

#include <functional>
#include <memory>
#include <vector>

namespace qor {

class TPreviewList : public QScrollArea, public TPageListener {
    Q_OBJECT
  public:
    using TPreviewSelectEvent = std::function<void(QObject* Sender, int i)>;
    using TNotifyEvent = std::function<void(QObject* Sender)>;

    explicit TPreviewList(QWidget* Owner = nullptr);
    ~TPreviewList() override;

    TPreviewSelectEvent OnSelect;
    TNotifyEvent OnScroll;

    void Clear();
    void AddDoc(const QString& Name, TDoc* Doc);
    // Not owned; the list listens to it until another one is set.
    void SetMultiDoc(TPageSource* MultiDoc);
    TPageSource* MultiDoc() const { return multiDoc_; }
    void SetPreviewSizes(int Index, int DW, int DH);
    void Select(int Index);
    void UnSelect(int Index);
    void Exchange(int I, int J);
    void Sub(int Index);
    TPPUPreview* GetPreview(const QString& Name) const;
    TPPUPreview* GetPreviews(int Index) const;
    int Count() const { return int(previews_.size()); }
    int Selected() const { return selected_; }
    void PreviewEnter(QObject* Sender);

    int GridWidth() const { return gridWidth_; }
    int GridHeight() const { return gridHeight_; }
    void SetGridWidth(int Value);
    void SetGridHeight(int Value);
    TFldHandlerLibrary* FldLibrary() const { return fldLibrary_; }
    void SetFldLibrary(TFldHandlerLibrary* Library);
    TChildHandler* ChildLibrary() const { return childLibrary_; }
    void SetChildLibrary(TChildHandler* Library);

  private:
    struct Entry {
        QString name;
        TPPUPreview* preview;  // a child of the list's page
        std::unique_ptr<TSelection> selection;
    };
    void PageFreed(TPageSource* Source, TDoc* Page) override;
    void SourceFreed(TPageSource* Source) override;
    void TakeDoc(QObject* preview);
    void Resized(TPPUPreview& preview, int width, int height);
    void FitPage();

    QWidget* page_;
    std::vector<Entry> previews_;
    TPageSource* multiDoc_ = nullptr;
    int gridWidth_ = 1, gridHeight_ = 1;
    TFldHandlerLibrary* fldLibrary_ = nullptr;
    TChildHandler* childLibrary_ = nullptr;
    int selected_ = -1;
};

}  // namespace qor
