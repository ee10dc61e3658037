// The value label of the document forms: a painted text in a box, typed and masked like a picture field
// (data type and picture mask), with an optional companion button that follows its visibility and
// enabled state. It only shows what the value binding gives it; input goes through the document window.
#pragma once

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

class TExtLabelVar : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int qDataType READ qDataType WRITE SetqDataType)
    Q_PROPERTY(QString qPictureMask READ qPictureMask WRITE SetqPictureMask)
    Q_PROPERTY(QString TextValue READ TextValue WRITE SetTextValue)
    Q_PROPERTY(int HelpContext READ HelpContext WRITE SetHelpContext)
    Q_PROPERTY(int MenuContext READ MenuContext WRITE SetMenuContext)
    Q_PROPERTY(bool ShowZero READ ShowZero WRITE SetShowZero)
    Q_PROPERTY(bool Border READ Border WRITE SetBorder)
    Q_PROPERTY(QColor Color READ Color WRITE SetColor)
    Q_PROPERTY(QColor FontColor READ FontColor WRITE SetFontColor)

  public:
    explicit TExtLabelVar(QWidget* parent = nullptr);

    // Picture-field data types: 0 text, 2 logical, 4 integer, 9 real, 14 date.
    int qDataType() const { return dataType_; }
    void SetqDataType(int type) { dataType_ = type; }
    const QString& qPictureMask() const { return mask_; }
    void SetqPictureMask(const QString& mask) { mask_ = mask.left(250); }
    const QString& TextValue() const { return text_; }
    void SetTextValue(const QString& text);

    // Both also apply to the companion button; a disabled label is drawn without its background.
    void SetEnabled(bool on);
    void SetVisible(bool on);
    QWidget* AddButton() const { return addButton_; }
    void SetAddButton(QWidget* button) { addButton_ = button; }

    int HelpContext() const { return helpContext_; }
    void SetHelpContext(int context) { helpContext_ = context; }
    int MenuContext() const { return menuContext_; }
    void SetMenuContext(int context) { menuContext_ = context; }
    // A zero number shows as 0 instead of an empty text.
    bool ShowZero() const { return showZero_; }
    void SetShowZero(bool on) { showZero_ = on; }
    bool Border() const { return border_; }
    void SetBorder(bool on);
    const QColor& Color() const { return color_; }
    void SetColor(const QColor& color);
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
    QPointer<QWidget> addButton_;
    int helpContext_ = 0;
    int menuContext_ = 0;
    bool showZero_ = false;
    bool border_ = true;
    QColor color_ = Qt::white;
    QColor fontColor_ = Qt::black;
    QColor normalFontColor_;
};
