// The foot of the small choice dialogs: a bevel, then OK, Cancel and Help on the right, OK accepting and
// Cancel rejecting the dialog.
#pragma once

#include <QBoxLayout>
#include <QDialog>
#include <QFrame>
#include <QPushButton>

struct TChoiceButtons {
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;
};

inline TChoiceButtons AddChoiceButtons(QDialog* dialog, QBoxLayout* layout) {
    auto* bevel = new QFrame(dialog);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setFrameShape(QFrame::HLine);
    layout->addWidget(bevel);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    TChoiceButtons b;
    b.OKBtn = new QPushButton(QStringLiteral("OK"), dialog);
    b.OKBtn->setObjectName(QStringLiteral("OKBtn"));
    b.CancelBtn = new QPushButton(QStringLiteral("Cancel"), dialog);
    b.CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    b.HelpBtn = new QPushButton(QStringLiteral("&Help"), dialog);
    b.HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
    for (QPushButton* button : {b.OKBtn, b.CancelBtn, b.HelpBtn}) {
        button->setAutoDefault(false);
        row->addWidget(button);
    }
    layout->addLayout(row);
    QObject::connect(b.OKBtn, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(b.CancelBtn, &QPushButton::clicked, dialog, &QDialog::reject);
    return b;
}
