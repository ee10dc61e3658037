#include "ui/docwindow/CheckedLibrary.h"

#include "platform/rtl/Exceptions.h"

#include <QApplication>
#include <QFileInfo>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

TAppWindowHandle AppWindowHandle() {
    QWidget* window = QApplication::activeWindow();
    return window ? TAppWindowHandle(window->winId()) : 0;
}

void LoadLibraryChecked(QLibrary& library, const QString& path) {
    // QLibrary tries other spellings of a name (with "lib" and ".so" added) before the name itself: the
    // file must be there as named.
    library.setFileName(QFileInfo(path).absoluteFilePath());
    if (!QFileInfo(path).isFile() || !library.load())
        throw rtl::Exception(u"Библиотека %1 не найдена."_s.arg(path));
}

void RaiseEntryMissing(const char* name) {
    throw rtl::Exception(u"Функция %1 не найдена в библиотеке."_s.arg(QString::fromLatin1(name)));
}
