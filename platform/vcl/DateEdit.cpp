/*
 * Turns the masked text of the entry into a QDate and back, and drops a calendar in a popup frame
 * under it. The text is the only store of the date: date() parses it on each call and setDate()
 * writes it, both in the format built by dateEditFormat(). A day picked in the calendar passes
 * through setDate() and is then announced by dateChosen.
 */
#include "platform/vcl/DateEdit.h"

#include <QAction>
#include <QCalendarWidget>
#include <QFrame>
#include <QKeyEvent>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace vcl {

namespace {

QString dateEditFormat() {
    const QChar sep = Separators::program().date;
    return u"dd"_s + sep + u"MM"_s + sep + u"yyyy"_s;
}

}  // namespace

DateEdit::DateEdit(QWidget* parent) : MaskEdit(parent) {
    // The 1 in the second field keeps the separators in value(), which date() needs to parse it;
    // the third field makes a blank the sign of an open place.
    setEditMask(u"99/99/9999;1; "_s);
    button_ = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    button_->setObjectName(u"_CalendarButton"_s);
    connect(button_, &QAction::triggered, this, [this] { droppedDown() ? closeUp() : dropDown(); });

    popup_ = new QFrame(this, Qt::Popup);
    popup_->setObjectName(u"_CalendarPopup"_s);
    popup_->setFrameShape(QFrame::Box);
    auto* layout = new QVBoxLayout(popup_);
    layout->setContentsMargins(1, 1, 1, 1);
    calendar_ = new QCalendarWidget(popup_);
    calendar_->setGridVisible(true);
    layout->addWidget(calendar_);
    // The popup's keys go to the calendar, so Escape can be caught only by filtering its events.
    calendar_->installEventFilter(this);
    // The signal comes last, so its receivers find the new date in the entry and the calendar
    // closed.
    const auto take = [this](QDate day) {
        setDate(day);
        setModified(true);
        closeUp();
        emit dateChosen(day);
    };
    connect(calendar_, &QCalendarWidget::clicked, this, take);
    connect(calendar_, &QCalendarWidget::activated, this, take);
}

DateEdit::~DateEdit() = default;

QDate DateEdit::date() const {
    // A half-typed or impossible date, such as 31.02.2024, gives an invalid QDate.
    return QDate::fromString(value().trimmed(), dateEditFormat());
}

void DateEdit::setDate(const QDate& date) {
    setValue(date.isValid() ? date.toString(dateEditFormat()) : QString());
}

bool DateEdit::isEmptyDate() const {
    QString t = value();
    // With nothing typed only separators and blanks are left, so removing both leaves an empty
    // text.
    t.remove(Separators::program().date);
    return t.trimmed().isEmpty();
}

QString DateEdit::dateText() const {
    if (isEmptyDate())
        return {};
    const QDate d = date();
    // The dots here are fixed, whatever separator the entry shows.
    return d.isValid() ? d.toString(u"dd.MM.yyyy"_s) : value();
}

void DateEdit::dropDown() {
    if (!popup_ || droppedDown())
        return;
    const QDate shown = date();
    // Without a valid date in the entry the calendar opens on today.
    calendar_->setSelectedDate(shown.isValid() ? shown : QDate::currentDate());
    popup_->adjustSize();
    // A popup is a window of its own and is placed in screen coordinates.
    popup_->move(mapToGlobal(rect().bottomLeft()));
    popup_->show();
    calendar_->setFocus(Qt::PopupFocusReason);
}

void DateEdit::closeUp() {
    // Focus is taken back only when the calendar was open, so a needless call does not move it.
    if (popup_ && popup_->isVisible()) {
        popup_->hide();
        setFocus(Qt::PopupFocusReason);
    }
}

bool DateEdit::droppedDown() const {
    return popup_ && popup_->isVisible();
}

int DateEdit::buttonWidth() const {
    return style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this) + 8;
}

bool DateEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == calendar_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        closeUp();
        return true;
    }
    return MaskEdit::eventFilter(watched, event);
}

}  // namespace vcl
