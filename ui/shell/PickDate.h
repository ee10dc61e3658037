// The date dialog "Укажите дату": a month calendar with Saturdays and Sundays in red and the date as
// text (dd.mm.yyyy) above it, which the calendar and typing keep in step.
#pragma once

#include "platform/rtl/DateTime.h"

#include <QDialog>

class QCalendarWidget;
class QLineEdit;

class TPickDateDialog : public QDialog {
    Q_OBJECT
  public:
    explicit TPickDateDialog(QWidget* parent = nullptr);
    void SetDate(rtl::DateTime date);
    // The typed date when it is one, else the calendar's.
    rtl::DateTime Date() const;

    QLineEdit* edDate = nullptr;
    QCalendarWidget* Calendar = nullptr;
};

// Runs the dialog at the date (today when 0); true and the date chosen on OK.
bool PickDate(QWidget* parent, rtl::DateTime& date);
