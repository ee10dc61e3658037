// The index entry points over the work areas: each area's indexes live in a slot of the area, which
// plugs the controlling tag into the area's navigation as its order.
#include "platform/xbase/SxIndex.h"

#include <unistd.h>

#include <filesystem>

#include "platform/xbase/Environment.h"
#include "platform/xbase/IndexBinding.h"
#include "platform/xbase/IndexOrder.h"
#include "platform/xbase/SxExpr.h"
#include "platform/xbase/TableEvalContext.h"
#include "platform/xbase/WorkArea.h"
#include "platform/xbase/dbf/EngineFile.h"

using namespace xbase;

namespace {

IndexProgressCallback& progressCallback() {
    static IndexProgressCallback callback;
    return callback;
}

// Runs an entry point, giving index and expression failures to the caller as engine errors.
template <class F>
auto guarded(F&& f) -> decltype(f()) {
    try {
        return withEngineErrors(f);
    } catch (const ExprError& e) {
        throw EngineError(kErrExpression, e.what());
    }
}

// The caller's text (CP1251) in the table's bytes, for an area that translates.
void toTableInto(const WorkArea& a, std::string_view text, std::string& out) {
    try {
        win::recodeInto(text, win::CodePage::Cp1251, win::CodePage::Cp866, out);
    } catch (const win::CodePageError& e) {
        throw EngineError(kErrDataType, e.what(), a.table().path());
    }
}

std::string toTable(const WorkArea& a, std::string_view text) {
    std::string out;
    if (a.translate())
        toTableInto(a, text, out);
    else
        out.assign(text);
    return out;
}

// The indexes of one area and its controlling order.
class IndexSlot final : public AreaSlot {
  public:
    explicit IndexSlot(WorkArea& area) : area_(area), indexes_(area.table(), pageOf(area)) {
        indexes_.setExpressionEnvironment(&environment().expr, evalContextOfAlias);
        indexes_.setTextPageSource([this] { return pageOf(area_); });
        indexes_.setOrdersChanged([this] { reselect(); });
        indexes_.openStructural();
    }
    ~IndexSlot() override {
        if (area_.order() == order_.get())
            area_.setOrder(nullptr);
        order_.reset();
        indexes_.closeAll();
        for (const auto& f : tempFiles_) {
            std::error_code ec;
            std::filesystem::remove(f, ec);
        }
    }

    TableIndexes& indexes() {
        indexes_.syncTextPage();
        return indexes_;
    }
    int current() const { return current_; }
    IndexOrder* order() { return order_.get(); }

    void select(int number) {
        if (number < 0 || number > indexes_.orderCount())
            throw EngineError(kErrBadArgument, "Нет индекса с номером " + std::to_string(number),
                              area_.table().path());
        // A change still in the buffer is written under the order it was made in.
        area_.table().flush();
        current_ = number;
        currentName_ = number ? indexes_.order(number).name() : std::string();
        low_.clear();
        high_.clear();
        area_.setOrder(nullptr);
        order_.reset();
        if (number) {
            order_ = makeOrder(number);
            area_.setOrder(order_.get());
        }
    }
    void setScope(std::string_view low, std::string_view high, std::string lowKey, std::string highKey) {
        low_ = std::string(low);
        high_ = std::string(high);
        KeyRange range;
        if (!low.empty())
            range.low = std::move(lowKey);
        if (!high.empty())
            range.high = std::move(highKey);
        order_->setScope(std::move(range));
    }
    const std::string& scopeText(int which) const { return which == kScopeTop ? low_ : high_; }
    void addTempFile(std::string path) { tempFiles_.push_back(std::move(path)); }
    // A seek value as the order's key bytes, in a buffer of the slot's that every seek reuses.
    const std::string& seekKey(std::string_view text) {
        if (area_.translate()) {
            toTableInto(area_, text, seekText_);
            text = seekText_;
        }
        order_->binding().keys().keyFromText(text, seekKey_);
        return seekKey_;
    }

  private:
    std::unique_ptr<IndexOrder> makeOrder(int number) {
        return std::make_unique<IndexOrder>(area_.table(), indexes_.order(number),
                                            [this] { indexes_.syncTextPage(); });
    }
    static TextPage pageOf(const WorkArea& a) { return a.translate() ? TextPage::Cp866 : TextPage::Cp1251; }
    // The orders were made anew: the controlling one is found again by its name.
    void reselect() {
        area_.setOrder(nullptr);
        order_.reset();
        const int number = currentName_.empty() ? 0 : indexes_.findOrder(currentName_);
        current_ = number;
        if (number) {
            order_ = makeOrder(number);
            area_.setOrder(order_.get());
        }
        low_.clear();
        high_.clear();
    }

    WorkArea& area_;
    TableIndexes indexes_;
    int current_ = 0;
    std::string currentName_;
    std::unique_ptr<IndexOrder> order_;
    std::string low_;
    std::string high_;
    std::vector<std::string> tempFiles_;
    std::string seekText_;
    std::string seekKey_;
};

WorkArea& area() {
    return workAreas().current();
}

IndexSlot& slotOf(WorkArea& a) {
    if (IndexSlot* s = a.slot<IndexSlot>())
        return *s;
    return a.emplaceSlot<IndexSlot>(a);
}

IndexSlot& slot() {
    return slotOf(area());
}

std::string fromTable(const WorkArea& a, std::string_view bytes) {
    return a.translate() ? win::recode(bytes, win::CodePage::Cp866, win::CodePage::Cp1251)
                         : std::string(bytes);
}

std::string upperName(std::string_view name) {
    std::string s(name);
    for (char& ch : s)
        if (ch >= 'a' && ch <= 'z')
            ch = static_cast<char>(ch - 'a' + 'A');
    return s;
}

// The path of an index file named by the caller: resolved, with the extension of the table's kind added
// when it has none. Empty stays empty (the structural file).
std::string indexPath(const WorkArea& a, std::string_view file) {
    if (file.empty())
        return {};
    std::string path = resolveFilePath(file);
    if (std::filesystem::path(path).extension().empty())
        path += a.table().kind() == TableKind::Clipper ? ".ntx" : ".cdx";
    return path;
}

// Every area opens its structural index with its table, so its tags follow the table's changes from
// the first one.
const bool kOpensWithTable = [] {
    addAreaOpenHook([](WorkArea& a) { guarded([&] { slotOf(a); }); });
    return true;
}();

IndexProgress progressHook() {
    const IndexProgressCallback& cb = progressCallback();
    if (!cb)
        return {};
    return [&cb](int percent) { cb(percent); };
}

}  // namespace

void xbase::attachIndexesToNewAreas() {
    (void)kOpensWithTable;
}

int sx_IndexTag(std::string_view file, std::string_view tag, std::string_view keyExpression, int option,
                bool descending, std::string_view condition) {
    return guarded([&] {
        WorkArea& a = area();
        IndexSlot& s = slotOf(a);
        std::string path = indexPath(a, file);
        if (path.empty() && a.table().kind() == TableKind::Clipper)
            path =
                (std::filesystem::path(a.table().path()).parent_path() / (upperName(tag) + ".NTX")).string();
        const TagSpec spec{std::string(tag), expressionForArea(a, keyExpression),
                           expressionForArea(a, condition), (option & kIndexUnique) != 0, descending};
        const int number = s.indexes().createTag(path, spec, progressHook());
        s.select(number);
        a.goTop();
        return number;
    });
}

int sx_IndexTemp(std::string_view keyExpression, std::string_view condition, bool descending) {
    return guarded([&] {
        WorkArea& a = area();
        IndexSlot& s = slotOf(a);
        const auto folder = std::filesystem::temp_directory_path();
        const std::string path =
            (folder / ("sxtemp" + std::to_string(::getpid()) + "_" + std::to_string(a.number()) + "_" +
                       std::to_string(s.indexes().orderCount()) + ".cdx"))
                .string();
        const TagSpec spec{"TEMP", expressionForArea(a, keyExpression), expressionForArea(a, condition),
                           false, descending};
        const int number = s.indexes().createTag(path, spec, progressHook(), true);
        // The open file keeps the index; without a name nothing is left behind, however the run ends.
        std::error_code ec;
        std::filesystem::remove(path, ec);
        // A reindex writes the file anew under its name; the area removes it when it closes.
        s.addTempFile(path);
        s.select(number);
        a.goTop();
        return number;
    });
}

int sx_IndexOpen(std::string_view file) {
    return guarded([&] {
        WorkArea& a = area();
        IndexSlot& s = slotOf(a);
        s.indexes().openIndexFile(indexPath(a, file));
        if (s.current() == 0)
            s.select(1);
        return s.indexes().orderCount();
    });
}

void sx_Reindex() {
    guarded([&] {
        WorkArea& a = area();
        slotOf(a).indexes().reindex(progressHook());
        a.goTop();
    });
}

void sx_CloseIndexes() {
    guarded([&] {
        IndexSlot& s = slot();
        s.select(0);  // writes what is pending while the files are still open
        s.indexes().closeAll();
    });
}

int sx_TagArea(std::string_view tag) {
    return guarded([&] { return slot().indexes().findOrder(tag); });
}

std::string sx_TagName(int order) {
    return guarded([&] {
        TableIndexes& ix = slot().indexes();
        return order >= 1 && order <= ix.orderCount() ? ix.order(order).name() : std::string();
    });
}

int sx_SetOrder(int order) {
    return guarded([&] {
        IndexSlot& s = slot();
        const int before = s.current();
        s.select(order);
        return before;
    });
}

int sx_IndexOrd() {
    return guarded([&] { return slot().current(); });
}

std::string sx_IndexKey() {
    return guarded([&] {
        WorkArea& a = area();
        IndexSlot& s = slotOf(a);
        return s.order() ? fromTable(a, s.order()->binding().tag().definition().keyExpression)
                         : std::string();
    });
}

std::string sx_KeyData() {
    return guarded([&] {
        WorkArea& a = area();
        IndexSlot& s = slotOf(a);
        if (!s.order() || a.eof() || a.table().atPhantom())
            return std::string();
        a.table().flush();
        const auto key = s.order()->keyOfRecord(a.recNo());
        if (!key)
            return std::string();
        return fromTable(a, s.order()->binding().keys().keyText(*key));
    });
}

bool sx_SetScope(std::string_view low, std::string_view high) {
    return guarded([&] {
        WorkArea& a = area();
        IndexSlot& s = slotOf(a);
        if (!s.order())
            return false;
        KeyMaker& keys = s.order()->binding().keys();
        s.setScope(low, high, keys.keyFromText(toTable(a, low)), keys.keyFromText(toTable(a, high)));
        return true;
    });
}

std::string sx_GetScope(int which) {
    return guarded([&] { return slot().scopeText(which); });
}

bool sx_Seek(std::string_view key) {
    return guarded([&] {
        WorkArea& a = area();
        IndexSlot& s = slotOf(a);
        a.table().flush();
        IndexOrder* order = s.order();
        if (!order)
            throw EngineError(kErrBadArgument,
                              "Поиск без индекса в таблице \"" + baseName(a.table().path()) + "\"",
                              a.table().path());
        const std::string& wanted = s.seekKey(key);
        const std::optional<KeyEntry>& entry = order->seek(wanted);
        // The first visible record from where the seek landed; found when it still has the key.
        a.settleAt(entry ? entry->rec : 0);
        bool found = false;
        if (!a.eof() && entry && a.recNo() == entry->rec) {
            // The order has checked that the record has the entry's key, or does so when it is read.
            found = entry->key.compare(0, wanted.size(), wanted) == 0;
        } else if (!a.eof()) {
            const auto landed = order->keyOfRecord(a.recNo());
            found = landed && landed->compare(0, wanted.size(), wanted) == 0;
        }
        if (!found && !environment().softSeek)
            a.go(0);
        a.setFound(found);
        return found;
    });
}

bool sx_Found() {
    return area().found();
}

void sx_SetSoftSeek(bool on) {
    environment().softSeek = on;
}

void sx_SetIndexProgress(IndexProgressCallback callback) {
    progressCallback() = std::move(callback);
}
