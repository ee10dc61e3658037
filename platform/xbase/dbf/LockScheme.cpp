/*
 * Computes which byte ranges a table's locks use, without touching the file. forTable picks one of
 * three layouts from the table kind and the structural index, and record turns a record number,
 * counted from 1, into its byte.
 */
#include "platform/xbase/dbf/LockScheme.h"

namespace xbase {

LockScheme LockScheme::forTable(TableKind kind, bool structuralIndex, uint16_t headerLength,
                                uint16_t recordLength) {
    LockScheme s;
    s.headerLength_ = headerLength;
    s.recordLength_ = recordLength;
    if (kind == TableKind::Clipper) {
        s.kind_ = Kind::Clipper;
        s.base_ = 1000000000u;
        s.file_ = {s.base_ + 1, 1000000000u};
    } else if (!structuralIndex) {
        s.kind_ = Kind::FoxUp;
        s.base_ = 0x40000000u;
        s.file_ = {s.base_ + 1, 0x3FFFFFFDu};
    } else {
        s.kind_ = Kind::FoxDown;
        s.base_ = 0x7FFFFFFEu;
        // Covers the bytes of records 0x07FFFFFF down to 1 and ends at 0x7FFFFFFD, just below the
        // header byte.
        s.file_ = {0x77FFFFFFu, 0x07FFFFFFu};
    }
    s.header_ = s.base_;
    return s;
}

LockRange LockScheme::record(uint32_t recNo) const {
    switch (kind_) {
        case Kind::Clipper:
            return {base_ + recNo, 1};
        case Kind::FoxUp:
            return {base_ + headerLength_ + uint64_t(recNo - 1) * recordLength_, 1};
        case Kind::FoxDown:
            return {base_ - recNo, 1};
    }
    return {};
}

}  // namespace xbase
