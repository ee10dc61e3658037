/*
 * Builds two bare dialogs that carry just a parent and an object name.
 */
#include "core/ui/ChoiceFormsStandIn.h"

TFrmSetPrinter::TFrmSetPrinter(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmSetPrinter"));
}

TfrmForVal::TfrmForVal(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmForVal"));
}
