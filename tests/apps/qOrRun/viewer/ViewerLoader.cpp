// A loader package that holds a framework program as a real one does: it makes the application's event
// loop, loads the viewer package named by QORVIEW_TEST_PACKAGE, creates the application class the package
// registered by its name, starts it up and shuts it down. What it saw goes to the file named by
// QORRUN_TEST_MARK.
#include "framework/appframe/UqOrApp.h"
#include "framework/common/UqOrAlias.h"
#include "framework/common/UqOrParams.h"

#include "platform/vcl/classes/ClassRegistry.h"

#include <QApplication>
#include <QFile>
#include <QLibrary>
#include <QWidget>

#include <memory>

namespace {

QStringList shownViewers() {
    QStringList shown;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("DocViewForm") && w->isVisible())
            shown << w->windowTitle();
    return shown;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void Init(void*) {
    static int argc = 1;
    static char name[] = "qOrRun";
    static char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    qOrParamManager = std::make_unique<TqOrParamManager>();
    qOrStandardAlias();
    QStringList seen;

    QLibrary package(qEnvironmentVariable("QORVIEW_TEST_PACKAGE"));
    seen << (package.load() ? QStringLiteral("package loaded") : package.errorString());
    std::unique_ptr<QObject> made = vcl::createClass(QStringLiteral("TQorViewerApp"));
    if (auto* app = dynamic_cast<TqOrApplication*>(made.get())) {
        qOrApplication = app;
        app->Pause = [](int) {};
        app->StartUp();
        QApplication::processEvents();
        seen << QStringLiteral("shown: ") + shownViewers().join(u',');
        app->ShutDown();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        seen << QStringLiteral("after shut-down: ") + shownViewers().join(u',');
        qOrApplication = nullptr;
    } else {
        seen << QStringLiteral("no application class");
    }
    made.reset();
    qOrAliasManager.reset();
    qOrParamManager.reset();

    QFile mark(qEnvironmentVariable("QORRUN_TEST_MARK"));
    if (mark.open(QIODevice::WriteOnly))
        mark.write(seen.join(u'\n').toUtf8() + '\n');
}
