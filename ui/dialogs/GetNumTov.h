// The goods number input: asked by the goods assortment store when it cannot tell which goods item an
// assortment belongs to. A number is kept only once it is accepted, so closing the window by its frame
// hands over the last accepted number (0 when none), never a refused one.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TfrmGetNumTov : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmGetNumTov(QWidget* parent = nullptr);

    // The goods numbers a declaration holds.
    static constexpr int MaxGoodsNumber = 100;

    // The number accepted last; 0 when none was.
    int Result = 0;

    QLineEdit* edtNumTov = nullptr;
    QLabel* StaticText1 = nullptr;
    QPushButton* btnOK = nullptr;

    // A whole number from 1 to 100 is kept and closes the window; anything else is told and the window
    // stays open.
    void btnOKClick();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Shows the input modally; the number given, 0 when none was.
int AskGoodsNumberInDialog();
