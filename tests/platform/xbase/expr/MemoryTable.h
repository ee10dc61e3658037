// A table held in memory for expression tests: fields by name, records as field texts, one current
// record, other tables reachable by alias.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/win/CodePage.h"
#include "platform/xbase/expr/EvalContext.h"

namespace xbase::test {

// Width counts bytes after conversion to the table's page, not characters of the UTF-8 source. The
// decimals are only reported by findField; add does not format numbers with them.
struct MemoryField {
    std::string name;
    char type;
    int width;
    int decimals = 0;
};

// Field reads and deleted() go through current_, a zero-based position, while go and recNo use
// record numbers from 1. At least one record must be added before they are called: an empty table
// still reports recNo() 1 with recCount() 0.
class MemoryTable : public EvalContext {
  public:
    explicit MemoryTable(std::vector<MemoryField> fields, TextPage page = TextPage::Cp1251)
        : fields_(std::move(fields)), page_(page) {}

    // Appends a record from UTF-8 texts (converted to the table's page; C fields padded to width,
    // N fields right-aligned); memo fields hold their contents.
    void add(const std::vector<std::string>& values, bool deleted = false) {
        std::vector<std::string> rec;
        // The loop runs over the fields, so missing trailing values become empty texts and surplus
        // values are ignored.
        for (size_t i = 0; i < fields_.size(); ++i) {
            std::string v = i < values.size() ? bytes(values[i]) : std::string();
            const MemoryField& f = fields_[i];
            // "5" in an N field of width 4 becomes three blanks and 5. It then has its full width,
            // so the padding below leaves it alone. A value longer than its field is kept uncut.
            if (f.type == 'N' && v.size() < static_cast<size_t>(f.width))
                v.insert(0, f.width - v.size(), ' ');
            if (f.type != 'M' && v.size() < static_cast<size_t>(f.width))
                v.append(f.width - v.size(), ' ');
            rec.push_back(v);
        }
        addRaw(std::move(rec), deleted);
    }

    // Appends a record of field bytes as they stand.
    void addRaw(std::vector<std::string> fieldBytes, bool deleted = false) {
        // Fields left out become empty strings here, without the padding that add gives them;
        // extra ones are dropped.
        fieldBytes.resize(fields_.size());
        records_.push_back(std::move(fieldBytes));
        deleted_.push_back(deleted);
        // The record just added becomes the current one, so a test that wants an earlier record
        // must call go afterwards.
        current_ = records_.size() - 1;
    }

    // The number must lie in 1..recCount(); it is not checked here.
    void go(uint32_t recNo) { current_ = recNo - 1; }
    void setSettings(const ExprSettings& s) { settings_ = s; }
    // The table keeps only the pointer, so the other context must outlive it. Adding the same
    // alias again replaces the earlier one.
    void addAlias(const std::string& alias, EvalContext* ctx) { aliases_[alias] = ctx; }
    std::string bytes(const std::string& utf8) const {
        return win::fromUtf8(utf8, page_ == TextPage::Cp866 ? win::CodePage::Cp866 : win::CodePage::Cp1251);
    }

    // Names match regardless of case but must have equal length. The first match wins, and its
    // position is the index that fieldData and memoData take.
    std::optional<FieldInfo> findField(std::string_view name) const override {
        for (size_t i = 0; i < fields_.size(); ++i) {
            const std::string& n = fields_[i].name;
            if (n.size() != name.size())
                continue;
            bool same = true;
            for (size_t k = 0; k < n.size() && same; ++k)
                same = std::toupper(n[k]) == std::toupper(name[k]);
            if (same)
                return FieldInfo{static_cast<int>(i), fields_[i].type, fields_[i].width, fields_[i].decimals};
        }
        return std::nullopt;
    }
    // The view points into records_, so it must not outlive the table.
    std::string_view fieldData(int index) const override { return records_[current_][index]; }
    std::string memoData(int index) const override { return records_[current_][index]; }
    uint32_t recNo() const override { return static_cast<uint32_t>(current_ + 1); }
    uint32_t recCount() const override { return static_cast<uint32_t>(records_.size()); }
    bool deleted() const override { return deleted_[current_]; }
    // Unlike field names, aliases are matched exactly, case included; an unknown one gives null.
    EvalContext* aliasContext(std::string_view alias) const override {
        auto it = aliases_.find(std::string(alias));
        return it == aliases_.end() ? nullptr : it->second;
    }
    TextPage textPage() const override { return page_; }
    const ExprSettings& settings() const override { return settings_; }

  private:
    std::vector<MemoryField> fields_;
    TextPage page_;
    std::vector<std::vector<std::string>> records_;
    std::vector<bool> deleted_;
    size_t current_ = 0;
    std::map<std::string, EvalContext*> aliases_;
    ExprSettings settings_;
};

}  // namespace xbase::test
