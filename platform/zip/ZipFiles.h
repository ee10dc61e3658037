// Packing files into a ZIP archive: a list of files under their bare names, or a folder's whole tree under
// its relative paths. Either way the archive is written under a temporary name and renamed over the target.
#pragma once

#include <QString>
#include <QStringList>

// Packs each listed file (stored or real path) into zipFile under its file name, replacing an archive of
// that name. True when every listed file was packed; a missing or unreadable one leaves the others packed
// and gives false. An archive that cannot be written gives false and leaves any old one as it was.
bool ZipFiles(const QStringList& files, const QString& zipFile);

// Packs every file and folder under folder into zipFile under its path relative to folder ("/"
// separators, a folder's name ending in "/"), each with its Unix file mode, so an executable unpacks
// executable. Symbolic links are not followed and not packed. True when every file was packed.
bool ZipFolder(const QString& folder, const QString& zipFile);
