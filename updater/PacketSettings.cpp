/*
 * Loads the packet key and the optional public key from the settings file and validates both
 * before handing them on. A failure yields no settings at all, only a message naming the file and
 * the expected length, never the value found.
 */
#include "updater/PacketSettings.h"

#include "platform/win/CodePage.h"
#include "platform/win/IniFile.h"
#include "platform/win/TextCodec.h"

namespace updater {

namespace {
const QString kSection = QStringLiteral("Packet");
constexpr int kPublicKeyBytes = 32;
}  // namespace

std::optional<TPacketSettings> ReadPacketSettings(const QString& iniPath, QString& error) {
    const win::IniFile ini(iniPath);
    const QString key = ini.value(kSection, QStringLiteral("Key")).value_or(QString());
    TPacketSettings settings;
    try {
        settings.key = QByteArray::fromStdString(win::fromQString(key, win::CodePage::Cp1251));
    } catch (const win::CodePageError&) {
        // A key with characters outside Windows-1251 ends up empty, so the length test below
        // rejects it with the same message as a missing key.
        settings.key.clear();
    }
    if (settings.key.size() != kPacketKeyLength) {
        error = QStringLiteral("Не задан ключ пакетов обновления: в файле настроек %1 в разделе [Packet] "
                               "значение Key должно содержать %2 символов. Работа с пакетами невозможна.")
                    .arg(ini.path())
                    .arg(kPacketKeyLength);
        return std::nullopt;
    }
    const QString publicKey = ini.value(kSection, QStringLiteral("PublicKey")).value_or(QString());
    if (!publicKey.isEmpty()) {
        // fromHex skips characters that are not digits, so the bytes are written back as text and
        // compared: a "g" among the 64 characters is absent from that text and the key is
        // rejected. Letter case does not matter.
        const QByteArray bytes = QByteArray::fromHex(publicKey.toLatin1());
        const bool hex = publicKey.size() == 2 * kPublicKeyBytes &&
                         bytes.toHex().compare(publicKey.toLatin1(), Qt::CaseInsensitive) == 0;
        if (!hex) {
            error = QStringLiteral("Неверный открытый ключ пакетов обновления: в файле настроек %1 в разделе "
                                   "[Packet] значение PublicKey должно содержать %2 шестнадцатеричных цифр. "
                                   "Работа с пакетами невозможна.")
                        .arg(ini.path())
                        .arg(2 * kPublicKeyBytes);
            // A malformed public key must stop here: passed on as empty, it would make
            // ReadPacketFile skip the signature check.
            return std::nullopt;
        }
        settings.publicKey = bytes;
    }
    return settings;
}

}  // namespace updater
