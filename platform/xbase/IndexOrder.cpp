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

void IndexOrder::mismatch(const std::string& detail) const {
    throw IndexError(IndexError::Kind::Mismatch, binding_.tag().fileName(), binding_.name(), detail);
}

template <class Query>
uint32_t IndexOrder::verified(const Query& query, bool unread) {
    if (beforeUse_)
        beforeUse_();
    const bool shared = table_.mode() != OpenMode::Exclusive;
    std::string detail;
    for (int attempt = 0;; ++attempt) {
        const std::optional<KeyEntry>& e = query();
        if (!e)
            return 0;
        // The count as last seen spares a look at the file's size for nearly every entry.
        if (e->rec == 0 || (e->rec > table_.cachedCount() && e->rec > table_.recCount())) {
            detail = "запись " + std::to_string(e->rec) + " за концом таблицы";
        } else if (unread) {
            // The record is checked when it is read, if ever (checkRecord).
            table_.goToUnread(e->rec, this);
            return e->rec;
        } else {
            // Moving onto the record here spares the work area reading it once more.
            table_.goTo(e->rec, shared ? ReadMode::Fresh : ReadMode::Cached);
            if (binding_.keys().keyOf(table_.record(), e->rec, recordKey_) && recordKey_ == e->key)
                return e->rec;
            detail = "у записи " + std::to_string(e->rec) + " другой ключ";
        }
        if (!shared || attempt >= kMismatchRetries)
            mismatch(detail);
        std::this_thread::sleep_for(kMismatchPause);
    }
}

void IndexOrder::checkRecord(uint32_t recNo, std::string_view record) {
    withEngineErrors([&] {
        if (!sought_ || sought_->rec != recNo)
            return;
        const auto hasKey = [&](std::string_view bytes) {
            return binding_.keys().keyOf(bytes, recNo, recordKey_) && recordKey_ == sought_->key;
        };
        if (hasKey(record))
            return;
        const std::string detail = "у записи " + std::to_string(recNo) + " другой ключ";
        if (table_.mode() == OpenMode::Exclusive)
            mismatch(detail);
        // Another user changed the record after the seek read the index, or is between writing it and
        // its keys: the index is wrong only when it still holds the entry once he is done. A record that
        // changed after the seek is given as it is now, as it would be had it been read a moment later.
        for (int attempt = 0; attempt < kMismatchRetries; ++attempt) {
            if (!binding_.tag().contains(sought_->key, recNo))
                return;
            std::this_thread::sleep_for(kMismatchPause);
            table_.reread();
            if (hasKey(table_.record()))
                return;
        }
        mismatch(detail);
    });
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

std::optional<uint32_t> IndexOrder::count() {
    return withEngineErrors([&]() -> std::optional<uint32_t> {
        if (beforeUse_)
            beforeUse_();
        return static_cast<uint32_t>(binding_.tag().count(scope_));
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

const std::optional<KeyEntry>& IndexOrder::seek(std::string_view key) {
    const uint32_t rec = verified(
        [&]() -> const std::optional<KeyEntry>& {
            sought_ = binding_.tag().seek(key, scope_).entry;
            return sought_;
        },
        true);
    if (rec == 0)
        sought_.reset();
    return sought_;
}

}  // namespace xbase
