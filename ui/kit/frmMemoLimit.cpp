/*
 * Edits a pair of limits in a small modal form: EditMemoLimits loads two spin boxes, runs the
 * dialog and writes the values back on OK. The number of lines leads the form, since each change
 * of it calls linesChanged, which opens or closes the length box and both clear buttons.
 */
#include "ui/kit/frmMemoLimit.h"

#include "platform/vcl/ModalDialog.h"
#include "ui/kit/ApplicationHelp.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kMemoLimitHelpTopic = 139;
constexpr int kMemoLimitMaxLines = 40;
constexpr int kMemoLimitMaxLineSize = 250;

// The range starts at 0 because 0 stands for no limit. QSpinBox itself pulls a value outside the
// range to the nearer end, so 60 lines would become 40.
QSpinBox* memoLimitSpin(QWidget* parent, const QString& name, int maximum) {
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(name);
    spin->setRange(0, maximum);
    return spin;
}

}  // namespace

TfrmMemoLimit::TfrmMemoLimit(QWidget* parent) : TGetForm(parent) {
    setObjectName(u"frmMemoLimit"_s);
    setWindowTitle(u"Укажите ограничения на размер поля"_s);
    SetHelpContext(kMemoLimitHelpTopic);

    edLinesCount = memoLimitSpin(this, u"edLinesCount"_s, kMemoLimitMaxLines);
    edLineSize = memoLimitSpin(this, u"edLineSize"_s, kMemoLimitMaxLineSize);
    btnClearLines = new QPushButton(u"Снять ограничения"_s, this);
    btnClearLines->setObjectName(u"btnClearLines"_s);
    btnClearSize = new QPushButton(u"Снять ограничения"_s, this);
    btnClearSize->setObjectName(u"btnClearSize"_s);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(u"Количество строк:"_s, this), 0, 0);
    grid->addWidget(edLinesCount, 0, 1);
    grid->addWidget(btnClearLines, 0, 3);
    grid->addWidget(new QLabel(u"Длина строки:"_s, this), 1, 0);
    grid->addWidget(edLineSize, 1, 1);
    grid->addWidget(new QLabel(u"симв."_s, this), 1, 2);
    grid->addWidget(btnClearSize, 1, 3);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(u"OK"_s, QDialogButtonBox::AcceptRole)->setObjectName(u"btnOk"_s);
    buttons->addButton(u"Отмена"_s, QDialogButtonBox::RejectRole)->setObjectName(u"btnCancel"_s);
    QPushButton* help = buttons->addButton(u"Справка"_s, QDialogButtonBox::HelpRole);
    help->setObjectName(u"btnHelp"_s);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [this] { ApplicationHelpContext(HelpContext()); });

    auto* root = new QVBoxLayout(this);
    root->addLayout(grid);
    root->addWidget(buttons);

    // Setting 0 here also fires valueChanged, so clearing the lines closes this very button, the
    // other one and the length box.
    connect(btnClearLines, &QPushButton::clicked, edLinesCount, [this] { edLinesCount->setValue(0); });
    connect(btnClearSize, &QPushButton::clicked, edLineSize, [this] { edLineSize->setValue(0); });
    connect(edLinesCount, &QSpinBox::valueChanged, this, &TfrmMemoLimit::linesChanged);
    // The boxes start at 0, and loading 0 later is no change and sends no signal, so the initial
    // state is set by hand.
    linesChanged();
}

void TfrmMemoLimit::linesChanged() {
    const bool limited = edLinesCount->value() > 0;
    for (QWidget* w : std::initializer_list<QWidget*>{edLineSize, btnClearLines, btnClearSize})
        w->setEnabled(limited);
}

bool EditMemoLimits(int& linesCount, int& lineSize) {
    TfrmMemoLimit form;
    form.edLinesCount->setValue(linesCount);
    form.edLineSize->setValue(lineSize);
    if (vcl::execDialog(form, {form.objectName(), form.windowTitle(), {}, {}, {}, {}}) != QDialog::Accepted)
        return false;
    linesCount = form.edLinesCount->value();
    // The length is handed back even when its box is closed: 0 lines with a length of 80 returns 0
    // and 80.
    lineSize = form.edLineSize->value();
    return true;
}
