/*
 * Builds the message of a failed file operation from the error number, its system text and the
 * path; the last two are put in together, so a "%1" inside a path stays as it is.
 */
#include "core/base/InOutError.h"
#include "platform/win/FileOps.h"

#include <cstring>

EInOutError::EInOutError(int errorCode, const QString& path)
    : rtl::Exception(QStringLiteral("Ошибка ввода-вывода %1 (%2): %3")
                         .arg(errorCode)
                         .arg(QString::fromStdString(win::systemErrorText(errorCode)), path)),
      errorCode_(errorCode) {}
