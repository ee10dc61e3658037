/*
 * A modal dialog that asks for one folder and hands it to the caller, who does the copying. The
 * constructor builds and connects the controls; Execute fills the box, runs the dialog and returns
 * the trimmed text. Each folderChanged signal of the box also runs ediBaseDirAfterDialog, which
 * puts the current folder right.
 */
#include "archive/fmExport.h"

#include "core/base/ProgramPaths.h"
#include "core/text/PathText.h"
#include "core/ui/frmErrorMessage.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/FolderEdit.h"
#include "platform/vcl/HelpRequests.h"
#include "platform/vcl/ModalDialog.h"
#include "platform/win/StoredPath.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kHelpContext = 77;

}  // namespace

TfmExport::TfmExport(QWidget* parent) : QDialog(parent) {
    setObjectName(u"fmExport"_s);
    setWindowTitle(u"Копирование записей из архивов"_s);
    setProperty("HelpContext", kHelpContext);
    lblBaseDir = new QLabel(u"Каталог размещения файлов архивов Windows версии"_s, this);
    lblBaseDir->setObjectName(u"lblBaseDir"_s);
    ediBaseDir = new vcl::FolderEdit(this);
    ediBaseDir->setObjectName(u"ediBaseDir"_s);
    btnCopy = new QPushButton(u"&Скопировать"_s, this);
    btnCopy->setObjectName(u"btnCopy"_s);
    btnCopy->setToolTip(u"Копирование документов \r\nиз архивов."_s);
    btnCopy->setDefault(true);
    btnExit = new QPushButton(u"&Выход"_s, this);
    btnExit->setObjectName(u"btnExit"_s);
    btnExit->setToolTip(u"Отмена работы с архивами."_s);
    btnHelp = new QPushButton(u"&Помощь"_s, this);
    btnHelp->setObjectName(u"btnHelp"_s);
    btnHelp->setToolTip(u"Помощь о сервисе архивов."_s);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {btnCopy, btnExit, btnHelp})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblBaseDir);
    layout->addWidget(ediBaseDir);
    layout->addLayout(buttons);
    connect(btnCopy, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnHelp, &QPushButton::clicked, this, [] { RecordHelpRequest(kHelpContext); });
    connect(ediBaseDir, &vcl::FolderEdit::folderChanged, this, [this] { ediBaseDirAfterDialog(); });
}

void TfmExport::ediBaseDirAfterDialog() {
    // A work folder that cannot be entered raises an error, so the program does not go on
    // unnoticed in the folder just picked. The message shows the path as stored, not the form
    // RealPath gives.
    if (!QDir::setCurrent(RealPath(WorkDir)))
        throw rtl::Exception(u"Ошибка ввода-вывода: нет каталога "_s + WorkDir);
}

bool TfmExport::Execute(QString& folder) {
    // The box is refilled at each call, so a folder typed the last time is not offered again.
    ediBaseDir->setText(ArchiveFolderPath);
    // On any other answer than accepted, folder stays as the caller passed it.
    if (vcl::execDialog(*this, {u"TfmExport"_s, windowTitle(), {}, {}, {}, {}}) != QDialog::Accepted)
        return false;
    // Only blanks at the ends are removed. The text is not tested here: an empty box also comes
    // back with true.
    folder = ediBaseDir->text().trimmed();
    return true;
}
