/*
 * Keeps a table's index files in step with its records and rebuilds them on demand. KeyMaker
 * compiles a tag's key and FOR expressions and turns records, values and typed text into key
 * bytes. TableIndexes owns the open files and a flat list of orders, one per tag, which
 * rebindOrders builds anew after files or tags change. As the table's observer it works out key
 * changes in beforeWrite, parks them in pending_ and applies them in afterWrite. For a build,
 * collectKeys first scans the table into sorters, and only then are the trees written.
 */
#include "platform/xbase/IndexBinding.h"

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "platform/xbase/SxExpr.h"
#include "platform/xbase/dbf/Dates.h"
#include "platform/xbase/dbf/DbfError.h"
#include "platform/xbase/dbf/MemoFile.h"
#include "platform/xbase/expr/CaseMap.h"

namespace xbase {

namespace {

std::string lowerAscii(std::string s) {
    for (char& ch : s)
        if (ch >= 'A' && ch <= 'Z')
            ch = static_cast<char>(ch - 'A' + 'a');
    return s;
}

// Trailing blanks and ASCII case are ignored, so "name  " equals "NAME"; letters outside ASCII
// must match byte for byte.
bool sameName(std::string_view a, std::string_view b) {
    auto trim = [](std::string_view s) {
        while (!s.empty() && s.back() == ' ')
            s.remove_suffix(1);
        return s;
    };
    a = trim(a);
    b = trim(b);
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z')
            x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z')
            y = static_cast<char>(y - 'a' + 'A');
        if (x != y)
            return false;
    }
    return true;
}

// The extension alone picks the format: ".ntx" in any letter case means NTX, and everything else
// is handled as a CDX.
bool isNtxPath(const std::string& path) {
    return lowerAscii(std::filesystem::path(path).extension().string()) == ".ntx";
}

std::string baseName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

// Nil, arrays and blocks also come out as Character, so a caller that must refuse a value without
// a type has to test for Nil itself, as compile and evaluateKey do.
KeyType keyTypeOf(ValueType t) {
    switch (t) {
        case ValueType::Numeric:
            return KeyType::Numeric;
        case ValueType::Date:
            return KeyType::Date;
        case ValueType::Logical:
            return KeyType::Logical;
        default:
            return KeyType::Character;
    }
}

// The shortest text that reads back as the number, in plain digits as Str() writes numbers (10, never
// 1e+01); only a number that needs more decimals than a double carries is written with an exponent.
std::string shortNumber(double v) {
    // Room for the longest "%.17f" of a finite double: a sign, 309 digits, the point, 17 decimals
    // and the closing zero make 329.
    char buf[400];
    // For 1.26 the tries are "1", "1.3" and "1.26"; the third reads back as the same double and is
    // returned.
    for (int decimals = 0; decimals <= 17; ++decimals) {
        std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
        if (std::strtod(buf, nullptr) == v)
            return buf;
    }
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

// A memo field four bytes wide holds the block number in binary, low byte first: 05 01 00 00 is 5
// + 256 = 261. Any other width holds decimal digits, and other characters are skipped, so a blank
// field gives 0, which memoData takes as no memo.
uint32_t memoBlock(std::string_view bytes) {
    if (bytes.size() == 4) {
        return static_cast<uint32_t>(static_cast<unsigned char>(bytes[0])) |
               (static_cast<uint32_t>(static_cast<unsigned char>(bytes[1])) << 8) |
               (static_cast<uint32_t>(static_cast<unsigned char>(bytes[2])) << 16) |
               (static_cast<uint32_t>(static_cast<unsigned char>(bytes[3])) << 24);
    }
    uint32_t block = 0;
    for (char ch : bytes)
        if (ch >= '0' && ch <= '9')
            block = block * 10 + static_cast<uint32_t>(ch - '0');
    return block;
}

}  // namespace

void throwAsEngineError(const IndexError& e) {
    int code = kErrBadArgument;
    switch (e.kind()) {
        case IndexError::Kind::Busy:
            code = kErrFileBusy;
            break;
        case IndexError::Kind::Damaged:
        case IndexError::Kind::Mismatch:
            code = kErrCorrupt;
            break;
        case IndexError::Kind::Io:
            code = kErrWrite;
            break;
        case IndexError::Kind::Expression:
            code = kErrExpression;
            break;
        // Usage keeps the bad-argument code set at the start.
        case IndexError::Kind::Usage:
            break;
    }
    throw EngineError(code, e.what(), e.file());
}

// ---- RecordContext ----

std::optional<FieldInfo> RecordContext::findField(std::string_view name) const {
    const int i = table_.fieldIndex(name);
    if (i < 0)
        return std::nullopt;
    const FieldDef& f = table_.field(i);
    return FieldInfo{i, f.type, f.width, f.decimals};
}

std::string_view RecordContext::fieldData(int index) const {
    const FieldDef& f = table_.field(index);
    // A record that ends before the field does gives empty data instead of a read past its end.
    if (record_.size() < f.offset + f.width)
        return {};
    return record_.substr(f.offset, f.width);
}

std::string RecordContext::memoData(int index) const {
    // The table answers for its own current record only when both the number and the bytes agree.
    // Any other image, such as the old or new record passed to beforeWrite, has its memo looked up
    // by the block number in its own bytes.
    if (recNo_ == table_.recNo() && record_ == table_.record())
        return table_.memoText(index);
    const uint32_t block = memoBlock(fieldData(index));
    if (block == 0 || !table_.memoFile() || table_.encrypted())
        return {};
    return table_.memoFile()->read(block, nullptr);
}

EvalContext* RecordContext::aliasContext(std::string_view alias) const {
    return aliases_ ? aliases_(alias) : nullptr;
}

const ExprSettings& RecordContext::settings() const {
    static const ExprSettings defaults;
    return settings_ ? *settings_ : defaults;
}

// ---- KeyMaker ----

KeyMaker::KeyMaker(const TagDefinition& definition, const KeyFormat& format, bool ntx, bool upperCase,
                   const std::string& fileName, Table& table, TextPage page)
    : def_(definition),
      format_(format),
      ntx_(ntx),
      upperCase_(upperCase),
      fileName_(fileName),
      table_(table),
      context_(table, page) {
    compile();
}

void KeyMaker::fail(const std::string& detail) const {
    throw IndexError(IndexError::Kind::Expression, fileName_, def_.name, detail);
}

void KeyMaker::compile() {
    // Expressions are compiled against a blank record of this table, so field names resolve and a
    // key whose type the tree doesn't tell can be tried out at once.
    const std::string blank = table_.blankRecord();
    context_.setRecord(blank, 0);
    try {
        key_ = Expression::compile(def_.keyExpression, &context_);
        if (!def_.forExpression.empty())
            for_ = Expression::compile(def_.forExpression, &context_);
    } catch (const ExprError& e) {
        fail(std::string("ошибка в выражении: ") + e.what());
    }
    // The type of the key: known from the tree, or from its value on a blank record.
    ValueType type = key_.type();
    if (type == ValueType::Nil) {
        try {
            type = key_.evaluate(&context_).type;
        } catch (const ExprError&) {
            // An expression that fails on blank data may still work on real records, so Character
            // is assumed here and evaluateKey checks the type of each value later.
            type = ValueType::Character;
        }
    }
    if (type == ValueType::Nil)
        fail("выражение ключа не даёт значения");
    // The type given by the caller is replaced by the expression's own, while length and decimals
    // stay as they were passed in.
    format_.type = keyTypeOf(type);
    // 0 means the length is not checked. A logical key must be 1 byte long and a CDX number or
    // date 8, so a CDX date tag with length 10 is refused, while an NTX number of length 10
    // passes.
    const int need = format_.type == KeyType::Logical               ? 1
                     : (format_.type == KeyType::Character || ntx_) ? 0
                                                                    : 8;
    if (need && format_.length != need)
        fail("тип выражения ключа не соответствует длине ключа в файле");
    if (for_) {
        ValueType forType = for_->type();
        if (forType == ValueType::Nil) {
            try {
                forType = for_->evaluate(&context_).type;
            } catch (const ExprError&) {
                // As with the key, a FOR that fails on the blank record is not refused yet;
                // evaluateKey reports it if it fails on a real one.
                forType = ValueType::Logical;
            }
        }
        if (forType != ValueType::Logical)
            fail("условие FOR \"" + def_.forExpression + "\" не логическое");
    }
}

void KeyMaker::setTextPage(TextPage page) {
    if (page == context_.textPage())
        return;
    context_.setTextPage(page);
    // The expressions were compiled with the old page in the context, so they are compiled again;
    // this can throw just as the constructor can.
    compile();
}

// False has one meaning: FOR leaves the record out. An expression error or a value of the wrong
// type throws an IndexError naming the record. Without withFor the key is made even for a record
// the tag would not hold.
bool KeyMaker::evaluateKey(std::string_view record, uint32_t recNo, bool withFor, std::string& key) {
    context_.setRecord(record, recNo);
    try {
        // FOR is tested first, so the key expression never runs on a record the condition
        // excludes.
        if (withFor && for_ && !for_->test(&context_))
            return false;
        const Value& v = key_.evaluate(&context_);
        // Nil needs its own test because keyTypeOf maps it to Character, and it would otherwise
        // pass in a character tag.
        if (keyTypeOf(v.type) != format_.type || v.type == ValueType::Nil)
            fail("запись " + std::to_string(recNo) + ": выражение ключа дало значение другого типа");
        putKey(v, true, key);
        return true;
    } catch (const ExprError& e) {
        fail("запись " + std::to_string(recNo) + ": " + e.what());
    }
}

// No value means the record does not belong in the tag, which is different from a key that is
// empty or blank.
std::optional<std::string> KeyMaker::keyOf(std::string_view record, uint32_t recNo) {
    std::string key;
    if (!evaluateKey(record, recNo, true, key))
        return std::nullopt;
    return key;
}

bool KeyMaker::keyOf(std::string_view record, uint32_t recNo, std::string& key) {
    return evaluateKey(record, recNo, true, key);
}

std::string KeyMaker::rawKeyOf(std::string_view record, uint32_t recNo) {
    std::string key;
    evaluateKey(record, recNo, false, key);
    return key;
}

// Turns a typed value into the bytes the tree compares. Only character keys heed pad: with length
// 10, "IVAN" becomes four letters and six blanks when padded, and stays four bytes when not, so
// that it can serve as a prefix. Longer text is cut to the key length.
void KeyMaker::putKey(const Value& v, bool pad, std::string& key) const {
    const int k = format_.length;
    switch (v.type) {
        case ValueType::Character: {
            const std::string_view text = std::string_view(v.text).substr(0, static_cast<size_t>(k));
            if (upperCase_)
                upperText(text, context_.textPage(), key);
            else
                key.assign(text);
            if (pad)
                key.resize(static_cast<size_t>(k), ' ');
            return;
        }
        case ValueType::Numeric:
            // The NTX key is made from the number's text at the tag's length and decimals, so it
            // depends on both; the CDX key comes from the double alone.
            key = ntx_ ? ntxNumericKeyFromText(formatNumber(v.number, k, format_.decimals))
                       : cdxNumericKey(v.number);
            return;
        case ValueType::Date:
            key = ntx_ ? ntxDateKey(v.julian) : cdxDateKey(v.julian);
            return;
        case ValueType::Logical:
            key = logicalKey(v.logical);
            return;
        case ValueType::Array:
        case ValueType::Block:
        case ValueType::Nil:
            break;
    }
    // Arrays, blocks and Nil have no key form and leave an empty string, not the previous contents
    // of the caller's buffer.
    key.clear();
}

std::string KeyMaker::keyFromValue(const Value& v, bool pad) const {
    std::string key;
    putKey(v, pad, key);
    return key;
}

std::string KeyMaker::keyFromText(std::string_view text) const {
    std::string key;
    keyFromText(text, key);
    return key;
}

// Reads the text according to the tag's type, not its look. Character text is cut to the key
// length but not padded, so a short entry remains a prefix; numbers and dates are parsed and then
// go through putKey, which gives them the same form as keys made from records.
void KeyMaker::keyFromText(std::string_view text, std::string& key) const {
    switch (format_.type) {
        case KeyType::Character: {
            const std::string_view prefix = text.substr(0, static_cast<size_t>(format_.length));
            if (upperCase_)
                upperText(prefix, context_.textPage(), key);
            else
                key.assign(prefix);
            return;
        }
        case KeyType::Numeric:
            putKey(Value::numeric(parseNumber(text)), true, key);
            return;
        case KeyType::Date: {
            std::string_view t = text;
            while (!t.empty() && t.back() == ' ')
                t.remove_suffix(1);
            putKey(Value::date(julianFromDtos(t)), true, key);
            return;
        }
        case KeyType::Logical: {
            // Empty text counts as false, and so does every first letter other than T or Y in
            // either case.
            const char c = text.empty() ? 'F' : text[0];
            key = logicalKey(c == 'T' || c == 't' || c == 'Y' || c == 'y');
            return;
        }
    }
    key.assign(text);
}

// The way back from key bytes to readable text. Character keys keep their padding, and an NTX date
// key is already text; a CDX number has no stored width or decimals to follow, so it gets the
// shortest digits that read back equal.
std::string KeyMaker::keyText(std::string_view key) const {
    switch (format_.type) {
        case KeyType::Character:
        case KeyType::Logical:
            return std::string(key);
        case KeyType::Numeric:
            return ntx_ ? formatNumber(ntxNumericValue(key), format_.length, format_.decimals)
                        : shortNumber(cdxNumericValue(key));
        case KeyType::Date:
            return ntx_ ? std::string(key) : dtosFromJulian(cdxDateValue(key));
    }
    return std::string(key);
}

// Works out a new tag's format from one sample value, which createTag takes from a blank record. A
// character key gets the sample's length for good: a 20-character field gives 20, while an
// expression that trims its blanks gives 0 and is refused.
KeyFormat KeyMaker::formatOf(const Value& v, bool ntx, const std::string& fileName,
                             const std::string& tagName) {
    KeyFormat f;
    f.type = keyTypeOf(v.type);
    switch (v.type) {
        case ValueType::Character:
            f.length = static_cast<int>(v.text.size());
            if (f.length < 1 || f.length > (ntx ? kNtxMaxKeyLength : kCdxMaxKeyLength))
                throw IndexError(IndexError::Kind::Expression, fileName, tagName,
                                 "длина ключа " + std::to_string(f.length) + " недопустима");
            break;
        case ValueType::Numeric:
            // An NTX number keeps the value's own width, or 10 when it has none; a CDX number is 8
            // bytes whatever its width.
            f.length = ntx ? (v.width > 0 ? v.width : 10) : 8;
            f.decimals = ntx ? v.decimals : 0;
            break;
        case ValueType::Date:
            f.length = 8;
            break;
        case ValueType::Logical:
            f.length = 1;
            break;
        case ValueType::Array:
        case ValueType::Block:
        case ValueType::Nil:
            throw IndexError(IndexError::Kind::Expression, fileName, tagName,
                             "выражение ключа не даёт значения");
    }
    return f;
}

// ---- TableIndexes ----

TableIndexes::TableIndexes(Table& table, TextPage page, size_t sortBudget)
    : table_(table), page_(page), sortBudget_(sortBudget) {
    table_.addObserver(this);
}

TableIndexes::~TableIndexes() {
    // The destructor still calls the table, so the table must outlive this object.
    table_.removeObserver(this);
}

IndexOpenMode TableIndexes::indexMode() const {
    switch (table_.mode()) {
        case OpenMode::Exclusive:
            return IndexOpenMode::Exclusive;
        case OpenMode::ReadOnly:
            return IndexOpenMode::ReadOnly;
        case OpenMode::Shared:
            break;
    }
    return IndexOpenMode::Shared;
}

std::string TableIndexes::structuralPath() const {
    const std::filesystem::path table(table_.path());
    const std::string ext = table.extension().string();
    // The first letter of the table's extension sets the case: "BOOK.DBF" looks for "BOOK.CDX" and
    // "book.dbf" for "book.cdx". When no spelling is found in the folder, this name is returned as
    // it is, and createTag uses it for the new file.
    const bool upper = !ext.empty() && ext[1] >= 'A' && ext[1] <= 'Z';
    std::filesystem::path wanted = table;
    wanted.replace_extension(upper ? ".CDX" : ".cdx");
    // The file may have been written with the other letter case.
    std::error_code ec;
    if (!std::filesystem::exists(wanted, ec)) {
        for (const auto& entry : std::filesystem::directory_iterator(table.parent_path(), ec)) {
            if (sameName(entry.path().filename().string(), wanted.filename().string()))
                return entry.path().string();
        }
    }
    return wanted.string();
}

void TableIndexes::openStructural() {
    if (table_.kind() != TableKind::Fox)
        return;
    const std::string path = structuralPath();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return;
    // A structural index already open is kept, so repeated calls do not add its tags twice.
    for (const auto& f : files_)
        if (f.structural)
            return;
    openIndexFile(path);
    // openIndexFile appends the file, so the last entry is the one just opened.
    files_.back().structural = true;
}

void TableIndexes::openIndexFile(const std::string& path) {
    OpenFile f;
    f.path = path;
    if (isNtxPath(path))
        f.ntx = NtxIndex::open(path, indexMode());
    else
        f.cdx = CdxFile::open(path, indexMode());
    files_.push_back(std::move(f));
    // A file whose tags cannot be bound, for example because a key expression does not compile, is
    // taken out again; the remaining files are bound anew and the first error goes on to the
    // caller.
    try {
        rebindOrders();
    } catch (...) {
        files_.pop_back();
        rebindOrders();
        throw;
    }
}

// Must run before a file is closed or erased: the bindings refer to tags inside the files, and
// pending_ holds plain pointers to the bindings. The callback runs when the list is already empty.
void TableIndexes::dropOrders() {
    pending_.clear();
    orders_.clear();
    if (ordersChanged_)
        ordersChanged_();
}

void TableIndexes::closeAll() {
    dropOrders();
    files_.clear();
}

void TableIndexes::setExpressionEnvironment(const ExprSettings* settings,
                                            std::function<EvalContext*(std::string_view)> aliases) {
    // The pointer is kept and handed to each order's context, now and at later rebinds, so the
    // settings object must live as long as the orders use it.
    settings_ = settings;
    aliases_ = std::move(aliases);
    for (auto& o : orders_) {
        o->keys().context().setSettings(settings_);
        o->keys().context().setAliasResolver(aliases_);
    }
}

// Order numbers follow from this walk: files as listed, one order for an NTX, one per tag for a
// CDX. An NTX followed by a CDX with three tags gives orders 1 to 4.
void TableIndexes::rebindOrders() {
    std::vector<std::unique_ptr<TagBinding>> orders;
    for (auto& f : files_) {
        if (f.ntx) {
            orders.push_back(std::make_unique<TagBinding>(*f.ntx, true, false, table_, page_));
            continue;
        }
        for (size_t i = 0; i < f.cdx->tagCount(); ++i) {
            CdxTag& tag = f.cdx->tagAt(i);
            orders.push_back(std::make_unique<TagBinding>(tag, false, tag.caseInsensitive(), table_, page_));
        }
    }
    for (auto& o : orders) {
        o->keys().context().setSettings(settings_);
        o->keys().context().setAliasResolver(aliases_);
    }
    // The old list is replaced only when the new one is complete, so an expression that fails to
    // compile above leaves orders_ untouched.
    orders_ = std::move(orders);
    if (ordersChanged_)
        ordersChanged_();
}

void TableIndexes::followOtherUsers() {
    if (table_.mode() != OpenMode::Shared)
        return;
    // Another user may have added or replaced tags of a shared CDX since they were bound here.
    size_t n = 0;
    bool same = true;
    for (auto& f : files_) {
        const size_t count = f.ntx ? 1 : f.cdx->tagCount();
        for (size_t i = 0; i < count && same; ++i, ++n) {
            IndexTag& tag = f.ntx ? static_cast<IndexTag&>(*f.ntx) : f.cdx->tagAt(i);
            // A tag counts as unchanged when it is the same object with the same key and FOR
            // expressions as at binding time; the size test catches an added tag.
            same = n < orders_.size() && &orders_[n]->tag() == &tag &&
                   orders_[n]->keys().definition().keyExpression == tag.definition().keyExpression &&
                   orders_[n]->keys().definition().forExpression == tag.definition().forExpression;
        }
    }
    // The count catches tags that went away: with three orders bound and two tags left, each
    // comparison succeeds but n ends at 2.
    if (!same || n != orders_.size())
        rebindOrders();
}

// Numbers start at 1, and 0 means not found; with the same name in two files, the one listed first
// wins.
int TableIndexes::findOrder(std::string_view name) const {
    for (size_t i = 0; i < orders_.size(); ++i)
        if (sameName(orders_[i]->name(), name))
            return static_cast<int>(i) + 1;
    return 0;
}

void TableIndexes::setTextPage(TextPage page) {
    if (page == page_)
        return;
    page_ = page;
    for (auto& o : orders_)
        o->keys().setTextPage(page);
}

// Reads the table once for all makers and returns one finished sorter per maker, in the same
// order. Nothing is written to an index here, so an error on any record leaves the trees as they
// were.
std::vector<std::unique_ptr<KeySorter>> TableIndexes::collectKeys(const std::vector<KeyMaker*>& makers,
                                                                  const std::vector<bool>& descending,
                                                                  int percentTo,
                                                                  const IndexProgress& progress) {
    std::vector<std::unique_ptr<KeySorter>> sorters;
    // The sort memory is shared evenly, so three tags get a third each; the lower bound of 1
    // avoids dividing by zero when there are no tags.
    const size_t budget = sortBudget_ / std::max<size_t>(makers.size(), 1);
    const std::string folder = std::filesystem::path(table_.path()).parent_path().string();
    for (size_t i = 0; i < makers.size(); ++i)
        sorters.push_back(std::make_unique<KeySorter>(
            makers[i]->format().length, makers[i]->definition().unique, descending[i], budget, folder));
    const uint32_t count = table_.recCount();
    for (auto& s : sorters)
        s->reserve(count);
    std::string record;
    std::string key;
    int reported = -1;
    for (uint32_t rec = 1; rec <= count; ++rec) {
        if (!table_.readRecord(rec, record))
            break;
        for (size_t i = 0; i < makers.size(); ++i)
            if (makers[i]->keyOf(record, rec, key))
                sorters[i]->add(key, rec);
        if (progress) {
            // Multiplied in 64 bits, because 50,000,000 records times 90 no longer fits in 32.
            // Record 500 of 1000 with percentTo 90 reports 45, and equal values in a row are
            // reported once.
            const int percent =
                static_cast<int>(static_cast<uint64_t>(rec) * static_cast<uint64_t>(percentTo) / count);
            if (percent != reported)
                progress(reported = percent);
        }
    }
    for (auto& s : sorters)
        s->finish();
    return sorters;
}

int TableIndexes::createTag(const std::string& path, const TagSpec& spec, const IndexProgress& progress,
                            bool temporary) {
    // A temporary index is the run's own file, so a table opened read-only may have one.
    if (table_.readOnly() && !temporary)
        throw EngineError(kErrReadOnly,
                          "Таблица \"" + baseName(table_.path()) + "\" открыта только для чтения",
                          table_.path());
    const bool structural = path.empty();
    const std::string file = structural ? structuralPath() : path;
    const bool ntx = isNtxPath(file);
    TagDefinition def{spec.name, spec.keyExpression, spec.forExpression, spec.unique, spec.descending};
    for (char& ch : def.name)
        if (ch >= 'a' && ch <= 'z')
            ch = static_cast<char>(ch - 'a' + 'A');
    // An NTX without a tag name takes its file's name, in capitals and cut to ten characters:
    // "customer_by_name.ntx" gives "CUSTOMER_B".
    if (def.name.empty() && ntx) {
        def.name = std::filesystem::path(file).stem().string();
        for (char& ch : def.name)
            if (ch >= 'a' && ch <= 'z')
                ch = static_cast<char>(ch - 'a' + 'A');
        def.name = def.name.substr(0, 10);
    }

    // The key's format from its value on a blank record, then every key, before any file is touched:
    // a key that fails on some record leaves the index files as they were.
    KeyFormat format;
    {
        RecordContext probe(table_, page_);
        const std::string blank = table_.blankRecord();
        probe.setRecord(blank, 0);
        try {
            Expression key = Expression::compile(def.keyExpression, &probe);
            format = KeyMaker::formatOf(key.evaluate(&probe), ntx, baseName(file), def.name);
        } catch (const ExprError& e) {
            throw IndexError(IndexError::Kind::Expression, baseName(file), def.name,
                             std::string("ошибка в выражении: ") + e.what());
        }
    }
    KeyMaker maker(def, format, ntx, false, baseName(file), table_, page_);
    // The scan fills progress up to 90 and the build the rest. Only NTX keys are sorted descending
    // here; a CDX gets them ascending even for a descending tag.
    auto sorters = collectKeys({&maker}, {ntx && def.descending}, 90, progress);
    KeySorter& sorter = *sorters.front();
    const uint64_t total = std::max<uint64_t>(sorter.count(), 1);
    const BuildProgress built = [&](uint64_t done) {
        // With 250 of 1000 keys written this gives 90 + 2 = 92.
        if (progress)
            progress(90 + static_cast<int>(done * 10 / total));
    };

    const IndexOpenMode fileMode = temporary ? IndexOpenMode::Exclusive : indexMode();
    // The files open now, matched by path.
    auto open = std::find_if(files_.begin(), files_.end(), [&](const OpenFile& f) {
        // Compared as normalized text, so "a/./b.cdx" matches "a/b.cdx", but links are not
        // followed.
        return std::filesystem::path(f.path).lexically_normal() ==
               std::filesystem::path(file).lexically_normal();
    });
    if (ntx) {
        if (open != files_.end()) {
            // The bindings point into the file about to be erased, so they go first.
            dropOrders();
            files_.erase(open);
        }
        // A new NTX is written beside the old one and renamed over it when complete.
        const std::string temp = file + ".new" + std::to_string(::getpid());
        {
            // The inner block closes the new file before it is renamed.
            auto index = NtxIndex::create(temp, IndexOpenMode::Exclusive, def, format);
            index->build(sorter, built);
        }
        std::filesystem::rename(temp, file);
        OpenFile f;
        f.path = file;
        f.ntx = NtxIndex::open(file, fileMode);
        // A replaced NTX goes to the end of the list, so the numbers of other orders may shift.
        files_.push_back(std::move(f));
    } else {
        if (open == files_.end()) {
            std::error_code ec;
            OpenFile f;
            f.path = file;
            f.structural = structural;
            f.cdx = std::filesystem::exists(file, ec) ? CdxFile::open(file, fileMode)
                                                      : CdxFile::create(file, fileMode);
            const bool existed = f.cdx->tagCount() > 0;
            files_.push_back(std::move(f));
            // Adding to the vector may move its contents, so the iterator is taken afresh.
            open = files_.end() - 1;
            // A tag replaced in a file just opened frees its old tree, whose leaves are read by the key
            // type that only the bound expressions tell.
            if (existed)
                rebindOrders();
            // The flag moves the table's lock offsets, so only an exclusive user may set it.
            if (structural && !table_.hasStructuralIndex() && table_.mode() == OpenMode::Exclusive)
                table_.setStructuralIndex(true);
        }
        CdxTag& tag = open->cdx->addTag(def, format);
        tag.build(sorter, built);
    }
    rebindOrders();
    if (progress)
        progress(100);
    // Looked up only after rebinding, because the order numbers may have changed.
    return findOrder(def.name);
}

void TableIndexes::reindex(const IndexProgress& progress) {
    if (table_.mode() != OpenMode::Exclusive)
        throw EngineError(
            kErrExclusive,
            "Переиндексация таблицы \"" + baseName(table_.path()) + "\" требует монопольного открытия",
            table_.path());
    const size_t fileCount = files_.size();
    for (size_t n = 0; n < fileCount; ++n) {
        OpenFile& f = files_[n];
        struct Plan {
            TagDefinition def;
            KeyFormat format;
            bool upper;
        };
        // Definitions and formats are copied, and new KeyMakers made from them, because the bound
        // orders and the old file are gone before the last step.
        std::vector<Plan> plans;
        if (f.ntx) {
            plans.push_back({f.ntx->definition(), f.ntx->keyFormat(), false});
        } else {
            for (size_t i = 0; i < f.cdx->tagCount(); ++i) {
                CdxTag& t = f.cdx->tagAt(i);
                plans.push_back({t.definition(), t.keyFormat(), t.caseInsensitive()});
            }
        }
        const bool ntx = f.ntx != nullptr;
        std::vector<std::unique_ptr<KeyMaker>> makers;
        std::vector<KeyMaker*> raw;
        std::vector<bool> descending;
        for (const Plan& p : plans) {
            makers.push_back(
                std::make_unique<KeyMaker>(p.def, p.format, ntx, p.upper, baseName(f.path), table_, page_));
            raw.push_back(makers.back().get());
            descending.push_back(ntx && p.def.descending);
        }
        // Each file gets an equal share of the scale. With three files the second starts at 33
        // with a span of 33, so 45 from its scan reports 33 + 14 = 47.
        const int from = static_cast<int>(n * 100 / fileCount);
        const int span = static_cast<int>(100 / fileCount);
        IndexProgress scan;
        if (progress)
            scan = [&](int p) { progress(from + p * span / 100); };
        auto sorters = collectKeys(raw, descending, 90, scan);
        // The new file is complete before it replaces the old one.
        const std::string temp = f.path + ".new" + std::to_string(::getpid());
        if (ntx) {
            auto index = NtxIndex::create(temp, IndexOpenMode::Exclusive, plans[0].def, makers[0]->format());
            index->build(*sorters[0]);
        } else {
            auto cdx = CdxFile::create(temp, IndexOpenMode::Exclusive);
            for (size_t i = 0; i < plans.size(); ++i)
                cdx->addTag(plans[i].def, makers[i]->format()).build(*sorters[i]);
        }
        // Orders first, then the file they point into, and only then the rename; the finished file
        // is opened again under the old path.
        dropOrders();
        f.cdx.reset();
        f.ntx.reset();
        std::filesystem::rename(temp, f.path);
        if (ntx)
            f.ntx = NtxIndex::open(f.path, indexMode());
        else
            f.cdx = CdxFile::open(f.path, indexMode());
    }
    rebindOrders();
    if (progress)
        progress(100);
}

// Rebuilds the trees through the orders already bound, keeping files and order numbers. All keys
// are collected before the first tree is built, so a failing expression leaves every tree as it
// was.
void TableIndexes::rebuildInPlace(const IndexProgress& progress) {
    std::vector<KeyMaker*> makers;
    std::vector<bool> descending;
    for (auto& o : orders_) {
        makers.push_back(&o->keys());
        descending.push_back(o->tag().buildsDescending());
    }
    auto sorters = collectKeys(makers, descending, 90, progress);
    for (size_t i = 0; i < orders_.size(); ++i)
        orders_[i]->tag().build(*sorters[i]);
    if (progress)
        progress(100);
}

void TableIndexes::beforeWrite(Table&, uint32_t recNo, std::string_view oldRecord,
                               std::string_view newRecord) {
    // Drops changes left from an earlier call whose afterWrite did not follow.
    pending_.clear();
    withEngineErrors([&] {
        // Both calls come before the loop because they can change the keys or replace the
        // bindings, and each Change keeps a pointer to its binding.
        syncTextPage();
        followOtherUsers();
        for (auto& o : orders_) {
            // A missing key means FOR excludes that image of the record. Missing before and
            // present after is an insert, the reverse a removal; two equal keys, or both missing,
            // need no work and cost no file lock.
            Change c{o.get(), o->keys().keyOf(oldRecord, recNo), o->keys().keyOf(newRecord, recNo)};
            if (c.oldKey != c.newKey)
                pending_.push_back(std::move(c));
        }
    });
}

// One write scope a file for the changes of one record: a lock and a flush per file, not per key.
class TableIndexes::FileScopes {
  public:
    explicit FileScopes(std::vector<IndexFile*> files) {
        // The same order in every process, so two writers never wait for each other crosswise.
        std::sort(files.begin(), files.end(),
                  [](IndexFile* a, IndexFile* b) { return a->path() < b->path(); });
        // Sorting puts equal pointers side by side, so three changed tags of one CDX end up with a
        // single scope.
        files.erase(std::unique(files.begin(), files.end()), files.end());
        for (IndexFile* f : files)
            scopes_.push_back(std::make_unique<IndexFile::WriteScope>(*f));
    }
    // Callers reach this only when every change has gone in; after an exception the scopes are
    // destroyed without a commit.
    void commit() {
        for (auto& s : scopes_)
            s->commit();
    }

  private:
    std::vector<std::unique_ptr<IndexFile::WriteScope>> scopes_;
};

void TableIndexes::afterWrite(Table&, uint32_t recNo, std::string_view, std::string_view) {
    // The list is taken over before any work, so an error below cannot leave changes behind for
    // the next write.
    std::vector<Change> changes = std::move(pending_);
    pending_.clear();
    if (changes.empty())
        return;
    std::vector<IndexFile*> files;
    for (const Change& c : changes)
        files.push_back(&c.binding->tag().indexFile());
    withEngineErrors([&] {
        FileScopes scopes(files);
        for (Change& c : changes) {
            IndexTag& tag = c.binding->tag();
            const bool removed = c.oldKey && tag.remove(*c.oldKey, recNo);
            if (c.newKey)
                tag.insert(*c.newKey, recNo);
            // A unique tag holds one record per key. If this record was the one holding the old
            // key, another record with the same key may now have to take its place; if it was not
            // in the tree, nothing is missing.
            if (removed && tag.definition().unique)
                refillUniqueKey(*c.binding, *c.oldKey);
        }
        scopes.commit();
    });
}

void TableIndexes::afterAppend(Table&, uint32_t recNo, std::string_view record) {
    // May replace the orders, so it runs before they are counted and their files collected.
    withEngineErrors([&] { followOtherUsers(); });
    if (orders_.empty())
        return;
    std::vector<IndexFile*> files;
    for (auto& o : orders_)
        files.push_back(&o->tag().indexFile());
    withEngineErrors([&] {
        syncTextPage();
        FileScopes scopes(files);
        // An appended record has no old key, so each key is computed and inserted directly,
        // without going through pending_.
        for (auto& o : orders_)
            if (auto key = o->keys().keyOf(record, recNo))
                o->tag().insert(*key, recNo);
        scopes.commit();
    });
}

// Does nothing while the key is still in the tree. Otherwise it scans from record 1 and inserts
// the first match, so the lowest record number wins, at the cost of reading up to the whole table.
void TableIndexes::refillUniqueKey(TagBinding& binding, const std::string& key) {
    if (binding.tag().findKey(key))
        return;
    const uint32_t count = table_.recCount();
    std::string record;
    for (uint32_t rec = 1; rec <= count; ++rec) {
        if (!table_.readRecord(rec, record))
            break;
        // A record that FOR excludes yields no key and so never equals the one sought.
        if (binding.keys().keyOf(record, rec) == key) {
            binding.tag().insert(key, rec);
            return;
        }
    }
}

void TableIndexes::afterPack(Table&) {
    withEngineErrors([&] {
        syncTextPage();
        // Packing renumbers records, so the record numbers stored with the keys no longer hold and
        // every tree is built anew.
        rebuildInPlace({});
    });
}

void TableIndexes::afterZap(Table&) {
    withEngineErrors([&] {
        for (auto& o : orders_)
            o->tag().clear();
    });
}

void TableIndexes::tableClosing(Table&) {
    closeAll();
}

}  // namespace xbase
