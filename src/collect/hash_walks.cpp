/*
 * Finds and sorts entries of a hash through a vector gathered before the loop starts, so that
 * program code run in the middle of a walk cannot shift the positions being visited. While such
 * code may run, a CODE_WALK or WALK_HOLD works on the hash's iteration counter, and the count of
 * freed entries shows whether the gathered pointers are still good. A sort collects one object per
 * entry, in the current order, and passes the array to sort_elements.
 */
#include "collect/hash_walks.h"

#include "object/object.h"
#include "storage/value_hash.h"

namespace {

OBJECT* part_of(VALUE_LIST_NODE* entry, ENTRY_PART part) {
    // Points into the entry itself, so the result is good only as long as the entry lives.
    return part == ENTRY_PART::KEY ? &entry->key() : &entry->value;
}

// Keys are never changed through the variable; values as the receiver may.
PASS loop_mode(const METHOD_CALL& call, ENTRY_PART part) {
    if (part == ENTRY_PART::KEY) return PASS::CONSTANT_MEMBER;
    return element_mode(call.receiver.mode);
}

// The entry pointers of a walk stay valid while no entry is freed; code
// that frees some (assigning the hash anew, a set operator) ends the walk.
class ENTRY_WATCH {
public:
    ENTRY_WATCH(const CODE_WALK& walk, VALUE_HASH* hash)
        : walk_(walk), hash_(hash), freed_(hash->entries_freed_count()) {}

    // Compares counts without touching an entry, so it must come before a gathered pointer is used
    // again. Freeing an entry already visited ends the walk too.
    void check(const METHOD_CALL& call) const {
        walk_.check_intact();
        if (hash_->entries_freed_count() != freed_) call.fail_message("unzwaeite");
    }

private:
    const CODE_WALK& walk_;
    VALUE_HASH* hash_;
    int freed_;
};

std::vector<VALUE_LIST_NODE*> entries_in_walk_order(VALUE_HASH* hash) {
    if (hash->sorted_entries() == nullptr) return entries_by_bucket(hash);
    return std::vector<VALUE_LIST_NODE*>(hash->sorted_entries(), hash->sorted_entries() + hash->entry_count());
}

// The receiver of a sort, checked; null when there is nothing to sort.
VALUE_HASH* sort_target(const METHOD_CALL& call, OBJECT*& target, bool by_code) {
    target = call.changeable_target();
    // Comes before the size test, so wrong arguments are refused even for a hash of one entry.
    if (by_code) call.check_code_args();
    VALUE_HASH* hash = target->data.hash;
    if (hash->entry_count() < 2) return nullptr;
    // Both sorts index sorted_entries() right after this returns.
    hash->build_element_array();
    return hash;
}

}  // namespace

std::vector<VALUE_LIST_NODE*> entries_by_bucket(VALUE_HASH* hash) {
    hash->settle_dead_keys();
    std::vector<VALUE_LIST_NODE*> entries;
    entries.reserve(static_cast<std::size_t>(hash->entry_count()));
    for (VALUE_LIST_NODE& node : hash->entries()) entries.push_back(&node);
    return entries;
}

void find_entries(const METHOD_CALL& call, RESULT_LIST* results, const CALL_ARG& context, ENTRY_PART part,
                  bool backwards, bool all) {
    OBJECT* target = call.target();
    call.check_code_args();
    VALUE_HASH* hash = target->data.hash;
    if (hash->entry_count() == 0) return;
    std::vector<VALUE_LIST_NODE*> entries = entries_in_walk_order(hash);
    CODE_WALK walk(call, context, target, &hash->iteration_counter(), loop_mode(call, part));
    ENTRY_WATCH watch(walk, hash);
    std::size_t count = entries.size();
    for (std::size_t step = 0; step < count; step++) {
        watch.check(call);
        // With 3 entries, walking backwards reads positions 2, 1, 0. Entries added meanwhile are
        // not visited, as the vector and count are fixed.
        VALUE_LIST_NODE* entry = entries[backwards ? count - 1 - step : step];
        if (!walk.matches(part_of(entry, part))) continue;
        // The match ran program code, which may have freed this entry, and its key is read next.
        watch.check(call);
        hand_out(call, results, &entry->key(), ASSIGN::REFERENCE_OR_VALUE);
        if (!all) break;
    }
}

void sort_entries(const METHOD_CALL& call, ENTRY_PART part, bool ascending) {
    OBJECT* target;
    VALUE_HASH* hash = sort_target(call, target, false);
    if (hash == nullptr) return;
    std::vector<OBJECT*> objects;
    objects.reserve(static_cast<std::size_t>(hash->entry_count()));
    // Object i belongs to entry i of the present order.
    for (int i = 0; i < hash->entry_count(); i++) objects.push_back(part_of(hash->sorted_entries()[i], part));
    SORT_KEYS watchers;
    watch_sort_objects(objects, watchers);
    const char* failure;
    {
        WALK_HOLD hold(call, target, &hash->iteration_counter());
        int freed = hash->entries_freed_count();
        // The failure is kept until the block has ended: a hash changed during the comparisons is
        // reported first, and the hold is gone before the sort's own failure is raised.
        failure = hash->sort_elements(objects.data(), ascending);
        hold.check_intact();
        if (hash->entries_freed_count() != freed || hash->sorted_entries() == nullptr) call.fail_message("unzwaeite");
    }
    call.check(failure);
}

void sort_entries_by_code(const METHOD_CALL& call, const CALL_ARG& context, ENTRY_PART part, bool ascending) {
    OBJECT* target;
    VALUE_HASH* hash = sort_target(call, target, true);
    if (hash == nullptr) return;
    // A copy, because program code run for a key may drop the hash's own array during the loop.
    std::vector<VALUE_LIST_NODE*> entries(hash->sorted_entries(), hash->sorted_entries() + hash->entry_count());
    SORT_KEYS keys;
    const char* failure;
    {
        CODE_WALK walk(call, context, target, &hash->iteration_counter(), loop_mode(call, part));
        ENTRY_WATCH watch(walk, hash);
        for (VALUE_LIST_NODE* entry : entries) {
            watch.check(call);
            keys.keys.push_back(walk.key_of(part_of(entry, part)));
        }
        watch.check(call);
        // Code that added entries (a set operator) dropped the order the keys follow.
        if (hash->sorted_entries() == nullptr) call.fail_message("unzwaeite");
        failure = hash->sort_elements(keys.keys.data(), ascending);
        watch.check(call);
    }
    call.check(failure);
}
