/*
 * Edits a declaration number as three fields: office code, date and sequence. EditDeclNumber
 * stores the number in InitialNumber and runs the dialog; showEvent splits it into the fields, and
 * after OK JoinNumber puts the fields together again. A date of 0 stands for "no date" throughout,
 * in DeclNumberDate, Date, SetDate and JoinNumber. The code can also be taken from a small menu
 * and the date from a calendar.
 */
#include "ui/transit/frmChangeNd.h"

#include "core/ui/ArrowButton.h"
#include "core/ui/FormFont.h"
#include "model/boxes/Custom.h"
#include "platform/vcl/MaskedEdit.h"
#include "platform/vcl/ModalDialog.h"

#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

vcl::PictureEdit* ndField(QWidget* parent, const char* name, const QString& mask, vcl::PictureType type,
                          const QString& hint) {
    auto* f = new vcl::PictureEdit(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setDataType(type);
    // The data type and the epoch are given before the picture mask, so both are in place when the
    // mask is set.
    if (type == vcl::PictureType::Date)
        f->setEpoch(2000);
    f->setPictureMask(mask);
    f->setToolTip(hint);
    ApplyAppFont(f);
    return f;
}

}  // namespace

rtl::DateTime DeclNumberDate(const QString& datePart) {
    const QString p = datePart.trimmed();
    // A part of any other length, or with a character that is no digit, is no date.
    if ((p.size() != 6 && p.size() != 5) ||
        !std::all_of(p.begin(), p.end(), [](QChar c) { return c.isDigit(); }))
        return 0;
    const int day = p.left(2).toInt();
    const int month = p.mid(2, 2).toInt();
    int year = 0;
    // "230695" gives 1995 and "230610" gives 2010, by the first year digit; the short "23069"
    // gives 1999 and "23065" gives 2005.
    if (p.size() == 6)
        year = (p[4] == u'9' ? 1900 : 2000) + p.mid(4, 2).toInt();
    else
        year = (p[4] == u'8' || p[4] == u'9' ? 1990 : 2000) + p.mid(4, 1).toInt();
    rtl::DateTime d = 0;
    // An impossible day such as 31 February is refused by tryEncodeDate and comes back as 0.
    return rtl::tryEncodeDate(year, month, day, d) ? d : 0;
}

TfrmChangeNd::TfrmChangeNd(QWidget* parent) : TGetForm(parent) {
    setObjectName(u"frmChangeNd"_s);
    setWindowTitle(u"Изменение ND"_s);
    SetHelpContext(61);
    auto* layout = new QVBoxLayout(this);
    lblCaption = new QLabel(u"Новый номер декларации"_s, this);
    lblCaption->setObjectName(u"lblCaption"_s);
    layout->addWidget(lblCaption);
    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(u"Bevel1"_s);
    Bevel1->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QHBoxLayout(Bevel1);
    // The width of office codes in use decides the mask, three characters or eight, and below also
    // the width of the field.
    const bool shortCode = CustomCodeWidth() == 3;
    ediKodG071 = ndField(Bevel1, "ediKodG071", shortCode ? u"XXX"_s : u"XXXXXXXX"_s, vcl::PictureType::String,
                         u"Код таможенного поста"_s);
    spKind = new QToolButton(Bevel1);
    spKind->setObjectName(u"spKind"_s);
    popKind = new QMenu(this);
    popKind->setObjectName(u"popKind"_s);
    mnuUsl = popKind->addAction(u"УслN°"_s);
    mnuUsl->setObjectName(u"mnuUsl"_s);
    mnuOsh = popKind->addAction(u"ОшбN°"_s);
    mnuOsh->setObjectName(u"mnuOsh"_s);
    connect(mnuUsl, &QAction::triggered, this, [this] { mnuSelectClick(0); });
    connect(mnuOsh, &QAction::triggered, this, [this] { mnuSelectClick(1); });
    // The menu opens at the lower left corner of its button. Alt+Down in the code field arrives
    // here too, through eventFilter.
    connect(spKind, &QToolButton::clicked, this,
            [this] { popKind->popup(spKind->mapToGlobal(QPoint(0, spKind->height()))); });
    edDatG072 = ndField(Bevel1, "edDatG072", u"dd/mm/yyyy"_s, vcl::PictureType::Date, u"Дата декларации"_s);
    abtnG072 = new TArrowButton(Bevel1);
    abtnG072->setObjectName(u"abtnG072"_s);
    abtnG072->setToolTip(u"Выбор даты"_s);
    abtnG072->OnClick = [this](TArrowButton*) { abtnG072Click(); };
    ediNumG073 = ndField(Bevel1, "ediNumG073", u"XXXXXXX"_s, vcl::PictureType::String, QString());
    for (QWidget* w :
         {static_cast<QWidget*>(ediKodG071), static_cast<QWidget*>(spKind), static_cast<QWidget*>(edDatG072),
          static_cast<QWidget*>(abtnG072), static_cast<QWidget*>(ediNumG073)})
        grid->addWidget(w);
    layout->addWidget(Bevel1);
    auto* buttons = new QHBoxLayout;
    OKBtn = new QPushButton(u"&ОK"_s, this);
    OKBtn->setObjectName(u"OKBtn"_s);
    OKBtn->setToolTip(u"Подтвердить задание ND"_s);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(u"От&мена"_s, this);
    CancelBtn->setObjectName(u"CancelBtn"_s);
    CancelBtn->setToolTip(u"Оставить старый ND"_s);
    SetCancelButton(CancelBtn);
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Lets eventFilter see the keys of the code field before the field itself does.
    ediKodG071->installEventFilter(this);

    // The code field and the form grow by "WWW" so that the widest code fits.
    ExtraWidth = QFontMetrics(ediKodG071->font()).horizontalAdvance(u"WWW"_s);
    const int codeChars = shortCode ? 3 : 8;
    // Half the width of that many "W" plus ExtraWidth: for eight characters about four and three,
    // so seven "W"; for three characters about four and a half.
    ediKodG071->setMinimumWidth(
        QFontMetrics(ediKodG071->font()).horizontalAdvance(QString(codeChars, u'W')) / 2 + ExtraWidth);
    resize(sizeHint().width() + ExtraWidth, sizeHint().height());
    ediKodG071->setFocus();
}

QString TfrmChangeNd::Code() const {
    return ediKodG071->value().trimmed();
}

QString TfrmChangeNd::Sequence() const {
    return ediNumG073->value().trimmed();
}

rtl::DateTime TfrmChangeNd::Date() const {
    // Both a field without a mask and an empty date give 0, so callers need a single test.
    if (!edDatG072->mask())
        return 0;
    return rtl::DateTime(edDatG072->mask()->date().value_or(0));
}

void TfrmChangeNd::SetDate(rtl::DateTime date) {
    if (!edDatG072->mask())
        return;
    // The cast drops the time of day. The value is set on the mask behind the field, so the field
    // has to be refreshed to show it.
    edDatG072->mask()->setDate(int64_t(date));
    edDatG072->refresh();
}

void TfrmChangeNd::SplitNumber(const QString& number) {
    // QStringList::value gives an empty string for a missing part, so "10101010" alone fills the
    // code and empties the other two fields. Parts after the third are ignored.
    const QStringList parts = number.split(u'/');
    ediKodG071->setValue(parts.value(0));
    SetDate(DeclNumberDate(parts.value(1)));
    ediNumG073->setValue(parts.value(2));
}

QString TfrmChangeNd::JoinNumber() const {
    QString datePart;
    if (const rtl::DateTime d = Date()) {
        // "DD.MM.YY" without the first dot, the second dot and the first digit of the year.
        const QString t = rtl::formatDateTime(u"dd.mm.yy"_s, d);
        // 23.06.2005 is formatted "23.06.05"; positions 0-1, 3-4 and 7 give "23065".
        datePart = t.left(2) + t.mid(3, 2) + t.mid(7, 1);
    }
    return Code() + u'/' + datePart + u'/' + Sequence();
}

void TfrmChangeNd::mnuSelectClick(int tag) {
    const QString caption = (tag == 0 ? mnuUsl : mnuOsh)->text();
    // The caption is cut to what the field holds: at a length of three "УслN°" becomes "Усл".
    ediKodG071->setValue(caption.left(ediKodG071->maxLength()));
}

void TfrmChangeNd::abtnG072Click() {
    QDialog dialog(this);
    dialog.setObjectName(u"frmSelectDate"_s);
    dialog.setWindowTitle(u"Выбор даты"_s);
    auto* layout = new QVBoxLayout(&dialog);
    auto* calendar = new QCalendarWidget(&dialog);
    // Without a date in the field the calendar keeps its own starting day, which is today.
    if (const rtl::DateTime d = Date()) {
        int y = 0, m = 0, day = 0;
        rtl::decodeDate(d, y, m, day);
        calendar->setSelectedDate(QDate(y, m, day));
    }
    layout->addWidget(calendar);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    box->button(QDialogButtonBox::Ok)->setText(u"OK"_s);
    box->button(QDialogButtonBox::Cancel)->setText(u"Отмена"_s);
    layout->addWidget(box);
    connect(box, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    dialog.move(edDatG072->mapToGlobal(QPoint(0, edDatG072->height())));
    const vcl::DialogRecord record{
        u"frmSelectDate"_s, dialog.windowTitle(), QString(), {u"OK"_s, u"Отмена"_s}, QString(), {}};
    // Leaving the calendar without OK keeps the date that is in the field.
    if (vcl::execDialog(dialog, record) != QDialog::Accepted)
        return;
    const QDate chosen = calendar->selectedDate();
    rtl::DateTime d = 0;
    if (rtl::tryEncodeDate(chosen.year(), chosen.month(), chosen.day(), d))
        SetDate(d);
}

bool TfrmChangeNd::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ediKodG071 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Down && key->modifiers() == Qt::AltModifier) {
            spKind->click();
            // The key is consumed here, so the field does not handle Alt+Down as well.
            return true;
        }
    }
    return TGetForm::eventFilter(watched, event);
}

void TfrmChangeNd::showEvent(QShowEvent* event) {
    TGetForm::showEvent(event);
    // Must follow the base call, whose set-up empties the fields. For the same reason values put
    // into the fields before the dialog shows are lost; a caller sets InitialNumber instead.
    SplitNumber(InitialNumber);
}

bool EditDeclNumber(const QString& title, QString& number, QString& code, QString& sequence,
                    rtl::DateTime& date) {
    TfrmChangeNd form;
    form.InitialNumber = number;
    if (!title.trimmed().isEmpty())
        form.lblCaption->setText(title);
    // Built after the title is set, because the record takes the caption's current text.
    const vcl::DialogRecord record{u"frmChangeNd"_s,       form.windowTitle(), form.lblCaption->text(),
                                   {u"ОK"_s, u"Отмена"_s}, QString(),          {}};
    if (vcl::execDialog(form, record) != QDialog::Accepted)
        return false;
    // The number is rebuilt from the fields, so a six-digit date part comes back with five digits:
    // "230605" returns as "23065".
    number = form.JoinNumber();
    code = form.Code();
    date = form.Date();
    sequence = form.Sequence();
    return true;
}
