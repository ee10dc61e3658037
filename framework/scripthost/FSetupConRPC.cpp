/*
 * Builds a form with three labelled text fields for the connection to the server and two buttons
 * that end it as accepted or rejected. The form loads and stores nothing itself: whoever runs it
 * fills the public fields first and reads them back after an accept.
 */
#include "framework/scripthost/FSetupConRPC.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TSetConectForm::TSetConectForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SetConectForm"));
    setWindowTitle(QStringLiteral("Установка параметров соединения с сервером"));
    auto* layout = new QVBoxLayout(this);
    auto* fields = new QFormLayout;
    // Each call adds the next row, so the order of the calls below is the order on screen.
    const auto edit = [&](const char* name, const QString& label) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        fields->addRow(label, e);
        return e;
    };
    ConStringEd = edit("ConStringEd", QStringLiteral("Строка связи с удаленным сервером"));
    ConFuncEd = edit("ConFuncEd", QStringLiteral("Функция удаленного сервера"));
    ServerEd = edit("ServerEd", QStringLiteral("WWW Сервер "));
    layout->addLayout(fields);
    auto* buttons = new QHBoxLayout;
    auto* apply = new QPushButton(QStringLiteral("Применить"), this);
    auto* cancel = new QPushButton(QStringLiteral("Отмена"), this);
    buttons->addStretch();
    buttons->addWidget(apply);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(apply, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}
