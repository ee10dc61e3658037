#include "refdata/assortment/AssortmentLines.h"

#include <algorithm>

using namespace Qt::StringLiterals;

void TMemTable::SetStructure(const QStringList& fieldNames) {
    fields_ = fieldNames;
    rows_.clear();
    current_ = 0;
}

int TMemTable::FieldIndex(const QString& name) const {
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void TMemTable::Close() {
    rows_.clear();
    current_ = 0;
    active_ = false;
}

void TMemTable::Next() {
    if (current_ > 0 && current_ <= RecordCount())
        ++current_;
}

void TMemTable::Go(int recNo) {
    current_ = recNo >= 1 && recNo <= RecordCount() ? recNo : 0;
}

void TMemTable::Append() {
    rows_.emplace_back();
    rows_.back().resize(fields_.size());
    current_ = RecordCount();
}

void TMemTable::Delete() {
    if (Eof())
        return;
    rows_.erase(rows_.begin() + (current_ - 1));
    if (current_ > RecordCount())
        current_ = RecordCount();
}

void TMemTable::SortByNumber(const QString& name) {
    const int field = FieldIndex(name);
    if (field < 0 || rows_.empty())
        return;
    std::vector<size_t> order(rows_.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    const auto number = [&](size_t row) { return rows_[row].value(field).trimmed().toDouble(); };
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return number(a) < number(b); });
    std::vector<QStringList> sorted;
    sorted.reserve(rows_.size());
    int current = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        sorted.push_back(std::move(rows_[order[i]]));
        if (int(order[i]) + 1 == current_)
            current = int(i) + 1;
    }
    rows_ = std::move(sorted);
    current_ = current;
}

QString TMemTable::FieldText(int index) const {
    if (Eof() || index < 0 || index >= fields_.size())
        return {};
    return rows_[size_t(current_ - 1)].value(index);
}

QString TMemTable::FieldText(const QString& name) const {
    return FieldText(FieldIndex(name));
}

void TMemTable::SetFieldText(int index, const QString& text) {
    if (Eof() || index < 0 || index >= fields_.size())
        return;
    rows_[size_t(current_ - 1)][index] = text;
}

void TMemTable::SetFieldText(const QString& name, const QString& text) {
    SetFieldText(FieldIndex(name), text);
}

QStringList AssortmentFieldNames() {
    return {u"ID"_s,       u"GTD_NUM"_s,   u"TOV_NUM"_s,   u"NAME_NUM"_s,   u"NAME"_s,     u"DETAL"_s,
            u"DOP_INFO"_s, u"PL_NUM"_s,    u"PL_NAME"_s,   u"PL_NAME_K"_s,  u"PK_NUM"_s,   u"PK_NAME"_s,
            u"PK_NAME_K"_s, u"PK_VOL"_s,   u"PK_ED_NAME"_s, u"PK_ED_K"_s,   u"PHYS_NUM"_s, u"PHYS_NAME"_s,
            u"PHYS_K"_s,   u"DOP_NUM"_s,   u"DOP_NAME"_s,  u"DOP_K"_s,      u"NETTO"_s,    u"BRUTTO"_s,
            u"COST"_s,     u"VAL_NAME"_s,  u"VAL_K"_s};
}

void MakeAssortmentStructure(TMemTable& table) {
    table.SetStructure(AssortmentFieldNames());
    table.Open();
}
