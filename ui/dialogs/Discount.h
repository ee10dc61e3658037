// The extra costs and discount dialog of the goods assortment: the user gives a percentage and/or an
// amount in the goods' currency, as extra costs that raise every line's cost or as a discount that
// lowers it. The dialog only collects the values; the assortment window applies them.
#pragma once

#include <QDialog>
#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TfrmDiscount : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmDiscount(QWidget* owner = nullptr);

    QString HelpDop;
    QString HelpDiscount;
    double Percent = 0;
    double Absolute = 0;
    // Set when Apply found a value above 0.
    bool ValuesGiven = false;
    // 1 extra costs, 0 discount.
    int Mode = 1;

    void rbtDopClick();
    void rbtDiscountClick();
    // Takes both entries; an entry that holds no number is reported and the dialog stays open.
    void btnApplyClick();

    QPushButton* btnApply = nullptr;
    QGroupBox* gboxTypeDiscount = nullptr;
    QRadioButton* rbtDop = nullptr;
    QRadioButton* rbtDiscount = nullptr;
    QLineEdit* edtDiscount = nullptr;
    QLineEdit* edtDiscountAbsolute = nullptr;
    QLabel* lblHelp = nullptr;

  protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void setMode(int mode);
    // The key's verdict for the entry: true when it is taken care of here.
    bool entryKey(QLineEdit* entry, QKeyEvent* key);
};
