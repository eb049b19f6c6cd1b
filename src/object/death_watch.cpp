/*
 * Tells running code whether an object it still uses has died. A watch joins the stack when it
 * gets its first object that may die, and marks each such object as watched. note_watched_death
 * flags every watch on the stack that holds the dying object. Watches must leave in reverse order
 * of entering, since leaving makes the outer one innermost.
 */
#include "object/death_watch.h"

#include "object/call_arg.h"
#include "object/object.h"

long death_listeners = 0;
WATCH_STACK_ENTRY* WATCH_STACK_ENTRY::innermost = nullptr;

void WATCH_STACK_ENTRY::add(OBJECT* object) {
    if (!may_die_while_code_runs(object)) return;
    if (!entered_) enter();
    bool was_watched = object->watched != 0;
    object->watched = 1;
    if (first_ == nullptr) {
        first_ = object;
        first_was_watched_ = was_watched;
        return;
    }
    if (more_ == nullptr) more_ = new std::vector<std::pair<OBJECT*, bool>>;
    more_->emplace_back(object, was_watched);
}

void WATCH_STACK_ENTRY::leave() {
    innermost = outer_;
    --death_listeners;
    // After a death the marks are left alone, since one of the stored pointers no longer leads to
    // a live object and died_ does not say which.
    if (!died_) {
        if (more_ != nullptr) {
            // Undone last first: an object added twice saved 0 and then 1, and only this order
            // ends at 0.
            for (auto it = more_->rbegin(); it != more_->rend(); ++it) it->first->watched = it->second;
        }
        if (first_ != nullptr) first_->watched = first_was_watched_;
    }
    delete more_;
}

void VALUES_WATCH::cover(const RESULT_LIST& values, OBJECT* extra) {
    int index = 0;
    for (const CALL_ARG& value : values) {
        // The index advances for skipped values too. With 2 covered and 5 in the list, only items
        // 2, 3 and 4 are considered, and owned ones are passed over.
        if (index++ >= covered_ && !value.owned) add(value.object);
    }
    covered_ = values.count;
    add(extra);
}

void note_watched_death(const OBJECT* object) {
    for (WATCH_STACK_ENTRY* watch = WATCH_STACK_ENTRY::innermost; watch != nullptr; watch = watch->outer_) {
        if (watch->first_ == object) watch->died_ = true;
        if (watch->more_ == nullptr) continue;
        for (const auto& [watched, was_watched] : *watch->more_) {
            if (watched == object) watch->died_ = true;
        }
    }
}
