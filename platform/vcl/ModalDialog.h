// The one road by which the program shows a dialog modally. Every modal window of the program (message
// boxes, input boxes, choice lists, the error dialog, the folder dialog, the program's own forms) is run by
// execDialog, so that a test can install a driver which answers the real dialog as a user would, and a
// dialog that nobody answers fails at once instead of waiting for a hand that never comes.
#pragma once

#include <QString>
#include <QStringList>

class QDialog;

namespace vcl {

// What a dialog asked, as the driver and the test see it.
struct DialogRecord {
    QString sort;  // "message", "input", "choice", "error", "folder", or a form's own name
    QString title;
    QString text;
    QStringList buttons;  // captions without their accelerator marks, top to bottom or left to right
    QString checkBoxText;
    QStringList items;
};

// A stand-in for the user: handed each dialog once it runs modally, it works it through its real
// controls. A driver that cannot answer says so through failure(); execDialog then raises
// rtl::UnansweredQuestion with that text.
class DialogDriver {
  public:
    virtual ~DialogDriver() = default;
    virtual void drive(QDialog& dialog, const DialogRecord& record) = 0;
    // Not empty: the last dialog went unanswered; reading it clears it.
    virtual QString takeFailure() = 0;
};

// Installs d (not owned); nullptr removes it. Returns the one installed before.
DialogDriver* setDialogDriver(DialogDriver* d);
DialogDriver* dialogDriver();

// Runs the dialog modally with the arrow cursor and gives its result (the dialog's done() code, a
// modal result number for the dialogs of this layer). With a driver installed the driver answers it.
int execDialog(QDialog& dialog, const DialogRecord& record);

// A caption as the user reads it: "&" accelerator marks removed ("&&" stays one "&").
QString plainCaption(const QString& caption);

}  // namespace vcl
