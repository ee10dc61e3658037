/*
 * Asks for a goods number in a small modal window that stays open until a valid number is given or
 * the window is closed. The OK button and the Enter key in the entry both lead to btnOKClick, the
 * one place here that sets the result. AskGoodsNumberInDialog reads that result and not how the
 * window was closed, so 0 stands for no number.
 */
#include "ui/dialogs/GetNumTov.h"

#include "core/ui/FormFont.h"
#include "core/ui/frmErrorMessage.h"
#include "platform/vcl/ModalDialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

TfrmGetNumTov::TfrmGetNumTov(QWidget* parent) : QDialog(parent) {
    setObjectName(u"frmGetNumTov"_s);
    setWindowTitle(u"Ввод номера товара..."_s);
    ApplyAppFont(this);
    auto* layout = new QVBoxLayout(this);
    StaticText1 = new QLabel(
        u"По неизвестным причинам номер товара некорректно определён. Для корректного сохранения ассортимента товара введите номер товара, для которого сохраняется ассортимент:"_s,
        this);
    StaticText1->setObjectName(u"StaticText1"_s);
    StaticText1->setWordWrap(true);
    layout->addWidget(StaticText1);
    // The entry starts at 1, so Enter pressed at once answers with goods item 1.
    edtNumTov = new QLineEdit(u"1"_s, this);
    edtNumTov->setObjectName(u"edtNumTov"_s);
    edtNumTov->installEventFilter(this);
    layout->addWidget(edtNumTov);
    btnOK = new QPushButton(u"OK"_s, this);
    btnOK->setObjectName(u"btnOK"_s);
    btnOK->setAutoDefault(false);
    layout->addWidget(btnOK, 0, Qt::AlignHCenter);
    QObject::connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
}

void TfrmGetNumTov::btnOKClick() {
    bool ok = false;
    // Spaces around the number are dropped: " 12 " gives 12. An empty entry or "12a" fails to
    // convert, while 0 and 101 convert but fall outside the range.
    const int number = edtNumTov->text().trimmed().toInt(&ok);
    if (!ok || number < 1 || number > MaxGoodsNumber) {
        MessageDlgText(QString(), u"задано некорректное значение!!!"_s, mtError, ButtonMask(bkOk));
        edtNumTov->setFocus();
        return;
    }
    // Stored only after the checks, so a refused entry leaves the earlier value in place.
    Result = number;
    accept();
}

bool TfrmGetNumTov::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edtNumTov && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            btnOK->click();
            // The key is consumed, so neither the entry nor the dialog handles the same press
            // again.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

int AskGoodsNumberInDialog() {
    TfrmGetNumTov dialog;
    const vcl::DialogRecord record{u"frmGetNumTov"_s, dialog.windowTitle(), dialog.StaticText1->text(), {u"OK"_s}, QString(), {}};
    vcl::execDialog(dialog, record);
    return dialog.Result;
}
