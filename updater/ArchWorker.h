// Unpacking an update packet's body over the installation: from the packet file held open since it was
// checked (never a copy), into a staging folder inside the installation, every entry's name and CRC
// checked on the way; then the files move to their places together, the old ones kept aside until all
// are in and put back when one move fails. Entry names are stored paths ("\" a separator too) matched
// against the installation without regard to case, so "apps/convzrn.ini" replaces APPS/CONVZRN.INI.
#pragma once

#include <QString>

namespace updater {

class TPacketFile;

class TArchWorker {
  public:
    // The number of files put in place; -1 when nothing was changed (a bad archive, a name that would
    // leave the folder, a file that could not be written).
    int Extract(const TPacketFile& packet, const QString& installFolder);

    QString RefusedName;  // the entry that made the archive refused, if one did
};

}  // namespace updater
