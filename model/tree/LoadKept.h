// Rows of the reference books that every goods item of a document reads again, kept for the document's
// load under way (DocumentLoadNumber): within a load each key is read once, outside one every time.
#pragma once

#include "model/tree/GraphMain.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <optional>

template <typename Row>
class TLoadKept {
  public:
    // The row of the key, kept from earlier in this load or given by read(); an answer of none (a book
    // that cannot be opened) is not kept, so the next call reads again.
    template <typename Read>
    std::optional<Row> Get(const QString& key, Read read) {
        const uint64_t load = DocumentLoadNumber();
        if (load != keptFor_) {
            rows_.clear();
            keptFor_ = load;
        }
        if (load != 0)
            if (const auto it = rows_.constFind(key); it != rows_.constEnd())
                return *it;
        std::optional<Row> row = read();
        if (load != 0 && row)
            rows_.insert(key, *row);
        return row;
    }

  private:
    uint64_t keptFor_ = 0;
    QHash<QString, Row> rows_;
};
