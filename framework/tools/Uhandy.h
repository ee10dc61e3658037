// The numeric edit of the designer's dialogs: a floating number shown in a display format ("%.2f" for
// centimetres), kept within MinNumber and MaxNumber and stepped by Increment with the arrows and the
// arrow keys. OnChange tells of changes the user makes, by typing or stepping; a number set by the
// program (SetNumber, SetInteger) is never told.
#pragma once

#include <QAbstractSpinBox>

#include <functional>

class THandy : public QAbstractSpinBox {
    Q_OBJECT
  public:
    using TNotifyEvent = std::function<void(QObject* Sender)>;

    explicit THandy(QWidget* Owner = nullptr);

    double Number() const { return number_; }
    // Kept within the bounds.
    void SetNumber(double Value);
    // The number to the nearest whole one.
    int GetInteger() const;
    void SetInteger(int Value);

    double MinNumber() const { return min_; }
    double MaxNumber() const { return max_; }
    // The number is moved inside the new bounds.
    void SetMinNumber(double Value);
    void SetMaxNumber(double Value);
    double Increment = 1;
    const QString& DisplayFormat() const { return format_; }
    void SetDisplayFormat(const QString& Format);

    TNotifyEvent OnChange;

    void stepBy(int steps) override;

  protected:
    StepEnabled stepEnabled() const override;
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

  private:
    double Clamped(double value) const;
    void Show();
    // A number the user gave: kept and told when it differs.
    void UserNumber(double value);
    void Typed(const QString& text);

    double number_ = 0;
    double min_ = 0, max_ = 100;
    QString format_ = QStringLiteral("%g");
};
