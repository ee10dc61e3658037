#include "refdata/assortment/MyFields.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FloatText.h"
#include "refdata/assortment/AssortmentLines.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

const QList<TMyField>& catalogueLineFields() {
    static const QList<TMyField> fields = {
        {u"ID"_s, 'N', 8, 0},         {u"GTD_NUM"_s, 'N', 6, 0},     {u"TOV_NUM"_s, 'N', 3, 0},
        {u"NAME_NUM"_s, 'N', 4, 0},   {u"NAME"_s, 'C', 150, 0},      {u"DETAL"_s, 'C', 150, 0},
        {u"DOP_INFO"_s, 'C', 150, 0}, {u"PL_NUM"_s, 'N', 6, 0},      {u"PL_NAME"_s, 'C', 50, 0},
        {u"PL_NAME_K"_s, 'C', 3, 0},  {u"PK_NUM"_s, 'N', 6, 0},      {u"PK_NAME"_s, 'C', 50, 0},
        {u"PK_NAME_K"_s, 'C', 3, 0},  {u"PK_VOL"_s, 'N', 20, 3},     {u"PK_ED_NAME"_s, 'C', 50, 0},
        {u"PK_ED_K"_s, 'C', 3, 0},    {u"PHYS_NUM"_s, 'N', 20, 3},   {u"PHYS_NAME"_s, 'C', 50, 0},
        {u"PHYS_K"_s, 'C', 3, 0},     {u"DOP_NUM"_s, 'N', 20, 3},    {u"DOP_NAME"_s, 'C', 50, 0},
        {u"DOP_K"_s, 'C', 3, 0},      {u"NETTO"_s, 'N', 20, 3},      {u"BRUTTO"_s, 'N', 20, 3},
        {u"COST"_s, 'N', 20, 2},      {u"VAL_NAME"_s, 'C', 3, 0},    {u"VAL_K"_s, 'C', 3, 0}};
    return fields;
}

const QList<TMyField>& catalogueLayoutFields() {
    static const QList<TMyField> fields = [] {
        QList<TMyField> f = {{u"ID"_s, 'N', 8, 0}, {u"GTD_NUM"_s, 'N', 6, 0}, {u"TOV_NUM"_s, 'N', 3, 0}};
        for (const char* name : {"NAME_NUM_W", "NAME_W", "DETAL_W", "DOP_INFO_W", "PLACE_W", "PACK_W", "PHYS_W",
                                 "DOP_W", "NETTO_W", "BRUTTO_W", "COST_W"})
            f.append({QString::fromLatin1(name), 'N', 3, 0});
        return f;
    }();
    return fields;
}

const QList<TMyField>& cataloguePrintFields() {
    static const QList<TMyField> fields = [] {
        QList<TMyField> f = {{u"ID"_s, 'N', 6, 0}, {u"TOV_NUM"_s, 'N', 3, 0}};
        const struct {
            const char* name;
            char type;
            int width;
        } pairs[] = {{"NAME_NUM", 'N', 4}, {"NAME", 'C', 450}, {"PLACE", 'C', 60},  {"PACK", 'C', 130},
                     {"PHYS", 'C', 70},    {"DOP", 'C', 70},   {"NETTO", 'C', 25}, {"BRUTTO", 'C', 25},
                     {"COST", 'C', 30}};
        for (const auto& p : pairs) {
            f.append({QString::fromLatin1(p.name), p.type, p.width, 0});
            f.append({QString::fromLatin1(p.name) + u"_W"_s, 'N', 3, 0});
        }
        return f;
    }();
    return fields;
}

rtl::FormatSettings pointNumbers() {
    rtl::FormatSettings fs = rtl::formatSettings();
    fs.decimalSeparator = u'.';
    return fs;
}

}  // namespace

TMyFields::TMyFields(bool markingLocked, bool, bool) : markingLocked_(markingLocked) {
    const struct {
        const char* caption;
        int field;
        bool readOnly;
    } columns[ColumnCount] = {{"№", 3, true},
                              {"Торговое наименование товара", 4, false},
                              {"Отличительная особенность/маркировка", 5, false},
                              {"Доп. инф.", 6, false},
                              {"Кол-во мест", 7, false},
                              {"Вид мест", 8, true},
                              {"Расфасовка (кол-во в месте)", 10, false},
                              {"Расфасовка (наим-е)", 11, true},
                              {"Расфасовка (объём)", 13, false},
                              {"Расфасовка (ед. изм. объёма)", 14, true},
                              {"Кол-во (физ. ед)", 16, false},
                              {"Физ. ед. изм.", 17, true},
                              {"Кол-во (доп. ед.)", 19, false},
                              {"Доп. ед. изм.", 20, true},
                              {"НЕТТО кг", 22, false},
                              {"БРУТТО кг", 23, false},
                              {"Стоимость", 24, false},
                              {"Валюта (наим.)", 25, true}};
    for (const auto& c : columns)
        Columns.append({QString::fromUtf8(c.caption), c.field, 1, 60, c.readOnly});
}

const QList<TMyField>& TMyFields::Fields(int kind) const {
    switch (kind) {
        case kLayout:
            return catalogueLayoutFields();
        case kPrintRows:
            return cataloguePrintFields();
        default:
            return catalogueLineFields();
    }
}

const TMyField* TMyFields::Find(int kind, const QString& name) const {
    for (const TMyField& f : Fields(kind))
        if (f.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

QString TMyFields::ColumnField(int column) const {
    if (column < 0 || column >= Columns.size())
        return {};
    return catalogueLineFields().at(Columns[column].Field).Name;
}

int TMyFields::ColumnOf(const QString& field) const {
    for (int c = 0; c < Columns.size(); ++c)
        if (ColumnField(c).compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

bool TMyFields::ColumnReadOnly(int column) const {
    if (column < 0 || column >= Columns.size())
        return true;
    return Columns[column].ReadOnly || (markingLocked_ && ColumnField(column) == u"DETAL"_s);
}

QString TMyFields::FieldText(const TMyField& field, const QString& text) {
    if (field.Type != 'N')
        return text.left(field.Width);
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    const rtl::FormatSettings fs = pointNumbers();
    double value = 0;
    if (!rtl::tryStrToFloat(trimmed, value, fs))
        rtl::throwNotValid(trimmed, field.Decimals > 0 ? "floating point value" : "integer value");
    if (field.Decimals == 0) {
        // An integer field takes a whole number only, as the class library's integer fields do.
        if (value != std::floor(value) || std::fabs(value) > 2147483647.0)
            rtl::throwNotValid(trimmed, "integer value");
        return QString::number(qint64(value));
    }
    return rtl::floatToStr(value, fs);
}

void TMyFields::SetText(TMemTable& table, int kind, const QString& name, const QString& text) const {
    const TMyField* field = Find(kind, name);
    if (!field || table.FieldIndex(name) < 0)
        return;
    table.SetFieldText(name, FieldText(*field, text));
}
