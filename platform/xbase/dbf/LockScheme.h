// Where the record, file and header locks of a table lie: byte offsets far past the data, the same ones
// FoxPro and Clipper programs lock, so that all of them exclude each other on a shared folder.
#pragma once

#include "platform/xbase/dbf/DbfFormat.h"

#include <cstdint>

namespace xbase {

struct LockRange {
    uint64_t offset = 0;
    uint64_t length = 0;
};

class LockScheme {
  public:
    // FoxPro offsets for Fox tables (downward from 0x7FFFFFFE once the table has a structural index),
    // Clipper offsets for Clipper tables.
    static LockScheme forTable(TableKind kind, bool structuralIndex, uint16_t headerLength,
                               uint16_t recordLength);

    LockRange record(uint32_t recNo) const;
    LockRange file() const { return file_; }
    LockRange header() const { return {header_, 1}; }

  private:
    enum class Kind : uint8_t { Clipper, FoxUp, FoxDown };
    Kind kind_ = Kind::Clipper;
    uint64_t base_ = 0;
    uint16_t headerLength_ = 0;
    uint16_t recordLength_ = 0;
    LockRange file_;
    uint64_t header_ = 0;
};

}  // namespace xbase
