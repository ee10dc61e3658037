/*
 * Asks for the folder of the user's files in a modal dialog and hands it back in stored form. The
 * constructor builds the widgets and ties the two buttons to the result codes that Execute checks.
 * Execute fills the edit with the proposed folder, runs the dialog and converts what was chosen.
 * The caller's string changes only when true is returned.
 */
#include "core/startup/TestPathForm.h"

#include "platform/rtl/Questions.h"
#include "platform/vcl/Cursors.h"
#include "platform/vcl/FolderEdit.h"
#include "platform/vcl/ModalDialog.h"
#include "platform/win/StoredPath.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TTestPathForm::TTestPathForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TestPathForm"));
    setWindowTitle(QStringLiteral("Инициализация..."));
    Label2 = new QLabel(QStringLiteral("Внимание!"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    MsgLabel = new QLabel(QStringLiteral("При запуске программы с CD необходимо задать каталог для хранения "
                                         "пользовательских файлов программы."),
                          this);
    MsgLabel->setObjectName(QStringLiteral("MsgLabel"));
    MsgLabel->setWordWrap(true);
    PathEdit = new vcl::FolderEdit(this);
    PathEdit->setObjectName(QStringLiteral("PathEdit"));
    PathEdit->setDialogOnly(true);
    OkBtn = new QPushButton(QStringLiteral("&OK"), this);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    OkBtn->setToolTip(QStringLiteral("Продолжить"));
    ExitBtn = new QPushButton(QStringLiteral("&Выход"), this);
    ExitBtn->setObjectName(QStringLiteral("ExitBtn"));
    ExitBtn->setToolTip(QStringLiteral("Завершить работу"));
    // The buttons end the dialog with the rtl codes, not QDialog's Accepted and Rejected, because
    // Execute compares the result with rtl::mrOk.
    connect(OkBtn, &QPushButton::clicked, this, [this] { done(rtl::mrOk); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { done(rtl::mrCancel); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkBtn);
    buttons->addWidget(ExitBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label2);
    layout->addWidget(MsgLabel);
    layout->addWidget(PathEdit);
    layout->addLayout(buttons);
}

bool TTestPathForm::Execute(QString& folder) {
    OkBtn->setEnabled(true);
    PathEdit->setEnabled(true);
    PathEdit->setText(folder);
    vcl::DialogRecord record{QStringLiteral("TestPathForm"),
                             windowTitle(),
                             MsgLabel->text(),
                             {vcl::plainCaption(OkBtn->text()), vcl::plainCaption(ExitBtn->text())},
                             QString(),
                             {}};
    if (vcl::execDialog(*this, record) != rtl::mrOk)
        return false;
    // The folder edit shows what the folder dialog gave: a path of this machine or the stored text.
    const QString chosen = PathEdit->text().trimmed();
    // OK with a blank path counts as a refusal, and the caller's folder stays as it was.
    if (chosen.isEmpty())
        return false;
    // A leading "/" marks a path of this machine, which StoredFolder converts; other text is taken
    // as already stored. "D:\Data" then becomes "D:\Data\", while a path that ends in a backslash
    // does not get a second one.
    folder = chosen.startsWith(u'/') ? StoredFolder(chosen) : chosen;
    if (!folder.endsWith(u'\\'))
        folder += u'\\';
    return true;
}
