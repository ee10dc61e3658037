// Table passwords. The key is PBKDF2-HMAC-SHA256 of the password with the table's own 8-byte salt
// (header bytes 16 to 23); 4 more derived bytes are the check value (header bytes 24 to 27) that tells a
// wrong password from the right one, and header byte 15 marks the table as encrypted. Records (all but
// the deleted flag) and memo data are AES-256 in counter mode. The counter block is: 4 bytes domain
// (0 records, 1 memo data), 8 bytes the record or memo block number, 4 bytes the number of the 16-byte
// block inside it, all big-endian; so each record and memo has a key stream of its own and can be read
// or written alone. Rewriting a record reuses its key stream: someone holding two versions of the file
// can learn where they differ, never the text itself without the password.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

namespace xbase {

class TableCipher {
  public:
    enum Domain : uint32_t { Records = 0, Memos = 1 };
    using Salt = std::array<uint8_t, 8>;

    TableCipher(std::string_view password, const Salt& salt);
    ~TableCipher();
    TableCipher(const TableCipher&) = delete;
    TableCipher& operator=(const TableCipher&) = delete;

    static Salt randomSalt();
    uint32_t checkValue() const { return check_; }

    // Encrypts or decrypts in place (the same operation in counter mode).
    void apply(Domain domain, uint64_t number, char* data, size_t size) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    uint32_t check_ = 0;
};

}  // namespace xbase
