#include "framework/gridviews/dxDBGrid.h"

#include <QFontMetrics>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

// ------------------------------------------------------------------------------------------- band

void TdxGridBand::SetCaption(const QString& caption) {
    caption_ = caption;
    grid_.changed();
}

void TdxGridBand::SetVisible(bool visible) {
    visible_ = visible;
    grid_.changed();
}

int TdxGridBand::Index() const {
    return grid_.indexOf(this);
}

void TdxGridBand::SetIndex(int index) {
    grid_.moveBand(this, index);
}

// ----------------------------------------------------------------------------------------- column

TdxDBGridColumn::TdxDBGridColumn(TdxDBGrid& grid, const QString& fieldName)
    : grid_(grid), fieldName_(fieldName), caption_(fieldName) {}

void TdxDBGridColumn::SetCaption(const QString& caption) {
    caption_ = caption;
    grid_.changed();
}

void TdxDBGridColumn::SetWidth(int width) {
    width_ = std::max(width, 1);
    grid_.changed();
}

void TdxDBGridColumn::SetVisible(bool visible) {
    visible_ = visible;
    grid_.changed();
}

int TdxDBGridColumn::BandIndex() const {
    return band_ ? band_->Index() : -1;
}

void TdxDBGridColumn::SetBandIndex(int index) {
    TdxGridBand* band = grid_.Bands(index);
    if (!band)
        throw std::out_of_range("no band " + std::to_string(index));
    band_ = band;
    grid_.changed();
}

int TdxDBGridColumn::Index() const {
    return grid_.indexOf(this);
}

void TdxDBGridColumn::SetIndex(int index) {
    grid_.moveColumn(this, index);
}

int TdxDBGridColumn::ColIndex() const {
    int position = 0;
    for (int i = 0; i < grid_.ColumnCount(); ++i) {
        const TdxDBGridColumn* c = grid_.Columns(i);
        if (c == this)
            return position;
        if (c->band_ == band_)
            ++position;
    }
    return -1;
}

void TdxDBGridColumn::SetColIndex(int index) {
    // The column takes the place of the band's column now at that position (the end past the last).
    std::vector<TdxDBGridColumn*> band;
    for (int i = 0; i < grid_.ColumnCount(); ++i) {
        if (grid_.Columns(i)->band_ == band_ && grid_.Columns(i) != this)
            band.push_back(grid_.Columns(i));
    }
    if (band.empty())
        return;
    if (index < 0)
        index = 0;
    if (index >= int(band.size())) {
        const int after = band.back()->Index();
        grid_.moveColumn(this, Index() < after ? after : after + 1);
        return;
    }
    const int before = band[size_t(index)]->Index();
    grid_.moveColumn(this, Index() < before ? before - 1 : before);
}

vcl::Field* TdxDBGridColumn::Field() const {
    vcl::TableDataset* d = grid_.DataSet();
    return d && d->active() ? d->findField(fieldName_) : nullptr;
}

// ------------------------------------------------------------------------------------------- view

TdxGridView::TdxGridView(TdxDBGrid& owner) : TApolloGrid(&owner), owner_(owner) {
    setObjectName(QStringLiteral("View"));
    SetOptions(Options() | goColSizing);
}

void TdxGridView::ColumnSized() {
    TApolloGrid::ColumnSized();
    owner_.columnSizedInView();
}

bool TdxGridView::SelectCell(int col, int row) {
    if (!TApolloGrid::SelectCell(col, row))
        return false;
    if (col != Col())
        owner_.cellSelected(col);
    return true;
}

// ----------------------------------------------------------------------------------------- header

class TdxDBGrid::Header : public QWidget {
  public:
    explicit Header(TdxDBGrid& grid) : QWidget(&grid), grid_(grid) {
        setObjectName(QStringLiteral("BandHeader"));
        setFixedHeight(QFontMetrics(font()).height() + 6);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().button());
        const auto& shown = grid_.shown_;
        const TdxGridView& view = *grid_.view_;
        size_t i = 0;
        while (i < shown.size()) {
            const TdxGridBand* band = shown[i]->Band();
            size_t end = i;
            while (end + 1 < shown.size() && shown[end + 1]->Band() == band)
                ++end;
            const int left = view.CellRect(int(i) + 1, 0).left();
            const int right = view.CellRect(int(end) + 1, 0).right();
            const QRect cell(left, 0, right - left + 1, height() - 1);
            p.setPen(palette().color(QPalette::Mid));
            p.drawRect(cell);
            p.setPen(palette().color(QPalette::ButtonText));
            p.drawText(cell, Qt::AlignCenter, band ? band->Caption() : QString());
            i = end + 1;
        }
    }

  private:
    TdxDBGrid& grid_;
};

// ------------------------------------------------------------------------------------------- grid

TdxDBGrid::TdxDBGrid(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    header_ = new Header(*this);
    view_ = new TdxGridView(*this);
    layout->addWidget(header_);
    layout->addWidget(view_, 1);
    header_->setVisible(false);
    bands_.push_back(std::make_unique<TdxGridBand>(*this));
}

TdxDBGrid::~TdxDBGrid() {
    view_->SetTable(nullptr);
}

vcl::TableDataset* TdxDBGrid::DataSet() const {
    return source_ ? source_->dataset() : nullptr;
}

void TdxDBGrid::SetDataSource(vcl::DataSource* source) {
    if (source_)
        disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    if (source_)
        connect(source_, &vcl::DataSource::stateChanged, this, &TdxDBGrid::datasetStateChanged);
    datasetStateChanged();
}

void TdxDBGrid::datasetStateChanged() {
    vcl::TableDataset* d = DataSet();
    const bool active = d && d->active();
    // Editing states come and go while the dataset stays open: only opening and closing change the view.
    if (active == bool(shownDataset_) && shownDataset_ == d)
        return;
    shownDataset_ = active ? d : nullptr;
    view_->SetTable(active ? d : nullptr);
    if (active && columns_.empty())
        CreateDefaultColumns();
    changed();
    if (active)
        view_->SetScope(QString());
}

TdxGridBand* TdxDBGrid::Bands(int index) const {
    return index >= 0 && index < BandCount() ? bands_[size_t(index)].get() : nullptr;
}

TdxGridBand* TdxDBGrid::AddBand() {
    bands_.push_back(std::make_unique<TdxGridBand>(*this));
    changed();
    return bands_.back().get();
}

void TdxDBGrid::DeleteBand(TdxGridBand* band) {
    const int index = indexOf(band);
    if (index < 0)
        return;
    auto owned = std::move(bands_[size_t(index)]);
    bands_.erase(bands_.begin() + index);
    TdxGridBand* heir = bands_.empty() ? nullptr : bands_.front().get();
    for (const auto& c : columns_) {
        if (c->band_ == band)
            c->band_ = heir;
    }
    changed();
}

void TdxDBGrid::SetShowBands(bool show) {
    showBands_ = show;
    changed();
}

TdxDBGridColumn* TdxDBGrid::Columns(int index) const {
    return index >= 0 && index < ColumnCount() ? columns_[size_t(index)].get() : nullptr;
}

TdxDBGridColumn* TdxDBGrid::ColumnByFieldName(const QString& fieldName) const {
    for (const auto& c : columns_) {
        if (c->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return c.get();
    }
    return nullptr;
}

TdxDBGridColumn* TdxDBGrid::CreateColumn(const QString& fieldName) {
    if (bands_.empty())
        bands_.push_back(std::make_unique<TdxGridBand>(*this));
    auto column = std::make_unique<TdxDBGridColumn>(*this, fieldName);
    column->band_ = bands_.front().get();
    columns_.push_back(std::move(column));
    changed();
    return columns_.back().get();
}

void TdxDBGrid::DestroyColumns() {
    columns_.clear();
    changed();
}

void TdxDBGrid::CreateDefaultColumns() {
    vcl::TableDataset* d = DataSet();
    if (!d || !d->active())
        return;
    BeginUpdate();
    const QFontMetrics metrics(view_->font());
    for (int i = 0; i < d->fieldCount(); ++i) {
        const vcl::Field* f = d->field(i);
        TdxDBGridColumn* c = CreateColumn(f->fieldName());
        c->SetCaption(f->displayLabel());
        const int chars = std::clamp(std::max(f->displayWidth(), int(f->displayLabel().size())), 4, 40);
        c->SetWidth(metrics.averageCharWidth() * chars + 8);
    }
    EndUpdate();
}

int TdxDBGrid::indexOf(const TdxGridBand* band) const {
    for (size_t i = 0; i < bands_.size(); ++i) {
        if (bands_[i].get() == band)
            return int(i);
    }
    return -1;
}

int TdxDBGrid::indexOf(const TdxDBGridColumn* column) const {
    for (size_t i = 0; i < columns_.size(); ++i) {
        if (columns_[i].get() == column)
            return int(i);
    }
    return -1;
}

void TdxDBGrid::moveColumn(TdxDBGridColumn* column, int index) {
    const int from = indexOf(column);
    if (from < 0)
        return;
    const int to = std::clamp(index, 0, ColumnCount() - 1);
    auto owned = std::move(columns_[size_t(from)]);
    columns_.erase(columns_.begin() + from);
    columns_.insert(columns_.begin() + to, std::move(owned));
    changed();
}

void TdxDBGrid::moveBand(TdxGridBand* band, int index) {
    const int from = indexOf(band);
    if (from < 0)
        return;
    const int to = std::clamp(index, 0, BandCount() - 1);
    auto owned = std::move(bands_[size_t(from)]);
    bands_.erase(bands_.begin() + from);
    bands_.insert(bands_.begin() + to, std::move(owned));
    changed();
}

void TdxDBGrid::BeginUpdate() {
    ++updating_;
}

void TdxDBGrid::EndUpdate() {
    if (updating_ > 0 && --updating_ == 0 && pending_)
        changed();
}

void TdxDBGrid::changed() {
    if (updating_ > 0) {
        pending_ = true;
        return;
    }
    pending_ = false;
    layoutColumns();
    emit layoutChanged();
}

void TdxDBGrid::layoutColumns() {
    TdxDBGridColumn* focused = FocusedColumn();
    shown_.clear();
    for (const auto& band : bands_) {
        if (!band->Visible())
            continue;
        for (const auto& c : columns_) {
            if (c->band_ == band.get() && c->Visible())
                shown_.push_back(c.get());
        }
    }
    TColumnsInf& inf = view_->Columns();
    inf.Clear();
    for (size_t i = 0; i < shown_.size(); ++i) {
        inf.AddColumn(shown_[i]->FieldName(), shown_[i]->Caption());
        view_->SetColWidth(int(i) + 1, shown_[i]->Width());
    }
    header_->setVisible(showBands_);
    header_->update();
    view_->update();
    if (focused)
        SetFocusedColumn(focused);
}

void TdxDBGrid::columnSizedInView() {
    for (size_t i = 0; i < shown_.size(); ++i)
        shown_[i]->width_ = view_->ColWidth(int(i) + 1);
    header_->update();
}

void TdxDBGrid::cellSelected(int col) {
    const int k = col - 1;
    emit focusedColumnChanged(k >= 0 && k < int(shown_.size()) ? shown_[size_t(k)] : nullptr);
}

TdxDBGridColumn* TdxDBGrid::FocusedColumn() const {
    const int k = view_->Col() - 1;
    return k >= 0 && k < int(shown_.size()) ? shown_[size_t(k)] : nullptr;
}

void TdxDBGrid::SetFocusedColumn(TdxDBGridColumn* column) {
    const auto it = std::find(shown_.begin(), shown_.end(), column);
    if (it == shown_.end())
        return;
    const int col = int(it - shown_.begin()) + 1;
    if (col != view_->Col()) {
        view_->SetCol(col);
        emit focusedColumnChanged(column);
    }
}

bool TdxDBGrid::SetFocusedField(const QString& fieldName) {
    TdxDBGridColumn* column = ColumnByFieldName(fieldName);
    if (!column || std::find(shown_.begin(), shown_.end(), column) == shown_.end())
        return false;
    SetFocusedColumn(column);
    return true;
}

QList<vcl::Bookmark> TdxDBGrid::SelectedBookmarks() const {
    QList<vcl::Bookmark> marks;
    vcl::TableDataset* d = DataSet();
    if (!d || !d->active() || !view_->EnableMark())
        return marks;
    for (uint32_t rec = 1; rec <= d->recordCount(); ++rec) {
        if (view_->IsMarked(rec))
            marks.append(vcl::Bookmark{rec});
    }
    return marks;
}

void TdxDBGrid::RefreshData() {
    if (DataSet() && DataSet()->active())
        view_->RefreshView();
}
