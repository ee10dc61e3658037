/*
 * Three independent helpers of a maintenance run, with no shared state: flag bits become a filter
 * over place letters, a record's texts decide whether a role's step applies to it, and a file is
 * digested block by block.
 */
#include "core/data/StructureCheck.h"

#include "platform/win/StoredPath.h"

#include <QFile>

#include <cryptopp/ripemd.h>

QString CatalogueFilter(unsigned flags) {
    QString letters;
    const auto add = [&](const char* more) {
        // A letter already present is not added again: the common and user flags together give
        // CUA, and cfDataA then changes nothing.
        for (const char* c = more; *c; ++c)
            if (!letters.contains(QLatin1Char(*c)))
                letters += QLatin1Char(*c);
    };
    if (flags & cfCommonCopies)
        add("C");
    if (flags & cfUserCopies)
        add("UAC");
    if (flags & cfDataN)
        add("N");
    if (flags & cfDataA)
        add("A");
    return letters.isEmpty() ? QString() : QStringLiteral("PLACE $ \"") + letters + u'"';
}

bool RoleStepRuns(int role, const QString& prog, const QString& place, const QString& userFile,
                  const QString& backFile) {
    // The whole trimmed text is compared, so a place of two letters counts as neither C nor U.
    const QString p = place.trimmed().toUpper();
    if (prog.trimmed().toUpper() == u'S')
        return false;
    const bool hasUser = !userFile.trimmed().isEmpty();
    switch (role) {
        case 0:
            return p != u'C' && p != u'U';
        case 1:
            return hasUser || p == u'C' || p == u'U';
        case 2:
            return !backFile.trimmed().isEmpty() && p != u'C' && p != u'U';
        case 3:
            return hasUser || p == u'C';
        default:
            return false;
    }
}

QString FileDigest(const QString& fileName, bool withSize) {
    QFile file(RealPath(fileName));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    CryptoPP::RIPEMD256 hash;
    qint64 size = 0;
    while (!file.atEnd()) {
        const QByteArray block = file.read(65536);
        // Ends the loop when a read delivers nothing although the end was not reached.
        if (block.isEmpty())
            break;
        hash.Update(reinterpret_cast<const CryptoPP::byte*>(block.constData()),
                    static_cast<size_t>(block.size()));
        size += block.size();
    }
    CryptoPP::byte digest[CryptoPP::RIPEMD256::DIGESTSIZE];
    hash.Final(digest);
    QString text;
    // Only the first four bytes are used, last one first: a digest starting 01 02 03 04 gives
    // 04030201.
    for (int i = 3; i >= 0; --i)
        text += QStringLiteral("%1").arg(digest[i], 2, 16, QLatin1Char('0')).toUpper();
    if (withSize)
        text += u';' + QString::number(size);
    return text;
}
