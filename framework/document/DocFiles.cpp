/*
 * Reads and writes whole document files as byte arrays, turning platform file errors into the
 * runtime library's exceptions with the file name and the system's reason. ReadDocBytes then runs
 * a parser over bytes already in memory.
 */
#include "framework/document/DocFiles.h"

#include "framework/document/Udoc.h"

#include "platform/rtl/Exceptions.h"
#include "platform/win/FileOps.h"
#include "platform/win/PathResolver.h"

#include <QBuffer>

#include <cerrno>

namespace qor {

namespace {

std::string realPath(const QString& fileName) {
    return win::resolvePath(fileName.toStdString());
}

QString reasonOf(const win::FileError& e) {
    return QString::fromStdString(win::systemErrorText(e.errorNumber()));
}

}  // namespace

// An absent file gives an empty optional; other file errors are thrown as FileOpenError.
std::optional<QByteArray> ReadDocFileIfExists(const QString& fileName) {
    try {
        if (const auto bytes = win::readFileIfExists(realPath(fileName)))
            return QByteArray::fromStdString(*bytes);
        return std::nullopt;
    } catch (const win::FileError& e) {
        throw rtl::FileOpenError(fileName, reasonOf(e));
    }
}

QByteArray ReadDocFile(const QString& fileName) {
    if (auto bytes = ReadDocFileIfExists(fileName))
        return *bytes;
    throw rtl::FileOpenError(fileName, QString::fromStdString(win::systemErrorText(ENOENT)));
}

void WriteDocFile(const QString& fileName, const QByteArray& bytes) {
    try {
        // The size is passed explicitly, so zero bytes inside the document do not cut it short.
        win::replaceFile(realPath(fileName), std::string_view(bytes.constData(), size_t(bytes.size())));
    } catch (const win::FileError& e) {
        throw rtl::FileCreateError(fileName, reasonOf(e));
    }
}

void ReadDocBytes(const QString& fileName, const QByteArray& bytes,
                  const std::function<void(QIODevice&)>& read) {
    QBuffer stream;
    // The data must be set before opening, since QBuffer ignores setData on an open buffer.
    stream.setData(bytes);
    stream.open(QIODevice::ReadOnly);
    try {
        read(stream);
    } catch (const rtl::ReadError&) {
        // Only a ReadError is taken as damage; other exceptions from the parser pass through
        // unchanged.
        throw EDocDamaged(fileName);
    }
}

}  // namespace qor
