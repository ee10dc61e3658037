/*
 * Builds the version history dialog and remembers the latest one made in a file-level pointer,
 * which FVerInf() hands out. The constructor sets that pointer and the destructor clears it, so it
 * does not outlive the window.
 */
#include "ui/kit/VerInf.h"

#include "platform/vcl/ModalDialog.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

TFVerInf* verInfWindow = nullptr;

}  // namespace

TFVerInf::TFVerInf(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    // Execute passes this name and the window title on to the dialog host.
    setObjectName(u"FVerInf"_s);
    // Reads a property of the application object, so the application must exist and have its title
    // set by now.
    setWindowTitle(u"История версий "_s + qApp->property("Title").toString());
    resize(480, 300);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(u"Memo1"_s);
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setPlainText(QStringList{u"                Версия 2.00.01.00  (от 01.04.2008)"_s, QString(),
                                    u"Данная версия программы включает в себя все обновления,"_s,
                                    u"выпущенные в 2006 - 2008 годах."_s}
                            .join(u'\n'));
    btnClose = new QPushButton(u"OK"_s, this);
    btnClose->setObjectName(u"btnClose"_s);
    btnClose->setDefault(true);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    auto* root = new QVBoxLayout(this);
    root->addWidget(Memo1);
    root->addWidget(btnClose, 0, Qt::AlignHCenter);
    verInfWindow = this;
}

TFVerInf::~TFVerInf() {
    // The test matters if a second window was made: destroying the first must not clear the
    // pointer to the newer one.
    if (verInfWindow == this)
        verInfWindow = nullptr;
}

int TFVerInf::Execute() {
    return vcl::execDialog(*this, {objectName(), windowTitle(), {}, {}, {}, {}});
}

TFVerInf* FVerInf() {
    return verInfWindow;
}
