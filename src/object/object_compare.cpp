#include "object/object_compare.h"

#include <cstring>
#include <vector>

#include "base/error.h"
#include "base/file_data.h"
#include "base/messages.h"
#include "base/str_data.h"
#include "storage/array.h"
#include "storage/array2.h"
#include "storage/graph.h"
#include "storage/value_hash.h"
#include "storage/value_list.h"
#include "number/big_int.h"
#include "number/big_real.h"
#include "object/any2.h"
#include "object/dir_value.h"
#include "object/instance.h"
#include "object/payload.h"
#include "object/code_value.h"
#include "object/tree_services.h"

int VALUE_DEPTH_GUARD::depth = 0;

VALUE_DEPTH_GUARD::VALUE_DEPTH_GUARD() {
    // Reported at the statement that asked for the comparison.
    if (depth >= limit) raise_at_current_statement(message_text("staueb"));
    ++depth;
}

namespace {

// Clears the partners of a top-level test on every way out, an error
// unwinding from deep inside the values included.
class PARTNER_RESET {
public:
    explicit PARTNER_RESET(OBJECT* object) : object(object) {}
    ~PARTNER_RESET() { check_partners(object, true); }
    PARTNER_RESET(const PARTNER_RESET&) = delete;
    PARTNER_RESET& operator=(const PARTNER_RESET&) = delete;

private:
    OBJECT* object;
};

// Letters whose values hold no objects: nothing to pair or clear inside.
bool holds_no_objects(TYPE_LETTER lower) {
    switch (lower) {
    case TYPE_LETTER::ARRAY:
    case TYPE_LETTER::ARRAY2:
    case TYPE_LETTER::GRAPH:
    case TYPE_LETTER::HASH:
    case TYPE_LETTER::SET:
    case TYPE_LETTER::INSTANCE:
    case TYPE_LETTER::LIST:
    case TYPE_LETTER::ARGS:
    case TYPE_LETTER::PAIR: return false;
    default: return true;
    }
}

// A reference inside the left value and the partner it was paired with.
bool reference_corresponds(OBJECT* reference) {
    OBJECT* paired = reference->partner();
    if (paired == nullptr) return true;
    OBJECT* target = reference->data.target;
    OBJECT* expected = target->partner() != nullptr ? target->partner() : target;
    return paired->follow_one_link() == expected;
}

bool members_equal(MEMBER_TABLE* a, MEMBER_TABLE* b) {
    if (a == nullptr || b == nullptr) return a == b;
    if (a->slot_count != b->slot_count) return false;
    for (int s = 0; s < a->slot_count; ++s) {
        MEMBER_LIST* x = a->slots[s].list;
        MEMBER_LIST* y = b->slots[s].list;
        if (x == nullptr || y == nullptr) {
            if (x != y) return false;
            continue;
        }
        if (x->count != y->count) return false;
        for (int m = 0; m < x->count; ++m) {
            OBJECT* p = x->members[m];
            OBJECT* q = y->members[m];
            if (p == nullptr || q == nullptr) {
                if (p != q) return false;
            } else if (!objects_equal(p, q, false)) {
                return false;
            }
        }
    }
    return true;
}

// Links paired so far, by every comparison: a comparison during which none
// was paired has no link whose pairing could fail to correspond.
unsigned long paired_links = 0;

bool errors_equal(const ERROR* a, const ERROR* b) {
    return a->file.equals(b->file) && a->kind == b->kind && a->line == b->line && a->message.equals(b->message);
}

}  // namespace

bool objects_equal(OBJECT* a, OBJECT* b, bool top_level) {
    VALUE_DEPTH_GUARD depth;
    OBJECT* x = a;
    OBJECT* y = b;
    // Aliases and call-aliases inside containers are paired like references:
    // following them into their targets could run round a cycle.
    bool a_reference = is_link_letter(a->type);
    bool b_reference = is_link_letter(b->type);
    if (a_reference && b_reference) {
        x = a->data.target;
        y = b->data.target;
        if (!top_level) {
            a->set_partner(b);
            paired_links++;
        }
    } else if (a_reference || b_reference) {
        if (!top_level) return false;
        if (a_reference) x = a->data.target;
        if (b_reference) y = b->data.target;
    }
    if (lower_letter(x->type) != lower_letter(y->type)) return false;
    if (x->is_defined() != y->is_defined()) return false;
    if (!top_level) return a->partner() != nullptr || values_equal_by_type(x, y);
    if (holds_no_objects(lower_letter(x->type))) {
        bool result = values_equal_by_type(x, y);
        x->set_partner(nullptr);
        return result;
    }
    PARTNER_RESET reset(x);
    unsigned long links_before = paired_links;
    return values_equal_by_type(x, y) && (paired_links == links_before || check_partners(x, false));
}

bool objects_not_equal(OBJECT* left, OBJECT* right) { return !objects_equal(left, right, true); }

bool values_equal_by_type(OBJECT* x, OBJECT* y) {
    x->set_partner(y);
    bool x_defined = x->is_defined();
    if (!x_defined && !y->is_defined()) return true;
    const OBJECT::DATA& p = x->data;
    const OBJECT::DATA& q = y->data;
    switch (lower_letter(x->type)) {
    case TYPE_LETTER::ARRAY: return p.array->equals(q.array);
    case TYPE_LETTER::BOOL: return x->bool_value() == y->bool_value();
    case TYPE_LETTER::CHAR: return x->char_value() == y->char_value();
    case TYPE_LETTER::DIR: return p.dir->path.equals(q.dir->path);
    case TYPE_LETTER::ERROR: return errors_equal(p.error, q.error);
    case TYPE_LETTER::FILE: return p.file->file_name.equals(q.file->file_name);
    case TYPE_LETTER::GRAPH: return p.graph->equals(q.graph);
    case TYPE_LETTER::HASH: return p.hash->equals(q.hash, true);
    case TYPE_LETTER::INT: return p.int_value->equals(*q.int_value);
    case TYPE_LETTER::INSTANCE: return members_equal(p.instance->members, q.instance->members);
    case TYPE_LETTER::LIST:
    case TYPE_LETTER::ARGS: return p.list->equals(q.list);
    case TYPE_LETTER::SET: return p.hash->equals(q.hash, false);
    case TYPE_LETTER::OPER: return x->oper_first() == y->oper_first() && x->oper_second() == y->oper_second();
    case TYPE_LETTER::REAL: return p.real_value->equals(*q.real_value);
    case TYPE_LETTER::STR: return std::strcmp(p.str->text.text(), q.str->text.text()) == 0;
    case TYPE_LETTER::PAIR:
        // Each component pair is a comparison of its own, paired and cleared
        // by itself.
        return objects_equal(&p.pair->first, &q.pair->first, true) &&
               objects_equal(&p.pair->second, &q.pair->second, true);
    case TYPE_LETTER::CODE: return tree_services.trees_equal(p.code->code, q.code->code);
    case TYPE_LETTER::ARRAY2: return p.array2->equals(q.array2);
    case TYPE_LETTER::REFERENCE:
    case TYPE_LETTER::ALIAS:
    case TYPE_LETTER::CALL_ALIAS:
        // The target of an alias may itself be a reference: the same object.
        return x->final_target() == y->final_target();
    default: return true;  // sys, any without a value
    }
}

bool check_partners(OBJECT* object, bool reset) {
    // Iterative: values may nest far deeper than the native stack allows.
    PARTS_TO_VISIT parts;
    std::vector<OBJECT*>& pending = parts.list();
    pending.push_back(object);
    while (!pending.empty()) {
        OBJECT* o = pending.back();
        pending.pop_back();
        if (reset) {
            o->set_partner(nullptr);
        } else if (is_link_letter(o->type)) {
            if (!reference_corresponds(o)) return false;
            continue;
        }
        push_parts(o, WALK::RETARGET, pending);
    }
    return true;
}

bool objects_identical(OBJECT* left, OBJECT* right) { return left->follow_one_link() == right->follow_one_link(); }

bool objects_not_identical(OBJECT* left, OBJECT* right) { return !objects_identical(left, right); }

bool objects_identical_or_equal(OBJECT* left, OBJECT* right) {
    bool l = is_reference_letter(left->type);
    bool r = is_reference_letter(right->type);
    if (l && r) return objects_identical(left, right);
    if (!l && !r) return objects_equal(left, right, true);
    return false;
}

bool objects_not_identical_or_equal(OBJECT* left, OBJECT* right) { return !objects_identical_or_equal(left, right); }
