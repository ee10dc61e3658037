// Document files as whole byte blocks: read at once, and written by putting a complete new file in place
// of the old one, so a failed save never costs the saved document. Names are stored names, resolved
// here; failures are the class library's file errors naming the file as given.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class QIODevice;

namespace qor {

// nullopt when there is no such file; rtl::FileOpenError when it cannot be read.
std::optional<QByteArray> ReadDocFileIfExists(const QString& fileName);
// rtl::FileOpenError for a missing file too.
QByteArray ReadDocFile(const QString& fileName);
// rtl::FileCreateError when the file cannot be written.
void WriteDocFile(const QString& fileName, const QByteArray& bytes);

// The bytes in memory handed to read; a stream that ends early or states more than it holds becomes
// EDocDamaged naming the file.
void ReadDocBytes(const QString& fileName, const QByteArray& bytes,
                  const std::function<void(QIODevice&)>& read);

}  // namespace qor
