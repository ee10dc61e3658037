// The button's pictures: the small memory stream that keeps a source bitmap, the shared image lists and
// their cache, and the glyph that cuts the source bitmap into state images and lays picture and caption
// out on the button.
#include "framework/document/Uunibut.h"

#include "platform/vcl/Canvas.h"

#include <QPainter>

#include <cstring>

namespace {

// One cache is shared by the glyphs of the whole program. It is built on demand and dropped by a
// glyph's destructor once it is empty, so it may be made and freed several times in one run.
std::unique_ptr<TGlyphCache> cache;

// Ask through here on every use that needs a list. A glyph without pictures does not keep the
// cache alive, so another glyph's destructor may have dropped it since this one was constructed.
TGlyphCache& ensureCache() {
    if (!cache)
        cache = std::make_unique<TGlyphCache>();
    return *cache;
}

// The mask colour an image list takes when none is given: the image's own bottom-left pixel.
vcl::Color defaultMask(const QImage& image) {
    return vcl::fromQColor(image.pixelColor(0, image.height() - 1));
}

}  // namespace

// Builds nothing, unlike ensureCache: the result is null before the first glyph is made and after
// an empty cache has been dropped.
TGlyphCache* GlyphCache() {
    return cache.get();
}

// --- TSmallMemoryStream

TSmallMemoryStream::TSmallMemoryStream() {
    open(QIODevice::ReadWrite);
}

TSmallMemoryStream::~TSmallMemoryStream() = default;

// The mask can take off no more than the 79 just added, so the capacity is never below the
// request: 1 gives 16, 100 gives 176. writeData relies on this. A request of zero or less frees
// the block.
void TSmallMemoryStream::SetCapacity(qint64 request) {
    const qint64 capacity = request <= 0 ? 0 : (request + 79) & ~qint64(79);
    if (capacity == capacity_)
        return;
    std::unique_ptr<char[]> block;
    if (capacity > 0) {
        block = std::make_unique<char[]>(size_t(capacity));
        // When the block shrinks, only the bytes that still fit are copied, and size_ is cut to
        // match below.
        if (block_)
            std::memcpy(block.get(), block_.get(), size_t(std::min(size_, capacity)));
    }
    block_ = std::move(block);
    capacity_ = capacity;
    size_ = std::min(size_, capacity_);
}

qint64 TSmallMemoryStream::readData(char* data, qint64 maxSize) {
    // A position at or past the end gives zero bytes, not a negative count for memcpy.
    const qint64 n = std::max<qint64>(0, std::min(maxSize, size_ - pos()));
    if (n > 0)
        std::memcpy(data, block_.get() + pos(), size_t(n));
    return n;
}

qint64 TSmallMemoryStream::writeData(const char* data, qint64 size) {
    const qint64 end = pos() + size;
    if (end > capacity_)
        SetCapacity(end);
    std::memcpy(block_.get() + pos(), data, size_t(size));
    // Writing over bytes in the middle leaves the size alone; only a write that ends past the old
    // end extends it.
    size_ = std::max(size_, end);
    return size;
}

// --- TGlyphList

TGlyphList::TGlyphList(int width, int height) : vcl::ImageList(width, height) {}

// Takes the lowest freed slot before growing the list, so indexes held by other glyphs never move.
// The slot is marked as used but not counted; AddMasked does the counting once the picture is in.
int TGlyphList::AllocateIndex() {
    for (size_t i = 0; i < used_.size(); ++i)
        if (!used_[i]) {
            used_[i] = true;
            return int(i);
        }
    const int index = addEmpty();
    used_.resize(size_t(index) + 1, false);
    used_[size_t(index)] = true;
    return index;
}

int TGlyphList::AddMasked(const QImage& image, vcl::Color maskColor) {
    const int index = AllocateIndex();
    replaceMasked(index, image, maskColor);
    ++count_;
    return index;
}

// The picture itself stays in the list until its slot is reused. Testing used_ makes a second
// Delete of the same index harmless to count_, on which ReturnList decides whether the list may
// go.
void TGlyphList::Delete(int index) {
    if (index >= 0 && size_t(index) < used_.size() && used_[size_t(index)]) {
        used_[size_t(index)] = false;
        --count_;
    }
}

// --- TGlyphCache

TGlyphList* TGlyphCache::GetList(int width, int height) {
    for (auto it = lists_.rbegin(); it != lists_.rend(); ++it)
        if ((*it)->width() == width && (*it)->height() == height)
            return it->get();
    lists_.push_back(std::make_unique<TGlyphList>(width, height));
    return lists_.back().get();
}

// Destroys the list only when no glyph has a picture left in it. The caller must drop its pointer
// afterwards, as Invalidate does.
void TGlyphCache::ReturnList(TGlyphList* list) {
    if (!list || list->Count() > 0)
        return;
    std::erase_if(lists_, [&](const std::unique_ptr<TGlyphList>& l) { return l.get() == list; });
}

// --- TButtonGlyph

TButtonGlyph::TButtonGlyph() {
    ensureCache();
    // quiet_ tells the glyph's own loading and clearing of the bitmap from a real change made by
    // its user; only the latter may throw the state images away. The handler captures this, so the
    // glyph must stay at its address.
    original_.onChange = [this] {
        if (!quiet_)
            GlyphChanged();
    };
}

TButtonGlyph::~TButtonGlyph() {
    // The handler goes first, so that nothing done to the bitmap during destruction calls back
    // into a half-destroyed glyph.
    original_.onChange = nullptr;
    Invalidate();
    if (cache && cache->Empty())
        cache.reset();
}

// The bitmap is empty while the source lives in the stream, so it is loaded back before the caller
// sees it. Edits made through the reference reach GlyphChanged by way of onChange.
vcl::Bitmap& TButtonGlyph::Glyph() {
    RestoreOriginal();
    return original_;
}

void TButtonGlyph::RestoreOriginal() {
    if (!original_.empty() || !kept_ || kept_->size() == 0)
        return;
    quiet_ = true;
    kept_->seek(0);
    original_.loadFromStream(*kept_);
    quiet_ = false;
}

void TButtonGlyph::SetGlyph(const vcl::Bitmap& Value) {
    Invalidate();
    // The kept copy must go before the assignment: with an empty Value, GlyphChanged would find it
    // and load the old picture back.
    kept_.reset();
    original_.assign(Value);  // raises GlyphChanged
    size_ = QSize(Value.width(), Value.height());
    if (Value.height() > 0) {
        transparentColor_ = Value.transparentColor();
        // The number of pictures is guessed from square cells: 64 x 16 gives 4, while 80 x 16
        // would give 5 and counts as one picture. A width that is no multiple of the height leaves
        // numGlyphs_ as it was.
        if (Value.width() % Value.height() == 0) {
            const int n = Value.width() / Value.height();
            numGlyphs_ = n > 4 ? 1 : n;
        }
    }
}

void TButtonGlyph::SetNumGlyphs(int Value) {
    // Zero is refused because numGlyphs_ divides the bitmap's width in CreateButtonGlyph and
    // CalcButtonLayout.
    if (Value == 0 || Value == numGlyphs_)
        return;
    Invalidate();
    numGlyphs_ = Value;
    GlyphChanged();
}

void TButtonGlyph::GlyphChanged() {
    // The source must be back in original_ before kept_ is reset below, since the stream may hold
    // the only copy.
    RestoreOriginal();
    if (!original_.empty())
        transparentColor_ = original_.transparentColor();
    Invalidate();
    kept_.reset();
    size_ = QSize(original_.width(), original_.height());
    if (OnChange)
        OnChange();
}

void TButtonGlyph::Invalidate() {
    for (int& index : indexes_) {
        if (index != -1 && list_)
            list_->Delete(index);
        index = -1;
    }
    // The slots are freed first, because ReturnList keeps a list that still counts pictures. list_
    // is then cleared, as the list may be gone.
    if (list_ && cache)
        cache->ReturnList(list_);
    list_ = nullptr;
}

QImage TButtonGlyph::StateImage(TButtonState State, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(vcl::toQColor(vcl::clBtnFace));
    // The state's number picks the picture, and a state beyond the last one falls back to the
    // first. With 16-pixel pictures, state number 2 is cut from x = 32.
    const int picture = int(State) < numGlyphs_ ? int(State) : 0;
    const QImage source = original_.image().copy(picture * width, 0, width, height);
    const QColor face = vcl::toQColor(vcl::clBtnFace), highlight = vcl::toQColor(vcl::clBtnHighlight),
                 shadow = vcl::toQColor(vcl::clBtnShadow);
    if (State != bsDisabled) {
        QPainter(&image).drawImage(0, 0, source);
        return image;
    }
    const QRgb transparent = vcl::toQColor(transparentColor_).rgb();
    if (numGlyphs_ > 1) {
        // The button's own disabled picture, turned into the desktop's colours.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Alpha is forced to opaque so that the pixel compares equal to qRgb values, which
                // are opaque. White is tested first, so it becomes the highlight even when it is
                // also the transparent colour.
                const QRgb c = source.pixel(x, y) | 0xFF000000u;
                image.setPixelColor(x, y,
                                    c == qRgb(255, 255, 255)   ? highlight
                                    : c == qRgb(128, 128, 128) ? shadow
                                    : c == transparent         ? face
                                                               : QColor(c));
            }
        return image;
    }
    // Embossed: the picture's shape in the highlight colour one pixel right and down, then in place in
    // the shadow colour. The shape is every pixel that is neither transparent nor white.
    const QRgb mask = original_.transparentMode() == vcl::TransparentMode::Fixed
                          ? transparent
                          : vcl::toQColor(defaultMask(source)).rgb();
    const auto inShape = [&](int x, int y) {
        const QRgb c = source.pixel(x, y) | 0xFF000000u;
        return c != mask && c != qRgb(255, 255, 255);
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (inShape(x, y) && x + 1 < width && y + 1 < height)
                image.setPixelColor(x + 1, y + 1, highlight);
    // A second pass is needed: the shadow must cover the highlight wherever the shifted shape
    // overlaps the shape itself.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (inShape(x, y))
                image.setPixelColor(x, y, shadow);
    return image;
}

// Makes a state's image at its first use and returns its index in list_, or -1 when there is no
// picture to show. Later calls return the stored index without loading the source bitmap.
int TButtonGlyph::CreateButtonGlyph(TButtonState State) {
    // Without a third picture the pressed button shares the image of bsUp, so no second copy is
    // stored.
    if (State == bsDown && numGlyphs_ < 3)
        State = bsUp;
    if (indexes_[State] != -1 || size_.width() <= 0 || size_.height() <= 0)
        return indexes_[State];
    RestoreOriginal();
    if (original_.empty())
        return -1;
    const int width = original_.width() / numGlyphs_, height = original_.height();
    if (width <= 0)
        return -1;
    if (!list_)
        list_ = ensureCache().GetList(width, height);
    const QImage image = StateImage(State, width, height);
    vcl::Color maskColor = defaultMask(image);
    // A disabled image has been repainted and its background is now clBtnFace, so
    // transparentColor_ would not match it; its bottom-left pixel serves instead.
    if (State != bsDisabled && original_.transparentMode() == vcl::TransparentMode::Fixed)
        maskColor = transparentColor_;
    indexes_[State] = list_->AddMasked(image, maskColor);
    // From now on the source bitmap lives as its BMP form only.
    kept_ = std::make_unique<TSmallMemoryStream>();
    original_.saveToStream(*kept_);
    // Clearing without quiet_ would run GlyphChanged, which would discard the image just added.
    quiet_ = true;
    original_.clear();
    quiet_ = false;
    return indexes_[State];
}

void TButtonGlyph::CalcButtonLayout(vcl::Canvas& Canvas, const vcl::Rect& Client, QPoint Offset,
                                    const QString& Caption, TButtonLayout Layout, int Margin, int Spacing,
                                    QPoint& GlyphPos, vcl::Rect& TextBounds, unsigned BiDiFlags) {
    if (BiDiFlags & vcl::DT_RTLREADING) {
        if (Layout == blGlyphLeft)
            Layout = blGlyphRight;
        else if (Layout == blGlyphRight)
            Layout = blGlyphLeft;
    }
    const QSize client(Client.width(), Client.height());
    // The size comes from size_, because original_ may be empty at this point with the source kept
    // in the stream.
    const QSize glyph = size_.width() > 0 ? QSize(size_.width() / numGlyphs_, size_.height()) : QSize(0, 0);
    QSize text(0, 0);
    TextBounds = {0, 0, 0, 0};
    if (!Caption.isEmpty()) {
        TextBounds = {0, 0, client.width(), 0};
        Canvas.drawText(TextBounds, Caption, vcl::DT_CALCRECT | BiDiFlags);
        text = QSize(TextBounds.width(), TextBounds.height());
    }
    const bool across = Layout == blGlyphLeft || Layout == blGlyphRight;
    QPoint glyphPos, textPos;
    if (across) {
        // The added 1 puts an odd spare pixel above: 16 in a height of 21 starts at 3 and leaves 2
        // below.
        glyphPos.setY((client.height() - glyph.height() + 1) / 2);
        textPos.setY((client.height() - text.height() + 1) / 2);
    } else {
        glyphPos.setX((client.width() - glyph.width() + 1) / 2);
        textPos.setX((client.width() - text.width() + 1) / 2);
    }
    // With only one of the two present there is no gap to share out, so a Margin of -1 simply
    // centres it.
    if (text.width() == 0 || glyph.width() == 0)
        Spacing = 0;
    const int room = across ? client.width() : client.height();
    const int glyphLength = across ? glyph.width() : glyph.height();
    const int textLength = across ? text.width() : text.height();
    // -1 means "work it out". For a room of 100, a glyph of 16 and a text of 40: both -1 gives 14
    // and 14; Spacing 4 gives a Margin of 20; Margin 4 with Spacing -1 gives 20, which centres the
    // text in what is left.
    if (Margin == -1) {
        if (Spacing == -1) {
            Margin = (room - (glyphLength + textLength)) / 3;
            Spacing = Margin;
        } else {
            Margin = (room - (glyphLength + Spacing + textLength) + 1) / 2;
        }
    } else if (Spacing == -1) {
        Spacing = (room - (Margin + glyphLength) - textLength) / 2;
    }
    switch (Layout) {
        case blGlyphLeft:
            glyphPos.setX(Margin);
            textPos.setX(glyphPos.x() + glyph.width() + Spacing);
            break;
        case blGlyphRight:
            glyphPos.setX(client.width() - Margin - glyph.width());
            textPos.setX(glyphPos.x() - Spacing - text.width());
            break;
        case blGlyphTop:
            glyphPos.setY(Margin);
            textPos.setY(glyphPos.y() + glyph.height() + Spacing);
            break;
        case blGlyphBottom:
            glyphPos.setY(client.height() - Margin - glyph.height());
            textPos.setY(glyphPos.y() - Spacing - text.height());
            break;
    }
    const QPoint shift(Client.left + Offset.x(), Client.top + Offset.y());
    GlyphPos = glyphPos + shift;
    TextBounds = {textPos.x() + shift.x(), textPos.y() + shift.y(), textPos.x() + shift.x() + text.width(),
                  textPos.y() + shift.y() + text.height()};
}

vcl::Rect TButtonGlyph::Draw(vcl::Canvas& Canvas, const vcl::Rect& Client, QPoint Offset,
                             const QString& Caption, TButtonLayout Layout, int Margin, int Spacing,
                             TButtonState State, bool Transparent, unsigned BiDiFlags) {
    QPoint glyphPos;
    vcl::Rect textBounds;
    CalcButtonLayout(Canvas, Client, Offset, Caption, Layout, Margin, Spacing, glyphPos, textBounds,
                     BiDiFlags);
    const int index = CreateButtonGlyph(State);
    if (index >= 0 && list_)
        list_->draw(Canvas, glyphPos.x(), glyphPos.y(), index, Transparent || State == bsExclusive,
                    vcl::clBtnFace);
    if (!Caption.isEmpty()) {
        // The clear brush keeps the caption from painting a background over the button. Brush and
        // font colour are put back afterwards, since the canvas belongs to the caller.
        const vcl::Brush brush = Canvas.brush();
        Canvas.setBrush({brush.color, vcl::bsClear});
        const unsigned flags = vcl::DT_CENTER | vcl::DT_VCENTER | BiDiFlags;
        if (State == bsDisabled) {
            const vcl::Color color = Canvas.font().color;
            // The disabled caption is embossed like the picture: highlight one pixel right and
            // down, then shadow over it. drawText gets copies, so the returned textBounds stays as
            // laid out.
            vcl::Rect shifted{textBounds.left + 1, textBounds.top + 1, textBounds.right + 1,
                              textBounds.bottom + 1};
            Canvas.setFontColor(vcl::clBtnHighlight);
            Canvas.drawText(shifted, Caption, flags);
            Canvas.setFontColor(vcl::clBtnShadow);
            vcl::Rect inPlace = textBounds;
            Canvas.drawText(inPlace, Caption, flags);
            Canvas.setFontColor(color);
        } else {
            vcl::Rect inPlace = textBounds;
            Canvas.drawText(inPlace, Caption, flags);
        }
        Canvas.setBrush(brush);
    }
    return textBounds;
}
