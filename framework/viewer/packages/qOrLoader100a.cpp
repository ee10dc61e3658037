// The loader package qOrLoader100a, our own least version of it: what the launcher asks of a loader
// package and no more. Its "Init" makes the application, reads the launcher's start file, loads the
// packages its [Packages] section names (each only from the program folder or the launcher's search
// path), and runs one window until it closes: the designer on a printed-document file given as the
// first argument, otherwise the application class [Loader] Application names (the viewer's by default),
// which opens the document base [Loader] DocBase names. The main window listens under its title for
// messages between programs, so that another program finds it by title and asks it to close.
#include "framework/appframe/UqOrApp.h"
#include "framework/common/UqOrAlias.h"
#include "framework/common/UqOrPackage.h"
#include "framework/common/UqOrParams.h"
#include "framework/designer/Fdesign.h"
#include "framework/launcher/qOrRun.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/DialogsHost.h"
#include "platform/vcl/WindowChannel.h"
#include "platform/vcl/classes/ClassRegistry.h"
#include "platform/win/CopyData.h"
#include "platform/win/IniFile.h"
#include "platform/win/PathResolver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QWidget>

#include <exception>
#include <memory>

namespace {

// The process's own arguments: the launcher hands over only its module.
QStringList processArguments() {
    QFile f(QStringLiteral("/proc/self/cmdline"));
    QStringList args;
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray& a : f.readAll().split('\0'))
            args << QString::fromLocal8Bit(a);
    if (!args.isEmpty() && args.last().isEmpty())
        args.removeLast();
    return args;
}

bool inside(const QString& file, const QString& folder) {
    const QString dir = QDir(folder).canonicalPath();
    const QString path = QFileInfo(file).canonicalFilePath();
    return !dir.isEmpty() && !path.isEmpty() && path.startsWith(dir + u'/');
}

void warn(const QString& text) {
    rtl::ask(rtl::DlgKind::Error, QString(), text, rtl::mbOK);
}

// Loads the packages the start file names; a package outside the program folder and the search path,
// or one that does not load, is refused with its name and the rest are loaded still.
void loadPackages(const TqOrRun& run, const QString& programFolder, const QStringList& names) {
    for (const QString& name : names) {
        const QString file = qOrFindLoaderPackage(name, programFolder, run.PathFolders);
        bool allowed = inside(file, programFolder);
        for (const QString& folder : run.PathFolders)
            allowed = allowed || inside(file, QString::fromStdString(win::resolvePath(folder.toStdString())));
        if (file.isEmpty()) {
            warn(QStringLiteral("Can't load package %1.\nФайл не найден.").arg(name));
        } else if (!allowed) {
            warn(QStringLiteral("Пакет %1 лежит вне папки программы и путей поиска: он не загружен.")
                     .arg(file));
        } else {
            try {
                qOrPacks->OpenPackage(file);
            } catch (const std::exception& e) {
                warn(QStringLiteral("Can't load package %1.\n%2").arg(name, QString::fromUtf8(e.what())));
            }
        }
    }
}

int runDesigner(const QString& file) {
    std::unique_ptr<QObject> made = vcl::createClass(QStringLiteral("TDesignForm"));
    auto* designer = qobject_cast<TDesignForm*>(made.get());
    if (!designer)
        return 1;
    designer->setAttribute(Qt::WA_DeleteOnClose, false);
    designer->cmdLoad(file);
    designer->show();
    const auto receiver = vcl::listenAsWindow(designer);
    return QApplication::exec();
}

int runApplication(const QString& className, const QString& docBase) {
    std::unique_ptr<QObject> made = vcl::createClass(className);
    auto* app = dynamic_cast<TqOrApplication*>(made.get());
    if (!app) {
        warn(QStringLiteral("Класс приложения %1 не зарегистрирован").arg(className));
        return 1;
    }
    qOrApplication = app;
    app->StartUp();
    app->SplashHide();
    std::unique_ptr<win::CopyDataReceiver> receiver;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (receiver || !w->isVisible() || w->windowTitle().isEmpty())
            continue;
        receiver = vcl::listenAsWindow(w);
        // The base is opened as a user opens it, by its item in the window's list of bases.
        if (auto* bases = w->findChild<QListWidget*>(QStringLiteral("DocBanksBar"));
            bases && !docBase.isEmpty()) {
            const QList<QListWidgetItem*> found = bases->findItems(docBase, Qt::MatchExactly);
            if (found.isEmpty())
                warn(QStringLiteral("Не возможно открыть Базу документов ") + docBase);
            else
                bases->setCurrentItem(found.first());
        }
    }
    const int code = receiver ? QApplication::exec() : 0;
    receiver.reset();
    app->ShutDown();
    qOrApplication = nullptr;
    return code;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void Init(void*) {
    static QStringList arguments = processArguments();
    static int argc = 1;
    static QByteArray program =
        (arguments.isEmpty() ? QStringLiteral("qOrRun") : arguments.first()).toLocal8Bit();
    static char* argv[] = {program.data(), nullptr};
    vcl::Application application(argc, argv);
    vcl::DialogsHost dialogs;
    qOrParamManager = std::make_unique<TqOrParamManager>();
    qOrStandardAlias();
    qOrPacks = std::make_unique<TqOrPacks>();
    qOrClasses = std::make_unique<TqOrClasses>();

    const QString launcher =
        QFileInfo(arguments.isEmpty() ? QString() : arguments.first()).absoluteFilePath();
    TqOrRun run(launcher, arguments);
    if (QFileInfo(launcher) != QFileInfo(qOrGetModuleFileName()))
        qOrMergeAlias(run.StartFile());
    run.ReadStartFile();
    const QString programFolder = QFileInfo(launcher).absolutePath();
    const QString startFile = QString::fromStdString(win::resolvePath(run.StartFile().toStdString()));
    loadPackages(run, programFolder, qOrStartFileLines(run.StartFile(), QStringLiteral("Packages")));

    const win::IniFile ini(startFile);
    const QString document = arguments.size() > 1 ? arguments[1] : QString();
    if (!document.isEmpty())
        runDesigner(document);
    else
        runApplication(ini.readString(QStringLiteral("Loader"), QStringLiteral("Application"),
                                      QStringLiteral("TQorViewerApp")),
                       ini.readString(QStringLiteral("Loader"), QStringLiteral("DocBase"), QString()));
    qOrClasses.reset();
    qOrPacks.reset();
    qOrAliasManager.reset();
    qOrParamManager.reset();
}
