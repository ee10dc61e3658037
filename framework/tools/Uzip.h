// The designer's zip services: a printed document packed into a ZIP archive under its bare file name,
// protected by the user's password (AES-256; none when it is empty), and an archive unpacked into a
// folder with its stored folders. Archives come from outside: every entry name is checked before any
// file is written, and one that would leave the folder stops the whole unpack. Failures raise an error
// naming the archive.
#pragma once

#include <QString>

void qorZip(const QString& SourceFile, const QString& ZipFile, const QString& Password);
void qorUnZip(const QString& ZipFile, const QString& TargetFolder, const QString& Password);
// Whether an entry of the archive is encrypted; an archive that cannot be read needs none (unpacking it
// tells why).
bool qorZipNeedsPassword(const QString& ZipFile);
