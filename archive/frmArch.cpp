/*
 * Asks for a range of numbers within given limits and for a yes or no on adding to the marks. The
 * constructor builds the controls; Execute sets the limits, runs the dialog and sorts the two
 * answers. The tick is not reset between calls on the same object.
 */
#include "archive/frmArch.h"

#include "core/ui/FormFont.h"
#include "platform/vcl/ModalDialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

TfmArch::TfmArch(QWidget* parent) : QDialog(parent) {
    setObjectName(u"fmArch"_s);
    setWindowTitle(u"Выбрать записи "_s);
    auto* layout = new QVBoxLayout(this);
    auto* numbers = new QFormLayout;
    Spin1 = new QSpinBox(this);
    Spin1->setObjectName(u"Spin1"_s);
    Spin2 = new QSpinBox(this);
    Spin2->setObjectName(u"Spin2"_s);
    numbers->addRow(u"с"_s, Spin1);
    numbers->addRow(u"по"_s, Spin2);
    layout->addLayout(numbers);
    cbAdd = new QCheckBox(u"Добавить к выделенным"_s, this);
    cbAdd->setObjectName(u"cbAdd"_s);
    layout->addWidget(cbAdd);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(u"OK"_s, this);
    ok->setObjectName(u"btnOK"_s);
    ok->setDefault(true);
    auto* cancel = new QPushButton(u"Отменить"_s, this);
    cancel->setObjectName(u"btnCancel"_s);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfmArch::showEvent(QShowEvent* event) {
    ApplyAppFont(this);
    QDialog::showEvent(event);
}

bool TfmArch::Execute(int& first, int& last, bool& add) {
    // The limits may come in either order, but a spin box needs its minimum first: 9 and 4 give
    // the range 4 to 9.
    const int low = std::min(first, last);
    const int high = std::max(first, last);
    for (QSpinBox* box : {Spin1, Spin2}) {
        box->setRange(low, high);
        // Both boxes start at the same number, so OK without a change picks just one: limits 4 and
        // 9 return 4 and 4.
        box->setValue(first);
    }
    // The arguments are written only after OK; a cancel leaves all three as they came.
    if (vcl::execDialog(*this,
                        {u"TfmArch"_s, windowTitle(), {}, {u"OK"_s, u"Отменить"_s}, cbAdd->text(), {}}) !=
        QDialog::Accepted)
        return false;
    // Both results are read from the boxes, so overwriting first does not disturb last: 8 and 5
    // come back as 5 and 8.
    first = std::min(Spin1->value(), Spin2->value());
    last = std::max(Spin1->value(), Spin2->value());
    add = cbAdd->isChecked();
    return true;
}
