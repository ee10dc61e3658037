// The currency calculator "Калькулятор Валют": an amount converted from one currency into another at the
// rates of the shared rate date (a rate typed by hand counts for the calculation only), and the result
// carried into the box it was called for. One window for the whole run, rebound to each caller's box;
// the desk calculator calls it modally for a value.
#pragma once

#include "ui/kit/GetForm.h"

#include <QPointer>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class TValute;

class TfrmValuteCalc : public TGetForm {
    Q_OBJECT
  public:
    explicit TfrmValuteCalc(QWidget* parent = nullptr);
    ~TfrmValuteCalc() override;

    // The two currency boxes, made on the first call.
    void MakeCurrencyBoxes();
    TValute* FromVal() const { return fromVal_.get(); }
    TValute* ToVal() const { return toVal_.get(); }

    QWidget* Target() const { return target_; }
    void SetTarget(QWidget* target);
    bool Modal() const { return modal_; }
    void SetModal(bool modal) { modal_ = modal; }

    void Recalculate();
    // The currency book for a side (1 or 2).
    void ChooseCurrency(int side);
    // Each named side looks itself up again; a rate field not above 0 takes the box's rate.
    void RefreshSides();
    void SelectClick();
    // The result as a number.
    double Result() const;

    void HandleNavigationKey(QKeyEvent* key, bool& handled) override;

    TComboEdit* cbValName1 = nullptr;
    TComboEdit* cbValName2 = nullptr;
    QLineEdit* Summa1 = nullptr;
    QLineEdit* Curs1 = nullptr;
    QLineEdit* Curs2 = nullptr;
    QLineEdit* Summa2 = nullptr;
    QPushButton* btnSelect = nullptr;
    QPushButton* btnHelp = nullptr;

  protected:
    void showEvent(QShowEvent* event) override;

  public:
    void done(int result) override;

  private:
    TValute* box(int side) const { return side == 1 ? fromVal_.get() : toVal_.get(); }
    QLineEdit* rateField(int side) const { return side == 1 ? Curs1 : Curs2; }
    TComboEdit* nameField(int side) const { return side == 1 ? cbValName1 : cbValName2; }
    void rateChanged(int side);
    void showSide(int side);
    void savePlacement();

    std::unique_ptr<TValute> fromVal_;
    std::unique_ptr<TValute> toVal_;
    QPointer<QWidget> target_;
    bool modal_ = false;
};

// The calculator's window of the run; nullptr before the first call or after CloseCurrencyCalculator.
TfrmValuteCalc* CurrencyCalculator();
// Rebinds the calculator to the target (an edit or picture field, or none) and shows it: modally, giving
// the converted amount on OK and 0 otherwise; else shown and unrolled when show is set.
double ShowCurrencyCalculator(QWidget* target, bool modal, bool show);
void CloseCurrencyCalculator();
// Once a calculator exists, the box an editor enters becomes the target of both calculators.
void InstallCalculatorsRetarget();

// The number a box text stands for: blanks removed, "0" when it is no number.
QString CalculatorAmountText(const QString& text);
// Carries a value into a box: an edit takes the text; a picture field its type's value (whole numbers
// rounded, halves away from zero), marked changed. False when the field refused it.
bool TransferToBox(QWidget* target, const QString& text, double value);
// Gives the focus to the target's window, restored when minimised.
void FocusTargetWindow(QWidget* target);
