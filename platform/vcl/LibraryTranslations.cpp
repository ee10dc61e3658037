#include "platform/vcl/LibraryTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace vcl {

bool installLibraryTranslations() {
    auto* app = QCoreApplication::instance();
    if (!app)
        return false;
    // One translator for the application's life, made its child so that it goes with it.
    if (app->findChild<QTranslator*>(QStringLiteral("LibraryTranslations")))
        return true;
    auto* translator = new QTranslator(app);
    translator->setObjectName(QStringLiteral("LibraryTranslations"));
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"), QStringLiteral("_"),
                          folder)) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

}  // namespace vcl
