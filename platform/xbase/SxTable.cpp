// The table entry points: areas, settings, protection, creation, position, fields, reading, writing and
// locks, over the work areas and their tables.
#include "platform/xbase/Sx.h"

#include "platform/xbase/Environment.h"
#include "platform/xbase/WorkArea.h"
#include "platform/xbase/dbf/Dates.h"
#include "platform/xbase/dbf/EngineFile.h"
#include "platform/xbase/dbf/FieldCodec.h"
#include "platform/xbase/expr/DateText.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

using namespace xbase;

namespace {

WorkArea& area() {
    return workAreas().current();
}

TableKind kindOfDriver(int driver, std::string_view file) {
    if (driver == kDriverCdx)
        return TableKind::Fox;
    if (driver == kDriverNtx)
        return TableKind::Clipper;
    throw EngineError(kErrBadArgument,
                      "Неизвестный драйвер " + std::to_string(driver) + " для \"" + std::string(file) + "\"",
                      std::string(file));
}

OpenMode openModeOf(int mode, std::string_view file) {
    switch (mode) {
        case kOpenShared:
            return OpenMode::Shared;
        case kOpenReadOnly:
            return OpenMode::ReadOnly;
        case kOpenExclusive:
            return OpenMode::Exclusive;
        default:
            throw EngineError(kErrBadArgument, "Неизвестный режим открытия " + std::to_string(mode),
                              std::string(file));
    }
}

std::string aliasFromFile(std::string_view file) {
    std::string name = baseName(file);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0)
        name.resize(dot);
    for (char& c : name) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
        if (c == ' ' || c == '-' || c == '~')
            c = '_';
    }
    return name;
}

int fieldOf(WorkArea& a, std::string_view name) {
    const int i = a.table().fieldIndex(name);
    if (i < 0)
        throw EngineError(kErrNoField, "В таблице \"" + a.table().path() + "\" нет поля " + std::string(name),
                          a.table().path());
    return i;
}

// Field `number` (from 1) of the area's table, as sx_FieldNum answers it.
int fieldAt(WorkArea& a, int number) {
    if (number < 1 || number > a.table().fieldCount())
        throw EngineError(kErrNoField,
                          "В таблице \"" + a.table().path() + "\" нет поля номер " + std::to_string(number),
                          a.table().path());
    return number - 1;
}

bool isText(char type) {
    return type == 'C';
}

std::string recodeOrFail(WorkArea& a, std::string_view bytes, win::CodePage from, win::CodePage to,
                         std::string_view field) {
    try {
        return win::recode(bytes, from, to);
    } catch (const win::CodePageError& e) {
        throw EngineError(kErrDataType,
                          "Поле " + std::string(field) + " таблицы \"" + a.table().path() + "\": " + e.what(),
                          a.table().path());
    }
}

// Only text is translated: C and M fields. Binary memos (P, G) and the other types pass as stored.
bool translated(const WorkArea& a, const FieldDef& f) {
    return a.translate() && (f.type == 'C' || f.type == 'M');
}

std::string toCaller(WorkArea& a, std::string_view bytes, const FieldDef& f) {
    if (!translated(a, f))
        return std::string(bytes);
    return recodeOrFail(a, bytes, win::CodePage::Cp866, win::CodePage::Cp1251, f.name);
}

std::string toTable(WorkArea& a, std::string_view bytes, const FieldDef& f) {
    if (!translated(a, f))
        return std::string(bytes);
    return recodeOrFail(a, bytes, win::CodePage::Cp1251, win::CodePage::Cp866, f.name);
}

// Text lines no longer than `width`, broken at the last blank (or inside a word that is longer).
std::string wrapLines(std::string_view text, size_t width) {
    std::string out;
    size_t lineStart = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\n' && text[i] != '\r')
            continue;
        std::string_view line = text.substr(lineStart, i - lineStart);
        while (line.size() > width) {
            size_t cut = line.rfind(' ', width);
            const bool atBlank = cut != std::string_view::npos && cut > 0;
            if (!atBlank)
                cut = width;
            out.append(line.substr(0, cut));
            out.append("\r\n");
            line.remove_prefix(atBlank ? cut + 1 : cut);
        }
        out.append(line);
        if (i < text.size()) {
            out.push_back(text[i]);
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                out.push_back(text[++i]);
        }
        lineStart = i + 1;
    }
    return out;
}

[[noreturn]] void wrongValue(WorkArea& a, const FieldDef& f, const std::string& what) {
    throw EngineError(kErrDataType, "Поле " + f.name + " таблицы \"" + a.table().path() + "\": " + what,
                      a.table().path());
}

[[noreturn]] void tooWide(WorkArea& a, const FieldDef& f, const std::string& value) {
    throw EngineError(kErrDataWidth,
                      "Число " + value + " не помещается в поле " + f.name + " (" + std::string(1, f.type) +
                          " " + std::to_string(f.width) + "." + std::to_string(f.decimals) + ") таблицы \"" +
                          a.table().path() + "\"",
                      a.table().path());
}

void putNumber(WorkArea& a, int index, double value, bool integral, int64_t whole) {
    Table& t = a.table();
    const FieldDef& f = t.field(index);
    std::string bytes(f.width, ' ');
    switch (f.type) {
        case 'N':
        case 'F': {
            const bool ok = integral ? formatInteger(whole, f.width, f.decimals, bytes.data())
                                     : formatNumber(value, f.width, f.decimals, bytes.data());
            if (!ok) {
                char text[64];
                if (integral)
                    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(whole));
                else
                    std::snprintf(text, sizeof text, "%.*f", f.decimals, value);
                tooWide(a, f, text);
            }
            break;
        }
        case 'B':
            if (f.width != 8)
                wrongValue(a, f, "число в мемо-поле");
            writeDouble(bytes.data(), integral ? static_cast<double>(whole) : value);
            break;
        case 'I': {
            const double v = integral ? static_cast<double>(whole) : std::round(value);
            if (!(v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()))
                tooWide(a, f, std::to_string(v));
            writeInt32(bytes.data(), static_cast<int32_t>(v));
            break;
        }
        default:
            wrongValue(a, f, "число в поле типа " + std::string(1, f.type));
    }
    t.setFieldData(index, bytes);
}

void putText(WorkArea& a, int index, std::string_view text, bool memo) {
    Table& t = a.table();
    const FieldDef& f = t.field(index);
    if (f.isMemo()) {
        t.setMemoText(index, toTable(a, text, f));
        return;
    }
    if (memo)
        wrongValue(a, f, "мемо в поле типа " + std::string(1, f.type));
    std::string bytes(f.width, ' ');
    std::string_view trimmed = text;
    while (!trimmed.empty() && trimmed.back() == ' ')
        trimmed.remove_suffix(1);
    while (!trimmed.empty() && trimmed.front() == ' ')
        trimmed.remove_prefix(1);
    switch (f.type) {
        case 'C': {
            const std::string stored = toTable(a, text, f);
            std::memcpy(bytes.data(), stored.data(), std::min(stored.size(), bytes.size()));
            break;
        }
        case 'D':
            if (!trimmed.empty()) {
                if (julianFromDtos(trimmed) == 0)
                    wrongValue(a, f, "\"" + std::string(text) + "\" не дата ГГГГММДД");
                std::memcpy(bytes.data(), trimmed.data(), 8);
            }
            break;
        case 'L':
            if (const std::optional<bool> v = logicalFromText(trimmed))
                bytes[0] = *v ? 'T' : 'F';
            break;
        case 'N':
        case 'F':
        case 'B':
        case 'I': {
            if (trimmed.empty() && (f.type == 'N' || f.type == 'F'))
                break;  // a blank number
            double v = 0;
            if (!trimmed.empty() && !parseNumberStrict(trimmed, v))
                wrongValue(a, f, "\"" + std::string(text) + "\" не число");
            putNumber(a, index, v, false, 0);
            return;
        }
        default:
            wrongValue(a, f, "текст в поле типа " + std::string(1, f.type));
    }
    t.setFieldData(index, bytes);
}

// A table being defined between sx_CreateNew and sx_CreateExec.
struct Creation {
    int number = 0;
    std::string file;
    TableKind kind = TableKind::Fox;
    size_t declared = 0;
    std::vector<FieldSpec> fields;
};

// Creation areas are numbered apart from the work areas so the two never meet.
constexpr int kFirstCreationArea = 10001;
std::vector<Creation> creations;

Creation* currentCreation() {
    for (Creation& c : creations)
        if (c.number == workAreas().selected())
            return &c;
    return creations.empty() ? nullptr : &creations.back();
}

void endCreation(Creation* c) {
    const int number = c->number;
    for (auto it = creations.begin(); it != creations.end(); ++it)
        if (it->number == number) {
            creations.erase(it);
            break;
        }
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Areas and settings

int sx_Use(std::string_view file, std::string_view alias, int openMode, int driver) {
    const TableKind kind = kindOfDriver(driver, file);
    std::unique_ptr<Table> table = Table::open(file, openModeOf(openMode, file), kind);
    return workAreas().open(std::move(table), alias.empty() ? aliasFromFile(file) : std::string(alias));
}

void sx_Close() {
    workAreas().close(workAreas().selected());
}

int sx_Select(int area) {
    return workAreas().select(area);
}

int sx_WorkArea(std::string_view alias) {
    if (alias.empty())
        return workAreas().selected();
    return workAreas().areaOf(alias);
}

void sx_SetTranslate(bool on) {
    area().setTranslate(on);
}

void sx_SetDateFormat(int format) {
    if (format < 0 || format > static_cast<int>(DateFormat::Spanish))
        throw EngineError(kErrBadArgument, "Неизвестный формат даты " + std::to_string(format));
    environment().expr.dateFormat = static_cast<DateFormat>(format);
}

void sx_SetCentury(bool on) {
    environment().expr.century = on;
}

void sx_SetDeleted(bool hide) {
    environment().hideDeleted = hide;
}

int sx_SysProp(int item, std::optional<int> value) {
    Environment& env = environment();
    if (item == kPropDeleted)
        return env.hideDeleted ? 1 : 0;
    int& slot = env.properties[item];
    const int previous = slot;
    if (value)
        slot = *value;
    return previous;
}

// ---------------------------------------------------------------------------------------------------
// Protection

void sx_SetPassword(std::string_view password) {
    area().table().setPassword(password);
}

bool sx_DbfEncrypt() {
    area().table().encrypt();
    area().goTop();
    return true;
}

bool sx_IsEncrypted(int number) {
    WorkArea* a = number == 0 ? &area() : workAreas().find(number);
    return a && a->table().encrypted();
}

// ---------------------------------------------------------------------------------------------------
// Creation

int sx_CreateNew(std::string_view file, std::string_view, int driver, int fieldCount) {
    Creation c;
    c.kind = kindOfDriver(driver, file);
    c.file = std::string(file);
    c.declared = fieldCount > 0 ? static_cast<size_t>(fieldCount) : 0;
    int number = kFirstCreationArea;
    for (const Creation& other : creations)
        number = std::max(number, other.number + 1);
    c.number = number;
    creations.push_back(std::move(c));
    return number;
}

bool sx_CreateField(std::string_view name, std::string_view type, int width, int decimals) {
    Creation* c = currentCreation();
    if (!c)
        throw EngineError(kErrBadArgument, "Нет создаваемой таблицы");
    if (c->declared && c->fields.size() >= c->declared)
        throw EngineError(kErrStructure, "Таблица \"" + c->file + "\": полей больше, чем объявлено", c->file);
    if (type.size() != 1)
        throw EngineError(kErrStructure,
                          "Таблица \"" + c->file + "\": неверный тип поля \"" + std::string(type) + "\"",
                          c->file);
    c->fields.push_back(FieldSpec{std::string(name), type[0], width, decimals});
    return true;
}

bool sx_CreateExec() {
    Creation* c = currentCreation();
    if (!c)
        throw EngineError(kErrBadArgument, "Нет создаваемой таблицы");
    const Creation done = *c;
    endCreation(c);  // the creation area ends whether or not the file could be written
    Table::create(done.file, done.fields, done.kind);
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Position

void sx_GoTop() {
    area().goTop();
}
void sx_GoBottom() {
    area().goBottom();
}
void sx_Go(uint32_t recNo) {
    area().go(recNo);
}
void sx_Skip(int64_t count) {
    area().skip(count);
}
bool sx_Eof() {
    return area().eof();
}
bool sx_Bof() {
    return area().bof();
}
uint32_t sx_RecNo() {
    return area().recNo();
}
uint32_t sx_RecCount() {
    return area().table().recCount();
}

// ---------------------------------------------------------------------------------------------------
// Fields

int sx_FieldCount() {
    return area().table().fieldCount();
}

std::string sx_FieldName(int number) {
    Table& t = area().table();
    if (number < 1 || number > t.fieldCount())
        return {};
    return t.field(number - 1).name;
}

int sx_FieldNum(std::string_view name) {
    WorkArea* a = workAreas().find(workAreas().selected());
    return a ? a->table().fieldIndex(name) + 1 : 0;
}

std::string sx_FieldType(std::string_view name) {
    WorkArea& a = area();
    return std::string(1, a.table().field(fieldOf(a, name)).type);
}

char sx_FieldTypeAt(int number) {
    WorkArea& a = area();
    return a.table().field(fieldAt(a, number)).type;
}

int sx_FieldWidth(std::string_view name) {
    WorkArea& a = area();
    return a.table().field(fieldOf(a, name)).width;
}

int sx_FieldDecimals(std::string_view name) {
    WorkArea& a = area();
    return a.table().field(fieldOf(a, name)).decimals;
}

int sx_FieldDecimalsAt(int number) {
    WorkArea& a = area();
    return a.table().field(fieldAt(a, number)).decimals;
}

int sx_FieldOffset(std::string_view name) {
    WorkArea& a = area();
    return static_cast<int>(a.table().field(fieldOf(a, name)).offset);
}

int sx_RecSize() {
    return area().table().recordLength();
}

// ---------------------------------------------------------------------------------------------------
// Reading

namespace {

// The text of field i of the current record; with `trimmed`, without its trailing blanks.
std::string fieldText(WorkArea& a, int i, bool trimmed) {
    Table& t = a.table();
    const FieldDef& f = t.field(i);
    std::string text;
    if (f.isMemo()) {
        text = toCaller(a, t.memoText(i), f);
    } else if (std::string_view bytes = t.fieldData(i); isText(f.type)) {
        // The blanks that pad a field are cut before it is recoded: both pages keep a blank as it is.
        if (trimmed)
            bytes = withoutTrailingBlanks(bytes);
        text = toCaller(a, bytes, f);
    } else if (f.type == 'B' || f.type == 'I' || f.type == 'Y') {
        text.assign(20, ' ');
        formatNumber(fieldNumber(f, bytes), 20, f.type == 'I' ? 0 : f.decimals, text.data());
    } else {
        text.assign(bytes);
    }
    if (trimmed)
        text.resize(withoutTrailingBlanks(text).size());
    return text;
}

}  // namespace

std::string sx_GetString(std::string_view field) {
    WorkArea& a = area();
    return fieldText(a, fieldOf(a, field), false);
}

std::string sx_GetTrimString(std::string_view field) {
    WorkArea& a = area();
    return fieldText(a, fieldOf(a, field), true);
}

std::string sx_GetTrimStringAt(int number) {
    WorkArea& a = area();
    return fieldText(a, fieldAt(a, number), true);
}

std::string sx_GetDateString(std::string_view field) {
    WorkArea& a = area();
    const int i = fieldOf(a, field);
    const FieldDef& f = a.table().field(i);
    if (f.type != 'D')
        wrongValue(a, f, "не поле даты");
    return dateToText(julianFromDtos(a.table().fieldData(i)), environment().expr);
}

int sx_GetInteger(std::string_view field) {
    return static_cast<int>(sx_GetLong(field));
}

int64_t sx_GetLong(std::string_view field) {
    const double v = sx_GetDouble(field);
    if (!(v > -9.2e18 && v < 9.2e18))
        return 0;
    return static_cast<int64_t>(v);
}

double sx_GetDouble(std::string_view field) {
    WorkArea& a = area();
    const int i = fieldOf(a, field);
    return fieldNumber(a.table().field(i), a.table().fieldData(i));
}

bool sx_GetLogical(std::string_view field) {
    WorkArea& a = area();
    const int i = fieldOf(a, field);
    return a.table().field(i).type == 'L' && parseLogical(a.table().fieldData(i)[0]);
}

char* sx_GetMemo(std::string_view field, int lineWidth) {
    WorkArea& a = area();
    const int i = fieldOf(a, field);
    const FieldDef& f = a.table().field(i);
    if (!f.isMemo())
        wrongValue(a, f, "не мемо-поле");
    std::string text = toCaller(a, a.table().memoText(i), f);
    if (text.empty())
        return nullptr;
    if (lineWidth > 0)
        text = wrapLines(text, static_cast<size_t>(lineWidth));
    char* buffer = static_cast<char*>(std::malloc(text.size() + 1));
    if (!buffer)
        throw std::bad_alloc();
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
    return buffer;
}

std::string sx_GetMemoBytes(std::string_view field) {
    WorkArea& a = area();
    const int i = fieldOf(a, field);
    if (!a.table().field(i).isMemo())
        wrongValue(a, a.table().field(i), "не мемо-поле");
    return a.table().memoText(i);
}

void sx_PutMemoBytes(std::string_view field, std::string_view bytes) {
    WorkArea& a = area();
    const int i = fieldOf(a, field);
    if (!a.table().field(i).isMemo())
        wrongValue(a, a.table().field(i), "не мемо-поле");
    a.table().setMemoText(i, bytes);
}

void sx_MemDealloc(void* buffer) {
    std::free(buffer);
}

std::string sx_GetRecord() {
    return std::string(area().table().record());
}

bool sx_Deleted() {
    return area().table().deleted();
}

// ---------------------------------------------------------------------------------------------------
// Writing

namespace {

void replaceField(WorkArea& a, int i, int dataType, const SxValue& value) {
    const FieldDef& f = a.table().field(i);
    const auto wrongKind = [&] {
        wrongValue(a, f, "значение не того вида для типа данных " + std::to_string(dataType));
    };
    switch (dataType) {
        case kReplaceInteger:
        case kReplaceLong:
        case kReplaceDouble:
            if (const auto* v = std::get_if<int32_t>(&value))
                putNumber(a, i, *v, true, *v);
            else if (const auto* l = std::get_if<int64_t>(&value))
                putNumber(a, i, static_cast<double>(*l), true, *l);
            else if (const auto* d = std::get_if<double>(&value))
                putNumber(a, i, *d, false, 0);
            else
                wrongKind();
            return;
        case kReplaceLogical: {
            bool on;
            if (const auto* b = std::get_if<bool>(&value))
                on = *b;
            else if (const auto* v = std::get_if<int32_t>(&value))
                on = *v != 0;
            else
                wrongKind();
            if (f.type != 'L')
                wrongValue(a, f, "логическое значение в поле типа " + std::string(1, f.type));
            a.table().setFieldData(i, on ? "T" : "F");
            return;
        }
        case kReplaceText:
        case kReplaceMemo:
            if (const auto* s = std::get_if<std::string_view>(&value))
                putText(a, i, *s, dataType == kReplaceMemo);
            else
                wrongKind();
            return;
        default:
            wrongValue(a, f, "неизвестный тип данных " + std::to_string(dataType));
    }
}

}  // namespace

void sx_Replace(std::string_view field, int dataType, SxValue value) {
    WorkArea& a = area();
    replaceField(a, fieldOf(a, field), dataType, value);
}

void sx_ReplaceAt(int number, int dataType, SxValue value) {
    WorkArea& a = area();
    replaceField(a, fieldAt(a, number), dataType, value);
}

void sx_PutRecord(std::string_view record) {
    area().table().putRecord(record);
}

void sx_AppendBlank() {
    WorkArea& a = area();
    a.table().appendBlank();
    a.takeTablePosition();
}

void sx_Append() {
    sx_AppendBlank();
}

void sx_Delete() {
    area().table().setDeleted(true);
}

void sx_Recall() {
    area().table().setDeleted(false);
}

void sx_Commit() {
    Table& t = area().table();
    t.commit();
    const auto it = environment().properties.find(kPropHardCommit);
    if (it != environment().properties.end() && it->second != 0)
        t.sync();
}

namespace {

TableProgressCallback& tableProgress() {
    static TableProgressCallback callback;
    return callback;
}

// Hands the table's records-done reports to the engine-wide callback as percentages for as long as
// it lives.
class TableProgressScope {
  public:
    explicit TableProgressScope(Table& table) : table_(table) {
        if (tableProgress())
            table_.setProgressHook([this](uint32_t done, uint32_t total) {
                report(total == 0 ? 100 : static_cast<int>(uint64_t{done} * 100 / total));
                return true;
            });
    }
    ~TableProgressScope() { table_.setProgressHook({}); }
    TableProgressScope(const TableProgressScope&) = delete;
    TableProgressScope& operator=(const TableProgressScope&) = delete;

    void report(int percent) {
        if (percent > last_ && tableProgress()) {
            last_ = percent;
            tableProgress()(percent);
        }
    }

  private:
    Table& table_;
    int last_ = 0;
};

}  // namespace

void sx_SetTableProgress(TableProgressCallback callback) {
    tableProgress() = std::move(callback);
}

void sx_Pack() {
    WorkArea& a = area();
    TableProgressScope progress(a.table());
    a.table().pack();
    progress.report(100);
    a.goTop();
}

void sx_Zap() {
    WorkArea& a = area();
    TableProgressScope progress(a.table());
    a.table().zap();
    progress.report(100);
    a.goTop();
}

bool sx_CopyFile(std::string_view file) {
    WorkArea& a = area();
    Table& t = a.table();
    const uint32_t saved = t.recNo();
    bool first = true;
    try {
        a.goTop();
        t.copyTo(file, [&]() -> uint32_t {
            if (!first)
                a.skip(1);
            first = false;
            return a.eof() ? 0 : a.recNo();
        });
    } catch (...) {
        a.go(saved);
        throw;
    }
    a.go(saved);
    return true;
}

bool sx_CopyStructure(std::string_view file) {
    area().table().copyTo(file, [] { return uint32_t{0}; });
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Locks

bool sx_Rlock(uint32_t recNo) {
    return area().table().lockRecord(recNo, true);
}

bool sx_Flock() {
    return area().table().lockFile();
}

void sx_Unlock(uint32_t recNo) {
    Table& t = area().table();
    if (recNo == 0)
        t.unlockAll();
    else
        t.unlockRecord(recNo);
}
