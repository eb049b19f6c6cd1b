/*
 * Records which code values name each context object, so that the object's death can blank their
 * contexts. Setting a context moves the code value's entry from the old object to the new one, and
 * dropping it removes the entry. With each entry that comes or goes, code_contexts_named and
 * death_listeners change by one, and both must stay in step with the table.
 */
#include "object/code_context.h"

#include <unordered_map>

#include "object/code_value.h"
#include "object/death_watch.h"

long code_contexts_named = 0;

namespace {

// Context object -> the code values that name it. Objects never move, so
// their addresses are stable keys. Never destroyed: objects with static
// lifetime may die after it would have.
std::unordered_multimap<OBJECT*, CODE_VALUE*>& registry() {
    static auto* table = new std::unordered_multimap<OBJECT*, CODE_VALUE*>();
    return *table;
}

void unregister(CODE_VALUE* code) {
    OBJECT* object = code->context.object;
    if (object == nullptr) return;
    auto range = registry().equal_range(object);
    for (auto it = range.first; it != range.second; ++it) {
        // Several code values may share one context object, so the entry is picked by code value,
        // not by key alone.
        if (it->second != code) continue;
        registry().erase(it);
        --code_contexts_named;
        --death_listeners;
        return;
    }
}

}  // namespace

void set_code_context(CODE_VALUE* code, const CALL_ARG& context) {
    if (code->context.object == context.object) {
        code->context = context;
        return;
    }
    // The old entry is looked up through the context still stored, so this must come before the
    // overwrite.
    unregister(code);
    code->context = context;
    if (context.object == nullptr) return;
    registry().emplace(context.object, code);
    ++code_contexts_named;
    ++death_listeners;
}

void drop_code_context(CODE_VALUE* code) {
    unregister(code);
    code->context = CALL_ARG();
}

void forget_dead_context(OBJECT* object) {
    auto range = registry().equal_range(object);
    if (range.first == range.second) return;
    for (auto it = range.first; it != range.second; ++it) {
        it->second->context = CALL_ARG();
        --code_contexts_named;
        --death_listeners;
    }
    // Erased only after the loop, since erasing an entry inside it would invalidate the iterator.
    registry().erase(range.first, range.second);
}
