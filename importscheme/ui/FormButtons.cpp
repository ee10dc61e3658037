/*
 * Builds the OK and cancel pair that forms share and runs a form modally. OkCancelRow ties the
 * buttons to the form's accept and reject, and ExecOkCancel turns the resulting dialog code into
 * true for accepted.
 */
#include "importscheme/ui/FormButtons.h"

#include "platform/vcl/ModalDialog.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

QHBoxLayout* OkCancelRow(QDialog* form, QPushButton*& ok, QPushButton*& cancel) {
    ok = new QPushButton(QStringLiteral("OK"), form);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    cancel = new QPushButton(QStringLiteral("Отмена"), form);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    // With auto-default off, Enter pressed while this button has the focus still goes to OK, the
    // default button.
    cancel->setAutoDefault(false);
    // The row has no parent yet; it gets an owner when the caller adds it to the form's layout.
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(cancel);
    // the forms' own accept() applies their values first
    QObject::connect(ok, &QPushButton::clicked, form, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, form, &QDialog::reject);
    return row;
}

bool ExecOkCancel(QDialog& form) {
    return vcl::execDialog(form, {form.objectName(),
                                  form.windowTitle(),
                                  QString(),
                                  {QStringLiteral("OK"), QStringLiteral("Отмена")},
                                  QString(),
                                  {}}) == QDialog::Accepted;
}
