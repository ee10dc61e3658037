/*
 * Stacks page views on one scrolled widget and keeps their positions, names and selections in
 * step. AddDoc puts each view one pixel below the last; later changes of height and removals shift
 * the views beneath, and FitPage then fits the widget around them. With a page source set, a view
 * whose page was freed asks through OnNeedDoc, and TakeDoc hands it the page at the view's own
 * index. Grid and library settings are stored as well as passed on, so that views added later get
 * them too.
 */
#include "framework/render/page/Uprvl.h"

#include <QScrollBar>

#include <algorithm>

namespace qor {

TPreviewList::TPreviewList(QWidget* Owner) : QScrollArea(Owner), page_(new QWidget) {
    // The scroll area must not resize the page widget, because FitPage sets its size from the
    // views.
    setWidgetResizable(false);
    setWidget(page_);
    page_->resize(0, 0);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (OnScroll)
            OnScroll(this);
    });
}

TPreviewList::~TPreviewList() {
    // Freeing the previews moves the focus and the scroll position; the owner is gone by now.
    OnSelect = nullptr;
    OnScroll = nullptr;
    // Deletes the views while the page widget and their selections still exist, and takes the list
    // off the source's listeners, so the source is not left with a pointer to a dead object.
    SetMultiDoc(nullptr);
}

void TPreviewList::Clear() {
    // Each view holds a plain pointer to the selection in its entry, so the views go first and the
    // entries after them.
    for (Entry& e : previews_)
        delete e.preview;
    previews_.clear();
    selected_ = -1;
    FitPage();
}

void TPreviewList::FitPage() {
    int width = 0, height = 0;
    for (const Entry& e : previews_) {
        width = std::max(width, e.preview->x() + e.preview->width());
        height = std::max(height, e.preview->y() + e.preview->height());
    }
    page_->resize(width, height);
}

void TPreviewList::Resized(TPPUPreview& preview, int width, int height) {
    preview.resize(width, height);
    preview.Printer->resize(width - 2, height - 2);
}

// The document must be set before GetHeight is asked. A document 100 high gives a view of 103, so
// the next one starts at 0 + 103 + 1 = 104; a height of 0 gives a view of 52.
void TPreviewList::AddDoc(const QString& Name, TDoc* Doc) {
    auto selection = std::make_unique<TSelection>();
    auto* preview = new TPPUPreview(page_);
    preview->SetGridWidth(gridWidth_);
    preview->SetGridHeight(gridHeight_);
    preview->Selection = selection.get();
    preview->SetDoc(Doc);
    preview->setFrameShape(QFrame::NoFrame);
    preview->setStyleSheet(QStringLiteral("background: white"));
    const int top =
        previews_.empty() ? 0 : previews_.back().preview->y() + previews_.back().preview->height() + 1;
    preview->move(0, top);
    const int height = preview->DocDraw().GetHeight();
    Resized(*preview, 2000 + 3, height == 0 ? 52 : height + 3);
    preview->OnEnter = [this](QObject* sender) { PreviewEnter(sender); };
    preview->OnNeedDoc = [this](QObject* sender) { TakeDoc(sender); };
    preview->SetFldLibrary(fldLibrary_);
    preview->SetChildLibrary(childLibrary_);
    preview->show();
    // The selection lives on the heap, so the pointer given to the view stays valid when the
    // vector grows and moves its entries.
    previews_.push_back({Name, preview, std::move(selection)});
    FitPage();
}

void TPreviewList::SetMultiDoc(TPageSource* MultiDoc) {
    Clear();
    if (multiDoc_)
        multiDoc_->RemoveListener(this);
    multiDoc_ = MultiDoc;
    if (!MultiDoc)
        return;
    // Listening starts before the pages are taken, so that a page freed while a later one is
    // fetched is also dropped from its view.
    MultiDoc->AddListener(this);
    const QStringList names = MultiDoc->PageNames();
    // Missing names become empty ones; the view is still added, because view and page are matched
    // by index.
    for (int i = 0; i < MultiDoc->GetCount(); ++i)
        AddDoc(i < names.size() ? names[i] : QString(), MultiDoc->GetDocs(i));
}

void TPreviewList::PageFreed(TPageSource* Source, TDoc* Page) {
    if (Source != multiDoc_)
        return;
    // The view keeps its picture; it takes the page again only when it draws anew, so pages freed while
    // others are taken never make the views draw each other in turn.
    for (Entry& e : previews_)
        if (e.preview->Doc() == Page)
            e.preview->SetDoc(nullptr);
}

// Forgetting the source keeps TakeDoc and a later SetMultiDoc from calling an object that no
// longer exists. The views themselves stay.
void TPreviewList::SourceFreed(TPageSource* Source) {
    if (Source == multiDoc_)
        multiDoc_ = nullptr;
}

void TPreviewList::TakeDoc(QObject* preview) {
    if (!multiDoc_)
        return;
    for (int i = 0; i < Count(); ++i)
        if (previews_[size_t(i)].preview == preview) {
            previews_[size_t(i)].preview->SetDoc(multiDoc_->GetDocs(i));
            return;
        }
}

// DW and DH are changes, not new sizes. Every view below moves by DH, which keeps the gaps as they
// were.
void TPreviewList::SetPreviewSizes(int Index, int DW, int DH) {
    TPPUPreview* preview = GetPreviews(Index);
    if (!preview)
        return;
    Resized(*preview, preview->width() + DW, preview->height() + DH);
    for (size_t i = size_t(Index) + 1; i < previews_.size(); ++i)
        previews_[i].preview->move(0, previews_[i].preview->y() + DH);
    FitPage();
}

// Only this method picks a new selected_; PreviewEnter reports the entered view but leaves
// selected_ alone.
void TPreviewList::Select(int Index) {
    TPPUPreview* preview = GetPreviews(Index);
    if (!preview)
        return;
    UnSelect(selected_);
    selected_ = Index;
    preview->FocusCursor();
}

void TPreviewList::UnSelect(int) {}

void TPreviewList::Exchange(int I, int J) {
    if (!GetPreviews(I) || !GetPreviews(J) || I == J)
        return;
    TPPUPreview* a = previews_[size_t(I)].preview;
    TPPUPreview* b = previews_[size_t(J)].preview;
    if (a->y() > b->y())
        std::swap(a, b);
    // b, the lower one, moves up to a's top; a goes right below it.
    b->move(0, a->y());
    a->move(0, b->y() + b->height() + 1);
    std::swap(previews_[size_t(I)], previews_[size_t(J)]);
    if (selected_ == I || selected_ == J)
        selected_ = selected_ == I ? J : I;
}

void TPreviewList::Sub(int Index) {
    TPPUPreview* preview = GetPreviews(Index);
    if (!preview)
        return;
    // Read before the view is deleted; the extra 1 is the gap AddDoc leaves.
    const int shift = preview->height() + 1;
    delete preview;
    previews_.erase(previews_.begin() + Index);
    for (size_t i = size_t(Index); i < previews_.size(); ++i)
        previews_[i].preview->move(0, previews_[i].preview->y() - shift);
    // The selection follows its view: with 4 selected, removing 2 makes it 3, and removing 4
    // leaves none.
    if (selected_ == Index)
        selected_ = -1;
    else if (selected_ > Index)
        --selected_;
    FitPage();
}

TPPUPreview* TPreviewList::GetPreview(const QString& Name) const {
    for (const Entry& e : previews_)
        if (e.name.compare(Name, Qt::CaseInsensitive) == 0)
            return e.preview;
    return nullptr;
}

TPPUPreview* TPreviewList::GetPreviews(int Index) const {
    return Index >= 0 && Index < Count() ? previews_[size_t(Index)].preview : nullptr;
}

void TPreviewList::PreviewEnter(QObject* Sender) {
    if (!OnSelect)
        return;
    // Count() stands for a sender that is not in the list, so handlers must check the index before
    // using it.
    int index = Count();
    for (int i = 0; i < Count(); ++i)
        if (previews_[size_t(i)].preview == Sender)
            index = i;
    OnSelect(this, index);
}

void TPreviewList::SetGridWidth(int Value) {
    // Zero is refused because the views divide by the grid size when they snap.
    if (Value <= 0)
        return;
    gridWidth_ = Value;
    for (Entry& e : previews_)
        e.preview->SetGridWidth(Value);
}

void TPreviewList::SetGridHeight(int Value) {
    if (Value <= 0)
        return;
    gridHeight_ = Value;
    for (Entry& e : previews_)
        e.preview->SetGridHeight(Value);
}

void TPreviewList::SetFldLibrary(TFldHandlerLibrary* Library) {
    fldLibrary_ = Library;
    for (Entry& e : previews_)
        e.preview->SetFldLibrary(Library);
}

void TPreviewList::SetChildLibrary(TChildHandler* Library) {
    childLibrary_ = Library;
    for (Entry& e : previews_)
        e.preview->SetChildLibrary(Library);
}

}  // namespace qor
