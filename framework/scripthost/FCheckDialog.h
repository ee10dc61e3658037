// The confirmation with a check box that scripts ask (Lord.CheckDialog): "Да " or "Нет", and the box.
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;

class TCheckDialogForm : public QDialog {
    Q_OBJECT
  public:
    explicit TCheckDialogForm(QWidget* parent = nullptr);

    QLabel* Question = nullptr;
    QCheckBox* Check = nullptr;
};

// True when answered "Да "; checked gets the box's state.
bool CheckDialog(const QString& question, const QString& checkText, bool& checked);
