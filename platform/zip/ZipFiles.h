// Packing files into a ZIP archive.
#pragma once

#include <QString>
#include <QStringList>

// Packs each listed file (stored or real path) into zipFile under its file name, replacing an archive of
// that name. True when every listed file was packed; a missing or unreadable one leaves the others packed
// and gives false. An archive that cannot be written gives false and leaves any old one as it was.
bool ZipFiles(const QStringList& files, const QString& zipFile);
