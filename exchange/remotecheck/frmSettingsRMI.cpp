/*
 * Edits the connection settings as one round trip: load() fills the controls from the ini file,
 * changed() marks an edit, and save() writes the controls back together. Two flags steer this.
 * loading_ keeps the filling from counting as an edit; changed_ decides whether Apply has work,
 * whether Cancel asks, and, after save(), tells whether the writing succeeded. The controls must
 * exist before load() runs, so the constructor calls it last.
 */
#include "exchange/remotecheck/frmSettingsRMI.h"

#include "core/base/ProgramPaths.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/ModalDialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace {

QLineEdit* edit(const char* name, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

}  // namespace

TfrmSettingsRMI::TfrmSettingsRMI(const QString& programFolder, QWidget* parent)
    : THelpBtnForm(parent), programFolder_(programFolder) {
    setObjectName(QStringLiteral("frmSettingsRMI"));
    setWindowTitle(QStringLiteral("Настройки удалённой проверки ГТД..."));
    auto* root = new QVBoxLayout(this);

    auto* connection = new QGroupBox(QStringLiteral("Параметры подключения"), this);
    auto* connectionForm = new QFormLayout(connection);
    edHost = edit("edHost", connection);
    edResource = edit("edResource", connection);
    edPort = edit("edPort", connection);
    chbSSL = new QCheckBox(connection);
    chbSSL->setObjectName(QStringLiteral("chbSSL"));
    edLogin = edit("edLogin", connection);
    edPassword = edit("edPassword", connection);
    edPassword->setEchoMode(QLineEdit::Password);
    connectionForm->addRow(QStringLiteral("Хост:"), edHost);
    connectionForm->addRow(QStringLiteral("Ресурс:"), edResource);
    connectionForm->addRow(QStringLiteral("Порт:"), edPort);
    connectionForm->addRow(QStringLiteral("Использовать SSL:"), chbSSL);
    connectionForm->addRow(QStringLiteral("Логин:"), edLogin);
    connectionForm->addRow(QStringLiteral("Пароль:"), edPassword);
    root->addWidget(connection);

    auto* proxy = new QGroupBox(QStringLiteral("Прокси"), this);
    auto* proxyForm = new QFormLayout(proxy);
    edProxyIP = edit("edProxyIP", proxy);
    edProxyPort = edit("edProxyPort", proxy);
    proxyForm->addRow(QStringLiteral("PROXY IP:"), edProxyIP);
    proxyForm->addRow(QStringLiteral("PROXY порт:"), edProxyPort);
    root->addWidget(proxy);

    auto* declarantForm = new QFormLayout;
    edDeclarant = edit("edDeclarant", this);
    declarantForm->addRow(QStringLiteral("Декларант:"), edDeclarant);
    root->addLayout(declarantForm);
    auto* note =
        new QLabel(QStringLiteral("ПРИМЕЧАНИЕ: в этом поле укажите декларанта, закреплённого за данным "
                                  "рабочим местом. Можно указать имя, фамилию, отчество или любое их "
                                  "сочетание, например: \"Иванов\", \"Иванов Иван\", \"Иванов И.И.\"."),
                   this);
    note->setObjectName(QStringLiteral("lblNote"));
    note->setWordWrap(true);
    root->addWidget(note);

    auto* buttons = new QHBoxLayout;
    btnApply = new QPushButton(QStringLiteral("Применить"), this);
    btnApply->setObjectName(QStringLiteral("btnApply"));
    btnCancel = new QPushButton(QStringLiteral("Отмена"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addStretch();
    buttons->addWidget(btnApply);
    buttons->addWidget(btnCancel);
    root->addLayout(buttons);

    for (QLineEdit* e :
         {edHost, edResource, edPort, edLogin, edPassword, edProxyIP, edProxyPort, edDeclarant})
        connect(e, &QLineEdit::textChanged, this, &TfrmSettingsRMI::changed);
    // setChecked() does not emit clicked, while setText() does emit textChanged, so load() needs
    // its guard for the text fields and not for this box.
    connect(chbSSL, &QCheckBox::clicked, this, &TfrmSettingsRMI::changed);
    connect(btnApply, &QPushButton::clicked, this, &TfrmSettingsRMI::apply);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmSettingsRMI::reject);
    load();
}

void TfrmSettingsRMI::load() {
    const TRemoteSettings s = ReadRemoteIni(programFolder_, false);
    // From here each setText() that alters a field calls changed() at once; without the flag,
    // opening the window would already enable Apply and make Cancel ask about saving.
    loading_ = true;
    edHost->setText(s.host);
    edResource->setText(s.resource);
    edPort->setText(s.port);
    // Every value but "0" is HTTPS for the check, so the box shows it so, whatever the value holds.
    chbSSL->setChecked(s.ssl != QStringLiteral("0"));
    edLogin->setText(s.login);
    edPassword->setText(s.password);
    edProxyIP->setText(s.proxyIp);
    edProxyPort->setText(s.proxyPort);
    edDeclarant->setText(s.declarant);
    loading_ = false;
    changed_ = false;
    btnApply->setEnabled(false);
}

// An edit sets the flag and values are not compared: typing a letter and deleting it again still
// counts as a change.
void TfrmSettingsRMI::changed() {
    if (loading_)
        return;
    changed_ = true;
    btnApply->setEnabled(true);
}

// Returns nothing; callers learn of success from changed_, which stays true when the writing
// throws.
void TfrmSettingsRMI::save() {
    TRemoteSettings s;
    s.host = edHost->text();
    s.resource = edResource->text();
    s.port = edPort->text();
    // The value is normalised here: a stored "yes" shows as a ticked box and is written back as
    // "1", an unticked box as "0".
    s.ssl = chbSSL->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    s.login = edLogin->text();
    s.password = edPassword->text();
    s.proxyIp = edProxyIP->text();
    s.proxyPort = edProxyPort->text();
    s.declarant = edDeclarant->text();
    try {
        WriteRemoteIni(programFolder_, s);
    } catch (const std::exception& e) {
        rtl::ask(rtl::DlgKind::Error, QString(), QString::fromUtf8(e.what()), rtl::mbOK);
        return;
    }
    changed_ = false;
}

void TfrmSettingsRMI::apply() {
    if (!changed_)
        return;
    save();
    // Still changed means that save() failed and showed its message: the window stays open with
    // the user's input intact.
    if (!changed_)
        done(QDialog::Accepted);
}

// Cancel, Escape and the window's close box end here, since QDialog routes them to reject(). An
// answer other than Yes drops the edits.
void TfrmSettingsRMI::reject() {
    if (changed_ &&
        rtl::ask(rtl::DlgKind::Information, QString(), QStringLiteral("Настройки были изменены, сохранить ?"),
                 rtl::mbYes | rtl::mbNo) == rtl::mrYes)
        save();
    // The result is Rejected even after a Yes, so it cannot tell whether something was saved.
    done(QDialog::Rejected);
}

void TfrmSettingsRMI::Execute() {
    vcl::execDialog(*this, {objectName(), windowTitle(), {}, {}, {}, {}});
}

void TfrmSettingsRMI::ShowSettings(QWidget* parent) {
    // The form lives on the stack and is destroyed once the modal run returns; each opening reads
    // the file again.
    TfrmSettingsRMI form(ProgramDir, parent);
    form.Execute();
}
