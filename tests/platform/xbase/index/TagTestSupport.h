// Helpers of the tag tests: a model of a tag's entries, walks, builds from the model, random keys.
#pragma once

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/xbase/index/IndexTag.h"
#include "platform/xbase/index/KeySorter.h"

namespace xbase::test {

using Model = std::set<std::pair<std::string, uint32_t>>;

inline std::vector<KeyEntry> walk(IndexTag& tag, const KeyRange& range = {}) {
    std::vector<KeyEntry> out;
    for (auto e = tag.first(range); e; e = tag.next(*e, range))
        out.push_back(*e);
    return out;
}

inline std::vector<KeyEntry> inOrder(const Model& m, bool descending = false) {
    std::vector<KeyEntry> out;
    for (const auto& [k, r] : m)
        out.push_back(KeyEntry{k, r});
    if (descending)
        std::reverse(out.begin(), out.end());
    return out;
}

inline void buildFrom(IndexTag& tag, const Model& m, size_t budget = KeySorter::kDefaultBudget) {
    KeySorter sorter(tag.keyLength(), tag.definition().unique, tag.buildsDescending(), budget);
    for (const auto& [k, r] : m)
        sorter.add(k, r);
    sorter.finish();
    tag.build(sorter);
}

// Letters from the first `alphabet` of A..Z; a random length (the rest blanks) unless full.
inline std::string randomKey(std::mt19937& rng, int length, int alphabet, bool full = false) {
    std::string k(static_cast<size_t>(length), ' ');
    const int used = full ? length : std::uniform_int_distribution<int>(1, length)(rng);
    for (int i = 0; i < used; ++i)
        k[static_cast<size_t>(i)] =
            static_cast<char>('A' + std::uniform_int_distribution<int>(0, alphabet - 1)(rng));
    return k;
}

}  // namespace xbase::test
