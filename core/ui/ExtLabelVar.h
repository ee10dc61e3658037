// The value label of the document forms: a painted text in a box, typed and masked like a picture field
// (data type and picture mask); a disabled label is drawn without its background. It only shows what the
// value binding gives it; input goes through the document window. The text is drawn from the top-left
// corner with tabs expanded and "&" underlining the next character, and with AutoSize the label takes
// the size of its text; its accelerator focuses the control it names.
#pragma once

#include "core/ui/ExtValueControl.h"

#include <QPointer>
#include <QString>

#include <functional>

class TExtLabelVar : public TExtValueControl {
    Q_OBJECT
    Q_PROPERTY(int qDataType READ qDataType WRITE SetqDataType)
    Q_PROPERTY(QString qPictureMask READ qPictureMask WRITE SetqPictureMask)
    Q_PROPERTY(QString TextValue READ TextValue WRITE SetTextValue)
    Q_PROPERTY(bool ShowZero READ ShowZero WRITE SetShowZero)
    Q_PROPERTY(bool Border READ Border WRITE SetBorder)
    Q_PROPERTY(QColor FontColor READ FontColor WRITE SetFontColor)

  public:
    explicit TExtLabelVar(QWidget* parent = nullptr);

    // Picture-field data types: 0 text, 2 logical, 4 integer, 9 real, 14 date.
    int qDataType() const { return dataType_; }
    void SetqDataType(int type) { dataType_ = type; }
    const QString& qPictureMask() const { return mask_; }
    void SetqPictureMask(const QString& mask) { mask_ = mask.left(250); }
    const QString& TextValue() const { return text_; }
    // A text equal to the current one changes nothing. Otherwise the text (upper-cased with UpperCase) is
    // offered to OnChange, which may alter or refuse it; a taken text sets the changed flag and is told to
    // OnHaveChanged.
    void SetTextValue(const QString& text);

    bool UpperCase() const { return upperCase_; }
    void SetUpperCase(bool on) { upperCase_ = on; }
    // Set by every taken text; the document window clears it when it starts editing the value.
    bool Changed() const { return changed_; }
    void ClearChanged() { changed_ = false; }
    // True unless OnValidate says otherwise.
    bool Valid();

    std::function<void(TExtLabelVar*, const QString& oldValue, QString& newValue, bool& action)> OnChange;
    std::function<void(TExtLabelVar*)> OnHaveChanged;
    std::function<void(TExtLabelVar*, bool& valid)> OnValidate;

    // A zero number shows as 0 instead of an empty text.
    bool ShowZero() const { return showZero_; }
    void SetShowZero(bool on) { showZero_ = on; }
    bool Border() const { return border_; }
    void SetBorder(bool on);
    const QColor& FontColor() const { return fontColor_; }
    void SetFontColor(const QColor& color);
    // The font colour the label shows without highlight; invalid until the first highlight remembers it.
    const QColor& NormalFontColor() const { return normalFontColor_; }
    void SetNormalFontColor(const QColor& color) { normalFontColor_ = color; }

    // A disabled label is transparent as well, so that the form shows through it.
    void SetEnabled(bool on) override;
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool on);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool on);
    // Only which edge stays in place when the label sizes itself: a right-aligned label keeps its right
    // edge. The text is always drawn from the left.
    Qt::Alignment Alignment() const { return alignment_; }
    void SetAlignment(Qt::Alignment alignment) { alignment_ = alignment; }
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool on);
    bool ShowAccelChar() const { return showAccelChar_; }
    void SetShowAccelChar(bool on);
    // The control its accelerator gives the focus to.
    QWidget* FocusControl() const { return focusControl_; }
    void SetFocusControl(QWidget* control);

    // The size of the text as it is painted; an empty text (or a lone "&") counts as one blank.
    QSize TextExtent() const;
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* e) override;
    void changeEvent(QEvent* e) override;

  private:
    QString shownText() const;
    void adjustBounds();
    void updateAccelerator();

    int dataType_ = 0;
    QString mask_;
    QString text_;
    bool showZero_ = false;
    bool upperCase_ = false;
    bool changed_ = false;
    bool border_ = false;
    bool transparent_ = false;
    bool autoSize_ = true;
    bool wordWrap_ = false;
    bool showAccelChar_ = true;
    Qt::Alignment alignment_ = Qt::AlignLeft;
    QPointer<QWidget> focusControl_;
    int accelerator_ = 0;
    QColor fontColor_ = Qt::black;
    QColor normalFontColor_;
};
