#include "ui/dialogs/Discount.h"

#include "core/ui/frmErrorMessage.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

void setDiscountLook(QRadioButton* button, int size, const QColor& color) {
    QFont f = button->font();
    f.setPointSize(size);
    button->setFont(f);
    QPalette p = button->palette();
    p.setColor(QPalette::WindowText, color);
    button->setPalette(p);
}

// The entry's number with "." as the decimal point, "0" for an empty entry; nothing for another text.
std::optional<double> discountNumber(const QLineEdit* entry) {
    QString text = entry->text().trimmed();
    if (text.isEmpty())
        text = u"0"_s;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

}  // namespace

TfrmDiscount::TfrmDiscount(QWidget* owner) : QDialog(owner) {
    setObjectName(u"frmDiscount"_s);
    setWindowTitle(u"Дополнительные расходы / Скидка"_s);
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    HelpDop =
        u"Дополнительные расходы - увеличивают стоимость товара каждой позиции ассортимента и, "
        u"соответственно, общую стоимость товара на указанный процент"_s;
    HelpDiscount =
        u"Скидка - уменьшает стоимость товара каждой позиции ассортимента и, соответственно, "
        u"общую стоимость товара на указанный процент"_s;

    auto* layout = new QVBoxLayout(this);
    gboxTypeDiscount = new QGroupBox(u" Настройка "_s, this);
    gboxTypeDiscount->setObjectName(u"gboxTypeDiscount"_s);
    auto* grid = new QGridLayout(gboxTypeDiscount);
    rbtDop = new QRadioButton(u"Дополнительные расходы"_s, gboxTypeDiscount);
    rbtDop->setObjectName(u"rbtDop"_s);
    rbtDop->setChecked(true);
    rbtDiscount = new QRadioButton(u"Скидка"_s, gboxTypeDiscount);
    rbtDiscount->setObjectName(u"rbtDiscount"_s);
    grid->addWidget(rbtDop, 0, 0);
    grid->addWidget(rbtDiscount, 0, 1);
    grid->addWidget(new QLabel(u"Процентная ставка:"_s, gboxTypeDiscount), 1, 0);
    edtDiscount = new QLineEdit(gboxTypeDiscount);
    edtDiscount->setObjectName(u"edtDiscount"_s);
    auto* percentRow = new QHBoxLayout;
    percentRow->addWidget(edtDiscount);
    percentRow->addWidget(new QLabel(u"%"_s, gboxTypeDiscount));
    grid->addLayout(percentRow, 1, 1);
    grid->addWidget(new QLabel(u"Абсолютное значение в валюте стоимости товара:"_s, gboxTypeDiscount), 2, 0);
    edtDiscountAbsolute = new QLineEdit(gboxTypeDiscount);
    edtDiscountAbsolute->setObjectName(u"edtDiscountAbsolute"_s);
    grid->addWidget(edtDiscountAbsolute, 2, 1);
    lblHelp = new QLabel(HelpDop, gboxTypeDiscount);
    lblHelp->setObjectName(u"lblHelp"_s);
    lblHelp->setWordWrap(true);
    grid->addWidget(lblHelp, 3, 0, 1, 2);
    layout->addWidget(gboxTypeDiscount);
    btnApply = new QPushButton(u"Применить"_s, this);
    btnApply->setObjectName(u"btnApply"_s);
    btnApply->setAutoDefault(false);
    layout->addWidget(btnApply, 0, Qt::AlignRight);

    for (QWidget* w : {static_cast<QWidget*>(edtDiscount), static_cast<QWidget*>(edtDiscountAbsolute),
                       static_cast<QWidget*>(rbtDop), static_cast<QWidget*>(rbtDiscount)})
        w->installEventFilter(this);
    connect(rbtDop, &QRadioButton::clicked, this, &TfrmDiscount::rbtDopClick);
    connect(rbtDiscount, &QRadioButton::clicked, this, &TfrmDiscount::rbtDiscountClick);
    connect(btnApply, &QPushButton::clicked, this, &TfrmDiscount::btnApplyClick);
}

void TfrmDiscount::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    edtDiscount->setFocus();
}

void TfrmDiscount::setMode(int mode) {
    QRadioButton* chosen = mode == 1 ? rbtDop : rbtDiscount;
    QRadioButton* other = mode == 1 ? rbtDiscount : rbtDop;
    chosen->setChecked(true);
    setDiscountLook(chosen, 10, Qt::darkGreen);
    setDiscountLook(other, 8, QColor(192, 192, 192));
    setWindowTitle(mode == 1 ? u"Дополнительные расходы"_s : u"Скидка"_s);
    Mode = mode;
    lblHelp->setText(mode == 1 ? HelpDop : HelpDiscount);
}

void TfrmDiscount::rbtDopClick() {
    setMode(1);
}

void TfrmDiscount::rbtDiscountClick() {
    setMode(0);
}

void TfrmDiscount::btnApplyClick() {
    for (QLineEdit* entry : {edtDiscount, edtDiscountAbsolute}) {
        if (!discountNumber(entry)) {
            MessageDlgText(QString(), u"'"_s + entry->text().trimmed() + u"' не является числом"_s, mtError,
                           ButtonMask(bkOk));
            entry->setFocus();
            return;
        }
    }
    Percent = *discountNumber(edtDiscount);
    Absolute = *discountNumber(edtDiscountAbsolute);
    if (Percent > 0 || Absolute > 0)
        ValuesGiven = true;
    accept();
}

bool TfrmDiscount::entryKey(QLineEdit* entry, QKeyEvent* key) {
    switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            btnApplyClick();
            return true;
        case Qt::Key_Escape:
            reject();
            return true;
        case Qt::Key_Down:
            if (entry == edtDiscount) {
                edtDiscountAbsolute->setFocus();
                return true;
            }
            return false;
        case Qt::Key_Up:
            if (entry == edtDiscountAbsolute) {
                edtDiscount->setFocus();
                return true;
            }
            return false;
        case Qt::Key_Backspace:
            return false;
        default:
            break;
    }
    const QString text = key->text();
    if (text.isEmpty() || !text.at(0).isPrint())
        return false;
    QChar c = text.at(0);
    if (c == u',')
        c = u'.';
    // On a radio button the character counts against the percentage entry.
    QLineEdit* target = entry ? entry : edtDiscount;
    const bool digit = c >= u'0' && c <= u'9';
    const bool point = c == u'.' && !target->text().contains(u'.');
    if (!digit && !point) {
        QApplication::beep();
        return true;
    }
    if (entry)
        entry->insert(QString(c));
    return true;
}

bool TfrmDiscount::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == edtDiscount || watched == edtDiscountAbsolute)
            return entryKey(static_cast<QLineEdit*>(watched), key);
        if (watched == rbtDop || watched == rbtDiscount) {
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Escape)
                return entryKey(nullptr, key);
            if (!key->text().isEmpty() && key->text().at(0).isPrint())
                return entryKey(nullptr, key);
        }
    }
    return QDialog::eventFilter(watched, event);
}
