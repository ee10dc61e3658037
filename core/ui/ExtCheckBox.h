// The program's check box: a plain check box that also says when the mouse comes onto it and leaves it,
// so that a window can show a help line for the option under the mouse. The settings find it by its
// class name.
#pragma once

#include <QCheckBox>

#include <functional>

class TExtCheckBox : public QCheckBox {
    Q_OBJECT
  public:
    using QCheckBox::QCheckBox;

    // Fired only while the box is enabled.
    std::function<void(TExtCheckBox*)> OnMouseEnter;
    std::function<void(TExtCheckBox*)> OnMouseLeave;

  protected:
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
};
