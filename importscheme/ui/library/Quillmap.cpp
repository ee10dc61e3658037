// The Quillmap library: the scheme designer and the import run for the program that loads it. It runs
// on the program's application (made when there is none) and keeps nothing from one call to the next.
// Names come in the 8-bit form of this machine's file names and go through the path resolver; any error
// is shown as the module's error and answers false.
#include "importscheme/Import.h"
#include "importscheme/ImportSchema.h"
#include "importscheme/ModuleWindow.h"
#include "importscheme/QuillmapExports.h"
#include "importscheme/RawData.h"
#include "importscheme/ui/FEditImportSchema.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/ExceptionDialog.h"
#include "platform/vcl/ModalDialog.h"
#include "platform/win/StoredPath.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

#include <cstring>
#include <memory>

namespace {

QString nameOf(const char* buffer) {
    return QFile::decodeName(QByteArray(buffer, qsizetype(strnlen(buffer, kQuillmapBufferSize))));
}

QString resolved(const char* buffer) {
    const QString name = nameOf(buffer);
    return name.isEmpty() ? name : RealPath(name);
}

QString moduleFileName() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&AdoImportDataBase), &info) == 0 || !info.dli_fname)
        return QString::fromLatin1(kQuillmapFileName);
    return QFileInfo(QFile::decodeName(info.dli_fname)).fileName();
}

void ShowModuleError(const QString& text) {
    const rtl::Exception shown(
        rtl::format(QStringLiteral("Ошибка в модуле \"%s\" - %s"), {moduleFileName(), text}));
    vcl::showExceptionDialog(&shown);
}

// The program's application, or one made for the call when the caller has none.
class ModuleApplication {
  public:
    ModuleApplication() {
        if (!QApplication::instance())
            own_ = std::make_unique<QApplication>(argc_, argv_);
    }

  private:
    int argc_ = 1;
    char name_[9] = "quillmap";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> own_;
};

template <class Work>
unsigned char runExport(TAppWindowHandle appHandle, Work work) {
    try {
        ModuleApplication app;
        const AppWindowScope window(appHandle);
        try {
            return work() ? 1 : 0;
        } catch (const std::exception& e) {
            ShowModuleError(QString::fromUtf8(e.what()));
        } catch (...) {
            ShowModuleError(QStringLiteral("Неизвестная ошибка"));
        }
    } catch (...) {
        // nothing may leave a C export
    }
    return 0;
}

bool ImportDataBase(const char* sourceFile, const char* targetDir, const char* schemeFile,
                    bool createTables) {
    const QString scheme = resolved(schemeFile);
    if (scheme.isEmpty() || !QFileInfo(scheme).isFile())
        throw rtl::Exception(
            rtl::format(QStringLiteral("Не найден файл схемы \"%s\"."), {nameOf(schemeFile)}));
    TRawData reader;
    TImportSchema schema;
    schema.LoadFromFile(scheme);
    reader.SetFileName(resolved(sourceFile));
    return ImportData(reader, schema, resolved(targetDir), createTables);
}

// The names back into the caller's buffers with their terminating zeros; when one does not fit, both are
// refused, never cut, and the buffers left as they were.
void writeNames(char* schemeFile, const QString& scheme, char* originFile, const QString& origin) {
    const QByteArray schemeBytes = QFile::encodeName(scheme);
    const QByteArray originBytes = QFile::encodeName(origin);
    for (const QString* name : {&scheme, &origin})
        if (QFile::encodeName(*name).size() >= kQuillmapBufferSize)
            throw rtl::Exception(rtl::format(QStringLiteral("Имя файла длиннее %d байт: %s"),
                                             {kQuillmapBufferSize - 1, *name}));
    std::memcpy(schemeFile, schemeBytes.constData(), size_t(schemeBytes.size()) + 1);
    std::memcpy(originFile, originBytes.constData(), size_t(originBytes.size()) + 1);
}

// The designer's name when it differs from the one it was given, else the caller's own text of it.
QString nameBack(const char* buffer, const QString& given, const QString& ended) {
    return ended == given ? nameOf(buffer) : ended;
}

bool EditImportSchema(char* schemeFile, char* originFile) {
    const QString scheme = resolved(schemeFile);
    const QString origin = resolved(originFile);
    QString schemeBack = nameOf(schemeFile);
    QString originBack = nameOf(originFile);
    bool ok = false;
    {
        TfrmEditImportSchema form(ModuleAppWindow());
        form.SetSchemaFileName(scheme);
        form.SetOriginFileName(origin);
        form.setWindowModality(Qt::ApplicationModal);
        form.showMaximized();
        form.Activate();
        ok = vcl::execDialog(form, {form.objectName(), form.windowTitle(), QString(), {}, {}, {}}) ==
             QDialog::Accepted;
        if (ok) {
            schemeBack = nameBack(schemeFile, scheme, form.SchemaFileName());
            originBack = nameBack(originFile, origin, form.OriginFileName());
        }
    }
    writeNames(schemeFile, schemeBack, originFile, originBack);
    return ok;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) unsigned char AdoEditImportSchema(TAppWindowHandle appHandle,
                                                                         char* schemeFile, char* originFile) {
    return runExport(appHandle, [&] { return EditImportSchema(schemeFile, originFile); });
}

__attribute__((visibility("default"))) unsigned char AdoImportDataBase(TAppWindowHandle appHandle,
                                                                       const char* sourceFile,
                                                                       const char* targetDir,
                                                                       const char* schemeFile,
                                                                       int32_t createTables) {
    return runExport(appHandle,
                     [&] { return ImportDataBase(sourceFile, targetDir, schemeFile, createTables != 0); });
}
}
