/*
 * Makes the object's take slot the handler of five URL schemes while it lives, so
 * QDesktopServices::openUrl adds the address to opened and launches nothing.
 */
#include "support/UrlRecorder.h"

#include <QDesktopServices>

namespace {

QStringList schemes() {
    return {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mailto"), QStringLiteral("file"),
            QStringLiteral("javascript")};
}

}  // namespace

UrlRecorder::UrlRecorder() {
    for (const QString& scheme : schemes())
        QDesktopServices::setUrlHandler(scheme, this, "take");
}

UrlRecorder::~UrlRecorder() {
    for (const QString& scheme : schemes())
        QDesktopServices::unsetUrlHandler(scheme);
}
