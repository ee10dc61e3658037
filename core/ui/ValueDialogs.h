// Small modal windows that take one value: a number in a spin edit (AskInteger), a number typed as text
// (TfrmForVal, one shared instance), a date range with quarter shortcuts (TfrmSetTime, AskDateRangeText),
// and the columns of the goods table to print (TFrmSetPrinter, one shared instance). Refused input is
// told in the window, which stays open until the user confirms or cancels.
#pragma once

#include "platform/rtl/DateTime.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

class TfrmGetInteger : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmGetInteger(QWidget* parent = nullptr);
    QLabel* rxCaption = nullptr;
    QSpinBox* spEdit = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnHelp = nullptr;
};

// The spin edit starts at value within minimum..maximum, taking at most maxLength characters (0: no
// limit); OK sets value and answers true.
bool AskInteger(const QString& fontName, const QString& caption, const QString& prompt, int minimum,
                int maximum, int maxLength, int& value);

class TfrmForVal : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmForVal(QWidget* parent = nullptr);
    QLineEdit* EVal = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
    // "OK" with an integer in EVal sets both; "Отмена" leaves accepted as it was.
    bool Accepted = false;
    int Value = 0;
    int ShowModal();

  private:
    void okClicked();
};

class TfrmSetTime : public QDialog {
    Q_OBJECT
  public:
    // Clears the dates the date-range windows share.
    explicit TfrmSetTime(QWidget* parent = nullptr);
    QLineEdit* deStart = nullptr;
    QLineEdit* deEnd = nullptr;
    QList<QRadioButton*> rbQuarters;  // quarters 0 to 3
    QRadioButton* rbNoLimits = nullptr;
    QPushButton* btnChoose = nullptr;
    QPushButton* btnCancel = nullptr;

    // The shared dates become start and end (0 is none); on "Выбрать" they are the edits' dates, and the
    // answer is true.
    bool Execute(rtl::DateTime& start, rtl::DateTime& end);
    // The modal result: 1 for "Выбрать", 3 for "Отменить" (2 for the close box).
    int ShowModal();
    // The date of an edit; 0 when it holds none.
    static rtl::DateTime EditDate(const QLineEdit* edit);
    // The first day of the quarter's first month to the last day of its third, of the current year.
    void SetQuarter(int quarter);

    static rtl::DateTime SharedStart;
    static rtl::DateTime SharedEnd;

  protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
};

// "start=end" (dates in the short date format) in, the chosen range "dd.mm.yyyy=dd.mm.yyyy" out (a side
// without a valid date empty); cancelled: "***" when the limits were taken off, else empty.
QString AskDateRangeText(const QString& rangeText);
// A date text with a two-digit year ("dd.mm.yy", 8 characters when trimmed) gets its century: 60 to 99
// are 1960 to 1999, 00 to 59 are 2000 to 2059. Other texts come back as they are.
QString CompleteTwoDigitYear(const QString& text);

class TFrmSetPrinter : public QDialog {
    Q_OBJECT
  public:
    explicit TFrmSetPrinter(QWidget* parent = nullptr);
    // "№", "Места", "Расфасовка", "Физ. единицы изм.", "Доп. единицы изм.", "Вес НЕТТО", "Вес БРУТТО",
    // "Фактурная ст-ть", "Наименование", in this order.
    QList<QCheckBox*> Columns;
    QPushButton* btnSave = nullptr;
    QPushButton* btnCancel = nullptr;
    // "Сохранить" with a column ticked sets it; "Отмена" clears it.
    bool Accepted = false;
    int ShowModal();

  private:
    void saveClicked();
};
