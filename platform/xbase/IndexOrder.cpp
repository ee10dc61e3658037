#include "platform/xbase/IndexOrder.h"

#include <chrono>
#include <thread>

namespace xbase {

namespace {

// How long a shared user waits for another one to finish the keys of a record it has written.
constexpr int kMismatchRetries = 25;
constexpr auto kMismatchPause = std::chrono::milliseconds(10);

}  // namespace

std::string IndexOrder::recordBytes(uint32_t recNo) {
    if (table_.recNo() == recNo && !table_.atPhantom())
        return std::string(table_.record());
    std::string record;
    if (!table_.readRecord(recNo, record))
        record.clear();
    return record;
}

KeyEntry IndexOrder::positionOf(uint32_t recNo) {
    if (beforeUse_)
        beforeUse_();
    const std::string record = recordBytes(recNo);
    if (record.empty())
        return KeyEntry{std::string(static_cast<size_t>(binding_.tag().keyLength()), '\xFF'), recNo};
    return KeyEntry{binding_.keys().rawKeyOf(record, recNo), recNo};
}

uint32_t IndexOrder::verified(const std::function<std::optional<KeyEntry>()>& query) {
    if (beforeUse_)
        beforeUse_();
    const bool shared = table_.mode() != OpenMode::Exclusive;
    std::string detail;
    for (int attempt = 0;; ++attempt) {
        const std::optional<KeyEntry> e = query();
        if (!e)
            return 0;
        // The count as last seen spares a look at the file's size for nearly every entry.
        if (e->rec == 0 || (e->rec > table_.cachedCount() && e->rec > table_.recCount())) {
            detail = "запись " + std::to_string(e->rec) + " за концом таблицы";
        } else {
            // Moving onto the record here spares the work area reading it once more.
            table_.goTo(e->rec, shared ? ReadMode::Fresh : ReadMode::Cached);
            const std::optional<std::string> key = binding_.keys().keyOf(table_.record(), e->rec);
            if (key && *key == e->key)
                return e->rec;
            detail = "у записи " + std::to_string(e->rec) + " другой ключ";
        }
        if (!shared || attempt >= kMismatchRetries)
            throw IndexError(IndexError::Kind::Mismatch, binding_.tag().fileName(), binding_.name(), detail);
        std::this_thread::sleep_for(kMismatchPause);
    }
}

uint32_t IndexOrder::first() {
    return withEngineErrors([&] { return verified([&] { return binding_.tag().first(scope_); }); });
}

uint32_t IndexOrder::last() {
    return withEngineErrors([&] { return verified([&] { return binding_.tag().last(scope_); }); });
}

uint32_t IndexOrder::next(uint32_t recNo) {
    return withEngineErrors([&] {
        const KeyEntry from = positionOf(recNo);
        return verified([&] { return binding_.tag().next(from, scope_); });
    });
}

uint32_t IndexOrder::prev(uint32_t recNo) {
    return withEngineErrors([&] {
        const KeyEntry from = positionOf(recNo);
        return verified([&] { return binding_.tag().prev(from, scope_); });
    });
}

bool IndexOrder::contains(uint32_t recNo) {
    return withEngineErrors([&] {
        const std::optional<std::string> key = keyOfRecord(recNo);
        return key && scope_.contains(*key);
    });
}

std::optional<std::string> IndexOrder::keyOfRecord(uint32_t recNo) {
    if (beforeUse_)
        beforeUse_();
    const std::string record = recordBytes(recNo);
    if (record.empty())
        return std::nullopt;
    std::optional<std::string> key = binding_.keys().keyOf(record, recNo);
    // A unique tag holds each key once; the other records with it are outside the order.
    if (key && binding_.tag().definition().unique && !binding_.tag().contains(*key, recNo))
        return std::nullopt;
    return key;
}

IndexTag::SeekResult IndexOrder::seek(std::string_view key) {
    IndexTag::SeekResult result;
    const uint32_t rec = verified([&] {
        result = binding_.tag().seek(key, scope_);
        return result.entry;
    });
    if (rec == 0)
        result = {};
    return result;
}

}  // namespace xbase
