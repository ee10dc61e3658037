/*
 * Shows the viewer window once the framework has started and frees it at the end. A QPointer holds
 * the window and turns null when the window dies, so ShutDown and the destructor can both delete
 * it without a second free.
 */
#include "framework/viewer/UqOrViewerApp.h"

#include "framework/viewer/UDocView.h"

#include "platform/vcl/classes/ClassRegistry.h"

#include <QFileInfo>
#include <QLabel>
#include <QPixmap>

#include <exception>

TQorViewerApp::~TQorViewerApp() {
    delete window_.data();
}

TDocViewForm* TQorViewerApp::Window() const {
    return window_;
}

void TQorViewerApp::StartUp() {
    TqOrApplication::StartUp();
    SplashProgress(10, 50);
    try {
        window_ = new TDocViewForm(nullptr, ProgramFile);
        const QFileInfo program(window_->ProgramFile());
        // Only the last suffix is dropped: "/opt/app/view.exe" gives "/opt/app/view_b.ico", and
        // "a.b.exe" gives "a.b_b.ico".
        const QString icon = program.path() + u'/' + program.completeBaseName() + QStringLiteral("_b.ico");
        if (QFileInfo::exists(icon))
            if (const QPixmap picture(icon); !picture.isNull())
                window_->imgTopAppIcon->setPixmap(picture);
        window_->show();
    } catch (const std::exception&) {
        // The application goes on without its window.
    }
    SplashProgress(60, 100);
}

void TQorViewerApp::ShutDown() {
    try {
        delete window_.data();
    } catch (const std::exception&) {
    }
    TqOrApplication::ShutDown();
}

void qOrViewerApp::Register() {
    static const vcl::ClassRegistration<TQorViewerApp> registration;
}
