// A question answered by pressing one of several buttons made from texts: "caption|hint" or a plain
// caption. The answer is the pressed button's place counted from 1, or 0 when the window is closed
// without a choice (Escape, the close box).
#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

class QPushButton;

class TChoiceDialog : public QDialog {
    Q_OBJECT
  public:
    // A blank item makes no button but keeps its place. The button of item preselect (from 0) has the
    // focus. Buttons are named "BTN" + the item's place from 0.
    TChoiceDialog(const QString& text, const QString& caption, int preselect, const QStringList& items,
                  QWidget* parent = nullptr);
    int run();
    const QList<QPushButton*>& Buttons() const { return buttons_; }

  private:
    QString text_;
    QList<QPushButton*> buttons_;
};

// Shows the question window modally and gives the chosen item's number from 1, 0 without a choice.
int ChoiceDialog(const QString& text, const QString& caption, int preselect, const QStringList& items);
