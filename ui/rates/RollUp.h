// The desk calculator "Калькулятор": a paper tape whose last line is the value being typed, the four
// operations with percent and sign, two memory cells, the currency calculator for a value, and the value
// carried into the box it was opened for. Tape lines are "%1s %20s %1s": the sign, the number without
// its sign right-aligned in 20 characters and the operation that follows the line.
#pragma once

#include "ui/kit/HelpBtnForm.h"

#include <QPointer>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class TRollUp : public THelpBtnForm {
    Q_OBJECT
  public:
    explicit TRollUp(QWidget* parent = nullptr);

    // The keys.
    void Digit(int digit);
    void Point();
    void Sign();
    void Back();
    void Clear();
    // '%', '/', 'x' (or '*'), '-', '+' or '='.
    void Operation(QChar op);
    void StoreMemory(int cell);
    void RecallMemory(int cell);
    void CurrencyCalculatorClick();
    void SelectClick();
    // A drop of the source's text onto the tape; false when the source is refused (the tape itself).
    bool AcceptsDropFrom(const QObject* source) const;
    void DropText(const QString& text);

    // The current value's text (sign included) and the tape's lines.
    QString CurrentText() const;
    QStringList Tape() const;
    QChar PendingOperation() const { return op_; }
    QString Memory(int cell) const { return memory_[cell == 2 ? 1 : 0]; }

    QWidget* Target() const { return target_; }
    void SetTarget(QWidget* target);

    // The separator line: 22 long dashes.
    static QString SeparatorLine();
    // "%1s %20s %1s" of a value's text and the operation character.
    static QString TapeLine(const QString& text, QChar op);

    QListWidget* LBDisplay = nullptr;
    QLineEdit* lMemory = nullptr;
    QPushButton* btnNum[10] = {};
    QPushButton* PointButton = nullptr;
    QPushButton* SignButton = nullptr;
    QPushButton* BackButton = nullptr;
    QPushButton* ClearButton = nullptr;
    QPushButton* PercentButton = nullptr;
    QPushButton* DivideButton = nullptr;
    QPushButton* MulButton = nullptr;
    QPushButton* MinusButton = nullptr;
    QPushButton* PlusButton = nullptr;
    QPushButton* EqualButton = nullptr;
    QPushButton* btnToM1 = nullptr;
    QPushButton* btnToM2 = nullptr;
    QPushButton* btnFromM1 = nullptr;
    QPushButton* btnFromM2 = nullptr;
    QPushButton* btnValueCancl = nullptr;
    QPushButton* btnSelect = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  public:
    void done(int result) override;

  private:
    // True when the key was the calculator's.
    bool handleKey(QKeyEvent* key);
    void refresh();
    void setCurrentText(const QString& text);
    void newLine();
    bool lineIsNumber(int row) const;
    double lineValue(int row) const;
    void savePlacement();

    QChar op_ = u' ';
    QString memory_[2];
    QPointer<QWidget> target_;
};

// The desk calculator of the run; nullptr before the first call.
TRollUp* DeskCalculator();
// Rebinds the calculator to the target (an edit or picture field, or none); show false hides it, true
// shows it, unrolled.
void ShowCalculator(QWidget* target, bool show);
