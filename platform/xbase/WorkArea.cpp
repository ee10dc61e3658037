#include "platform/xbase/WorkArea.h"
#include "platform/xbase/SxIndex.h"

#include "platform/xbase/Environment.h"
#include "platform/xbase/Order.h"
#include "platform/xbase/dbf/DbfError.h"

#include <exception>

namespace xbase {

Environment& environment() {
    // Never destroyed, like the function table: areas closed at the program's end still read it.
    static Environment* const env = new Environment;
    return *env;
}

// ---------------------------------------------------------------------------------------------------
// WorkArea

WorkArea::WorkArea(int number, std::string alias, std::unique_ptr<Table> table)
    : number_(number), alias_(std::move(alias)), table_(std::move(table)) {}

WorkArea::~WorkArea() {
    try {
        close();
    } catch (...) {
        // a destructor cannot report; WorkAreas::close() reports write errors
    }
}

void WorkArea::close() {
    // What is pending goes to the file while the indexes still observe the table, so the last record's
    // keys reach the tags; then index and filter state, which must let go before the table closes.
    std::exception_ptr error;
    if (table_) {
        try {
            table_->commit();
        } catch (...) {
            error = std::current_exception();
        }
    }
    while (!slots_.empty())
        slots_.pop_back();
    order_ = nullptr;
    visibility_ = nullptr;
    recordFilter_ = nullptr;
    if (table_) {
        try {
            table_->close();
        } catch (...) {
            if (!error)
                error = std::current_exception();
        }
    }
    if (error)
        std::rethrow_exception(error);
}

bool WorkArea::visible() {
    if (table_->atPhantom())
        return false;
    if (environment().hideDeleted && table_->deleted())
        return false;
    if (visibility_ && !visibility_())
        return false;
    return !recordFilter_ || recordFilter_();
}

ReadMode WorkArea::startMode() const {
    // A walk in file order reads ahead; landing somewhere new reads the record as it is now.
    return table_->mode() == OpenMode::Exclusive ? ReadMode::Cached : ReadMode::Fresh;
}

bool WorkArea::visibleAt(uint32_t recNo) {
    if (table_->recNo() != recNo || table_->atPhantom())
        table_->goTo(recNo, order_ ? startMode() : ReadMode::Cached);
    return visible();
}

uint32_t WorkArea::firstOf() {
    if (order_)
        return order_->first();
    return table_->recCount() >= 1 ? 1 : 0;
}

uint32_t WorkArea::lastOf() {
    if (order_)
        return order_->last();
    return table_->recCount();
}

uint32_t WorkArea::nextOf(uint32_t recNo) {
    if (order_)
        return order_->next(recNo);
    if (recNo + 1 <= table_->cachedCount() || recNo + 1 <= table_->recCount())
        return recNo + 1;
    return 0;
}

uint32_t WorkArea::prevOf(uint32_t recNo) {
    if (order_)
        return order_->prev(recNo);
    return recNo > 1 ? recNo - 1 : 0;
}

void WorkArea::toEof() {
    // The count is read from the file once; going to it plus one would read it again, and a record
    // another user appended in between would then be loaded under the end-of-file flag. Record 0 is
    // outside every count and gives the blank record past the end as it was just counted.
    table_->recCount();
    table_->goTo(0);
    eof_ = true;
}

void WorkArea::goTop() {
    table_->flush();
    bof_ = eof_ = false;
    uint32_t r = firstOf();
    if (r)
        table_->goTo(r, startMode());
    while (r && !visibleAt(r))
        r = nextOf(r);
    if (!r) {
        toEof();
        bof_ = true;
    }
}

void WorkArea::goBottom() {
    table_->flush();
    bof_ = eof_ = false;
    uint32_t r = lastOf();
    if (r)
        table_->goTo(r, startMode());
    while (r && !visibleAt(r))
        r = prevOf(r);
    if (!r) {
        toEof();
        bof_ = true;
    }
}

void WorkArea::go(uint32_t recNo) {
    table_->goTo(recNo, startMode());
    bof_ = false;
    eof_ = table_->atPhantom();
}

void WorkArea::settleAt(uint32_t recNo) {
    table_->flush();
    bof_ = eof_ = false;
    uint32_t r = recNo;
    // The order that found the record has just read it; it is not read a second time.
    if (r && (table_->recNo() != r || table_->atPhantom()))
        table_->goTo(r, startMode());
    while (r && !visibleAt(r))
        r = nextOf(r);
    if (!r)
        toEof();
}

void WorkArea::skip(int64_t count) {
    table_->flush();
    if (count == 0) {
        table_->reread();
        return;
    }
    bof_ = false;
    if (count > 0) {
        if (eof_ || table_->atPhantom()) {
            eof_ = true;
            return;
        }
        for (int64_t i = 0; i < count; ++i) {
            uint32_t r = nextOf(table_->recNo());
            while (r && !visibleAt(r))
                r = nextOf(r);
            if (!r) {
                toEof();
                return;
            }
        }
        eof_ = false;
        return;
    }
    // Backwards from EOF the first step lands on the last visible record.
    for (int64_t i = 0; i < -count; ++i) {
        const bool fromEof = table_->atPhantom();
        uint32_t r = fromEof ? lastOf() : prevOf(table_->recNo());
        while (r && !visibleAt(r))
            r = prevOf(r);
        if (!r) {
            // Before the first record: stay on the first visible one with BOF set.
            goTop();
            bof_ = true;
            return;
        }
        eof_ = false;
    }
}

// ---------------------------------------------------------------------------------------------------
// WorkAreas

namespace {

bool sameAlias(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z')
            x = static_cast<char>(x - 32);
        if (y >= 'a' && y <= 'z')
            y = static_cast<char>(y - 32);
        if (x != y)
            return false;
    }
    return true;
}

bool validAlias(std::string_view alias) {
    if (alias.empty() || alias.size() > 64)
        return false;
    for (char c : alias)
        if (c == ' ' || c == '-' || c == '>' || static_cast<unsigned char>(c) < 0x20)
            return false;
    return true;
}

std::vector<AreaOpenHook>& openHooks() {
    static std::vector<AreaOpenHook> hooks;
    return hooks;
}

}  // namespace

void addAreaOpenHook(AreaOpenHook hook) {
    openHooks().push_back(std::move(hook));
}

int WorkAreas::open(std::unique_ptr<Table> table, std::string alias) {
    // Ties the index glue into every program that opens tables, so a structural CDX is always kept up
    // to date, also by a program that calls no index function.
    attachIndexesToNewAreas();
    if (!validAlias(alias))
        throw EngineError(kErrAlias,
                          "Недопустимый псевдоним \"" + alias + "\" таблицы \"" + table->path() + "\"",
                          table->path());
    if (areaOf(alias) != 0)
        throw EngineError(kErrAlias, "Псевдоним \"" + alias + "\" уже используется", table->path());
    size_t slot = 0;
    while (slot < areas_.size() && areas_[slot])
        ++slot;
    if (slot == areas_.size())
        areas_.emplace_back();
    const int number = static_cast<int>(slot) + 1;
    areas_[slot] = std::make_unique<WorkArea>(number, std::move(alias), std::move(table));
    const int previous = selected_;
    selected_ = number;
    try {
        for (const AreaOpenHook& hook : openHooks())
            hook(*areas_[slot]);
    } catch (...) {
        std::unique_ptr<WorkArea> area = std::move(areas_[slot]);
        while (!areas_.empty() && !areas_.back())
            areas_.pop_back();
        selected_ = previous;
        try {
            area->close();
        } catch (...) {
            // the hook's error is the one to report
        }
        throw;
    }
    return number;
}

void WorkAreas::close(int number) {
    if (number < 1 || number > static_cast<int>(areas_.size()) || !areas_[size_t(number - 1)])
        return;
    std::unique_ptr<WorkArea> area = std::move(areas_[size_t(number - 1)]);
    while (!areas_.empty() && !areas_.back())
        areas_.pop_back();
    area->close();  // reports a failed write; the area is gone either way
}

void WorkAreas::closeAll() {
    for (size_t i = areas_.size(); i > 0; --i)
        if (areas_[i - 1])
            close(static_cast<int>(i));
    selected_ = 0;
}

WorkArea* WorkAreas::find(int number) const {
    if (number < 1 || number > static_cast<int>(areas_.size()))
        return nullptr;
    return areas_[size_t(number - 1)].get();
}

WorkArea& WorkAreas::current() const {
    WorkArea* area = find(selected_);
    if (!area)
        throw EngineError(kErrNoTable,
                          "В рабочей области " + std::to_string(selected_) + " нет открытой таблицы");
    return *area;
}

int WorkAreas::select(int number) {
    const int previous = selected_;
    if (number >= 0)
        selected_ = number;
    return previous;
}

int WorkAreas::areaOf(std::string_view alias) const {
    for (const auto& a : areas_)
        if (a && sameAlias(a->alias(), alias))
            return a->number();
    return 0;
}

std::vector<WorkArea*> WorkAreas::all() const {
    std::vector<WorkArea*> out;
    for (const auto& a : areas_)
        if (a)
            out.push_back(a.get());
    return out;
}

WorkAreas& workAreas() {
    static WorkAreas areas;
    return areas;
}

}  // namespace xbase
