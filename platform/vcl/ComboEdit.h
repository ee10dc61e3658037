// The combo edit: a masked line with an ellipsis button at its right end. The button, or F4 in the line,
// runs OnButton. The line taking the focus runs OnEnter; losing it to another control of the window (not
// to a dialog or a popup that the button opened) runs OnExit. Line and button fill the frame's inside;
// there is no frame unless the user of the edit sets one. Table boxes use it as their in-place editor
// of codes and dates.
#pragma once

#include <QFrame>

#include <functional>

class QToolButton;

namespace vcl {

class MaskEdit;

class ComboEdit : public QFrame {
    Q_OBJECT
  public:
    static constexpr int ButtonWidth = 15;

    explicit ComboEdit(QWidget* parent);

    // Shows the text under the mask; the editor counts as not modified.
    void Open(const QString& mask, const QString& text);
    QString Text() const;
    void SetText(const QString& text);
    // Typed into since Open, or marked.
    bool IsModified() const;
    void MarkModified() { marked_ = true; }

    MaskEdit* Edit() const { return edit_; }
    QToolButton* Button() const { return button_; }
    std::function<void()> OnButton;
    std::function<void()> OnEnter;
    std::function<void()> OnExit;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    MaskEdit* edit_ = nullptr;
    QToolButton* button_ = nullptr;
    QString opened_;
    bool marked_ = false;
};

}  // namespace vcl
