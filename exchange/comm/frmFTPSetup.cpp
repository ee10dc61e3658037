/*
 * Builds a modal dialog entirely in code and wraps it in one call that loads the caller's values,
 * runs the window and writes the result back. The reference parameters are both input and output,
 * and the controls hold the values in between. They are written only after acceptance, so a
 * cancelled dialog leaves the caller's values as they were.
 */
#include "exchange/comm/frmFTPSetup.h"

#include "platform/rtl/Questions.h"
#include "platform/vcl/ModalDialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// Outlives the dialogs, as each call builds a new one: the proxy notice appears once per program
// run.
bool proxyWarned = false;

}  // namespace

TfrmFTPSetup::TfrmFTPSetup(QWidget* parent) : QDialog(parent) {
    setObjectName(u"frmFTPSetup"_s);
    auto* layout = new QVBoxLayout(this);
    lbConnections = new QListWidget(this);
    lbConnections->setObjectName(u"lbConnections"_s);
    // A choice wider than the list shows its whole text as the item's tip.
    lbConnections->setTextElideMode(Qt::ElideRight);
    layout->addWidget(lbConnections);
    auto* proxy = new QHBoxLayout;
    cbProxy = new QCheckBox(u"Proxy"_s, this);
    cbProxy->setObjectName(u"cbProxy"_s);
    edProxy = new QLineEdit(this);
    edProxy->setObjectName(u"edProxy"_s);
    // Matches the unchecked box. Loading false into it later changes nothing and emits no toggled
    // signal, so the field must start out disabled.
    edProxy->setEnabled(false);
    proxy->addWidget(cbProxy);
    proxy->addWidget(edProxy);
    layout->addLayout(proxy);
    cbPassive = new QCheckBox(u"Passive Mode"_s, this);
    cbPassive->setObjectName(u"cbPassive"_s);
    layout->addWidget(cbPassive);
    auto* buttons = new QHBoxLayout;
    btnOK = new QPushButton(u"OK"_s, this);
    btnOK->setObjectName(u"btnOK"_s);
    btnOK->setToolTip(u"Выбрать"_s);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(u"Cancel"_s, this);
    btnCancel->setObjectName(u"btnCancel"_s);
    btnCancel->setToolTip(u"Отказ от выбора"_s);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(lbConnections, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    // setChecked emits toggled but not clicked: loading a stored proxy flag opens the host field
    // without raising the notice, which needs a press by the user.
    connect(cbProxy, &QCheckBox::clicked, this, &TfrmFTPSetup::proxyClicked);
    connect(cbProxy, &QCheckBox::toggled, edProxy, &QWidget::setEnabled);
}

void TfrmFTPSetup::proxyClicked(bool checked) {
    if (!checked || proxyWarned)
        return;
    proxyWarned = true;
    rtl::ask(rtl::DlgKind::Warning, QString(),
             u"Работа через прокси-сервер еще не реализована.\rИзвините..."_s, rtl::mbOK);
}

bool ChooseConnectionDialog(const QString& caption, const QStringList& choices, int& index, bool& passive,
                            QString& proxyName, bool& viaProxy) {
    TfrmFTPSetup form;
    form.setWindowTitle(caption);
    for (const QString& choice : choices) {
        auto* item = new QListWidgetItem(choice, form.lbConnections);
        item->setToolTip(choice);
    }
    // A position outside the list falls back to the first row: 5 with three choices selects row 0.
    form.lbConnections->setCurrentRow(index >= 0 && index < choices.size() ? index : 0);
    form.cbProxy->setChecked(viaProxy);
    form.edProxy->setText(proxyName);
    form.cbPassive->setChecked(passive);
    if (vcl::execDialog(form, {form.objectName(), caption, {}, {}, {}, choices}) != QDialog::Accepted)
        return false;
    // An empty list has no current row (-1), and index then becomes 0, so 0 does not prove that a
    // choice exists.
    index = form.lbConnections->currentRow() < 0 ? 0 : form.lbConnections->currentRow();
    viaProxy = form.cbProxy->isChecked();
    proxyName = form.edProxy->text();
    passive = form.cbPassive->isChecked();
    return true;
}
