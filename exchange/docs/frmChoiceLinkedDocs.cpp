/*
 * Shows documents as checkable lines and writes each tick straight into the identity behind the
 * line. The rows of cListDocs and the entries of idents_ must run in step, since the change
 * handler finds the identity by row. Lines are added first, then ShowModal ticks them all and runs
 * the dialog; cancelling does not undo the ticks.
 */
#include "exchange/docs/frmChoiceLinkedDocs.h"

#include "platform/vcl/ModalDialog.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

TfrmChoiceLinkedDocs::TfrmChoiceLinkedDocs(QWidget* parent) : QDialog(parent) {
    setObjectName(u"frmChoiceLinkedDocs"_s);
    auto* layout = new QVBoxLayout(this);
    cListDocs = new QListWidget(this);
    cListDocs->setObjectName(u"cListDocs"_s);
    layout->addWidget(cListDocs);
    auto* buttons = new QHBoxLayout;
    bnConvert = new QPushButton(u"OK"_s, this);
    bnConvert->setObjectName(u"bnConvert"_s);
    bnCancel = new QPushButton(u"Отмена"_s, this);
    bnCancel->setObjectName(u"bnCancel"_s);
    buttons->addWidget(bnConvert);
    buttons->addWidget(bnCancel);
    layout->addLayout(buttons);
    connect(bnConvert, &QPushButton::clicked, this, &QDialog::accept);
    connect(bnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cListDocs, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        const int row = cListDocs->row(item);
        // A line being added already raises itemChanged before its identity is in idents_; the
        // range check lets that pass.
        if (row >= 0 && row < idents_.size())
            idents_[row]->Ticked = item->checkState() == Qt::Checked;
    });
}

void TfrmChoiceLinkedDocs::SetMode(int mode) {
    mode_ = mode;
    // Without mode 1 the list has no buttons, and the user can only close it.
    bnConvert->setVisible(mode == 1);
    bnCancel->setVisible(mode == 1);
}

// The identity must not be null, because the change handler dereferences it when the box changes.
void TfrmChoiceLinkedDocs::AddLine(const QString& text, const TIdentPtr& ident) {
    auto* item = new QListWidgetItem(text, cListDocs);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    idents_.append(ident);
}

int TfrmChoiceLinkedDocs::ShowModal() {
    // Each change goes through the itemChanged handler, so the identities' Ticked become true too,
    // whatever they were before.
    for (int i = 0; i < cListDocs->count(); ++i)
        cListDocs->item(i)->setCheckState(Qt::Checked);
    bnConvert->setFocus();
    QStringList lines;
    for (int i = 0; i < cListDocs->count(); ++i)
        lines << cListDocs->item(i)->text();
    return vcl::execDialog(*this, {u"TfrmChoiceLinkedDocs"_s,
                                   windowTitle(),
                                   lines.join(u'\n'),
                                   {bnConvert->text(), bnCancel->text()},
                                   {},
                                   {}});
}
