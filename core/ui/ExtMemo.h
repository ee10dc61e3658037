// The multi-line value label of the document forms: painted lines in a box, with an optional companion
// button that follows its visibility and enabled state. Replacing the lines tells OnHaveChanged, so a
// caller that fills it from a value suspends that event for the time of the fill.
#pragma once

#include <QColor>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

class TExtMemo : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int HelpContext READ HelpContext WRITE SetHelpContext)
    Q_PROPERTY(int MenuContext READ MenuContext WRITE SetMenuContext)
    Q_PROPERTY(QColor Color READ Color WRITE SetColor)

  public:
    explicit TExtMemo(QWidget* parent = nullptr);

    const QStringList& Lines() const { return lines_; }
    // Takes the lines, tells OnHaveChanged, repaints and lays the lines out again.
    void SetLines(const QStringList& lines);
    // Holds repaints and layout while the lines are filled piece by piece; EndUpdate does both once.
    void BeginUpdate() { ++updating_; }
    void EndUpdate();

    void SetEnabled(bool on);
    void SetVisible(bool on);
    QWidget* AddButton() const { return addButton_; }
    void SetAddButton(QWidget* button) { addButton_ = button; }

    int HelpContext() const { return helpContext_; }
    void SetHelpContext(int context) { helpContext_ = context; }
    int MenuContext() const { return menuContext_; }
    void SetMenuContext(int context) { menuContext_ = context; }
    const QColor& Color() const { return color_; }
    // An own colour ends ParentColor.
    void SetColor(const QColor& color);
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool on);

    std::function<void(TExtMemo*)> OnHaveChanged;
    std::function<void(TExtMemo*)> OnChange;

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void relayout();

    QStringList lines_;
    int updating_ = 0;
    QPointer<QWidget> addButton_;
    int helpContext_ = 0;
    int menuContext_ = 0;
    QColor color_ = Qt::white;
    bool parentColor_ = false;
};
