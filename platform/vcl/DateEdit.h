// The date edit with a calendar: a masked date entry of day, month and four-digit year (the program's
// date separator between them) and a button at its right end that drops a month calendar down under it.
// A day picked in the calendar goes into the entry and closes the calendar; Escape closes it unchanged.
#pragma once

#include "platform/vcl/MaskedEdit.h"

#include <QDate>
#include <QPointer>

class QAction;
class QCalendarWidget;
class QFrame;

namespace vcl {

class DateEdit : public MaskEdit {
    Q_OBJECT
  public:
    explicit DateEdit(QWidget* parent = nullptr);
    ~DateEdit() override;

    // The date shown; invalid when the entry holds no date.
    QDate date() const;
    void setDate(const QDate& date);
    // Nothing typed in any place.
    bool isEmptyDate() const;
    // "DD.MM.YYYY" for a date, empty for the empty date, the typed text when it is no date.
    QString dateText() const;

    void dropDown();
    void closeUp();
    bool droppedDown() const;
    // The width the calendar button takes at the entry's right end.
    int buttonWidth() const;
    QCalendarWidget* calendar() const { return calendar_; }

  signals:
    void dateChosen(const QDate& date);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QAction* button_ = nullptr;
    QPointer<QFrame> popup_;
    QCalendarWidget* calendar_ = nullptr;
};

}  // namespace vcl
