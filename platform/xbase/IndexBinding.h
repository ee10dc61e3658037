// The indexes of one open table: the structural CDX that opens with the table, further CDX and NTX files,
// and for each tag its key and FOR expressions compiled against the table. As the table's observer it
// keeps every tag up to date on appends, record writes (replace, delete, recall), pack and zap; it builds
// tags from the table (sorting in runs on disk when the table is large) and rebuilds whole files.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xbase/dbf/Table.h"
#include "platform/xbase/dbf/TableObserver.h"
#include "platform/xbase/expr/Expression.h"
#include "platform/xbase/index/CdxFile.h"
#include "platform/xbase/index/KeySorter.h"
#include "platform/xbase/index/NtxIndex.h"

namespace xbase {

// Index and expression failures as the engine's errors (EngineError with a code and the message that
// names the file and the tag), for calls that reach the index code from the table and work-area layers.
[[noreturn]] void throwAsEngineError(const IndexError& e);

template <class F>
auto withEngineErrors(F&& f) -> decltype(f()) {
    try {
        return f();
    } catch (const IndexError& e) {
        throwAsEngineError(e);
    }
}

// Fields read from a record's bytes (any record, not only the table's current one).
class RecordContext final : public EvalContext {
  public:
    RecordContext(Table& table, TextPage page) : table_(table), page_(page) {}
    void setRecord(std::string_view record, uint32_t recNo) {
        record_ = record;
        recNo_ = recNo;
    }
    void setTextPage(TextPage page) { page_ = page; }
    void setAliasResolver(std::function<EvalContext*(std::string_view)> resolver) {
        aliases_ = std::move(resolver);
    }
    void setSettings(const ExprSettings* settings) { settings_ = settings; }

    std::optional<FieldInfo> findField(std::string_view name) const override;
    std::string_view fieldData(int index) const override;
    std::string memoData(int index) const override;
    uint32_t recNo() const override { return recNo_; }
    uint32_t recCount() const override { return table_.cachedCount(); }
    bool deleted() const override {
        return !record_.empty() && record_[0] == static_cast<char>(kRecordDeleted);
    }
    EvalContext* aliasContext(std::string_view alias) const override;
    TextPage textPage() const override { return page_; }
    const ExprSettings& settings() const override;

  private:
    Table& table_;
    TextPage page_;
    std::string_view record_;
    uint32_t recNo_ = 0;
    std::function<EvalContext*(std::string_view)> aliases_;
    const ExprSettings* settings_ = nullptr;
};

// The key and FOR expressions of a tag compiled against a table, and the conversions between values, key
// bytes and key text for the tag's format.
class KeyMaker {
  public:
    // Throws IndexError naming the file and the tag when an expression does not compile or its type does
    // not fit the tag (a FOR condition that is not logical, a key of another type than the file's).
    KeyMaker(const TagDefinition& definition, const KeyFormat& format, bool ntx, bool upperCase,
             const std::string& fileName, Table& table, TextPage page);

    const TagDefinition& definition() const { return def_; }
    const KeyFormat& format() const { return format_; }
    RecordContext& context() { return context_; }

    // The key of a record's bytes; none when its FOR condition is false. Throws IndexError naming the
    // file, the tag and the record when an expression fails.
    std::optional<std::string> keyOf(std::string_view record, uint32_t recNo);
    // The same into `key`, whose buffer is reused, so a pass over a table allocates nothing a record;
    // false when the FOR condition is false.
    bool keyOf(std::string_view record, uint32_t recNo, std::string& key);
    // The key whatever the FOR condition says (where the record would stand in the order).
    std::string rawKeyOf(std::string_view record, uint32_t recNo);
    // A value as key bytes; character values keep their length (a prefix for seeks) unless pad is set.
    std::string keyFromValue(const Value& value, bool pad) const;
    // A seek or scope value given as text in the table's bytes: character tags take it as it is (a
    // prefix), numeric tags read a number from it, date tags a "YYYYMMDD" date.
    std::string keyFromText(std::string_view text) const;
    // The same into `key`, whose buffer is reused, so a seek allocates nothing.
    void keyFromText(std::string_view text, std::string& key) const;
    // Key bytes as text: character keys as they are, numbers and dates as Str() and DToS() give them.
    std::string keyText(std::string_view key) const;
    void setTextPage(TextPage page);

    // The key type and length of a new tag whose expression gives this value on a blank record.
    static KeyFormat formatOf(const Value& value, bool ntx, const std::string& fileName,
                              const std::string& tagName);

  private:
    void compile();
    bool evaluateKey(std::string_view record, uint32_t recNo, bool withFor, std::string& key);
    void putKey(const Value& value, bool pad, std::string& key) const;
    [[noreturn]] void fail(const std::string& detail) const;

    TagDefinition def_;
    KeyFormat format_;
    bool ntx_;
    bool upperCase_;
    std::string fileName_;
    Table& table_;
    RecordContext context_;
    Expression key_;
    std::optional<Expression> for_;
};

// A tag of an open index file with its expressions.
class TagBinding {
  public:
    TagBinding(IndexTag& tag, bool ntx, bool upperCase, Table& table, TextPage page)
        : tag_(tag), keys_(tag.definition(), tag.keyFormat(), ntx, upperCase, tag.fileName(), table, page) {
        tag_.setKeyType(keys_.format().type);
    }
    IndexTag& tag() { return tag_; }
    const std::string& name() const { return tag_.name(); }
    KeyMaker& keys() { return keys_; }

  private:
    IndexTag& tag_;
    KeyMaker keys_;
};

// Options of a new tag.
struct TagSpec {
    std::string name;
    std::string keyExpression;
    std::string forExpression;
    bool unique = false;
    bool descending = false;
};

// Called with the percentage done while tags are built.
using IndexProgress = std::function<void(int percent)>;

class TableIndexes final : public TableObserver {
  public:
    TableIndexes(Table& table, TextPage page, size_t sortBudget = KeySorter::kDefaultBudget);
    ~TableIndexes() override;
    TableIndexes(const TableIndexes&) = delete;
    TableIndexes& operator=(const TableIndexes&) = delete;

    Table& table() { return table_; }
    // The CDX of the table's own name, when there is one (it opens with the table).
    void openStructural();
    std::string structuralPath() const;
    // Opens a CDX or NTX file (by its extension) and adds its orders after the open ones.
    void openIndexFile(const std::string& path);
    void closeAll();

    // Orders 1..count: tags of the open files in the order the files were opened, CDX tags in creation
    // order.
    int orderCount() const { return static_cast<int>(orders_.size()); }
    TagBinding& order(int number) { return *orders_.at(static_cast<size_t>(number - 1)); }
    // 0 when no open tag has the name.
    int findOrder(std::string_view name) const;

    // Creates (or replaces) a tag and builds it from the table. The file is a CDX (the structural one
    // when path is empty) or an NTX by its extension. Returns the new order's number.
    // A temporary index (the run's own file) may be built on a table opened read-only.
    int createTag(const std::string& path, const TagSpec& spec, const IndexProgress& progress = {},
                  bool temporary = false);
    // Rebuilds every open index file from the table, each into a new file that then replaces the old one.
    void reindex(const IndexProgress& progress = {});
    void setTextPage(TextPage page);
    TextPage textPage() const { return page_; }
    // Where the code page comes from when it can change while the table is open (a work area's
    // translation setting); asked before every use.
    void setTextPageSource(std::function<TextPage()> source) { pageSource_ = std::move(source); }
    void syncTextPage() {
        if (pageSource_)
            setTextPage(pageSource_());
    }
    void setSortBudget(size_t bytes) { sortBudget_ = bytes; }
    // Engine settings and other areas' tables, for expressions that use them.
    void setExpressionEnvironment(const ExprSettings* settings,
                                  std::function<EvalContext*(std::string_view)> aliases);
    // Called once the orders were made anew (files opened, tags created, reindex): bindings held so far
    // are gone.
    void setOrdersChanged(std::function<void()> callback) { ordersChanged_ = std::move(callback); }

    // TableObserver
    void beforeWrite(Table&, uint32_t recNo, std::string_view oldRecord, std::string_view newRecord) override;
    void afterWrite(Table&, uint32_t recNo, std::string_view oldRecord, std::string_view newRecord) override;
    void afterAppend(Table&, uint32_t recNo, std::string_view record) override;
    void afterPack(Table&) override;
    void afterZap(Table&) override;
    void tableClosing(Table&) override;

  private:
    struct OpenFile {
        std::string path;
        std::unique_ptr<CdxFile> cdx;
        std::unique_ptr<NtxIndex> ntx;
        bool structural = false;
    };
    class FileScopes;
    struct Change {
        TagBinding* binding;
        std::optional<std::string> oldKey;
        std::optional<std::string> newKey;
    };
    IndexOpenMode indexMode() const;
    void rebindOrders();
    void dropOrders();
    void followOtherUsers();
    // One pass over the table gives each key maker's keys, sorted for its file.
    std::vector<std::unique_ptr<KeySorter>> collectKeys(const std::vector<KeyMaker*>& makers,
                                                        const std::vector<bool>& descending, int percentTo,
                                                        const IndexProgress& progress);
    void rebuildInPlace(const IndexProgress& progress);
    // A unique tag lost the entry of a key: the lowest other record with that key takes its place.
    void refillUniqueKey(TagBinding& binding, const std::string& key);

    Table& table_;
    TextPage page_;
    size_t sortBudget_;
    std::vector<OpenFile> files_;
    std::vector<std::unique_ptr<TagBinding>> orders_;
    std::vector<Change> pending_;
    const ExprSettings* settings_ = nullptr;
    std::function<EvalContext*(std::string_view)> aliases_;
    std::function<void()> ordersChanged_;
    std::function<TextPage()> pageSource_;
};

}  // namespace xbase
