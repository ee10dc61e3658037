/*
 * A plain window that shows the work folder and may ask before it closes.
 */
#include "MainFormStandIn.h"

#include "core/base/ProgramPaths.h"
#include "platform/rtl/Questions.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>

TMainFormTalvir::TMainFormTalvir(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("MainFormTalvir"));
    qApp->setProperty("Title", QStringLiteral("АРМ Талвир"));
    setWindowTitle(QStringLiteral("АРМ Талвир"));
    // WorkDir is read once, here, so it must be set before the window is made.
    auto* folder = new QLabel(QStringLiteral("Рабочий каталог: ") + WorkDir, this);
    folder->setObjectName(QStringLiteral("lblWorkDir"));
    folder->setMargin(12);
    setCentralWidget(folder);
    resize(800, 600);
}

void TMainFormTalvir::InstallPrintProgram() {}

void TMainFormTalvir::closeEvent(QCloseEvent* e) {
    // With AskBeforeExit off the question is skipped; otherwise any answer but yes keeps the
    // window open.
    if (AskBeforeExit &&
        rtl::ask(rtl::DlgKind::Confirmation, QString(),
                 QStringLiteral("Вы действительно хотите закончить\r  работу с программой ?"),
                 rtl::mbYes | rtl::mbNo) != rtl::mrYes) {
        e->ignore();
        return;
    }
    e->accept();
}
