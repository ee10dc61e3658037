// "Выбрать записи ": the range of archive numbers whose documents the browser marks, with the choice of
// adding them to the marks already made.
#pragma once

#include <QDialog>

class QCheckBox;
class QSpinBox;

class TfmArch : public QDialog {
    Q_OBJECT
  public:
    explicit TfmArch(QWidget* parent = nullptr);

    // Both boxes are limited to first..last and start at first. On OK the two numbers come back in
    // ascending order with the tick of "Добавить к выделенным"; false on "Отменить".
    bool Execute(int& first, int& last, bool& add);

    QSpinBox* Spin1 = nullptr;
    QSpinBox* Spin2 = nullptr;
    QCheckBox* cbAdd = nullptr;

  protected:
    void showEvent(QShowEvent* event) override;
};
