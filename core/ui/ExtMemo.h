// The multi-line value label of the document forms: painted lines in a box, with an optional companion
// button that follows its visibility and enabled state. Replacing the lines tells OnHaveChanged, so a
// caller that fills it from a value suspends that event for the time of the fill. The lines are drawn
// from the top-left corner with tabs expanded, word-wrapped on request; the memo never sizes itself.
#pragma once

#include "core/ui/ExtValueControl.h"

#include <QStringList>

#include <functional>

class TExtMemo : public TExtValueControl {
    Q_OBJECT
  public:
    explicit TExtMemo(QWidget* parent = nullptr);

    const QStringList& Lines() const { return lines_; }
    // Takes the lines, tells OnHaveChanged, repaints and lays the lines out again.
    void SetLines(const QStringList& lines);
    // Holds repaints and layout while the lines are filled piece by piece; EndUpdate does both once.
    void BeginUpdate() { ++updating_; }
    void EndUpdate();

    // An own colour ends ParentColor.
    void SetColor(const QColor& color) override;
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool on);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool on);

    std::function<void(TExtMemo*)> OnHaveChanged;
    std::function<void(TExtMemo*)> OnChange;

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void relayout();

    QStringList lines_;
    int updating_ = 0;
    bool parentColor_ = false;
    bool wordWrap_ = false;
};
