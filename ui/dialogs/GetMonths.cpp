/*
 * Asks for a number of months and shows, as the number changes, a payment of 3% of a given sum for
 * each month. AskTemporaryMonths runs the whole exchange: the constructor lays the controls out at
 * fixed places, Prepare fills them and may fold the sum rows away, and the months are written back
 * only on OK. InstallTemporaryMonthsDialog hands that function to the payment calculation, which
 * thus reaches the dialog through a pointer.
 */
#include "ui/dialogs/GetMonths.h"

#include "core/ui/frmErrorMessage.h"
#include "model/declaration/TemporaryMonths.h"
#include "platform/vcl/Cursors.h"
#include "platform/vcl/HelpRequests.h"
#include "platform/vcl/ModalDialog.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

using namespace Qt::StringLiterals;

namespace {

// Up to 15 significant digits without trailing zeros: 1500.0 gives "1500 USD" and 9.9999 stays
// "9.9999 USD". Amounts from 1e15 up turn to exponent form.
QString monthsUsd(double amount) {
    return QString::number(amount, 'g', 15) + u" USD"_s;
}

QLabel* monthsPanel(QWidget* parent, const QString& name) {
    auto* panel = new QLabel(parent);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return panel;
}

}  // namespace

TfrmGetMonths::TfrmGetMonths(QWidget* parent) : QDialog(parent) {
    setObjectName(u"frmGetMonths"_s);
    setWindowTitle(u"Временный ввоз (вывоз)"_s);
    resize(420, 230);
    TotalBevel = new QFrame(this);
    TotalBevel->setObjectName(u"TotalBevel"_s);
    TotalBevel->setFrameShape(QFrame::Box);
    TotalBevel->setGeometry(8, 8, 404, 176);
    lblSumma = new QLabel(u"Сумма условно начисленных таможенных пошлин и налогов"_s, this);
    lblSumma->setObjectName(u"lblSumma"_s);
    lblSumma->setGeometry(16, 16, 388, 18);
    pnlSumma = monthsPanel(this, u"pnlSumma"_s);
    pnlSumma->setGeometry(16, 36, 388, 22);
    lblPenalty = new QLabel(u"Сумма платежа за количество месяцев (за месяц - 3% от общей суммы)"_s, this);
    lblPenalty->setObjectName(u"lblPenalty"_s);
    lblPenalty->setGeometry(16, 62, 388, 18);
    pnlPenalty = monthsPanel(this, u"pnlPenalty"_s);
    pnlPenalty->setGeometry(16, 82, 388, 22);
    lblMonths = new QLabel(this);
    lblMonths->setObjectName(u"lblMonths"_s);
    lblMonths->setWordWrap(true);
    lblMonths->setGeometry(16, 110, 388, 36);
    spMonths = new QSpinBox(this);
    spMonths->setObjectName(u"spMonths"_s);
    // The spin box clamps what Prepare sets: 0 months becomes 1, and OK then returns 1.
    spMonths->setRange(1, 10000);
    spMonths->setGeometry(16, 150, 90, 24);
    OKBtn = new QPushButton(u"OK"_s, this);
    OKBtn->setObjectName(u"OKBtn"_s);
    CancelBtn = new QPushButton(u"Отмена"_s, this);
    CancelBtn->setObjectName(u"CancelBtn"_s);
    HelpBtn = new QPushButton(u"&Помощь"_s, this);
    HelpBtn->setObjectName(u"HelpBtn"_s);
    int x = 172;
    // The buttons start at x 172, 254 and 336, so the last ends at 412, level with the frame's
    // right edge. Auto-default is off because keyPressEvent decides what Enter does.
    for (QPushButton* b : {OKBtn, CancelBtn, HelpBtn}) {
        b->setAutoDefault(false);
        b->setGeometry(x, 194, 76, 26);
        x += 82;
    }
    connect(spMonths, &QSpinBox::valueChanged, this, &TfrmGetMonths::spMonthsChange);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, [] { RecordHelpRequest(0); });
}

// With a sum of 1000 and 3 months this shows 3 * 1000 * 0.03 = "90 USD". The result is not rounded
// to cents.
void TfrmGetMonths::spMonthsChange() {
    pnlPenalty->setText(monthsUsd(spMonths->value() * Summa * 0.03));
}

void TfrmGetMonths::Prepare(int months, const QString& fontName, const QString& question, bool hideSums,
                            double sum) {
    // An empty font name keeps the font the dialog already has.
    if (!fontName.isEmpty()) {
        QFont f = font();
        f.setFamily(fontName);
        setFont(f);
    }
    // Must be set before the spin box gets its value, since the change signal computes the payment
    // from it.
    Summa = sum;
    // The question moves up from 110 to 18, the spin box from 150 to 68 and the buttons from 194
    // to 112. The frame then ends at 108, just above the buttons, and a height of 142 holds their
    // lower edge at 138. These numbers must change together with those in the constructor.
    if (hideSums) {
        for (QWidget* w : {static_cast<QWidget*>(lblSumma), static_cast<QWidget*>(pnlSumma),
                           static_cast<QWidget*>(lblPenalty), static_cast<QWidget*>(pnlPenalty)})
            w->hide();
        lblMonths->move(lblMonths->x(), 18);
        spMonths->move(spMonths->x(), 68);
        TotalBevel->resize(TotalBevel->width(), 100);
        for (QPushButton* b : {OKBtn, CancelBtn, HelpBtn})
            b->move(b->x(), 112);
        setFixedHeight(142);
    }
    pnlSumma->setText(monthsUsd(sum));
    lblMonths->setText(question);
    spMonths->setValue(months);
    // setValue gives no signal when the value stays the same. The spin box starts at 1, so without
    // this call a request for 1 month would leave the payment panel blank.
    spMonthsChange();
}

// Static, so its address fits a plain function pointer. On Cancel it returns false and leaves
// months as it was.
bool TfrmGetMonths::AskTemporaryMonths(int& months, const QString& fontName, const QString& question,
                                       bool hideSums, double sum) {
    TfrmGetMonths dialog;
    dialog.Prepare(months, fontName, question, hideSums, sum);
    const vcl::DialogRecord record{
        u"frmGetMonths"_s, dialog.windowTitle(), question, {u"OK"_s, u"Отмена"_s}, QString(), {}};
    if (vcl::execDialog(dialog, record) != QDialog::Accepted)
        return false;
    months = dialog.spMonths->value();
    return true;
}

void TfrmGetMonths::keyPressEvent(QKeyEvent* e) {
    // The keypad flag is not in this mask, so Enter on the number pad counts as plain.
    const bool plain = (e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0;
    if (plain && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        OKBtn->click();
        return;
    }
    if (plain && e->key() == Qt::Key_Escape) {
        CancelBtn->click();
        return;
    }
    // Enter and Escape with Shift, Ctrl or Alt are dropped here, so QDialog cannot act on them.
    if (!plain && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Escape))
        return;
    QDialog::keyPressEvent(e);
}

// The signature of AskTemporaryMonths has to keep matching the asker's type, or this stops
// compiling.
void InstallTemporaryMonthsDialog() {
    SetTemporaryMonthsAsker(&TfrmGetMonths::AskTemporaryMonths);
}
