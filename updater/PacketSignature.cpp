/*
 * Creates Ed25519 keys, and signs and verifies a whole packet through a stream, so that its size
 * does not matter to memory. DeviceBuffer adapts the Qt device to the standard stream that
 * Crypto++ reads. SignPacket and VerifyPacket both rewind the device before they attach the
 * buffer, because it starts empty and reads from wherever the device stands.
 */
#include "updater/PacketSignature.h"

#include <QIODevice>

#include <cryptopp/osrng.h>
#include <cryptopp/xed25519.h>

#include <istream>
#include <streambuf>

namespace updater {

namespace {

// A read-only, seekable stream over a device, for the signature code that reads streams.
class DeviceBuffer : public std::streambuf {
  public:
    explicit DeviceBuffer(QIODevice& device) : device_(device) {}

  protected:
    int_type underflow() override {
        const qint64 got = device_.read(buffer_, sizeof buffer_);
        if (got <= 0)
            return traits_type::eof();
        setg(buffer_, buffer_, buffer_ + got);
        // Converted through the traits, so that a byte of value 255 is not taken for the end of
        // the stream.
        return traits_type::to_int_type(buffer_[0]);
    }
    pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode) override {
        qint64 base = 0;
        // The device is ahead of the reader by the unread part of the buffer: after a 65536-byte
        // read with 100 bytes consumed, the position is 65536 - 65436 = 100.
        if (dir == std::ios_base::cur)
            base = device_.pos() - (egptr() - gptr());
        else if (dir == std::ios_base::end)
            base = device_.size();
        return seekpos(pos_type(base + off), std::ios_base::in);
    }
    pos_type seekpos(pos_type pos, std::ios_base::openmode) override {
        if (!device_.seek(qint64(pos)))
            return pos_type(off_type(-1));
        // Empties the buffer, so that the next read fetches from the new position instead of
        // serving old bytes.
        setg(buffer_, buffer_, buffer_);
        return pos;
    }

  private:
    QIODevice& device_;
    // Held inside the object, so a local DeviceBuffer takes 64 KB of stack.
    char buffer_[64 * 1024];
};

const CryptoPP::byte* bytes(const QByteArray& a) {
    return reinterpret_cast<const CryptoPP::byte*>(a.constData());
}

}  // namespace

TPacketKeyPair MakePacketKeyPair() {
    CryptoPP::AutoSeededRandomPool random;
    QByteArray secret(CryptoPP::ed25519PrivateKey::SECRET_KEYLENGTH, '\0');
    random.GenerateBlock(reinterpret_cast<CryptoPP::byte*>(secret.data()), secret.size());
    return {secret, PacketPublicKey(secret)};
}

QByteArray PacketPublicKey(const QByteArray& privateKey) {
    // Building the signer from the secret also derives the public key. It takes a bare pointer, so
    // privateKey must hold at least 32 bytes.
    const CryptoPP::ed25519Signer signer(bytes(privateKey));
    const auto& key = static_cast<const CryptoPP::ed25519PrivateKey&>(signer.GetPrivateKey());
    return QByteArray(reinterpret_cast<const char*>(key.GetPublicKeyBytePtr()),
                      CryptoPP::ed25519PrivateKey::PUBLIC_KEYLENGTH);
}

QByteArray SignPacket(QIODevice& packet, const QByteArray& privateKey) {
    const CryptoPP::ed25519Signer signer(bytes(privateKey));
    packet.seek(0);
    DeviceBuffer buffer(packet);
    std::istream stream(&buffer);
    QByteArray signature(CryptoPP::ed25519Signer::SIGNATURE_LENGTH, '\0');
    // Ed25519 derives its nonce from the key and the message, so no random source is needed and
    // the same packet and key give the same signature. It hashes the message twice, which is why
    // the stream must be seekable.
    signer.SignStream(CryptoPP::NullRNG(), stream, reinterpret_cast<CryptoPP::byte*>(signature.data()));
    return signature;
}

bool VerifyPacket(QIODevice& packet, const QByteArray& publicKey, const QByteArray& signature) {
    // The verifier takes the key as a bare pointer without a length, so the sizes are checked
    // before it is built.
    if (publicKey.size() != CryptoPP::ed25519PublicKey::PUBLIC_KEYLENGTH ||
        signature.size() != CryptoPP::ed25519Verifier::SIGNATURE_LENGTH)
        return false;
    const CryptoPP::ed25519Verifier verifier(bytes(publicKey));
    if (!packet.seek(0))
        return false;
    DeviceBuffer buffer(packet);
    std::istream stream(&buffer);
    return verifier.VerifyStream(stream, bytes(signature), signature.size());
}

QString PacketSignatureFile(const QString& packetFile) {
    return packetFile + QStringLiteral(".sig");
}

}  // namespace updater
