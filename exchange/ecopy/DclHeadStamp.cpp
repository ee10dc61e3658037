/*
 * Marks each record of a copy's header table with the release text and a digest of six of its own
 * fields. StampDclHead walks the table and passes the raw field bytes to DclHeadCheckValue, which
 * touches no table and depends on its arguments alone. Both sides work on bytes as stored, because
 * a translated character would change the digest.
 */
#include "exchange/ecopy/DclHeadStamp.h"

#include "core/data/TableFiles.h"
#include "exchange/ecopy/CopyArea.h"
#include "platform/xbase/Sx.h"

#include <cryptopp/filters.h>
#include <cryptopp/hex.h>
#include <cryptopp/sha.h>

#include <QByteArrayList>

QString DclHeadCheckValue(const QByteArray& g05, const QByteArray& g06, const QByteArray& g221,
                          const QByteArray& g222, const QByteArray& g542, const QByteArray& g23) {
    // An empty field still keeps its place between the separators: "A ", "" and "B" as the first
    // three give "A||B", so a value cannot slide into its neighbour's position unnoticed.
    const QByteArray joined = QByteArrayList{g05.trimmed(),  g06.trimmed(),  g221.trimmed(),
                                             g222.trimmed(), g542.trimmed(), g23.trimmed()}
                                  .join('|');
    std::string hex;
    CryptoPP::SHA256 hash;
    // Each filter owns the one attached to it, so the source frees the whole chain. The argument
    // true pumps all input in the constructor, which is why hex is complete on the next line.
    CryptoPP::StringSource source(
        reinterpret_cast<const CryptoPP::byte*>(joined.constData()), static_cast<size_t>(joined.size()), true,
        new CryptoPP::HashFilter(hash, new CryptoPP::HexEncoder(new CryptoPP::StringSink(hex), true)));
    return QString::fromLatin1(hex);
}

void StampDclHead(const QString& folder) {
    TCopyArea table(JoinNormalName(folder, QStringLiteral("DCLHEAD.DBF")), xbase::kOpenShared);
    if (!table.IsOpen())
        return;
    try {
        sx_SetTranslate(false);
        const auto raw = [](const char* field) { return QByteArray::fromStdString(sx_GetString(field)); };
        for (sx_GoTop(); !AreaAtEnd(); sx_Skip(1)) {
            const uint32_t rec = sx_RecNo();
            // A record that cannot be locked ends the whole walk, not just its own turn.
            if (!sx_Rlock(rec))
                return;
            const std::string check =
                DclHeadCheckValue(raw("G05"), raw("G06"), raw("G221"), raw("G222"), raw("G542"), raw("G23"))
                    .toStdString();
            sx_Replace("NRELISE", xbase::kReplaceText, std::string_view(kCopyRelease));
            sx_Replace("FCV", xbase::kReplaceText, std::string_view(check));
            sx_Commit();
            sx_Unlock(rec);
        }
    } catch (const std::exception&) {
        // The records stamped so far keep their stamp; the copy is used as it is.
    }
}
