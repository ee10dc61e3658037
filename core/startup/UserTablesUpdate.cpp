#include "core/startup/UserTablesUpdate.h"

#include "core/base/ProgramPaths.h"

#include <QFile>

namespace {

bool readHead(const QString& name, QByteArray& head) {
    QFile file(RealPath(name));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    head = file.read(257);
    for (char& c : head)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return true;
}

}  // namespace

bool CrcFilesEqual(const QString& first, const QString& second) {
    QByteArray a;
    QByteArray b;
    return readHead(first, a) && readHead(second, b) && a == b;
}

int UserBookMergeMode(const QString& fileName, bool userTableEmpty, bool compareCrc, bool cdMode) {
    const QString f = fileName.toUpper();
    if (f == QLatin1String("USERVAL.DBF"))
        return userTableEmpty ? 1 : 0;
    if (userTableEmpty)
        return cdMode && f == QLatin1String("USERBANK.DBF") ? 0 : 1;
    if (!compareCrc || f == QLatin1String("USERBANK.DBF") || f == QLatin1String("USERIZG.DBF"))
        return 0;
    if (f == QLatin1String("USEROKAT.DBF") || f == QLatin1String("REG_NI.DBF") ||
        f == QLatin1String("UDOCLST.DBF"))
        return 0;
    return 2;
}
