/*
 * Makes temporary files by drawing random names and letting an exclusive create decide whether
 * each one is free.
 */
#include "platform/win/TempFiles.h"

#include "platform/win/FileOps.h"

#include <QDir>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <random>

namespace win {

QString tempFolder() {
    return QDir::tempPath();
}

QString createTempFile(const QString& folder, const QString& prefix) {
    static thread_local std::mt19937 random{std::random_device{}()};
    QString dir = folder.endsWith(u'/') ? folder.chopped(1) : folder;
    // Numbers are drawn at random rather than counted up, so programs that start together spread out.
    for (int attempt = 0; attempt < 0x10000; ++attempt) {
        // The range is 1 to 0xFFFF, so 0000 is not used; 0x2A becomes "002A".
        unsigned number = 1 + random() % 0xFFFF;
        QString path = dir + u'/' + prefix.left(3) +
                       QString::number(number, 16).toUpper().rightJustified(4, u'0') + QStringLiteral(".TMP");
        int fd = ::open(path.toStdString().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        // Only a name already taken is worth another draw; other errors, such as a missing folder,
        // are reported at once.
        if (errno != EEXIST)
            throwFileError("create", path.toStdString(), errno);
    }
    throwFileError("create", (dir + u'/' + prefix).toStdString(), EEXIST);
}

}  // namespace win
