/*
 * Passes file names to an outside library that edits an import schema or imports data by it, and
 * makes temporary folders. Each call first packs its names into fixed buffers, so a name that is
 * too long raises before the library is loaded. The library object then loads it, hands out the
 * typed entry and unloads it when the call returns or raises; an entry must not be used after
 * that.
 */
#include "ui/docwindow/Quillmap.h"

#include "ui/docwindow/CheckedLibrary.h"

#include "core/base/ProgramPaths.h"
#include "platform/rtl/Exceptions.h"
#include "platform/win/StoredPath.h"
#include "platform/win/TempFiles.h"

#include <QDir>
#include <QFile>

#include <stdlib.h>

#include <array>
#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace {

using QuillmapBuffer = std::array<char, kQuillmapBufferSize>;

// The name in a buffer of the library; a name whose bytes and terminating zero do not fit is refused
// rather than cut, since a cut name would open or write some other file.
QuillmapBuffer quillmapBuffer(const QString& text) {
    const QByteArray bytes = QFile::encodeName(text);
    // The encoded bytes count, not the characters: 1023 bytes fit, 1024 leave no room for the
    // zero.
    if (bytes.size() >= kQuillmapBufferSize)
        throw rtl::Exception(u"Имя файла длиннее %1 байт: %2"_s.arg(kQuillmapBufferSize - 1).arg(text));
    // The buffer starts all zero, so the copied name needs no terminator of its own.
    QuillmapBuffer buffer{};
    std::memcpy(buffer.data(), bytes.constData(), size_t(bytes.size()));
    return buffer;
}

QString quillmapText(const QuillmapBuffer& buffer) {
    // The length is bounded by the buffer in case the library filled it without a zero.
    const size_t length = strnlen(buffer.data(), buffer.size());
    return QFile::decodeName(QByteArray(buffer.data(), qsizetype(length)));
}

// The library, loaded from its one path for the length of a call.
class QuillmapLibrary {
  public:
    QuillmapLibrary() { LoadLibraryChecked(library_, QuillmapLibraryPath()); }
    ~QuillmapLibrary() { library_.unload(); }
    QuillmapLibrary(const QuillmapLibrary&) = delete;
    QuillmapLibrary& operator=(const QuillmapLibrary&) = delete;

    template <typename Entry>
    Entry entry(const char* name) {
        return GetProcChecked<Entry>(library_, name);
    }

  private:
    QLibrary library_;
};

}  // namespace

QString QuillmapLibraryPath() {
    return RealPath(ProgramDir + QString::fromLatin1(kQuillmapFileName));
}

bool QuillmapEditSchema(QString& schemaPath, QString& sourcePath) {
    QuillmapBuffer schema = quillmapBuffer(schemaPath);
    QuillmapBuffer source = quillmapBuffer(sourcePath);
    QuillmapLibrary library;
    auto edit = library.entry<TAdoEditImportSchema>("AdoEditImportSchema");
    // The library may write into both buffers. On a zero answer the caller's strings keep their
    // old values.
    if (edit(AppWindowHandle(), schema.data(), source.data()) == 0)
        return false;
    schemaPath = quillmapText(schema);
    sourcePath = quillmapText(source);
    return true;
}

bool QuillmapImportData(const QString& sourcePath, const QString& targetFolder, const QString& schemaPath,
                        bool createTables) {
    const QuillmapBuffer source = quillmapBuffer(sourcePath);
    const QuillmapBuffer target = quillmapBuffer(targetFolder);
    const QuillmapBuffer schema = quillmapBuffer(schemaPath);
    QuillmapLibrary library;
    auto import = library.entry<TAdoImportDataBase>("AdoImportDataBase");
    return import(AppWindowHandle(), source.data(), target.data(), schema.data(), createTables ? -1 : 0) != 0;
}

QString MakeTempFtpDir() {
    // mkdtemp replaces the six X in place, so the pattern itself holds the finished path
    // afterwards.
    QByteArray pattern = QFile::encodeName(win::tempFolder() + u"/FN~XXXXXX"_s);
    if (!::mkdtemp(pattern.data()))
        throw rtl::Exception(u"Не удалось создать временную папку в %1"_s.arg(win::tempFolder()));
    return QFile::decodeName(pattern);
}
