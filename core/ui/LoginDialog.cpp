/*
 * Builds the window, runs it modally and decides when OK may close it. Execute copies the captions
 * as they stand into a record for the dialogs host, so they have to be set before it is called. A
 * press of OK goes through okPressed to the installed close check, which can call the Require
 * methods; each of these shows its own message and moves the focus, so the check can just return
 * their answer. The two edit fields are the shared state that the checks and the getters read.
 */
#include "core/ui/LoginDialog.h"

#include "platform/rtl/Questions.h"
#include "platform/vcl/ModalDialog.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QVBoxLayout>

namespace {

void errorBox(const QString& text) {
    rtl::ask(rtl::DlgKind::Error, QString(), text, rtl::mbOK);
}

}  // namespace

TNamePasswordDlg::TNamePasswordDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TNamePasswordDlg"));
    setWindowTitle(QStringLiteral("Ввод имени и пароля"));
    setModal(true);

    Label1 = new QLabel(QStringLiteral("Введите имя"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    edName = new QLineEdit(this);
    edName->setObjectName(QStringLiteral("edName"));
    Label2 = new QLabel(QStringLiteral("Введите пароль"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    edPassword = new QLineEdit(this);
    edPassword->setObjectName(QStringLiteral("edPassword"));
    edPassword->setEchoMode(QLineEdit::Password);
    CheckBox1 = new QCheckBox(QStringLiteral("Сохранить пароль"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    OkButton = new QPushButton(QStringLiteral("OK"), this);
    OkButton->setObjectName(QStringLiteral("OkButton"));
    OkButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    connect(OkButton, &QPushButton::clicked, this, &TNamePasswordDlg::okPressed);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* column = new QVBoxLayout(this);
    column->addWidget(Label1);
    column->addWidget(edName);
    column->addWidget(Label2);
    column->addWidget(edPassword);
    column->addWidget(CheckBox1, 0, Qt::AlignHCenter);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(OkButton);
    row->addWidget(CancelButton);
    row->addStretch();
    column->addLayout(row);
    setMinimumWidth(300);
}

// Call this after the caption and font are final, because the width is fixed from them. The height
// stands in for the room the box itself takes: a text 110 wide with a height of 20 gives 135.
void TNamePasswordDlg::CentreCheckBox() {
    const int height = CheckBox1->sizeHint().height();
    const int textWidth = QFontMetrics(CheckBox1->font()).horizontalAdvance(CheckBox1->text());
    CheckBox1->setFixedWidth(textWidth + height + 5);
}

// From here on Name() returns the first entry of the new password, not a user name. The close
// check stays installed, so it has to know which stage it is answering for.
void TNamePasswordDlg::SetNewPasswordMode() {
    setWindowTitle(QStringLiteral("Введите новый пароль"));
    Label1->setText(QStringLiteral("Введите новый пароль"));
    Label2->setText(QStringLiteral("Повторите..."));
    // A disabled field cannot take the focus, so it is enabled before setFocus.
    edName->setEnabled(true);
    edName->setEchoMode(QLineEdit::Password);
    edName->clear();
    edPassword->clear();
    // This serves the next show, while the setFocus after it serves a dialog that is already on
    // screen.
    SetFirstFocus(edName);
    edName->setFocus();
}

bool TNamePasswordDlg::Execute() {
    vcl::DialogRecord record;
    record.sort = objectName();
    record.title = windowTitle();
    record.text = Label1->text();
    record.buttons = QStringList{OkButton->text(), CancelButton->text()};
    // isVisible() would be false for every child before the dialog shows; isHidden() tells whether
    // the box was hidden on purpose.
    if (!CheckBox1->isHidden())
        record.checkBoxText = CheckBox1->text();
    return vcl::execDialog(*this, record) == QDialog::Accepted;
}

bool TNamePasswordDlg::RequireName() {
    if (!Name().isEmpty())
        return true;
    errorBox(QStringLiteral("Необходимо указать имя"));
    edName->setFocus();
    return false;
}

bool TNamePasswordDlg::RequireNameAndPassword() {
    if (!RequireName())
        return false;
    if (!Password().isEmpty())
        return true;
    errorBox(QStringLiteral("Необходимо указать пароль"));
    edPassword->setFocus();
    return false;
}

bool TNamePasswordDlg::RequireSamePasswords() {
    // Two empty entries are equal and pass, so emptiness has to be checked separately.
    if (edName->text() == edPassword->text())
        return true;
    rtl::ask(rtl::DlgKind::Warning, QString(), QStringLiteral("Вы ошиблись при наборе пароля\rПовторите"),
             rtl::mbOK);
    edName->selectAll();
    edName->setFocus();
    return false;
}

QString TNamePasswordDlg::Name() const {
    return edName->text();
}

QString TNamePasswordDlg::Password() const {
    return edPassword->text();
}

void TNamePasswordDlg::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (firstFocus_)
        firstFocus_->setFocus();
}

void TNamePasswordDlg::okPressed() {
    if (!closeCheck_ || closeCheck_(*this)) {
        // A check that closed the dialog with reject() and still returned true must not have its
        // result turned into Accepted.
        if (isVisible())
            accept();
    }
}
