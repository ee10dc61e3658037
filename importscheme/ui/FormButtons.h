// The OK and "Отмена" of the designer's forms: the row that holds them at the right, OK the default
// button, and the opener that runs a form through the dialogs host.
#pragma once

class QDialog;
class QHBoxLayout;
class QPushButton;

// Buttons named btnOK and btnCancel, clicked to accept and reject the form.
QHBoxLayout* OkCancelRow(QDialog* form, QPushButton*& ok, QPushButton*& cancel);
// Whether the form closed with OK.
bool ExecOkCancel(QDialog& form);
