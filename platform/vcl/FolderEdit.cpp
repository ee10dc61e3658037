/*
 * Joins a line edit and a button into one folder field. Typing, setText and a choice in the dialog
 * all lead to folderChanged, and the line edit's text is the only copy of the path.
 */
#include "platform/vcl/FolderEdit.h"

#include "platform/vcl/ModalDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace vcl {

FolderEdit::FolderEdit(QWidget* parent) : QWidget(parent) {
    edit_ = new QLineEdit(this);
    button_ = new QToolButton(this);
    button_->setText(QStringLiteral("..."));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(edit_, 1);
    layout->addWidget(button_);
    setFocusProxy(edit_);
    connect(button_, &QToolButton::clicked, this, [this] { browse(); });
    // textEdited fires for typing only, so setText has to emit the signal itself and one change is
    // not announced twice.
    connect(edit_, &QLineEdit::textEdited, this, &FolderEdit::folderChanged);
}

QString FolderEdit::text() const {
    return edit_->text();
}

void FolderEdit::setText(const QString& folder) {
    // Setting the same text again stays silent, which also stops loops between linked controls.
    if (folder == edit_->text())
        return;
    edit_->setText(folder);
    emit folderChanged(folder);
}

void FolderEdit::setDialogOnly(bool on) {
    dialogOnly_ = on;
    edit_->setReadOnly(on);
}

bool FolderEdit::browse() {
    // The toolkit's own dialog, not the desktop's, so that it runs the program's modal road like any other.
    QFileDialog d(window(), dialogTitle_);
    d.setFileMode(QFileDialog::Directory);
    d.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    const QString start = QDir::fromNativeSeparators(text());
    // A typed path may not exist; the dialog then keeps its own starting folder.
    if (!start.isEmpty() && QDir(start).exists())
        d.setDirectory(start);
    DialogRecord record{QStringLiteral("folder"), dialogTitle_, text(), {}, QString(), {}};
    if (execDialog(d, record) != QDialog::Accepted || d.selectedFiles().isEmpty())
        return false;
    // Choosing the current folder again still returns true, though setText then emits nothing.
    setText(QDir::toNativeSeparators(d.selectedFiles().first()));
    return true;
}

}  // namespace vcl
