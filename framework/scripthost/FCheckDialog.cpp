/*
 * Asks a yes/no question with one check box in a modal window and gives back both answers.
 * CheckDialog builds the form as a local, fills in its texts, describes the window in a
 * DialogRecord and runs it through vcl::execDialog. The two buttons do nothing but end the dialog
 * as accepted or rejected.
 */
#include "framework/scripthost/FCheckDialog.h"

#include "platform/vcl/ModalDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TCheckDialogForm::TCheckDialogForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("CheckDialogForm"));
    setWindowTitle(QStringLiteral("Подтверждение"));
    auto* layout = new QVBoxLayout(this);
    Question = new QLabel(QStringLiteral("Вопрос"), this);
    Question->setWordWrap(true);
    Check = new QCheckBox(this);
    layout->addWidget(Question);
    layout->addWidget(Check);
    auto* buttons = new QHBoxLayout;
    auto* yes = new QPushButton(QStringLiteral("Да "), this);
    auto* no = new QPushButton(QStringLiteral("Нет"), this);
    yes->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(yes);
    buttons->addWidget(no);
    layout->addLayout(buttons);
    connect(yes, &QPushButton::clicked, this, &QDialog::accept);
    connect(no, &QPushButton::clicked, this, &QDialog::reject);
}

bool CheckDialog(const QString& question, const QString& checkText, bool& checked) {
    TCheckDialogForm form(QApplication::activeWindow());
    form.Question->setText(question);
    form.Check->setText(checkText);
    vcl::DialogRecord record;
    record.sort = form.objectName();
    record.title = form.windowTitle();
    record.text = question;
    // The captions repeat those on the form's buttons, including the trailing space of "Да ".
    record.buttons = QStringList{"Да ", "Нет"};
    record.checkBoxText = checkText;
    const bool ok = vcl::execDialog(form, record) == QDialog::Accepted;
    // The box is read whichever button ended the dialog, so checked is overwritten after "Нет" as
    // well.
    checked = form.Check->isChecked();
    return ok;
}
