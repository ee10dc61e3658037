/*
 * Asks for a sum within given limits and for a payer out of a list of one-character codes.
 * EditPaymentSum copies the request into the dialog with PrepareWriteOff, runs it, and copies the
 * answer back with TakeWriteOff only on OK; done keeps the dialog open while the sum is out of
 * range. The payer list holds captions without their codes, so both functions rely on row n
 * standing for character n of AllowedCodes, which must not change in between.
 */
#include "ui/dialogs/GetSumm.h"

#include "core/ui/frmErrorMessage.h"
#include "platform/vcl/HelpRequests.h"
#include "platform/vcl/MaskedEdit.h"
#include "platform/vcl/ModalDialog.h"
#include "ui/dialogs/PictureFields.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The codes of StrHolder in the same order, used by TakeWriteOff when the allowed codes are
// nothing but blanks.
const QString kWriteOffFallbackCodes = u"2894"_s;

// Finds the line that starts with the code and an equals sign and returns the rest: '4' gives
// "Гр.14 - декларант". An unknown code gives an empty caption.
QString writeOffCaption(const QStringList& holder, QChar code) {
    for (const QString& line : holder)
        if (line.size() > 1 && line.at(0) == code && line.at(1) == u'=')
            return line.mid(2);
    return {};
}

}  // namespace

TfrmGetSumm::TfrmGetSumm(QWidget* parent) : TGetForm(parent) {
    setObjectName(u"frmGetSumm"_s);
    setWindowTitle(u"Данные по платежке"_s);
    SetHelpContext(81);
    StrHolder = {u"2=Гр.2 - отправитель"_s, u"8=Гр.8 - получатель"_s, u"9=Гр.9 - контрактодержатель"_s,
                 u"4=Гр.14 - декларант"_s};
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    Label1 = new QLabel(u"Сумма списания:"_s, this);
    ediSumm = dialogfields::MakeField(this, u"ediSumm"_s, u"############.##"_s, vcl::PictureType::Double);
    // The mask's 12 digits, point and 2 decimals make 15 characters.
    ediSumm->setMaxLength(15);
    Label2 = new QLabel(u"Признак ответственного плательщика"_s, this);
    cbPlatType = new QComboBox(this);
    cbPlatType->setObjectName(u"cbPlatType"_s);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(ediSumm, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(cbPlatType, 1, 1);
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    OKBtn = new QPushButton(u"OK"_s, this);
    OKBtn->setObjectName(u"OKBtn"_s);
    CancelBtn = new QPushButton(u"Отмена"_s, this);
    CancelBtn->setObjectName(u"CancelBtn"_s);
    HelpBtn = new QPushButton(u"&Помощь"_s, this);
    HelpBtn->setObjectName(u"HelpBtn"_s);
    buttons->addStretch(1);
    for (QPushButton* b : {OKBtn, CancelBtn, HelpBtn})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, [this] { RecordHelpRequest(HelpContext()); });
}

// Both limits are inclusive: with 10 and 100, the sums 10 and 100 pass and 100.01 does not. An
// entry without a mask or a number is invalid.
bool TfrmGetSumm::SumValid() const {
    const std::optional<double> value = ediSumm->mask() ? ediSumm->mask()->number() : std::nullopt;
    return value && *value >= LowerLimit && *value <= UpperLimit;
}

// Accepting and cancelling both end here, but only accepting is checked. Returning without the
// base call is what keeps the dialog open, with the focus back in the sum.
void TfrmGetSumm::done(int result) {
    if (result == Accepted && !SumValid()) {
        MessageDlgText(QString(),
                       u"Сумма списания должна быть в пределах от "_s + QString::number(LowerLimit, 'f', 2) +
                           u" до "_s + QString::number(UpperLimit, 'f', 2),
                       mtError, ButtonMask(bkOk));
        ediSumm->setFocus();
        return;
    }
    TGetForm::done(result);
}

void TfrmGetSumm::showEvent(QShowEvent* e) {
    TGetForm::showEvent(e);
    // Has to follow the base call, which empties the picture fields. It also means that showing
    // the dialog again replaces what was typed with InitialSum.
    dialogfields::SetNumber(ediSumm, InitialSum);
}

void PrepareWriteOff(TfrmGetSumm& dialog, const TWriteOffRequest& request) {
    dialog.InitialSum = request.Summa;
    // showEvent writes the sum again from InitialSum; setting it here too gives the field its
    // value before the dialog is shown.
    dialogfields::SetNumber(dialog.ediSumm, request.Summa);
    dialog.UpperLimit = request.UpperLimit;
    dialog.LowerLimit = request.LowerLimit;
    dialog.cbPlatType->clear();
    const QString codes = request.AllowedCodes;
    // A code without a caption still gets its row, which keeps rows and codes in step.
    for (const QChar code : codes)
        dialog.cbPlatType->addItem(writeOffCaption(dialog.StrHolder, code));
    dialog.cbPlatType->setEnabled(codes.size() >= 2);
    // With codes "289" and payer '9' this selects row 2. A payer that is not among the codes, or
    // blank codes, falls back to row 0.
    const qsizetype at = codes.trimmed().isEmpty() ? -1 : codes.indexOf(request.PayerCode);
    dialog.cbPlatType->setCurrentIndex(at >= 0 ? int(at) : 0);
    dialog.setWindowTitle(u"Списание по "_s + request.OrderText);
}

void TakeWriteOff(const TfrmGetSumm& dialog, TWriteOffRequest& request) {
    request.Summa = dialogfields::Number(dialog.ediSumm);
    // With one code or none there was nothing to choose, so the request keeps its payer code; the
    // sum has already been taken.
    if (request.AllowedCodes.size() < 2)
        return;
    const int at = dialog.cbPlatType->currentIndex();
    const QString codes =
        request.AllowedCodes.trimmed().isEmpty() ? kWriteOffFallbackCodes : request.AllowedCodes;
    // Row 1 of "28" gives '8'. The bounds check covers a list with no selection (-1) and a row
    // beyond the codes.
    if (at >= 0 && at < codes.size())
        request.PayerCode = codes.at(at);
}

int EditPaymentSum(TWriteOffRequest& request) {
    TfrmGetSumm dialog;
    PrepareWriteOff(dialog, request);
    const vcl::DialogRecord record{
        u"frmGetSumm"_s, dialog.windowTitle(), QString(), {u"OK"_s, u"Отмена"_s}, QString(), {}};
    const int result = vcl::execDialog(dialog, record);
    if (result != QDialog::Accepted)
        return result;
    TakeWriteOff(dialog, request);
    return result;
}
