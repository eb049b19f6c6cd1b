// Copy, movement and assignment by mode, the deep copy with its re-targeting
// of internal links, and the containment walks.
#include <utility>
#include <vector>

#include "base/fast_paths.h"
#include "base/file_data.h"
#include "base/str_data.h"
#include "number/big_int.h"
#include "object/dir_value.h"
#include "object/held_value.h"
#include "object/instance.h"
#include "object/object.h"
#include "object/object_message.h"
#include "object/payload.h"
#include "object/type_id.h"
#include "storage/array.h"
#include "storage/array2.h"
#include "storage/graph.h"
#include "storage/nesting_guard.h"
#include "storage/value_hash.h"
#include "storage/value_list.h"

namespace {

// The number of copy_value calls in progress: the passes after a deep copy
// run only when the outermost one ends.
int copy_depth = 0;

struct COPY_DEPTH {
    COPY_DEPTH() { ++copy_depth; }
    ~COPY_DEPTH() { --copy_depth; }
};

// The copy marks set since the outermost copy began. A mark lives in the
// side record, so only an object that links point at (or that once was a
// link) takes one; a value copied without any mark holds no link that needs
// retargeting and leaves no mark to clear, and its two walks are skipped.
int copy_marks_set = 0;

// Walks the value and everything inside it without native recursion.
template <typename VISIT>
void walk(OBJECT* root, WALK kind, VISIT visit) {
    PARTS_TO_VISIT parts;
    std::vector<OBJECT*>& pending = parts.list();
    pending.push_back(root);
    while (!pending.empty()) {
        OBJECT* object = pending.back();
        pending.pop_back();
        if (visit(object)) return;
        push_parts(object, kind, pending);
    }
}

// Links inside the copy that point at a copied object are moved onto its copy.
// A hash key so moved now lies in the bucket of its old target's address.
void retarget_links(OBJECT* copy) {
    std::vector<VALUE_HASH*> hashes;
    walk(copy, WALK::RETARGET, [&hashes](OBJECT* object) {
        if (lower_letter(object->type) == TYPE_LETTER::HASH && object->data.hash != nullptr)
            hashes.push_back(object->data.hash);
        if (is_link_letter(object->type) && object->data.target->copy_mark() != nullptr) {
            OBJECT* new_target = object->data.target->copy_mark();
            TYPE_LETTER letter = object->type;
            object->unlink_from_target();
            object->link_to(new_target, lower_letter(letter));
            object->type = letter;  // an `any` link stays an `any` link
        }
        return false;
    });
    for (VALUE_HASH* hash : hashes) hash->rebucket_reference_keys();
}

void clear_copy_marks(OBJECT* source) {
    walk(source, WALK::CLEAR_MARKS, [](OBJECT* object) {
        object->set_copy_mark(nullptr);
        return false;
    });
}

// The copy of a number into an object without a value (an `any` without
// one, or a fresh object of the number's letter), the commonest copy, an
// element of a list copied among them: it ends exactly as the general copy
// below ends, down to the proof that the copy's passing mark on the source
// lapses, without the marks' walk. False, with nothing done, for every other copy.
// Inline in both callers: it is the whole of the copy it takes.
[[gnu::always_inline]] inline bool copy_int_into_empty(OBJECT* target, OBJECT* source, bool fresh) {
    if (lower_letter(source->type) != TYPE_LETTER::INT || !source->has_int_payload()) return false;
    // Inside a deep copy the source takes a mark where it has a side
    // record: that copy is the general one's.
    if (copy_depth != 0 && source->links != nullptr) return false;
    if (fresh ? lower_letter(target->type) != TYPE_LETTER::INT
              : target->type != TYPE_LETTER::ANY && target->type != TYPE_LETTER::RELEASED_ANY)
        return false;
    if (!NESTING_GUARD::has_room(1)) return false;
    // A number kept in the source's word is the target's new word, as the
    // empty int that allocate_payload_like makes and copy_int_number fills
    // would end: one write, without the row's lookup.
    if (source->holds_int_word()) {
        target->note_proof_change();
        if (!fresh) target->type = upper_letter(TYPE_LETTER::INT);
        target->set_int_word(source->int_word());
    } else {
        target->allocate_payload_like(fresh ? nullptr : source);
        target->copy_int_number(source);
    }
    if (source->links != nullptr) source->note_proof_change();
    return true;
}

}  // namespace

const char* OBJECT::assign(OBJECT* source, ASSIGN assignment_mode, ALIAS_OF_LINK alias_of_link) {
    TYPE_LETTER s = source->type;
    switch (assignment_mode) {
    case ASSIGN::LOOP_VALUE:
    case ASSIGN::VALUE: return assign_value(source);
    case ASSIGN::REFERENCE: return make_link(source, TYPE_LETTER::REFERENCE, alias_of_link);
    case ASSIGN::MOVE: return move_from(source);
    case ASSIGN::ALIAS: return make_link(source, TYPE_LETTER::ALIAS, alias_of_link);
    case ASSIGN::REFERENCE_OR_VALUE:
        return is_reference_letter(s) ? make_link(source, TYPE_LETTER::REFERENCE, alias_of_link) : assign_value(source);
    case ASSIGN::LINK_OR_MOVE:
    case ASSIGN::LINK_OR_VALUE:
        if (is_reference_letter(s)) return make_link(source, TYPE_LETTER::REFERENCE, alias_of_link);
        if (s == TYPE_LETTER::ALIAS || s == held_letter(TYPE_LETTER::ALIAS))
            return make_link(source, TYPE_LETTER::ALIAS, alias_of_link);
        if (s == TYPE_LETTER::CALL_ALIAS || s == held_letter(TYPE_LETTER::CALL_ALIAS))
            return make_link(source, TYPE_LETTER::CALL_ALIAS, alias_of_link);
        return assignment_mode == ASSIGN::LINK_OR_MOVE ? move_from(source) : assign_value(source);
    case ASSIGN::CALL_ALIAS: return make_link(source, TYPE_LETTER::CALL_ALIAS, alias_of_link);
    default: return nullptr;
    }
}

const char* OBJECT::assign_value(OBJECT* source) {
    // An int into an int outside a deep copy, the commonest assignment: the
    // number is copied without the marks that a deep copy needs to retarget
    // links into the value.
    if (type == TYPE_LETTER::INT && source->type == TYPE_LETTER::INT && copy_depth == 0 && has_int_payload() &&
        source->has_int_payload()) {
        copy_int_number(source);
        return nullptr;
    }
    // A str into another str outside a deep copy, as common: the text is
    // copied as the str row copies it, once no walk holds the target.
    if (fast_paths_on && type == TYPE_LETTER::STR && source->type == TYPE_LETTER::STR && copy_depth == 0 &&
        source != this && data.str != nullptr && source->data.str != nullptr &&
        (held_values == 0 || data.str->iteration_count == 0)) {
        data.str->text.assign(source->data.str->text);
        data.str->restart_reading();
        return nullptr;
    }
    // An int into an `any` without a value that nothing links to (a new
    // pair's component, an edge address, a result): no check can refuse it.
    if (type == TYPE_LETTER::ANY && links == nullptr && copy_int_into_empty(this, source, false)) return nullptr;
    OBJECT* resolved = source->follow_one_link();
    if (resolved == this) return nullptr;
    // The old value goes: nothing in it may be held.
    if (const char* refusal = held_value_refusal(this)) return refusal;
    bool types_equal = same_type(this, source);
    if (is_typed_letter(type) && !types_equal)
        return object_message_format("zuwnurfuegledattyp", type_name_of(this, 0), type_name_of(source, 1));
    if (is_reference_letter(resolved->type)) return object_message("zuwrefnicerl");
    if (resolved->type == TYPE_LETTER::ALIAS || resolved->type == held_letter(TYPE_LETTER::ALIAS))
        return object_message("zuwalinicerl");
    if (is_any_letter(type) && !types_equal && has_typed_referrer())
        return object_message_format("zuwobjtypvoinicerl", type_name_of(source, 0));
    copy_value(resolved, false);
    return nullptr;
}

const char* OBJECT::assign_char(char value) {
    if (fast_paths_on && type == TYPE_LETTER::CHAR) {
        note_proof_change();
        set_char_value(value);
        return nullptr;
    }
    OBJECT character(TYPE_LETTER::CHAR);
    character.set_char_value(value);
    return assign_value(&character);
}

const char* OBJECT::move_from(OBJECT* source) { return move_checked(source, CONTAINMENT::INSTANCE); }

const char* OBJECT::move_into_part(OBJECT* source, OBJECT* root) {
    return move_checked(source, CONTAINMENT::ANY_PART, root);
}

const char* OBJECT::move_into_variable(OBJECT* source) { return move_checked(source, CONTAINMENT::IMPOSSIBLE); }

const char* OBJECT::move_into_new(OBJECT* source) { return move_checked(source, CONTAINMENT::IMPOSSIBLE); }

const char* OBJECT::move_from_built(OBJECT* source) {
    return move_checked(source, CONTAINMENT::IMPOSSIBLE, nullptr, SOURCE_HELD::NEVER);
}

const char* OBJECT::move_checked(OBJECT* source, CONTAINMENT containment, OBJECT* root, SOURCE_HELD held) {
    OBJECT* resolved = source->follow_one_link();
    if (resolved == this) return object_message("veraufsicnicerl");
    // Both values change hands: nothing in either may be held.
    if (const char* refusal = held_value_refusal(this)) return refusal;
    if (held == SOURCE_HELD::MAYBE) {
        if (const char* refusal = held_value_refusal(resolved)) return refusal;
    }
    bool types_equal = same_type(this, source);
    if (is_typed_letter(type) && !types_equal)
        return object_message_format("vernurfuegledattyp", type_name_of(this, 0), type_name_of(source, 1));
    if (is_reference_letter(resolved->type)) return object_message("verrefnicerl");
    if (resolved->type == TYPE_LETTER::ALIAS || resolved->type == held_letter(TYPE_LETTER::ALIAS))
        return object_message("veralinicerl");
    if (is_any_letter(type) && !types_equal && has_typed_referrer())
        return object_message_format("verobjtypvoinicerl", type_name_of(source, 0));
    if (containment == CONTAINMENT::INSTANCE && lower_letter(type) == TYPE_LETTER::INSTANCE &&
        object_contains(source, data.instance))
        return object_message("vermuszykfresei");
    if (containment == CONTAINMENT::ANY_PART && part_of_value(this, resolved, root))
        return object_message("vermuszykfresei");
    steal_payload(resolved);
    return nullptr;
}

bool OBJECT::take_text_of_temporary(OBJECT* source) {
    if (!fast_paths_on || type != TYPE_LETTER::STR || source->type != TYPE_LETTER::STR || source == this ||
        data.str == nullptr || source->data.str == nullptr)
        return false;
    if (source->has_referrers()) return false;
    data.str->text = std::move(source->data.str->text);
    data.str->restart_reading();
    return true;
}

void OBJECT::steal_payload(OBJECT* source) {
    if ((copy_proven | source->copy_proven) != 0) [[unlikely]] {
        note_proof_change();
        source->note_proof_change();
    }
    TYPE_LETTER c = lower_letter(source->type);
    if (c == TYPE_LETTER::ANY) {
        // An `any` without a value hands over nothing: the target is left
        // released.
        release(REFERRERS::KEEP);
        return;
    }
    if (c == TYPE_LETTER::REFERENCE || c == TYPE_LETTER::ALIAS || c == TYPE_LETTER::CALL_ALIAS) {
        // Nothing to take over (a call-alias reached through an alias
        // chain): the target is left with the empty value of what the source
        // stands for, never with a released payload.
        OBJECT* model = source->final_target();
        release(REFERRERS::KEEP);
        if (type == TYPE_LETTER::RELEASED_ANY)
            allocate_payload_like(model->type == TYPE_LETTER::RELEASED_ANY ? nullptr : model);
        if (type == TYPE_LETTER::RELEASED_ANY)
            type = TYPE_LETTER::ANY;
        else if (!is_defined() && lower_letter(type) != TYPE_LETTER::INSTANCE)
            allocate_payload_like(nullptr);
        return;
    }
    MEMBER_TABLE* members = nullptr;
    TREE_NODE* instance_type = nullptr;
    if (c == TYPE_LETTER::INSTANCE) {
        members = source->data.instance->members;
        instance_type = source->data.instance->type;
        source->data.instance->members = nullptr;
    }
    // The common taker, an `any` without a value (a new element, a result),
    // has nothing to release: its proof mark is cleared above.
    if (type == TYPE_LETTER::ANY || type == TYPE_LETTER::RELEASED_ANY) {
        type = TYPE_LETTER::RELEASED_ANY;
    } else {
        release(REFERRERS::KEEP);
    }
    if (type == TYPE_LETTER::RELEASED_ANY) {
        type = upper_letter(c);
        if (c == TYPE_LETTER::INSTANCE) data.instance = new_header_for(members, nullptr);
    }
    if (c == TYPE_LETTER::INSTANCE) {
        data.instance->members = members;
        data.instance->type = instance_type;
        data.instance->unbuilt = false;
    } else {
        data = source->data;
        source->data.word = nullptr;
    }
}

void OBJECT::copy_value(OBJECT* source, bool fresh) {
    if (copy_int_into_empty(this, source, fresh)) return;
    // Copies of nested values recurse once per level: past the nesting
    // limit the copy stops with "Stack overflow".
    NESTING_GUARD nesting;
    COPY_DEPTH depth;
    note_proof_change();
    if (fresh) {
        allocate_payload_like(nullptr);
    } else {
        if (is_upper_letter(type) && lower_letter(type) != lower_letter(source->type)) release(REFERRERS::KEEP);
        if (is_link_letter(type)) drop_reference(DROPPED_LINK::EMPTY_VALUE);
        if (type == TYPE_LETTER::ANY || type == TYPE_LETTER::RELEASED_ANY)
            allocate_payload_like(source);
        else if (!is_defined() && lower_letter(type) != TYPE_LETTER::INSTANCE)
            allocate_payload_like(nullptr);
    }
    if (copy_depth == 1) copy_marks_set = 0;
    if (!is_link_letter(source->type) && source->links != nullptr) {
        source->set_copy_mark(this);
        ++copy_marks_set;
    }
    if (copy_depth > 1) {
        copy_payload(this, source, lower_letter(source->type));
        return;
    }
    // The outermost copy: the marks set on the source and inside it are
    // cleared however the copy ends.
    COPY_RESULT result;
    try {
        result = copy_payload(this, source, lower_letter(source->type));
    } catch (...) {
        if (copy_marks_set != 0) clear_copy_marks(source);
        throw;
    }
    if (result == COPY_RESULT::MARKED && copy_marks_set != 0) {
        retarget_links(this);
        // A value that links point at but none of its parts (a variable
        // passed on as a parameter) carries the one mark itself.
        if (copy_marks_set == 1 && source->copy_mark() != nullptr)
            source->set_copy_mark(nullptr);
        else
            clear_copy_marks(source);
    } else if (result == COPY_RESULT::PLAIN) {
        source->set_copy_mark(nullptr);
    }
}

bool object_contains(OBJECT* object, INSTANCE_HEADER* header) {
    // An instance without members (an unbuilt variable, a walk's loop
    // variable before its first element) holds nothing but itself.
    if (lower_letter(object->type) == TYPE_LETTER::INSTANCE && object->data.instance != nullptr &&
        object->data.instance->members == nullptr)
        return object->data.instance == header;
    bool found = false;
    walk(object, WALK::CONTAINMENT, [&](OBJECT* part) {
        if (lower_letter(part->type) == TYPE_LETTER::INSTANCE && part->data.instance == header) found = true;
        return found;
    });
    return found;
}

namespace {

// Whether the part is the target, or for an instance target holds its
// instance.
bool is_target(const OBJECT* part, const OBJECT* target) {
    if (part == target) return true;
    return lower_letter(target->type) == TYPE_LETTER::INSTANCE && lower_letter(part->type) == TYPE_LETTER::INSTANCE &&
           part->data.instance != nullptr && part->data.instance == target->data.instance;
}

// Takes one object off the walk and puts its parts on; false when the walk
// has ended.
bool step(std::vector<OBJECT*>& pending, OBJECT*& visited) {
    if (pending.empty()) return false;
    visited = pending.back();
    pending.pop_back();
    push_parts(visited, WALK::CONTAINMENT, pending);
    return true;
}

}  // namespace

/*
 * Parts form a tree: every part has one holder, up to a variable or a
 * temporary. The target lies inside the value only if the value is one of
 * its holders. When the target lies inside a variable's value, all of its
 * holders do too, so a walk of that variable that meets the target but not
 * the value clears the value without walking it. Both walks go in step, and
 * whichever ends first answers: building a structure by moving what was
 * built into a part of a fresh cell costs the size of the cell, not of what
 * was built.
 */
bool part_of_value(OBJECT* target, OBJECT* value, OBJECT* root) {
    if (!letter_may_hold_parts(lower_letter(value->type))) return false;
    PARTS_TO_VISIT value_parts, root_parts;
    std::vector<OBJECT*>& in_value = value_parts.list();
    std::vector<OBJECT*>& in_root = root_parts.list();
    push_parts(value, WALK::CONTAINMENT, in_value);
    bool walking_root = root != nullptr && root != value;
    if (walking_root) push_parts(root, WALK::CONTAINMENT, in_root);
    bool target_in_root = false;
    bool value_in_root = false;
    for (OBJECT* visited = nullptr;;) {
        if (!step(in_value, visited)) return false;
        if (is_target(visited, target)) return true;
        if (!walking_root) continue;
        if (step(in_root, visited)) {
            target_in_root = target_in_root || visited == target;
            value_in_root = value_in_root || visited == value;
        } else if (target_in_root && !value_in_root) {
            return false;
        } else {
            walking_root = false;
        }
    }
}

bool object_reaches(OBJECT* object, OBJECT* other) {
    bool found = false;
    walk(object, WALK::CONTAINMENT, [&](OBJECT* part) {
        found = part == other;
        return found;
    });
    return found;
}
