/*
 * Asks the user to confirm or edit a correction. The constructor lays the controls out at fixed
 * places with room for the two check boxes, and Execute fills them, closes that gap when the
 * choices are not wanted, runs the dialog and hands the answers back through its reference
 * arguments.
 */
#include "exchange/checkerrors/frmEditDCL.h"

#include "core/base/ProgramPaths.h"
#include "platform/vcl/Cursors.h"
#include "platform/vcl/ModalDialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace {

// Without the choices the window, its buttons and its frame are this much shorter.
constexpr int kChoicesHeight = 40;

}  // namespace

TfrmEditDCL::TfrmEditDCL(QWidget* parent) : TGetForm(parent) {
    setObjectName(u"frmEditDCL"_s);
    setWindowTitle(u"Исправление электронной копии ГТД"_s);
    // With no application font set, the dialog keeps the font it already has.
    if (!AppFont.isEmpty())
        setFont(QFont(AppFont));
    auto* declLabel = new QLabel(u"Значение из &декларации"_s, this);
    declLabel->setGeometry(8, 8, 400, 16);
    edDecl = new QLineEdit(this);
    edDecl->setObjectName(u"edDecl"_s);
    edDecl->setReadOnly(true);
    edDecl->setGeometry(8, 26, 400, 22);
    declLabel->setBuddy(edDecl);
    auto* vernoLabel = new QLabel(u"&Верное значение"_s, this);
    vernoLabel->setGeometry(8, 54, 400, 16);
    edVerno = new QLineEdit(this);
    edVerno->setObjectName(u"edVerno"_s);
    edVerno->setGeometry(8, 72, 400, 22);
    vernoLabel->setBuddy(edVerno);
    cbInCopy = new QCheckBox(u"Исправлять в электронной копии"_s, this);
    cbInCopy->setObjectName(u"cbInCopy"_s);
    cbInCopy->setGeometry(8, 100, 400, 18);
    cbInArchive = new QCheckBox(u"Исправлять в архиве документов"_s, this);
    cbInArchive->setObjectName(u"cbInArchive"_s);
    cbInArchive->setGeometry(8, 120, 400, 18);
    btnOK = new QPushButton(u"&Изменить"_s, this);
    btnOK->setObjectName(u"btnOK"_s);
    // Enter in the value field accepts the correction.
    btnOK->setDefault(true);
    btnOK->setGeometry(224, 148, 88, 26);
    btnCancel = new QPushButton(u"Отмена"_s, this);
    btnCancel->setObjectName(u"btnCancel"_s);
    btnCancel->setGeometry(320, 148, 88, 26);
    setFixedSize(416, 182);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The arguments are both input and output. They are written only after OK, so a cancelled dialog
// leaves the caller's values untouched, and with the choices hidden the two flags are neither read
// nor changed.
bool TfrmEditDCL::Execute(const QString& fromDeclaration, QString& correctValue, bool& inCopy,
                          bool& inArchive, bool showChoices) {
    edVerno->setText(correctValue);
    edDecl->setText(fromDeclaration);
    cbInCopy->setVisible(showChoices);
    cbInArchive->setVisible(showChoices);
    if (showChoices) {
        cbInCopy->setChecked(inCopy);
        cbInArchive->setChecked(inArchive);
    } else {
        // The buttons and the lower edge move up together by the same amount: the buttons go from
        // y 148 to 108 and the window from 182 to 142 high.
        for (QPushButton* b : {btnOK, btnCancel})
            b->move(b->x(), b->y() - kChoicesHeight);
        setFixedSize(width(), height() - kChoicesHeight);
    }
    vcl::ArrowCursor arrow;
    vcl::DialogRecord record;
    record.sort = objectName();
    record.title = windowTitle();
    record.text = fromDeclaration;
    record.buttons = {u"Изменить"_s, u"Отмена"_s};
    if (vcl::execDialog(*this, record) != QDialog::Accepted)
        return false;
    // The text comes back exactly as typed, without trimming, and may be blank.
    correctValue = edVerno->text();
    if (showChoices) {
        inCopy = cbInCopy->isChecked();
        inArchive = cbInArchive->isChecked();
    }
    return true;
}
