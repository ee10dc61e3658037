/*
 * Builds a radio button per text and gives it the text's position as its id in the button group,
 * so the checked id is the chosen item's index.
 */
#include "platform/vcl/RadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

TRadioGroup::TRadioGroup(QWidget* parent)
    : QGroupBox(parent), buttons_(new QButtonGroup(this)), layout_(new QVBoxLayout(this)) {}

void TRadioGroup::SetItems(const QStringList& items) {
    // buttons() returns a list of its own, so removing from the group inside the loop is fine. The
    // chosen button goes too: ItemIndex() is -1 afterwards.
    for (QAbstractButton* b : buttons_->buttons()) {
        buttons_->removeButton(b);
        delete b;
    }
    items_ = items;
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items.at(i), this);
        layout_->addWidget(b);
        buttons_->addButton(b, i);
    }
}

int TRadioGroup::ItemIndex() const {
    return buttons_->checkedId();
}

void TRadioGroup::SetItemIndex(int index) {
    if (QAbstractButton* b = buttons_->button(index)) {
        b->setChecked(true);
        return;
    }
    // No item: every button off, which an exclusive group only allows while it is not exclusive.
    buttons_->setExclusive(false);
    for (QAbstractButton* b : buttons_->buttons())
        b->setChecked(false);
    buttons_->setExclusive(true);
}
