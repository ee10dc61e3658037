// The value label of the document forms: a painted text in a box, typed and masked like a picture field
// (data type and picture mask); a disabled label is drawn without its background. It only shows what the
// value binding gives it; input goes through the document window.
#pragma once

#include "core/ui/ExtValueControl.h"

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

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int dataType_ = 0;
    QString mask_;
    QString text_;
    bool showZero_ = false;
    bool upperCase_ = false;
    bool changed_ = false;
    bool border_ = true;
    QColor fontColor_ = Qt::black;
    QColor normalFontColor_;
};
