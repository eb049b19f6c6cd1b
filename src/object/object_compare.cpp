#include "object/object_compare.h"

#include <array>
#include <cstring>
#include <vector>

#include "base/error.h"
#include "base/fast_paths.h"
#include "base/messages.h"
#include "number/big_int.h"
#include "object/instance.h"
#include "object/payload.h"
#include "object/payload_row.h"
#include "object/tree_services.h"

int VALUE_DEPTH_GUARD::depth = 0;

VALUE_DEPTH_GUARD::VALUE_DEPTH_GUARD() {
    // Reported at the statement that asked for the comparison.
    if (depth >= limit) raise_at_current_statement(message_text("staueb"));
    ++depth;
}

namespace {

// Partners set so far, by every comparison: values compared without a side
// record among them (the usual records of plain members) set none, and a
// comparison that set none has none to clear.
unsigned long partners_set = 0;

// Clears the partners of a top-level test on every way out, an error
// unwinding from deep inside the values included.
class PARTNER_RESET {
public:
    explicit PARTNER_RESET(OBJECT* object) : object(object), partners_before(partners_set) {}
    ~PARTNER_RESET() {
        if (partners_set != partners_before) check_partners(object, true);
    }
    PARTNER_RESET(const PARTNER_RESET&) = delete;
    PARTNER_RESET& operator=(const PARTNER_RESET&) = delete;

private:
    OBJECT* object;
    unsigned long partners_before;
};

// Letters whose values hold no objects: nothing to pair or clear inside.
bool holds_no_objects(TYPE_LETTER lower) {
    if (lower == TYPE_LETTER::INSTANCE) return false;
    const PAYLOAD_ROW* row = payload_row_or_null(lower);
    return row == nullptr || row->push_parts == nullptr;
}

// A reference inside the left value and the partner it was paired with.
bool reference_corresponds(OBJECT* reference) {
    OBJECT* paired = reference->partner();
    if (paired == nullptr) return true;
    OBJECT* target = reference->data.target;
    OBJECT* expected = target->partner() != nullptr ? target->partner() : target;
    return paired->follow_one_link() == expected;
}

using PLAIN_EQUAL = bool (*)(OBJECT* x, OBJECT* y);

// The payload equality of each payload letter whose values hold no objects,
// at the letter's byte; null for every other byte.
const std::array<PLAIN_EQUAL, 128> plain_equal_by_letter = [] {
    std::array<PLAIN_EQUAL, 128> table{};
    for (std::size_t byte = 0; byte < table.size(); byte++) {
        const PAYLOAD_ROW* row = payload_rows[byte];
        if (row != nullptr && row->push_parts == nullptr) table[byte] = row->equal;
    }
    return table;
}();

// The payload equality by which objects_equal, one level down, would
// compare the pair alone: one letter whose values hold no objects, both
// defined, neither with a side record (no link, no partner to set or
// clear), and room for the level. Null for any other pair. The members of
// the usual record and the elements of the usual list are such pairs.
PLAIN_EQUAL plain_pair_equal(const OBJECT* p, const OBJECT* q) {
    if (!fast_paths_on || p->links != nullptr || q->links != nullptr) return nullptr;
    TYPE_LETTER c = lower_letter(p->type);
    auto byte = static_cast<unsigned char>(type_letter_char(c));
    if (byte >= plain_equal_by_letter.size() || c != lower_letter(q->type)) return nullptr;
    PLAIN_EQUAL equal = plain_equal_by_letter[byte];
    if (equal == nullptr || p->data.word == nullptr || q->data.word == nullptr || !VALUE_DEPTH_GUARD::has_room())
        return nullptr;
    return equal;
}

bool members_equal(MEMBER_TABLE* a, MEMBER_TABLE* b) {
    if (a == nullptr || b == nullptr) return a == b;
    if (a->slot_count != b->slot_count) return false;
    for (int s = 0; s < a->slot_count; ++s) {
        MEMBER_LIST* x = a->slots()[s].list;
        MEMBER_LIST* y = b->slots()[s].list;
        if (x == nullptr || y == nullptr) {
            if (x != y) return false;
            continue;
        }
        if (x->count != y->count) return false;
        for (int m = 0; m < x->count; ++m) {
            OBJECT* p = x->members()[m];
            OBJECT* q = y->members()[m];
            if (p == nullptr || q == nullptr) {
                if (p != q) return false;
            } else if (PLAIN_EQUAL equal = plain_pair_equal(p, q)) {
                if (!equal(p, q)) return false;
            } else if (!objects_equal(p, q, false)) {
                return false;
            }
        }
    }
    return true;
}

// Whether two instances differ in their first members, a pair of plain
// values (plain_pair_equal): members_equal would answer false at that pair,
// before anything is paired. The usual outcome of `==` on records, and of
// the equality that a sort asks after a user `<` said no.
bool first_members_differ(const OBJECT* x, const OBJECT* y) {
    const MEMBER_TABLE* a = x->data.instance->members;
    const MEMBER_TABLE* b = y->data.instance->members;
    if (a == nullptr || b == nullptr || a->slot_count != b->slot_count || a->slot_count == 0) return false;
    const MEMBER_LIST* first = a->slots()[0].list;
    const MEMBER_LIST* second = b->slots()[0].list;
    if (first == nullptr || second == nullptr || first->count != second->count || first->count == 0) return false;
    OBJECT* p = first->members()[0];
    OBJECT* q = second->members()[0];
    if (p == nullptr || q == nullptr) return false;
    // Two ints, the usual first members, compared without the payload
    // table: what plain_pair_equal and the int row's equality ask.
    if (p->type == TYPE_LETTER::INT && q->type == TYPE_LETTER::INT && p->links == nullptr && q->links == nullptr &&
        p->has_int_payload() && q->has_int_payload() && fast_paths_on && VALUE_DEPTH_GUARD::has_room())
        return !p->int_equals(q);
    PLAIN_EQUAL equal = plain_pair_equal(p, q);
    return equal != nullptr && !equal(p, q);
}

// Links paired so far, by every comparison: a comparison during which none
// was paired has no link whose pairing could fail to correspond.
unsigned long paired_links = 0;

// values_equal_by_type with the definedness of x, which the caller has read.
bool values_equal_marked(OBJECT* x, OBJECT* y, bool x_defined);

}  // namespace

bool objects_equal(OBJECT* a, OBJECT* b, bool top_level) {
    // The elements of a container are mostly plain values: compared by their
    // payloads, what the rest of this test ends in for them, without the
    // level's bookkeeping.
    if (!top_level) {
        if (PLAIN_EQUAL equal = plain_pair_equal(a, b)) return equal(a, b);
    }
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
            partners_set++;
        }
    } else if (a_reference || b_reference) {
        if (!top_level) return false;
        if (a_reference) x = a->data.target;
        if (b_reference) y = b->data.target;
    }
    if (lower_letter(x->type) != lower_letter(y->type)) return false;
    bool defined = x->is_defined();
    if (defined != y->is_defined()) return false;
    if (!top_level) return a->partner() != nullptr || values_equal_marked(x, y, defined);
    if (defined && lower_letter(x->type) == TYPE_LETTER::INSTANCE && instances_differ_at_first(x, y)) return false;
    if (holds_no_objects(lower_letter(x->type))) {
        bool result = values_equal_marked(x, y, defined);
        x->set_partner(nullptr);
        return result;
    }
    PARTNER_RESET reset(x);
    unsigned long links_before = paired_links;
    return values_equal_marked(x, y, defined) && (paired_links == links_before || check_partners(x, false));
}

// No side record on x: values_equal_marked would pair nothing with it.
bool instances_differ_at_first(const OBJECT* x, const OBJECT* y) {
    return x->links == nullptr && first_members_differ(x, y);
}

bool objects_not_equal(OBJECT* left, OBJECT* right) { return !objects_equal(left, right, true); }

bool values_equal_by_type(OBJECT* x, OBJECT* y) { return values_equal_marked(x, y, x->is_defined()); }

namespace {

bool values_equal_marked(OBJECT* x, OBJECT* y, bool x_defined) {
    x->set_partner(y);
    if (x->partner() != nullptr) partners_set++;
    if (!x_defined && !y->is_defined()) return true;
    TYPE_LETTER c = lower_letter(x->type);
    switch (letter_kind(c)) {
    case LETTER_KIND::PAYLOAD: return payload_row(c).equal(x, y);
    case LETTER_KIND::INSTANCE: return members_equal(x->data.instance->members, y->data.instance->members);
    // The target of an alias may itself be a reference: the same object.
    case LETTER_KIND::LINK: return x->final_target() == y->final_target();
    case LETTER_KIND::STATE: return true;  // any without a value
    }
    return true;
}

// Clears the partners of an instance whose members hold no objects (the
// record of the sort's comparisons): the walk below would visit it and its
// members and nothing else. False, with nothing done, for any other object.
bool cleared_flat_instance(OBJECT* object) {
    if (lower_letter(object->type) != TYPE_LETTER::INSTANCE || object->data.instance == nullptr) return false;
    const MEMBER_TABLE* table = object->data.instance->members;
    if (table == nullptr) return false;
    if (!table->all_members([](const OBJECT* member) { return holds_no_objects(lower_letter(member->type)); }))
        return false;
    object->set_partner(nullptr);
    table->all_members([](OBJECT* member) {
        member->set_partner(nullptr);
        return true;
    });
    return true;
}

}  // namespace

bool check_partners(OBJECT* object, bool reset) {
    if (reset && cleared_flat_instance(object)) return true;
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
