// The months of a temporary import or export: the user gives the whole and part months, and the dialog
// can show the conditionally assessed duties and taxes with the payment for the period at 3 per cent of
// that sum a month. The cargo declaration's payment calculation asks through it.
#pragma once

#include <QDialog>
#include <QString>

class QFrame;
class QLabel;
class QPushButton;
class QSpinBox;

class TfrmGetMonths : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmGetMonths(QWidget* parent = nullptr);

    // Shows the dialog on the months with the question; on OK the months take the spin's value. With
    // hideSums the two sum rows are hidden and the dialog shrinks to the question.
    static bool AskTemporaryMonths(int& months, const QString& fontName, const QString& question,
                                   bool hideSums, double sum);

    // The payment row for the spin's months.
    void spMonthsChange();

    double Summa = 0;
    QFrame* TotalBevel = nullptr;
    QLabel* lblSumma = nullptr;
    QLabel* pnlSumma = nullptr;
    QLabel* lblPenalty = nullptr;
    QLabel* pnlPenalty = nullptr;
    QLabel* lblMonths = nullptr;
    QSpinBox* spMonths = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

    // Arranges the dialog for the sum and question; what AskTemporaryMonths does before it shows it.
    void Prepare(int months, const QString& fontName, const QString& question, bool hideSums, double sum);

  protected:
    void keyPressEvent(QKeyEvent* e) override;
};

// The asker the program installs for the payment calculation's months question.
void InstallTemporaryMonthsDialog();
