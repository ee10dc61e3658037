// The packet key holder of the update packets: it deciphers a packet's description and computes the
// digest that proves the description whole. The packet writer enciphers with the same object, so the two
// can never disagree. The key is a secret: it is never shown, logged or put in a message.
#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QStringList>

#include <memory>
#include <optional>

namespace updater {

class DecBlowfish;

class TCoding {
  public:
    // key: the packet key, as the bytes of its Windows-1251 text.
    explicit TCoding(const QByteArray& key);
    ~TCoding();
    TCoding(const TCoding&) = delete;
    TCoding& operator=(const TCoding&) = delete;

    // The deciphered text of the enciphered lines (hexadecimal text, joined without separators) as its
    // lines; nullopt when the text is not of the hexadecimal form.
    std::optional<QStringList> decode(const QByteArrayList& lines) const;
    // The MD5 of the lines joined without separators followed by the packet key, as upper-case
    // hexadecimal text.
    QByteArray digest(const QByteArrayList& lines) const;
    // The enciphered hexadecimal text of a description given as Windows-1251 bytes.
    QByteArray encode(const QByteArray& description) const;

  private:
    QByteArray key_;
    std::unique_ptr<DecBlowfish> cipher_;
};

}  // namespace updater
