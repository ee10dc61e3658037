#include "ui/dialogs/AssortmentLines.h"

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
    return {u"FKOD_ARC"_s,   u"N_TOV"_s,     u"FSTATUS"_s,  u"NAME_NUM"_s, u"NAME"_s,
            u"DETAL"_s,      u"DOP_INFO"_s,  u"PK_NUM"_s,   u"PK_NAME"_s,  u"PK_VOL"_s,
            u"PK_ED_NAME"_s, u"PHYS_NAME"_s, u"PHYS_NUM"_s, u"COST"_s,     u"VAL_NAME"_s};
}

void MakeAssortmentStructure(TMemTable& table) {
    table.SetStructure(AssortmentFieldNames());
    table.Open();
}
