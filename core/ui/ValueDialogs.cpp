/*
 * Builds small input windows in code and runs them modally through runForm, which passes
 * vcl::execDialog the window's name, title, text and visible button captions. Values are checked
 * or read only when a window is confirmed, and a refused entry warns and leaves the window open.
 * The date range travels through two static dates: the TfrmSetTime constructor clears them, the
 * caller then sets them, and showEvent copies them into the edits. Setting them before
 * construction or after showing therefore has no effect on what the user sees.
 */
#include "core/ui/ValueDialogs.h"

#include "core/ui/frmErrorMessage.h"
#include "platform/vcl/DialogsHost.h"
#include "platform/vcl/ModalDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QStringList captionsOf(const QList<QPushButton*>& buttons, const QWidget* window) {
    QStringList out;
    for (const QPushButton* b : buttons) {
        // Asks whether the button would be visible once the window is shown. The captions are
        // collected before that, when isVisible() would still be false for every button.
        if (b->isVisibleTo(window))
            out << vcl::plainCaption(b->text());
    }
    return out;
}

int runForm(QDialog& d, const QString& text, const QList<QPushButton*>& buttons) {
    return vcl::execDialog(d,
                           {d.objectName(), d.windowTitle(), text, captionsOf(buttons, &d), QString(), {}});
}

QHBoxLayout* buttonRow(const QList<QPushButton*>& buttons) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* b : buttons) {
        // Buttons in a QDialog are auto-default unless told otherwise, and a focused one would
        // then take the Enter key. With this off, Enter goes to the button marked as default.
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    row->addStretch();
    return row;
}

// The size is settled first, because the position depends on it. On an available area of 1920 by
// 1040 at the origin, a window of 300 by 100 goes to (959 - 149, 519 - 49) = (810, 470). Without a
// screen it is not moved.
void centreOnScreen(QWidget* w) {
    w->adjustSize();
    if (const QScreen* screen = QApplication::primaryScreen())
        w->move(screen->availableGeometry().center() - w->rect().center());
}

void warn(const QString& text) {
    MessageDlgText(text, QString(), mtWarning, ButtonMask(bkOk));
}

// A date of 0 stands for no date and gives an empty text, which EditDate turns back into 0.
QString dateText(rtl::DateTime d) {
    return d > 0 ? rtl::formatDateTime(QStringLiteral("dd.mm.yyyy"), d) : QString();
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------

TfrmGetInteger::TfrmGetInteger(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmGetInteger"));
    setModal(true);
    rxCaption = new QLabel(this);
    rxCaption->setObjectName(QStringLiteral("rxCaption"));
    spEdit = new QSpinBox(this);
    spEdit->setObjectName(QStringLiteral("spEdit"));
    rxCaption->setBuddy(spEdit);
    btnOk = new QPushButton(vcl::buttonCaption(rtl::mbOK), this);
    btnOk->setDefault(true);
    btnCancel = new QPushButton(vcl::buttonCaption(rtl::mbCancel), this);
    btnHelp = new QPushButton(vcl::buttonCaption(rtl::mbHelp), this);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rxCaption);
    layout->addWidget(spEdit);
    layout->addLayout(buttonRow({btnOk, btnCancel, btnHelp}));
}

bool AskInteger(const QString& fontName, const QString& caption, const QString& prompt, int minimum,
                int maximum, int maxLength, int& value) {
    TfrmGetInteger d(QApplication::activeWindow());
    // Only the font family changes; the size stays that of the dialog.
    if (!fontName.isEmpty())
        d.setFont(QFont(fontName, d.font().pointSize()));
    d.setWindowTitle(caption);
    d.rxCaption->setText(prompt);
    // The range must be set before the value, since a spin box clamps to its current range. With
    // the default 0 to 99, a start value of 500 would be cut to 99 even if the maximum is 1000.
    d.spEdit->setRange(minimum, maximum);
    // QSpinBox has no length limit of its own, so it is set on the line edit inside it.
    if (maxLength > 0)
        d.spEdit->findChild<QLineEdit*>()->setMaxLength(maxLength);
    d.spEdit->setValue(value);
    d.spEdit->selectAll();
    d.spEdit->setFocus();
    centreOnScreen(&d);
    if (runForm(d, prompt, {d.btnOk, d.btnCancel, d.btnHelp}) != QDialog::Accepted)
        return false;
    // Takes in text that was typed but not yet committed by the spin box, so that value() matches
    // what the user sees. On any result but OK the caller's value stays untouched.
    d.spEdit->interpretText();
    value = d.spEdit->value();
    return true;
}

// ---------------------------------------------------------------------------------------------------------

TfrmForVal::TfrmForVal(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmForVal"));
    setModal(true);
    EVal = new QLineEdit(this);
    EVal->setObjectName(QStringLiteral("EVal"));
    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnOk->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Отмена"), this);
    connect(btnOk, &QPushButton::clicked, this, &TfrmForVal::okClicked);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(EVal);
    layout->addLayout(buttonRow({btnOk, btnCancel}));
}

void TfrmForVal::okClicked() {
    bool ok = false;
    const int v = EVal->text().trimmed().toInt(&ok);
    // An empty text, "12a" and a number too large for int all fail the conversion. Value and
    // Accepted then keep their earlier contents, and the focus returns to the edit for another
    // try.
    if (!ok) {
        warn(QStringLiteral("Введённое значение не является числом!"));
        EVal->setFocus();
        return;
    }
    Value = v;
    Accepted = true;
    accept();
}

int TfrmForVal::ShowModal() {
    return runForm(*this, EVal->text(), {btnOk, btnCancel});
}

// ---------------------------------------------------------------------------------------------------------

rtl::DateTime TfrmSetTime::SharedStart = 0;
rtl::DateTime TfrmSetTime::SharedEnd = 0;

TfrmSetTime::TfrmSetTime(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSetTime"));
    setWindowTitle(QStringLiteral("Выбор диапазона"));
    setModal(true);
    // Keeps the range of an earlier window from showing up in this one. Code that presets the
    // dates must do so after constructing the window.
    SharedStart = SharedEnd = 0;

    auto* dates = new QHBoxLayout;
    // The tuples carry the addresses of the member pointers, so the loop fills deStart and deEnd
    // themselves. Each edit also gets this window as its event filter, which is how eventFilter
    // learns that the focus has left it.
    for (auto [edit, name, label] :
         {std::tuple{&deStart, "deStart", "с ..."}, std::tuple{&deEnd, "deEnd", "по...."}}) {
        *edit = new QLineEdit(this);
        (*edit)->setObjectName(QString::fromLatin1(name));
        (*edit)->setMaxLength(10);
        (*edit)->installEventFilter(this);
        auto* l = new QLabel(QString::fromUtf8(label), this);
        l->setBuddy(*edit);
        dates->addWidget(l);
        dates->addWidget(*edit);
    }
    auto* choices = new QVBoxLayout;
    const char* const quarters[] = {" I   кв.", " II  кв.", " III кв.", " IV кв."};
    // The four quarter buttons and the one that lifts the limits share one parent, so Qt lets only
    // one of them be checked at a time.
    for (int q = 0; q < 4; ++q) {
        auto* rb = new QRadioButton(QString::fromUtf8(quarters[q]), this);
        rb->setObjectName(QStringLiteral("rbQuarter%1").arg(q));
        // The index is captured by value because the loop variable is gone by the time the button
        // is clicked.
        connect(rb, &QRadioButton::clicked, this, [this, q] { SetQuarter(q); });
        rbQuarters << rb;
        choices->addWidget(rb);
    }
    rbNoLimits = new QRadioButton(QStringLiteral(" снять ограничения"), this);
    rbNoLimits->setObjectName(QStringLiteral("rbNoLimits"));
    // Empty edits read as date 0 on both sides, so confirming afterwards yields a range without
    // limits.
    connect(rbNoLimits, &QRadioButton::clicked, this, [this] {
        deStart->clear();
        deEnd->clear();
    });
    choices->addWidget(rbNoLimits);

    btnChoose = new QPushButton(QStringLiteral("Выбрать"), this);
    btnChoose->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Отменить"), this);
    // Closes with a VCL-style result instead of calling accept() or reject(), so that ShowModal
    // can tell this button, the cancel button and the close box apart.
    connect(btnChoose, &QPushButton::clicked, this, [this] { done(rtl::mrOk); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(rtl::mrAbort); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(dates);
    layout->addLayout(choices);
    layout->addLayout(buttonRow({btnChoose, btnCancel}));
}

void TfrmSetTime::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // The edits are filled from the shared dates whenever the window is shown, so a text put into
    // them earlier is lost.
    deStart->setText(dateText(SharedStart));
    deEnd->setText(dateText(SharedEnd));
}

bool TfrmSetTime::eventFilter(QObject* watched, QEvent* e) {
    // A short year is completed when the focus leaves an edit, not while typing. The event is
    // still passed on, as the edit needs it for its own handling.
    if ((watched == deStart || watched == deEnd) && e->type() == QEvent::FocusOut) {
        auto* edit = static_cast<QLineEdit*>(watched);
        edit->setText(CompleteTwoDigitYear(edit->text()));
    }
    return QDialog::eventFilter(watched, e);
}

void TfrmSetTime::SetQuarter(int quarter) {
    int year = 0, month = 0, day = 0;
    rtl::decodeDate(rtl::currentDate(), year, month, day);
    // Quarters count from 0 to 3: quarter 1 gives first = 4, so the range runs from 1 April to 30
    // June, the last day being looked up for month 6.
    const int first = 3 * quarter + 1;
    deStart->setText(dateText(rtl::encodeDate(year, first, 1)));
    deEnd->setText(dateText(rtl::encodeDate(year, first + 2, rtl::daysInMonth(year, first + 2))));
}

rtl::DateTime TfrmSetTime::EditDate(const QLineEdit* edit) {
    rtl::DateTime d = 0;
    const QString text = edit->text().trimmed();
    // A text that does not parse counts as no date, just like an empty one; no warning is given.
    return !text.isEmpty() && rtl::tryStrToDate(text, d) ? d : 0;
}

int TfrmSetTime::ShowModal() {
    int result = runForm(*this, QString(), {btnChoose, btnCancel});
    // The close box and the Esc key end in reject(), whose result is 0; it is mapped to mrCancel
    // so that callers see only VCL results.
    return result == QDialog::Rejected ? int(rtl::mrCancel) : result;
}

bool TfrmSetTime::Execute(rtl::DateTime& start, rtl::DateTime& end) {
    // The dates are set here, on a window that already exists, because its constructor has cleared
    // them. If the user does not confirm, start and end keep the caller's values.
    SharedStart = start;
    SharedEnd = end;
    if (ShowModal() != rtl::mrOk)
        return false;
    start = EditDate(deStart);
    end = EditDate(deEnd);
    return true;
}

QString CompleteTwoDigitYear(const QString& text) {
    const QString t = text.trimmed();
    // Only texts of 8 characters are candidates; a date such as "05.03.2024" has 10 and comes back
    // untouched, with any surrounding blanks.
    if (t.size() != 8)
        return text;
    bool ok = false;
    const int yy = t.right(2).toInt(&ok);
    if (!ok)
        return text;
    // "05.03.24" keeps "05.03." and gets 2024, while a final 60 becomes 1960.
    return t.left(6) + QString::number(yy >= 60 ? 1900 + yy : 2000 + yy);
}

QString AskDateRangeText(const QString& rangeText) {
    rtl::DateTime start = 0, end = 0;
    // The text is split at the first "="; without one, both sides count as missing. A side that
    // cannot be read is reset to 0 and leaves its edit empty.
    if (rangeText.contains(u'=')) {
        if (!rtl::tryStrToDate(rangeText.section(u'=', 0, 0).trimmed(), start))
            start = 0;
        if (!rtl::tryStrToDate(rangeText.section(u'=', 1).trimmed(), end))
            end = 0;
    }
    TfrmSetTime d(QApplication::activeWindow());
    // The window is constructed above, before the shared dates are set, since its constructor
    // would wipe them.
    if (start != 0)
        TfrmSetTime::SharedStart = start;
    if (end != 0)
        TfrmSetTime::SharedEnd = end;
    // Confirming with both edits empty gives "=", which callers can tell from the empty text of a
    // plain cancel.
    if (d.ShowModal() == rtl::mrOk)
        return dateText(TfrmSetTime::EditDate(d.deStart)) + u'=' + dateText(TfrmSetTime::EditDate(d.deEnd));
    return d.rbNoLimits->isChecked() ? QStringLiteral("***") : QString();
}

// ---------------------------------------------------------------------------------------------------------

TFrmSetPrinter::TFrmSetPrinter(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmSetPrinter"));
    setWindowTitle(QStringLiteral("Настройки таблицы..."));
    setModal(true);
    auto* group = new QGroupBox(QStringLiteral("для печати"), this);
    auto* boxes = new QVBoxLayout(group);
    for (const char* caption : {"№", "Места", "Расфасовка", "Физ. единицы изм.", "Доп. единицы изм.",
                                "Вес НЕТТО", "Вес БРУТТО", "Фактурная ст-ть", "Наименование"}) {
        auto* box = new QCheckBox(QString::fromUtf8(caption), group);
        // The size is read before the box is appended, so the names run from cbColumn1 to
        // cbColumn9 while the indexes in Columns run from 0 to 8.
        box->setObjectName(QStringLiteral("cbColumn%1").arg(Columns.size() + 1));
        boxes->addWidget(box);
        Columns << box;
    }
    btnSave = new QPushButton(QStringLiteral("Сохранить"), this);
    btnSave->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Отмена"), this);
    connect(btnSave, &QPushButton::clicked, this, &TFrmSetPrinter::saveClicked);
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        Accepted = false;
        reject();
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttonRow({btnSave, btnCancel}));
}

void TFrmSetPrinter::saveClicked() {
    // The first ticked box is enough to confirm. If the loop finds none, the window warns and
    // stays open, with Accepted unchanged.
    for (const QCheckBox* box : Columns) {
        if (box->isChecked()) {
            Accepted = true;
            accept();
            return;
        }
    }
    warn(QStringLiteral("Не указано ни одного поля для печати !"));
}

// The ticks are left as they are between runs, so a reused window opens with the previous choice.
int TFrmSetPrinter::ShowModal() {
    return runForm(*this, QString(), {btnSave, btnCancel});
}
