// The viewer's side bar of document bases: one item per alias of the centre; selecting an item opens its
// base, and the pop-up over the bar adds, deletes, sets up and renames bases.
#include "framework/viewer/UDocView.h"

#include "framework/dbmanager/UQorDBCenter.h"

#include "platform/rtl/Questions.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QSignalBlocker>

// An in-place edit of the bar ends, its text taken, when the focus leaves the editor.
void TDocViewForm::EndBankEdit() {
    if (editedItem_)
        DocBanksBar->setFocus();
}

void TDocViewForm::LoadDocBanks() {
    QStringList aliases;
    Center_->LoadDBAliases(aliases);
    const QSignalBlocker block(DocBanksBar);
    DocBanksBar->clear();
    for (const QString& alias : aliases)
        DocBanksBar->addItem(alias);
    DocBanksBar->setCurrentItem(nullptr);
}

QListWidgetItem* TDocViewForm::SelectedBank() const {
    QListWidgetItem* item = DocBanksBar->currentItem();
    return item && item->isSelected() ? item : nullptr;
}

QListWidgetItem* TDocViewForm::TargetBank() const {
    return popupItem_ ? popupItem_ : SelectedBank();
}

QListWidgetItem* TDocViewForm::TakeTargetBank() {
    QListWidgetItem* item = TargetBank();
    popupItem_ = nullptr;
    if (item)
        EndBankEdit();
    return item;
}

void TDocViewForm::DocBanksBarChangeSelectedItem() {
    if (Opening)
        return;
    if (QListWidgetItem* item = SelectedBank())
        OpenBD(item->text());
}

void TDocViewForm::DocBanksBarMouseDown(const QPoint& pos) {
    popupItem_ = DocBanksBar->itemAt(pos);
    const bool over = popupItem_ != nullptr;
    for (QAction* a : {DelDocBanks, EditDocBanksBtn, ReNameDocBanksBtn})
        a->setVisible(over);
    DocBankPopup->popup(DocBanksBar->viewport()->mapToGlobal(pos));
}

void TDocViewForm::DelDocBanksClick() {
    QListWidgetItem* item = TakeTargetBank();
    if (!item)
        return;
    const QString caption = item->text();
    if (rtl::ask(rtl::DlgKind::Confirmation, QString(),
                 QStringLiteral("Вы действительно хотите удалить подключение к базе документов ") + caption +
                     QStringLiteral(" ?"),
                 rtl::mbYes | rtl::mbNo) != rtl::mrYes)
        return;
    const bool open = item == SelectedBank();
    if (open)
        CloseBD();
    Center_->DeleteAlias(caption);
    // Taking the item off must not open another base.
    const QSignalBlocker block(DocBanksBar);
    DocBanksBar->setUpdatesEnabled(false);
    delete item;
    if (open)
        DocBanksBar->setCurrentItem(nullptr);
    DocBanksBar->setUpdatesEnabled(true);
}

void TDocViewForm::EditDocBanksBtnClick() {
    QListWidgetItem* item = TakeTargetBank();
    if (!item)
        return;
    const QString caption = item->text();
    if (Center_->EditAlias(caption) && item == SelectedBank()) {
        CloseBD();
        OpenBD(caption);
    }
}

void TDocViewForm::ReNameDocBanksBtnClick() {
    QListWidgetItem* item = TakeTargetBank();
    if (!item)
        return;
    if (DocBanksBar->isHidden())
        return;
    editedItem_ = item;
    editedName_ = item->text();
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    DocBanksBar->editItem(item);
}

void TDocViewForm::DocBanksBarAfterEdit(QListWidgetItem* item) {
    if (!item)
        return;
    const int index = DocBanksBar->row(item);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    if (index < 0)
        return;
    const QString name = item->text().trimmed();
    // A name the centre refuses leaves the base under the name it is stored as.
    item->setText(Center_->ReNameAlias(index, name) ? name : editedName_);
}

void TDocViewForm::OpenConfigActExecute() {
    EndBankEdit();
    QString name;
    if (!Center_->AddAliasVisual(name))
        return;
    auto* item = new QListWidgetItem(name, DocBanksBar);
    DocBanksBar->setCurrentItem(item);
}

void TDocViewForm::DocBanksBtnClick() {
    const bool down = DocBanksBtn->isChecked();
    DocBanksBar->setVisible(down);
    Center_->SetViewAliases(down);
}
