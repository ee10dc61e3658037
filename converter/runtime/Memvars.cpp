/*
 * Keeps one stack of slots per upper-cased name, the visible variable at its back. Lookups read
 * the back, new variables go through push, and leave pops what an ended routine made. Slots are
 * held by pointer, so a reference to a value stays good while its stack grows, until that slot is
 * popped.
 */
#include "converter/runtime/Memvars.h"

namespace converter {
namespace {

// Only a to z change; bytes above 127, such as CP866 Cyrillic letters, must match exactly.
std::string upperName(std::string_view name) {
    std::string r(name);
    for (char& c : r) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
    }
    return r;
}

}  // namespace

xbase::Value* Memvars::find(std::string_view name) {
    const auto it = vars_.find(upperName(name));
    if (it == vars_.end() || it->second.empty())
        return nullptr;
    return &it->second.back()->value;
}

xbase::Value& Memvars::assign(std::string_view name) {
    if (xbase::Value* v = find(name))
        return *v;
    return push(name, level_, false).value;
}

xbase::Value& Memvars::declarePublic(std::string_view name) {
    if (xbase::Value* v = find(name))
        return *v;
    Slot& s = push(name, 0, true);
    s.value.setLogical(false);
    return s.value;
}

xbase::Value& Memvars::declarePrivate(std::string_view name) {
    return push(name, level_, false).value;
}

Memvars::Slot& Memvars::push(std::string_view name, int level, bool bottom) {
    auto& stack = vars_[upperName(name)];
    auto slot = std::make_unique<Slot>();
    slot->level = level;
    Slot& ref = *slot;
    if (bottom)
        stack.insert(stack.begin(), std::move(slot));
    else
        stack.push_back(std::move(slot));
    return ref;
}

void Memvars::leave(int level) {
    for (auto it = vars_.begin(); it != vars_.end();) {
        auto& stack = it->second;
        // Popping stops at the first slot that stays: leave(2) drops levels 3 and 2 but keeps 1.
        // Level 0, where publics lie, is kept whatever the argument.
        while (!stack.empty() && stack.back()->level >= level && stack.back()->level > 0)
            stack.pop_back();
        it = stack.empty() ? vars_.erase(it) : std::next(it);
    }
    level_ = level - 1;
}

}  // namespace converter
