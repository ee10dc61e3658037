/*
 * Shows a modal date dialog and hands back the day chosen. The text edit and the calendar update
 * each other, and the text has the last word when the result is read. PickDate fills the dialog,
 * runs it and writes to the caller's date only after it is accepted.
 */
#include "ui/shell/PickDate.h"

#include "platform/vcl/ModalDialog.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTextCharFormat>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

QDate toQDate(rtl::DateTime date) {
    int y = 0, m = 0, d = 0;
    rtl::decodeDate(date, y, m, d);
    return QDate(y, m, d);
}

// An invalid QDate becomes 0, which the code below treats as no date.
rtl::DateTime fromQDate(const QDate& date) {
    return date.isValid() ? rtl::encodeDate(date.year(), date.month(), date.day()) : 0;
}

}  // namespace

TPickDateDialog::TPickDateDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(u"frmPickDate"_s);
    setWindowTitle(u"Укажите дату"_s);
    auto* root = new QVBoxLayout(this);
    // The edit first among the dialog's children: typing goes to it.
    edDate = new QLineEdit(this);
    edDate->setObjectName(u"edDate"_s);
    Calendar = new QCalendarWidget(this);
    Calendar->setObjectName(u"Calendar"_s);
    Calendar->setFirstDayOfWeek(Qt::Monday);
    QTextCharFormat weekend = Calendar->weekdayTextFormat(Qt::Saturday);
    weekend.setForeground(Qt::red);
    Calendar->setWeekdayTextFormat(Qt::Saturday, weekend);
    Calendar->setWeekdayTextFormat(Qt::Sunday, weekend);
    root->addWidget(edDate);
    root->addWidget(Calendar);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(u"OK"_s, this);
    auto* cancel = new QPushButton(u"Отмена"_s, this);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    root->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Calendar, &QCalendarWidget::activated, this, &QDialog::accept);
    // The comparison protects text being typed. Typing 1.2.2024 moves the calendar, but Date()
    // already gives that day, so the text is not rewritten under the cursor.
    connect(Calendar, &QCalendarWidget::selectionChanged, this, [this] {
        if (fromQDate(Calendar->selectedDate()) != Date())
            edDate->setText(rtl::formatDateTime(u"dd.mm.yyyy"_s, fromQDate(Calendar->selectedDate())));
    });
    // textEdited comes from the user's typing alone, so the text set by the calendar does not
    // return here. Unfinished text leaves the calendar as it was.
    connect(edDate, &QLineEdit::textEdited, this, [this](const QString& text) {
        rtl::DateTime typed = 0;
        if (rtl::tryStrToDate(text.trimmed(), typed) && typed > 0)
            Calendar->setSelectedDate(toQDate(typed));
    });
}

void TPickDateDialog::SetDate(rtl::DateTime date) {
    const rtl::DateTime day = date > 0 ? date : rtl::currentDate();
    // A new calendar already stands on today and then sends no signal, so the text is set
    // separately.
    Calendar->setSelectedDate(toQDate(day));
    edDate->setText(rtl::formatDateTime(u"dd.mm.yyyy"_s, day));
}

rtl::DateTime TPickDateDialog::Date() const {
    rtl::DateTime typed = 0;
    if (rtl::tryStrToDate(edDate->text().trimmed(), typed) && typed > 0)
        return typed;
    // Reached when the text is empty, is no date, or gives zero or less.
    return fromQDate(Calendar->selectedDate());
}

bool PickDate(QWidget* parent, rtl::DateTime& date) {
    TPickDateDialog dialog(parent);
    dialog.SetDate(date);
    if (vcl::execDialog(
            dialog,
            {dialog.objectName(), dialog.windowTitle(), QString(), {u"OK"_s, u"Отмена"_s}, QString(), {}}) !=
        QDialog::Accepted)
        return false;
    date = dialog.Date();
    return date > 0;
}
