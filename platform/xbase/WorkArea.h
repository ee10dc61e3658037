// Work areas: numbered places that each hold one open table under an alias, with the area's own OEM
// translation, visibility rule, order and position flags. One area is selected at a time; the sx_ calls
// act on it. Expression and index code hang their state on an area through slots and plug into its
// navigation through the visibility predicate and the Order interface; the navigation core here applies
// both, so GoTop, GoBottom, Skip and Locate see the same records.
#pragma once

#include "platform/win/CodePage.h"
#include "platform/xbase/dbf/Table.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace xbase {

class Order;

// State that other layers keep per area (filters, open indexes). Slots are destroyed before the table
// is closed.
class AreaSlot {
  public:
    virtual ~AreaSlot() = default;
};

class WorkArea {
  public:
    WorkArea(int number, std::string alias, std::unique_ptr<Table> table);
    ~WorkArea();
    WorkArea(const WorkArea&) = delete;
    WorkArea& operator=(const WorkArea&) = delete;

    int number() const { return number_; }
    const std::string& alias() const { return alias_; }
    Table& table() { return *table_; }
    const Table& table() const { return *table_; }

    // OEM translation: the table's text is CP866 and callers give and get CP1251.
    bool translate() const { return translate_; }
    void setTranslate(bool on) { translate_ = on; }
    win::CodePage tablePage() const { return translate_ ? win::CodePage::Cp866 : win::CodePage::Cp1251; }

    // An extra rule on the current record (a filter); together with hidden deleted records it decides
    // which records navigation stops on. Empty: every record.
    using Visibility = std::function<bool()>;
    void setVisibility(Visibility rule) { visibility_ = std::move(rule); }
    const Visibility& visibility() const { return visibility_; }
    // A rule of the program's own on each record (a dataset's record filter), applied after the
    // condition and kept apart from it, so that setting a condition leaves it in force. Empty: none.
    void setRecordFilter(Visibility rule) { recordFilter_ = std::move(rule); }
    bool hasRecordFilter() const { return bool(recordFilter_); }
    // Whether the current record passes hidden deleted records and the rule.
    bool visible();

    // The order to walk in (not owned; nullptr for the file order).
    void setOrder(Order* order) { order_ = order; }
    Order* order() const { return order_; }

    // Navigation. go() ignores visibility, as GO does; the others skip records that are not visible.
    void goTop();
    void goBottom();
    void go(uint32_t recNo);
    void skip(int64_t count);
    // Positions on `recNo` and, when it is not visible (or 0), moves on in order to the next visible
    // record, or to EOF. For seeks and for orders that have found their record and left the table on
    // it, just read.
    void settleAt(uint32_t recNo);
    // The table moved by itself (an append): the area takes its record as the position.
    void takeTablePosition() {
        bof_ = false;
        eof_ = table_->atPhantom();
    }
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    uint32_t recNo() const { return table_->recNo(); }
    bool found() const { return found_; }
    void setFound(bool found) { found_ = found; }

    template <class T>
    T* slot() const {
        for (const auto& [type, ptr] : slots_)
            if (type == std::type_index(typeid(T)))
                return static_cast<T*>(ptr.get());
        return nullptr;
    }
    template <class T, class... Args>
    T& emplaceSlot(Args&&... args) {
        removeSlot<T>();
        auto ptr = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *ptr;
        slots_.emplace_back(std::type_index(typeid(T)), std::move(ptr));
        return ref;
    }
    template <class T>
    void removeSlot() {
        for (auto it = slots_.begin(); it != slots_.end(); ++it)
            if (it->first == std::type_index(typeid(T))) {
                slots_.erase(it);
                return;
            }
    }

    // Drops the slots and closes the table (writes what is pending).
    void close();

  private:
    uint32_t nextOf(uint32_t recNo);
    uint32_t prevOf(uint32_t recNo);
    uint32_t firstOf();
    uint32_t lastOf();
    bool visibleAt(uint32_t recNo);
    void toEof();
    ReadMode startMode() const;

    int number_;
    std::string alias_;
    std::unique_ptr<Table> table_;
    bool translate_ = false;
    Visibility visibility_;
    Visibility recordFilter_;
    Order* order_ = nullptr;
    bool eof_ = false;
    bool bof_ = false;
    bool found_ = false;
    std::vector<std::pair<std::type_index, std::unique_ptr<AreaSlot>>> slots_;
};

// The engine's work areas. Numbers start at 1; 0 means none.
class WorkAreas {
  public:
    // Places an open table in the lowest free area, selects it and answers its number. Throws
    // EngineError(kErrAlias) for an alias in use or not valid.
    int open(std::unique_ptr<Table> table, std::string alias);
    void close(int number);
    void closeAll();

    WorkArea* find(int number) const;
    // The selected area; throws EngineError(kErrNoTable) when it holds no table.
    WorkArea& current() const;
    int selected() const { return selected_; }
    // Selects an area and answers the one selected before.
    int select(int number);
    // The area of an alias, without regard to case; 0 when no open table has it.
    int areaOf(std::string_view alias) const;
    // Every open area, in number order.
    std::vector<WorkArea*> all() const;

  private:
    std::vector<std::unique_ptr<WorkArea>> areas_;  // index = number - 1
    int selected_ = 0;
};

WorkAreas& workAreas();

// Called by WorkAreas::open for every newly opened area, after the table is placed and selected (the
// structural index opens here). An exception thrown by a hook closes the area again and reaches the
// caller of the open.
using AreaOpenHook = std::function<void(WorkArea&)>;
void addAreaOpenHook(AreaOpenHook hook);

}  // namespace xbase
