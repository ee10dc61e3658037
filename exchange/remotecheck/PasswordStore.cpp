/*
 * Seals a password with AES-GCM and opens it again. Protect and Unprotect both take the key from
 * key(), which reads the key file or makes it when there is none. The stored text is the prefix
 * and the Base64 of nonce, ciphertext and tag in that order, and Unprotect cuts it up by the same
 * fixed lengths, so changing one of them makes saved passwords unreadable.
 */
#include "exchange/remotecheck/PasswordStore.h"

#include "platform/win/Registry.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cryptopp/aes.h>
#include <cryptopp/filters.h>
#include <cryptopp/gcm.h>
#include <cryptopp/osrng.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>

namespace password_store {

namespace {

constexpr int kKeyBytes = 32;
constexpr int kNonceBytes = 12;
constexpr int kTagBytes = 16;

QByteArray readKey(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // One byte more than a key is asked for, so that a file that is too long shows up as 33 bytes
    // and fails the size test in key().
    return file.read(kKeyBytes + 1);
}

// The key is made with its mode from the start, never readable by others even for a moment; of two
// programs making it at once, the second takes the first one's.
QByteArray key() {
    const QString path = KeyPath();
    QByteArray k = readKey(path);
    if (k.size() == kKeyBytes)
        return k;
    // A file of the wrong size is reported and not replaced: a new key could not open the
    // passwords sealed under the old one.
    if (!k.isEmpty())
        throw std::runtime_error("the password key is damaged: " + path.toStdString());
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray native = QFile::encodeName(path);
    // O_EXCL makes the call fail when the file exists, so a key already there is not overwritten.
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        k = readKey(path);
        if (k.size() == kKeyBytes)
            return k;
        throw std::runtime_error("cannot make the password key: " + path.toStdString());
    }
    k.resize(kKeyBytes);
    CryptoPP::AutoSeededRandomPool random;
    random.GenerateBlock(reinterpret_cast<CryptoPP::byte*>(k.data()), size_t(k.size()));
    const bool written = ::write(fd, k.constData(), size_t(k.size())) == kKeyBytes;
    ::close(fd);
    // A partly written file is removed, since the next call would otherwise find a key of the
    // wrong size and refuse it.
    if (!written) {
        ::unlink(native.constData());
        throw std::runtime_error("cannot write the password key: " + path.toStdString());
    }
    return k;
}

const CryptoPP::byte* bytes(const QByteArray& b) {
    return reinterpret_cast<const CryptoPP::byte*>(b.constData());
}

}  // namespace

QString KeyPath() {
    return win::configFolder() + QStringLiteral("/remote-password.key");
}

QString Protect(const QString& password) {
    const QByteArray k = key();
    // GCM must not use a nonce twice under one key, so each call draws a new one; the same
    // password therefore gives a different text at every save.
    QByteArray nonce(kNonceBytes, '\0');
    CryptoPP::AutoSeededRandomPool random;
    random.GenerateBlock(reinterpret_cast<CryptoPP::byte*>(nonce.data()), size_t(nonce.size()));
    CryptoPP::GCM<CryptoPP::AES>::Encryption cipher;
    cipher.SetKeyWithIV(bytes(k), size_t(k.size()), bytes(nonce), size_t(nonce.size()));
    const QByteArray plain = password.toUtf8();
    std::string sealed;
    // The source owns the filter and the sink and deletes them; "true" pumps the whole input at
    // once, so sealed is complete, tag included, when the statement ends.
    CryptoPP::StringSource(std::string(plain.constData(), size_t(plain.size())), true,
                           new CryptoPP::AuthenticatedEncryptionFilter(
                               cipher, new CryptoPP::StringSink(sealed), false, kTagBytes));
    return kPrefix +
           QString::fromLatin1((nonce + QByteArray(sealed.data(), qsizetype(sealed.size()))).toBase64());
}

QString Unprotect(const QString& stored) {
    if (!stored.startsWith(kPrefix))
        return stored;
    const QByteArray all = QByteArray::fromBase64(stored.mid(kPrefix.size()).toLatin1());
    // An empty password still gives 12 + 16 = 28 bytes, so anything shorter cannot have come from
    // Protect.
    if (all.size() < kNonceBytes + kTagBytes)
        return {};
    try {
        const QByteArray k = key();
        CryptoPP::GCM<CryptoPP::AES>::Decryption cipher;
        cipher.SetKeyWithIV(bytes(k), size_t(k.size()), bytes(all), kNonceBytes);
        std::string plain;
        // With the default flags the filter throws when the tag does not match, so altered data or
        // another key leads to the catch below and not to a wrong password.
        CryptoPP::StringSource(std::string(all.constData() + kNonceBytes, size_t(all.size() - kNonceBytes)),
                               true,
                               new CryptoPP::AuthenticatedDecryptionFilter(
                                   cipher, new CryptoPP::StringSink(plain),
                                   CryptoPP::AuthenticatedDecryptionFilter::DEFAULT_FLAGS, kTagBytes));
        return QString::fromUtf8(plain.data(), qsizetype(plain.size()));
    } catch (const std::exception&) {
        // Failures of key() end here as well: where Protect throws, Unprotect gives an empty
        // password.
        return {};
    }
}

}  // namespace password_store
