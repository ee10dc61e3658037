#include "platform/xbase/dbf/FieldNameIndex.h"

#include <bit>
#include <cstring>

namespace xbase {

namespace {

constexpr uint64_t kOnes = 0x0101010101010101ULL;
constexpr uint64_t kHighBits = 0x8080808080808080ULL;

// The eight bytes with the ASCII letters a to z upper-cased; other bytes, those of other code pages
// included, are kept.
uint64_t upperAscii(uint64_t x) {
    const uint64_t low7 = x & ~kHighBits;
    const uint64_t fromA = low7 + (0x80 - 'a') * kOnes;  // high bit set for bytes from 'a' on
    const uint64_t pastZ = low7 + (0x7F - 'z') * kOnes;  // high bit set for bytes past 'z'
    const uint64_t lower = (fromA ^ pastZ) & ~x & kHighBits;
    return x ^ (lower >> 2);  // 0x80 >> 2 is the 0x20 between the two cases
}

std::string_view trimmed(std::string_view name) {
    while (!name.empty() && name.back() == ' ')
        name.remove_suffix(1);
    while (!name.empty() && name.front() == ' ')
        name.remove_prefix(1);
    return name;
}

}  // namespace

bool FieldNameIndex::keyOf(std::string_view name, Key& key) {
    if (name.size() >= kKeyBytes)
        return false;  // longer than any field name a table can hold
    unsigned char bytes[kKeyBytes] = {};
    std::memcpy(bytes, name.data(), name.size());
    bytes[kKeyBytes - 1] = static_cast<unsigned char>(name.size());  // "A" and "A\0" stay apart
    std::memcpy(&key.low, bytes, 8);
    std::memcpy(&key.high, bytes + 8, 8);
    key.low = upperAscii(key.low);
    key.high = upperAscii(key.high);
    return true;
}

size_t FieldNameIndex::slotOf(const Key& key) const {
    const uint64_t h = (key.low ^ std::rotl(key.high, 29)) * 0x9E3779B97F4A7C15ULL;
    return size_t(h >> 32) & (slots_.size() - 1);
}

void FieldNameIndex::assign(const std::vector<std::string>& names) {
    keys_.assign(names.size(), Key{});
    slots_.assign(std::bit_ceil(2 * names.size() + 2), 0);
    lastSize_ = 0;
    lastIndex_ = -1;
    for (size_t i = 0; i < names.size(); ++i) {
        if (!keyOf(trimmed(names[i]), keys_[i]))
            continue;
        for (size_t s = slotOf(keys_[i]);; s = (s + 1) & (slots_.size() - 1)) {
            if (slots_[s] == 0) {
                slots_[s] = int32_t(i + 1);
                break;
            }
            if (keys_[size_t(slots_[s] - 1)] == keys_[i])
                break;  // the first of equal names stays
        }
    }
}

int FieldNameIndex::find(std::string_view name) const {
    name = trimmed(name);
    if (name.empty() || slots_.empty())
        return -1;
    if (name.size() == lastSize_ && std::memcmp(name.data(), lastName_, lastSize_) == 0)
        return lastIndex_;
    Key key;
    if (!keyOf(name, key))
        return -1;
    int found = -1;
    for (size_t s = slotOf(key); slots_[s] != 0; s = (s + 1) & (slots_.size() - 1))
        if (keys_[size_t(slots_[s] - 1)] == key) {
            found = slots_[s] - 1;
            break;
        }
    std::memcpy(lastName_, name.data(), name.size());
    lastSize_ = name.size();
    lastIndex_ = found;
    return found;
}

}  // namespace xbase
