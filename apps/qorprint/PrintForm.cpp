/*
 * Finds a document kind's form file and loads it, turning a failed load into a message that names
 * the file.
 */
#include "apps/qorprint/PrintForm.h"

#include "framework/multidoc/PPUMulDoc.h"
#include "platform/rtl/Exceptions.h"
#include "platform/win/StoredPath.h"

#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

QString PrintFormFile(const TPrintTask& task) {
    const QString file = task.Folder(TPrintTask::SamplesFolder) + u"QORPRINT\\"_s + task.DocType + u".ppd"_s;
    if (!QFileInfo(RealPath(file)).isFile())
        throw rtl::Exception(u"Нет печатной формы для документа вида %1: файл \"%2\" не найден."_s.arg(task.DocType, file));
    return file;
}

void LoadPrintForm(const QString& formFile, qor::TPPUMulDoc& form) {
    try {
        // The load needs the real path, while the message below keeps the stored one that the
        // task's folders gave.
        form.cmdLoad(RealPath(formFile));
    } catch (const std::exception& e) {
        throw rtl::Exception(u"Печатная форма \"%1\" повреждена: %2"_s.arg(formFile, QString::fromUtf8(e.what())));
    }
}
