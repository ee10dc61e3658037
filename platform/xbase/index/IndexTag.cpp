/*
 * Finds, walks and edits the entries of one index order through a few virtual calls on the tree
 * beneath. The public calls pick a direction from the tag's descending flag and pass to the
 * ascending helpers, which work in value order. Those build a Probe for lowestAbove or
 * highestBelow, the two places that deal with the file's physical order. A position is just a key
 * and record number, looked up afresh at each step, so no cursor is kept between calls.
 */
#include "platform/xbase/index/IndexTag.h"

#include "platform/xbase/index/IndexError.h"

#include <algorithm>
#include <cstring>

namespace xbase {

namespace {

// A key that is a prefix of the other sorts below it: "AB" comes before "ABC". An empty view may
// have a null pointer, so memcmp is skipped then.
int compareBytes(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    const int c = n ? std::memcmp(a.data(), b.data(), n) : 0;
    if (c != 0)
        return c < 0 ? -1 : 1;
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

}  // namespace

int compareEntries(std::string_view keyA, uint32_t recA, std::string_view keyB, uint32_t recB) {
    const int c = compareBytes(keyA, keyB);
    if (c != 0)
        return c;
    return recA < recB ? -1 : (recA > recB ? 1 : 0);
}

bool KeyRange::belowLow(std::string_view key) const {
    return low && comparePrefix(key, *low) < 0;
}
// Only as many bytes as the bound has are compared, so with high "AB" the key "ABZ" is still
// inside, while "AC" is above.
bool KeyRange::aboveHigh(std::string_view key) const {
    return high && comparePrefix(key, *high) > 0;
}
bool KeyRange::contains(std::string_view key) const {
    return !belowLow(key) && !aboveHigh(key);
}

std::optional<KeyEntry> IndexTag::lowestAbove(const Probe& probe, bool inclusive) {
    if (physicallyAscending())
        return firstWhere(EntryTest{probe, true, inclusive});
    // In a file kept from high to low the wanted entry is the last one that fails the test
    // "below". Equal entries must fail it too when inclusive, hence the negated flag: for 9, 7, 5
    // and an inclusive probe at 7 the test gives false, false, true, and 7 is returned.
    return lastWhereNot(EntryTest{probe, false, !inclusive});
}

std::optional<KeyEntry> IndexTag::highestBelow(const Probe& probe, bool inclusive) {
    if (physicallyAscending())
        return lastWhereNot(EntryTest{probe, true, !inclusive});
    return firstWhere(EntryTest{probe, false, inclusive});
}

std::optional<KeyEntry> IndexTag::ascendingFirst(const KeyRange& range) {
    // Side -1 ranks entries that start with the bound above the probe, so the lowest record number
    // is found. An empty prefix matches every key, so an open range begins at the lowest entry.
    auto e = range.low ? lowestAbove(Probe{*range.low, 0, -1}, true) : lowestAbove(Probe{{}, 0, -1}, true);
    if (e && range.aboveHigh(e->key))
        return std::nullopt;
    return e;
}

std::optional<KeyEntry> IndexTag::ascendingLast(const KeyRange& range) {
    auto e = range.high ? highestBelow(Probe{*range.high, 0, 1}, true) : highestBelow(Probe{{}, 0, 1}, true);
    if (e && range.belowLow(e->key))
        return std::nullopt;
    return e;
}

std::optional<KeyEntry> IndexTag::ascendingNext(const KeyEntry& from, const KeyRange& range) {
    // A position before the range enters it at its start. After this check only the high bound
    // needs testing, since later entries cannot fall below low.
    if (range.belowLow(from.key))
        return ascendingFirst(range);
    auto e = lowestAbove(Probe{from.key, from.rec, 0}, false);
    if (e && range.aboveHigh(e->key))
        return std::nullopt;
    return e;
}

std::optional<KeyEntry> IndexTag::ascendingPrev(const KeyEntry& from, const KeyRange& range) {
    if (range.aboveHigh(from.key))
        return ascendingLast(range);
    auto e = highestBelow(Probe{from.key, from.rec, 0}, false);
    if (e && range.belowLow(e->key))
        return std::nullopt;
    return e;
}

uint64_t IndexTag::count(const KeyRange& range) {
    uint64_t n = 0;
    for (std::optional<KeyEntry> e = ascendingFirst(range); e; e = ascendingNext(*e, range))
        ++n;
    return n;
}

std::optional<KeyEntry> IndexTag::first(const KeyRange& range) {
    return definition().descending ? ascendingLast(range) : ascendingFirst(range);
}

std::optional<KeyEntry> IndexTag::last(const KeyRange& range) {
    return definition().descending ? ascendingFirst(range) : ascendingLast(range);
}

std::optional<KeyEntry> IndexTag::next(const KeyEntry& from, const KeyRange& range) {
    return definition().descending ? ascendingPrev(from, range) : ascendingNext(from, range);
}

std::optional<KeyEntry> IndexTag::prev(const KeyEntry& from, const KeyRange& range) {
    return definition().descending ? ascendingNext(from, range) : ascendingPrev(from, range);
}

IndexTag::SeekResult IndexTag::seek(std::string_view key, const KeyRange& range) {
    key = key.substr(0, static_cast<size_t>(keyLength()));
    SeekResult result;
    // Descending: the first entry in the order that is not above the key, i.e. the highest one at or
    // below it.
    result.entry =
        definition().descending ? highestBelow(Probe{key, 0, 1}, true) : lowestAbove(Probe{key, 0, -1}, true);
    if (result.entry && !range.contains(result.entry->key))
        result.entry.reset();
    result.found = result.entry && comparePrefix(result.entry->key, key) == 0;
    return result;
}

bool IndexTag::contains(std::string_view key, uint32_t rec) {
    // The probe matches by prefix, so a shorter key could land on a longer one; the full
    // comparison rules that out.
    auto e = lowestAbove(Probe{key, rec, 0}, true);
    return e && e->rec == rec && e->key == key;
}

bool IndexTag::insert(std::string_view key, uint32_t rec) {
    IndexFile::WriteScope scope(indexFile());
    if (key.size() != static_cast<size_t>(keyLength()))
        throw IndexError(IndexError::Kind::Usage, fileName(), name(),
                         "длина ключа не равна длине ключа тега");
    bool done = false;
    const std::optional<KeyEntry> existing = definition().unique ? findKey(key) : std::nullopt;
    // With record 7 already under the key of a unique tag, inserting 3 replaces it, while 7 or 9
    // changes nothing and returns false.
    if (!existing || existing->rec > rec) {
        if (existing)
            removeEntry(key, existing->rec);
        done = insertEntry(key, rec);
    }
    scope.commit();
    return done;
}

bool IndexTag::remove(std::string_view key, uint32_t rec) {
    IndexFile::WriteScope scope(indexFile());
    const bool done = key.size() == static_cast<size_t>(keyLength()) && removeEntry(key, rec);
    scope.commit();
    return done;
}

std::optional<KeyEntry> IndexTag::findKey(std::string_view key) {
    auto e = lowestAbove(Probe{key, 0, -1}, true);
    if (e && e->key == key)
        return e;
    return std::nullopt;
}

}  // namespace xbase
