// What a skin file sets on a window's components: the class library's published properties, which Qt's
// widgets do not have under those names (no Caption, no Font.Color). Each component gets an adapter that
// publishes Caption, Left, Top, Width, Height, Visible, Color, Hint and Font (Color, Size, Name, Style);
// a menu also publishes Items, its items' Caption, Visible and Enabled. Colours are the class library's
// 0x00BBGGRR values.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

class QAction;

class TSkinFont : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Color READ GetColor WRITE SetColor)
    Q_PROPERTY(int Size READ GetSize WRITE SetSize)
    Q_PROPERTY(QString Name READ GetName WRITE SetName)
    Q_PROPERTY(TFontStyles Style READ GetStyle WRITE SetStyle)
  public:
    enum TFontStyle { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
    Q_DECLARE_FLAGS(TFontStyles, TFontStyle)
    Q_FLAG(TFontStyles)

    explicit TSkinFont(QWidget* widget) : widget_(widget) {}
    int GetColor() const;
    void SetColor(int color);
    int GetSize() const;
    void SetSize(int size);
    QString GetName() const;
    void SetName(const QString& name);
    TFontStyles GetStyle() const;
    void SetStyle(TFontStyles style);

  private:
    QPointer<QWidget> widget_;
};

class TSkinControl : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ GetCaption WRITE SetCaption)
    Q_PROPERTY(int Left READ GetLeft WRITE SetLeft)
    Q_PROPERTY(int Top READ GetTop WRITE SetTop)
    Q_PROPERTY(int Width READ GetWidth WRITE SetWidth)
    Q_PROPERTY(int Height READ GetHeight WRITE SetHeight)
    Q_PROPERTY(bool Visible READ GetVisible WRITE SetVisible)
    Q_PROPERTY(int Color READ GetColor WRITE SetColor)
    Q_PROPERTY(QString Hint READ GetHint WRITE SetHint)
    Q_PROPERTY(QObject* Font READ GetFont)
  public:
    explicit TSkinControl(QWidget* widget);
    QString GetCaption() const;
    void SetCaption(const QString& caption);
    int GetLeft() const { return widget_->x(); }
    void SetLeft(int v) { widget_->move(v, widget_->y()); }
    int GetTop() const { return widget_->y(); }
    void SetTop(int v) { widget_->move(widget_->x(), v); }
    int GetWidth() const { return widget_->width(); }
    void SetWidth(int v) { widget_->resize(v, widget_->height()); }
    int GetHeight() const { return widget_->height(); }
    void SetHeight(int v) { widget_->resize(widget_->width(), v); }
    bool GetVisible() const { return !widget_->isHidden(); }
    void SetVisible(bool v) { widget_->setVisible(v); }
    int GetColor() const;
    void SetColor(int color);
    QString GetHint() const { return widget_->toolTip(); }
    void SetHint(const QString& hint) { widget_->setToolTip(hint); }
    QObject* GetFont() { return &font_; }

  protected:
    QPointer<QWidget> widget_;

  private:
    TSkinFont font_;
};

class TSkinMenuItem : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ GetCaption WRITE SetCaption)
    Q_PROPERTY(bool Visible READ GetVisible WRITE SetVisible)
    Q_PROPERTY(bool Enabled READ GetEnabled WRITE SetEnabled)
  public:
    explicit TSkinMenuItem(QAction* action) : action_(action) {}
    QString GetCaption() const;
    void SetCaption(const QString& caption);
    bool GetVisible() const;
    void SetVisible(bool v);
    bool GetEnabled() const;
    void SetEnabled(bool v);

  private:
    QPointer<QAction> action_;
};

class TSkinMenu : public TSkinControl {
    Q_OBJECT
    Q_PROPERTY(QObjectList Items READ GetItems)
  public:
    explicit TSkinMenu(QWidget* menu);
    QObjectList GetItems() const;

  private:
    std::vector<std::unique_ptr<TSkinMenuItem>> items_;
};

// The adapter of a component (a menu's for a menu bar or a menu), made once and owned by the component.
TSkinControl* skinAdapter(QWidget* widget);
// The class library's name of the class behind an object (an adapter tells its component's): the
// "vclClass" property a window gives its components, else one of the class library's for the Qt class.
QString vclClassName(const QObject* object);
