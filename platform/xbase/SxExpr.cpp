/*
 * Compiles expression texts for the selected work area and runs them on its records. One-off
 * evaluations go through a small cache kept in a slot of the area, while a filter or query lives
 * in a second slot and is called by the area's navigation through a visibility predicate. Counting
 * first tries the order or the view's bits and walks the records when these cannot tell. Walks
 * that must not move the caller put order and position back through a guard object. Expression
 * errors leave as engine errors carrying the table's path.
 */
#include "platform/xbase/SxExpr.h"
#include "platform/xbase/SxRecordSets.h"

#include <algorithm>
#include <cstdint>
#include <list>
#include <optional>
#include <utility>
#include <vector>

#include "platform/win/CodePage.h"
#include "platform/xbase/Environment.h"
#include "platform/xbase/Order.h"
#include "platform/xbase/TableEvalContext.h"
#include "platform/xbase/dbf/Dates.h"
#include "platform/xbase/expr/Expression.h"
#include "platform/xbase/expr/FieldDecode.h"

using namespace xbase;

namespace {

WorkArea& area() {
    return workAreas().current();
}

// Does not return, so a function with a result can end its catch block with this call.
[[noreturn]] void failed(const WorkArea& a, const ExprError& e) {
    throw EngineError(kErrExpression, e.what(), a.table().path());
}

Expression compileFor(WorkArea& a, std::string_view text) {
    const std::string bytes = expressionForArea(a, text);
    try {
        return Expression::compile(bytes, &evalContextOf(a));
    } catch (const ExprError& e) {
        failed(a, e);
    }
}

// The last expressions evaluated on an area, so that a caller that evaluates the same text on record
// after record compiles it once.
struct EvalCacheSlot : AreaSlot {
    struct Entry {
        std::string text;
        // Part of the key: the same text compiles from different bytes when the area translates.
        bool translate;
        Expression expr;
    };
    std::list<Entry> entries;
};

// The entries are kept with the last used first. A hit is moved to the front by splice, which
// leaves references to it valid; a ninth text pushes out the one unused the longest. The reference
// returned is good until its entry is dropped.
Expression& cachedExpression(WorkArea& a, std::string_view text) {
    auto* cache = a.slot<EvalCacheSlot>();
    if (!cache)
        cache = &a.emplaceSlot<EvalCacheSlot>();
    auto& entries = cache->entries;
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->text == text && it->translate == a.translate()) {
            entries.splice(entries.begin(), entries, it);
            return entries.front().expr;
        }
    }
    Expression e = compileFor(a, text);
    entries.push_front({std::string(text), a.translate(), std::move(e)});
    if (entries.size() > 8)
        entries.pop_back();
    return entries.front().expr;
}

const Value& evaluate(WorkArea& a, std::string_view text) {
    Expression& e = cachedExpression(a, text);
    try {
        return e.evaluate(&evalContextOf(a));
    } catch (const ExprError& err) {
        failed(a, err);
    }
}

// The area's filter or query, recompiled when the area's translation changed since it was set.
struct ConditionSlot : AreaSlot {
    // Kept in the caller's bytes, so that it can be compiled again for the other translation
    // setting and given back by sx_DBFilter.
    std::string text;
    bool translate = false;
    Expression expr;

    bool passes(WorkArea& a) {
        if (a.translate() != translate) {
            expr = compileFor(a, text);
            translate = a.translate();
        }
        try {
            return expr.test(&evalContextOf(a));
        } catch (const ExprError& e) {
            failed(a, e);
        }
    }
};

bool blank(std::string_view s) {
    return s.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// The new text is compiled and its type checked before the slot is replaced, so a bad condition
// throws with the old one still in force. The record sets are gone by then in either case.
void setCondition(WorkArea& a, std::string_view text) {
    dropRecordSets(a);
    if (blank(text)) {
        // The predicate points into the slot, so it is taken away before the slot is removed.
        a.setVisibility(nullptr);
        a.removeSlot<ConditionSlot>();
        return;
    }
    Expression e = compileFor(a, text);
    // Nil is let through: it means the type is not known before the expression runs, as in
    // sx_EvalTest.
    if (e.type() != ValueType::Logical && e.type() != ValueType::Nil) {
        failed(a, ExprError(ExprErrorKind::TypeMismatch, std::string(text), 1,
                            "условие должно быть логическим"));
    }
    ConditionSlot& slot = a.emplaceSlot<ConditionSlot>();
    slot.text = std::string(text);
    slot.translate = a.translate();
    slot.expr = std::move(e);
    WorkArea* ap = &a;
    ConditionSlot* sp = &slot;
    // The predicate holds bare pointers, so the slot must stay in the area as long as the
    // predicate is set.
    a.setVisibility([ap, sp] { return sp->passes(*ap); });
}

// Puts the area back on the record it was on (or at the end) after a walk, also when the walk fails.
class PositionKeeper {
  public:
    explicit PositionKeeper(WorkArea& a) : a_(a), recNo_(a.recNo()), eof_(a.eof()), order_(a.order()) {}
    ~PositionKeeper() {
        // An exception leaving a destructor would end the program, so a failed return to the old
        // position is swallowed.
        try {
            a_.setOrder(order_);
            // One past the last record number stands for the end of the table.
            a_.go(eof_ ? a_.table().recCount() + 1 : recNo_);
        } catch (...) {
            // the walk's own error is the one the caller hears about
        }
    }
    PositionKeeper(const PositionKeeper&) = delete;
    PositionKeeper& operator=(const PositionKeeper&) = delete;

  private:
    WorkArea& a_;
    uint32_t recNo_;
    bool eof_;
    Order* order_;
};

// The count without a walk through the order: records outside the bits that bound the view are never
// looked at, and a view that lets every record of its order through is counted from the order alone.
// None when only the walk can tell.
std::optional<uint32_t> countWithoutWalk(WorkArea& a, Order* order) {
    if (const std::vector<bool>* bits = viewBits(a)) {
        PositionKeeper keep(a);
        // Bits are indexed by record number and bit 0 is not used: with 100 records and 81 bits
        // the loop stops at record 80, and records 81 to 100 count as not visible.
        const auto last = static_cast<uint32_t>(std::min<uint64_t>(a.table().recCount(), bits->size() - 1));
        uint32_t n = 0;
        for (uint32_t r = 1; r <= last; ++r) {
            if (!(*bits)[r])
                continue;
            a.go(r);
            // A set bit makes a record a candidate and no more: it must still pass the area's
            // visibility and belong to the order, when one is given.
            if (a.visible() && (!order || order->contains(r)))
                ++n;
        }
        return n;
    }
    // Any of these can hide a record that the order or the table would count.
    if (a.visibility() || a.hasRecordFilter() || environment().hideDeleted)
        return std::nullopt;
    // The order may itself be unable to count and answer none, which sends the caller to the walk.
    return order ? order->count() : std::optional<uint32_t>(a.table().recCount());
}

// Visible records through the area's order (or the file order), no more than `limit`.
uint32_t countVisible(WorkArea& a, bool fileOrder, uint32_t limit = UINT32_MAX) {
    // A change still in the record buffer is written first, so that the count takes it in.
    a.table().flush();
    // The short way counts in full and is cut afterwards: 250 visible records with a limit of 10
    // give 10.
    if (std::optional<uint32_t> n = countWithoutWalk(a, fileOrder ? nullptr : a.order()))
        return std::min(*n, limit);
    PositionKeeper keep(a);
    if (fileOrder)
        a.setOrder(nullptr);
    uint32_t n = 0;
    // goTop and skip pass over records that are not visible, so each stop counts as one. The limit
    // is tested before the next step, which ends the walk early on a large table.
    for (a.goTop(); !a.eof() && n < limit; a.skip(1))
        ++n;
    return n;
}

int typeCode(ValueType t) {
    switch (t) {
        case ValueType::Character:
            return kEvalText;
        case ValueType::Numeric:
            return kEvalNumber;
        case ValueType::Logical:
            return kEvalLogical;
        case ValueType::Date:
            return kEvalDate;
        case ValueType::Array:
        case ValueType::Block:
        case ValueType::Nil:
            break;
    }
    return 0;
}

[[noreturn]] void wrongResult(WorkArea& a, std::string_view text, const char* what) {
    failed(a, ExprError(ExprErrorKind::TypeMismatch, std::string(text), 1, what));
}

}  // namespace

std::string sx_EvalString(std::string_view expression) {
    WorkArea& a = area();
    const Value& v = evaluate(a, expression);
    switch (v.type) {
        case ValueType::Character:
            if (!a.translate())
                return v.text;
            // Character results are in the table's bytes when the area translates, and the caller
            // expects CP1251. A text that cannot be recoded becomes a data type error naming the
            // expression, which is itself turned into UTF-8 for the message.
            try {
                return win::recode(v.text, win::CodePage::Cp866, win::CodePage::Cp1251);
            } catch (const win::CodePageError& e) {
                throw EngineError(kErrDataType,
                                  "Результат выражения \"" + win::toUtf8(expression, win::CodePage::Cp1251) +
                                      "\": " + e.what(),
                                  a.table().path());
            }
        case ValueType::Numeric:
            return numberText(v);
        case ValueType::Date:
            return dtosFromJulian(v.julian);
        case ValueType::Logical:
            return v.logical ? "T" : "F";
        case ValueType::Array:
        case ValueType::Block:
        case ValueType::Nil:
            break;
    }
    // Arrays, blocks and Nil give an empty text, not an error.
    return std::string();
}

// The value of an expression that must give `type`.
static const Value& evaluateAs(std::string_view expression, ValueType type, const char* what) {
    WorkArea& a = area();
    const Value& v = evaluate(a, expression);
    if (v.type != type)
        wrongResult(a, expression, what);
    return v;
}

bool sx_EvalLogical(std::string_view expression) {
    return evaluateAs(expression, ValueType::Logical, "выражение должно быть логическим").logical;
}

double sx_EvalNumeric(std::string_view expression) {
    return evaluateAs(expression, ValueType::Numeric, "выражение должно быть числовым").number;
}

int sx_EvalTest(std::string_view expression) {
    WorkArea& a = area();
    // A type known from compiling is answered without touching the record; otherwise the
    // expression is evaluated on the current record and the type of that value counts.
    const ValueType t = cachedExpression(a, expression).type();
    if (t != ValueType::Nil)
        return typeCode(t);
    return typeCode(evaluate(a, expression).type);
}

// Steps through the area's own navigation, so the filter, the scope and hidden deleted records
// apply to the search too. A hit leaves the area on the record found; a miss or a failing
// expression returns it to the start.
uint32_t sx_Locate(std::string_view condition, bool backward, bool continueSearch) {
    WorkArea& a = area();
    Expression cond = compileFor(a, condition);
    TableEvalContext& ctx = evalContextOf(a);
    const uint32_t startRec = a.recNo();
    const bool startEof = a.eof();
    if (!continueSearch) {
        backward ? a.goBottom() : a.goTop();
    } else if (!(backward ? a.bof() : a.eof())) {
        a.skip(backward ? -1 : 1);
        // Stepping back from the first record leaves it current with BOF set: it was searched already.
        if (backward && a.bof())
            a.go(a.table().recCount() + 1);
    }
    try {
        while (!a.eof()) {
            if (cond.test(&ctx)) {
                a.setFound(true);
                return a.recNo();
            }
            a.skip(backward ? -1 : 1);
            // A step back from the first record leaves that record current, so eof alone would not
            // end the loop and the record would be tested again and again.
            if (backward && a.bof())
                break;
        }
    } catch (const ExprError& e) {
        // The position is put back before the error is passed on; the found flag is left as it
        // was.
        a.go(startEof ? a.table().recCount() + 1 : startRec);
        failed(a, e);
    }
    a.go(startEof ? a.table().recCount() + 1 : startRec);
    a.setFound(false);
    return 0;
}

void sx_SetFilter(std::string_view condition) {
    setCondition(area(), condition);
}

uint32_t sx_Query(std::string_view condition) {
    WorkArea& a = area();
    setCondition(a, condition);
    // The count runs in file order and the area's order and position are restored afterwards, so a
    // query does not move the caller, though the current record may no longer satisfy the
    // condition.
    return countVisible(a, true);
}

std::string sx_DBFilter() {
    WorkArea& a = area();
    const ConditionSlot* slot = a.slot<ConditionSlot>();
    return slot ? slot->text : std::string();
}

uint32_t sx_QueryRecCount() {
    return countVisible(area(), true);
}

uint32_t sx_Count() {
    return countVisible(area(), false);
}

uint32_t sx_CountUpTo(uint32_t limit) {
    return countVisible(area(), false, limit);
}

std::optional<uint32_t> sx_CountWithoutWalk() {
    WorkArea& a = area();
    // Flushed here because countWithoutWalk leaves that to its callers.
    a.table().flush();
    return countWithoutWalk(a, a.order());
}

uint32_t sx_ScopeCount() {
    WorkArea& a = area();
    a.table().flush();
    // Neither the condition nor the deleted flags are looked at, which is why this is an upper
    // bound and not the count itself.
    if (a.order())
        if (std::optional<uint32_t> n = a.order()->count())
            return *n;
    return a.table().recCount();
}

bool sx_NoneVisible() {
    WorkArea& a = area();
    PositionKeeper keep(a);
    // goTop stops at the first visible record, so being at the end afterwards means there is none.
    a.goTop();
    return a.eof();
}

// Decodes the field directly instead of compiling an expression; a name the table lacks throws an
// error rather than counting as empty.
bool sx_Empty(std::string_view field) {
    WorkArea& a = area();
    TableEvalContext& ctx = evalContextOf(a);
    const std::optional<FieldInfo> f = ctx.findField(field);
    if (!f) {
        throw EngineError(kErrNoField,
                          "В таблице \"" + a.table().path() + "\" нет поля " + std::string(field),
                          a.table().path());
    }
    Value v;
    decodeField(ctx, *f, v);
    return isEmptyValue(v);
}
