// The document package's tool-bar button: a push button with a picture and a caption that works alone,
// as one of a group of exclusive buttons, or as a toggle, painted in fixed greys whatever the desktop's
// colours. Its pictures are cut from one source bitmap into an image per state (up, disabled, down,
// exclusive); the images of all buttons of one picture size share one image list, and once a button's
// images exist its source bitmap is kept only as a BMP copy in memory.
#pragma once

#include "platform/vcl/Bitmap.h"
#include "platform/vcl/ImageList.h"

#include <QIODevice>
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QAction;

enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
enum TButtonState { bsUp, bsDisabled, bsDown, bsExclusive };
enum TButtonStyle { bsAutoDetect, bsWin31, bsNew };

// A memory stream that grows in small steps: a requested capacity of at least 1 becomes the request
// plus 79 with the bits of 79 cleared, 0 releases the memory, and the block moves only when the
// capacity changes.
class TSmallMemoryStream : public QIODevice {
  public:
    TSmallMemoryStream();
    ~TSmallMemoryStream() override;

    qint64 Capacity() const { return capacity_; }
    void SetCapacity(qint64 request);
    const char* Memory() const { return block_.get(); }
    qint64 size() const override { return size_; }
    bool isSequential() const override { return false; }

  protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

  private:
    std::unique_ptr<char[]> block_;
    qint64 capacity_ = 0;
    qint64 size_ = 0;
};

// The image list of one picture size, with a map of its used slots; freed slots are used again.
class TGlyphList : public vcl::ImageList {
  public:
    TGlyphList(int width, int height);
    // The first free slot; a new empty image when every slot is used.
    int AllocateIndex();
    // Stores the image with its mask for maskColor in a free slot; the slot.
    int AddMasked(const QImage& image, vcl::Color maskColor);
    // Frees the slot; its image stays for reuse.
    void Delete(int index);
    // Slots in use.
    int Count() const { return count_; }

  private:
    std::vector<bool> used_;
    int count_ = 0;
};

// The image lists of all buttons, at most one per size.
class TGlyphCache {
  public:
    // The list of that size, searched from the most recently added; made when there is none.
    TGlyphList* GetList(int width, int height);
    // Frees the list once it holds no image.
    void ReturnList(TGlyphList* list);
    bool Empty() const { return lists_.empty(); }
    int ListCount() const { return int(lists_.size()); }

  private:
    std::vector<std::unique_ptr<TGlyphList>> lists_;
};

// The module's one cache; nullptr while there is none.
TGlyphCache* GlyphCache();

class TButtonGlyph {
  public:
    TButtonGlyph();
    ~TButtonGlyph();
    TButtonGlyph(const TButtonGlyph&) = delete;
    TButtonGlyph& operator=(const TButtonGlyph&) = delete;

    // The source bitmap, brought back from the kept copy when its images have been made.
    vcl::Bitmap& Glyph();
    void SetGlyph(const vcl::Bitmap& Value);
    int NumGlyphs() const { return numGlyphs_; }
    void SetNumGlyphs(int Value);
    vcl::Color TransparentColor() const { return transparentColor_; }
    // The slot of the state's image in the glyph list, made when missing; -1 without a picture.
    int CreateButtonGlyph(TButtonState State);
    // Releases the images; source bitmap, size and kept copy stay so that they can be made again.
    void Invalidate();
    // Glyph position and text rectangle in Client, moved by Offset.
    void CalcButtonLayout(vcl::Canvas& Canvas, const vcl::Rect& Client, QPoint Offset, const QString& Caption,
                          TButtonLayout Layout, int Margin, int Spacing, QPoint& GlyphPos,
                          vcl::Rect& TextBounds, unsigned BiDiFlags);
    // Draws picture and caption; the text rectangle.
    vcl::Rect Draw(vcl::Canvas& Canvas, const vcl::Rect& Client, QPoint Offset, const QString& Caption,
                   TButtonLayout Layout, int Margin, int Spacing, TButtonState State, bool Transparent,
                   unsigned BiDiFlags);

    std::function<void()> OnChange;

    TGlyphList* GlyphList() const { return list_; }
    int Index(TButtonState State) const { return indexes_[State]; }
    const TSmallMemoryStream* KeptCopy() const { return kept_.get(); }

  private:
    void GlyphChanged();
    void RestoreOriginal();
    QImage StateImage(TButtonState State, int width, int height);

    vcl::Bitmap original_;
    QSize size_;
    std::unique_ptr<TSmallMemoryStream> kept_;
    TGlyphList* list_ = nullptr;
    std::array<int, 4> indexes_{-1, -1, -1, -1};
    vcl::Color transparentColor_ = vcl::clOlive;
    int numGlyphs_ = 1;
    bool quiet_ = false;  // the source bitmap changes without it being a new picture
};

// Draws a new-style down button's face (a flat sunken edge); the rectangle inside: Client less 1 at the
// top and left and 2 at the right and bottom, moved by (1, 1) when down.
vcl::Rect DrawButtonFace(vcl::Canvas& Canvas, const vcl::Rect& Client, int BevelWidth, TButtonStyle Style,
                         bool IsRounded, bool IsDown, bool IsFocused);

class TUniButton : public QWidget {
    Q_OBJECT
  public:
    using TNotifyEvent = std::function<void(QObject* Sender)>;
    using TMouseEvent = std::function<void(QObject* Sender, Qt::MouseButton Button,
                                           Qt::KeyboardModifiers Shift, int X, int Y)>;
    using TMouseMoveEvent = std::function<void(QObject* Sender, Qt::KeyboardModifiers Shift, int X, int Y)>;

    explicit TUniButton(QWidget* Owner = nullptr);
    ~TUniButton() override;

    bool AllowAllUp() const { return allowAllUp_; }
    void SetAllowAllUp(bool Value);
    int GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int Value);
    bool Down() const { return down_; }
    void SetDown(bool Value);
    const QString& Caption() const { return caption_; }
    void SetCaption(const QString& Value);
    bool Flat() const { return flat_; }
    void SetFlat(bool Value);
    vcl::Bitmap& Glyph() { return glyph_.Glyph(); }
    void SetGlyph(const vcl::Bitmap& Value);
    TButtonLayout Layout() const { return layout_; }
    void SetLayout(TButtonLayout Value);
    int Margin() const { return margin_; }
    // Values below -1 are refused.
    void SetMargin(int Value);
    int NumGlyphs() const { return glyph_.NumGlyphs(); }
    // Values above 4 become 4.
    void SetNumGlyphs(int Value);
    int Spacing() const { return spacing_; }
    void SetSpacing(int Value);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool Value);
    QAction* Action() const { return action_; }
    void SetAction(QAction* Value);

    TNotifyEvent OnClick, OnDblClick;
    TMouseEvent OnMouseDown, OnMouseUp;
    TMouseMoveEvent OnMouseMove;

    // Makes the image of the state the button starts in.
    void Loaded();
    void Click();
    void UpdateTracking();

    TButtonState State() const { return state_; }
    bool MouseInControl() const { return mouseInControl_; }
    TButtonGlyph& ButtonGlyph() { return glyph_; }
    // Buttons that exist now.
    static int ButtonCount();

  protected:
    bool event(QEvent* e) override;
    void changeEvent(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    virtual void ActionChange(bool CheckDefaults);

  private:
    void MouseDown(QMouseEvent* e);
    void MouseEnter();
    void MouseLeave();
    void UpdateExclusive();
    void ButtonPressed(int Group, TUniButton* Sender);
    void SysColorChange();
    bool Inside(QPoint p) const;
    unsigned BiDiFlags() const;

    TButtonGlyph glyph_;
    QString caption_;
    TButtonState state_ = bsUp;
    TButtonLayout layout_ = blGlyphLeft;
    int groupIndex_ = 0;
    int margin_ = -1;
    int spacing_ = 4;
    bool down_ = false;
    bool allowAllUp_ = false;
    bool flat_ = false;
    bool transparent_ = true;
    bool dragging_ = false;
    bool mouseInControl_ = false;
    int accelerator_ = 0;
    QPointer<QAction> action_;
};
