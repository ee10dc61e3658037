/*
 * Shows the certificate of a check server, lets the user compare its fingerprint and records the
 * decision. The constructor builds the whole window from the certificate it is given; Execute()
 * runs it modally and returns trusted_. That flag is set in trust() alone, after the certificate
 * has been stored, so closing the window in another way, or a failed save, reports false.
 */
#include "exchange/remotecheck/frmServerCertificate.h"

#include "platform/http/TrustedCertificates.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/ModalDialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace {

// Builds one value cell of the form. The text can be selected with the mouse, so that a
// fingerprint can be copied and compared elsewhere, and it wraps because names and fingerprints
// can be long.
QLabel* value(const QString& text, const char* name, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setWordWrap(true);
    return label;
}

}  // namespace

TfrmServerCertificate::TfrmServerCertificate(const http::ServerCertificate& certificate,
                                             const QString& address, QWidget* parent)
    : THelpBtnForm(parent), certificate_(certificate) {
    setObjectName(QStringLiteral("frmServerCertificate"));
    setWindowTitle(QStringLiteral("Сертификат сервера удалённой проверки"));
    auto* root = new QVBoxLayout(this);
    auto* note =
        new QLabel(QStringLiteral("Сертификат сервера %1 не найден среди доверенных. Сверьте его отпечаток "
                                  "с отпечатком, который сообщил владелец сервера, и только тогда "
                                  "установите его.")
                       .arg(address),
                   this);
    note->setWordWrap(true);
    root->addWidget(note);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Кому выдан:"), value(certificate.subject, "lblSubject", this));
    form->addRow(QStringLiteral("Кем выдан:"), value(certificate.issuer, "lblIssuer", this));
    form->addRow(QStringLiteral("Действителен с:"), value(certificate.notBefore, "lblNotBefore", this));
    form->addRow(QStringLiteral("Действителен по:"), value(certificate.notAfter, "lblNotAfter", this));
    form->addRow(QStringLiteral("Отпечаток SHA-256:"), value(certificate.sha256, "lblSha256", this));
    root->addLayout(form);
    auto* buttons = new QHBoxLayout;
    auto* btnTrust = new QPushButton(QStringLiteral("Установить сертификат"), this);
    btnTrust->setObjectName(QStringLiteral("btnTrust"));
    auto* btnClose = new QPushButton(QStringLiteral("Закрыть"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    // Enter on the freshly opened window closes it without trusting; installing takes a deliberate
    // press of the other button.
    btnClose->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(btnTrust);
    buttons->addWidget(btnClose);
    root->addLayout(buttons);
    connect(btnTrust, &QPushButton::clicked, this, &TfrmServerCertificate::trust);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

bool TfrmServerCertificate::Execute() {
    vcl::execDialog(*this, {objectName(), windowTitle(), certificate_.sha256, {}, {}, {}});
    // The flag is returned and not the dialog's result: it says that the certificate was stored.
    return trusted_;
}

void TfrmServerCertificate::trust() {
    try {
        http::addTrustedCertificate(certificate_.pem);
    } catch (const std::exception& e) {
        // When storing fails the user sees the reason and the window stays open with trusted_
        // still false, so the button can be pressed again.
        rtl::ask(rtl::DlgKind::Error, QString(),
                 QStringLiteral("Не удалось сохранить сертификат: ") + QString::fromUtf8(e.what()),
                 rtl::mbOK);
        return;
    }
    trusted_ = true;
    accept();
}
