#include "object/object.h"
#include "object/plain_value_end.h"

#include <charconv>

#include "number/big_int.h"

#include "object/code_context.h"
#include "object/death_watch.h"
#include "object/held_value.h"
#include "object/instance.h"
#include "object/payload.h"
#include "object/tree_services.h"

namespace {

// The prototype instance of a user type: the top object of its definition.
OBJECT* prototype_of(TREE_NODE* type) {
    if (type == nullptr || tree_services.prototype_of == nullptr) return nullptr;
    return tree_services.prototype_of(type);
}

// Out of line: the test of every other type then needs no stack frame.
[[gnu::noinline]] bool instance_is_empty(OBJECT* instance) {
    OBJECT* prototype = prototype_of(instance->data.instance->type);
    if (prototype == nullptr) return instance->data.instance->members == nullptr;
    return objects_equal(instance, prototype, true);
}

}  // namespace

OBJECT::OBJECT(TYPE_LETTER letter) : type(letter) {
    start_fresh();
    if (letter == TYPE_LETTER::INT) {
        // The commonest object, made for every computed number.
        data.scalar = EMPTY_INT_WORD;
        return;
    }
    data.word = nullptr;
    if (letter == TYPE_LETTER::RELEASED_ANY) return;
    if (lower_letter(letter) == TYPE_LETTER::INSTANCE) {
        // The header is the whole of an instance without members.
        data.instance = new INSTANCE_HEADER{};
        return;
    }
    allocate_payload_like(nullptr);
}

OBJECT::OBJECT(OBJECT* source) : type(source->type) {
    start_fresh();
    data.word = nullptr;
    if (lower_letter(type) == TYPE_LETTER::INSTANCE)
        data.instance = new INSTANCE_HEADER{nullptr, source->data.instance->type};
    try {
        copy_value(source, true);
    } catch (...) {
        discard_partial_value();
        throw;
    }
}

OBJECT::OBJECT(INSTANCE_HEADER* header) : type(TYPE_LETTER::INSTANCE) {
    start_fresh();
    data.instance = header;
}

OBJECT::OBJECT(OBJECT* source, ASSIGN assignment_mode) : type(TYPE_LETTER::ANY) {
    start_fresh();
    data.word = nullptr;
    try {
        bind(source, assignment_mode);
    } catch (...) {
        discard_partial_value();
        throw;
    }
}

// A constructor that fails part-way (a copy too deep) frees what it built:
// no destructor runs for it.
void OBJECT::discard_partial_value() {
    release(REFERRERS::DETACH);
    if (type == TYPE_LETTER::INSTANCE) delete data.instance;
    delete links;
    links = nullptr;
}

void OBJECT::bind(OBJECT* source, ASSIGN assignment_mode) {
    TYPE_LETTER s = source->type;
    OBJECT* resolved = source->follow_one_link();
    switch (assignment_mode) {
    case ASSIGN::LOOP_VALUE:
    case ASSIGN::VALUE: copy_value(resolved, false); break;
    case ASSIGN::REFERENCE: link_to(resolved, TYPE_LETTER::REFERENCE); break;
    case ASSIGN::MOVE: steal_payload(resolved); break;
    case ASSIGN::ALIAS: link_to(source, TYPE_LETTER::ALIAS); break;
    case ASSIGN::REFERENCE_OR_VALUE:
        if (is_reference_letter(s))
            link_to(source->data.target, TYPE_LETTER::REFERENCE);
        else
            copy_value(resolved, false);
        break;
    case ASSIGN::LINK_OR_MOVE:
        if (is_reference_letter(s))
            link_to(source->data.target, TYPE_LETTER::REFERENCE);
        else if (s == TYPE_LETTER::ALIAS || s == held_letter(TYPE_LETTER::ALIAS))
            link_to(source, TYPE_LETTER::ALIAS);
        else
            steal_payload(resolved);
        break;
    case ASSIGN::CALL_ALIAS: link_to(source, TYPE_LETTER::CALL_ALIAS); break;
    default: break;
    }
}

void OBJECT::tell_death_listeners() {
    context_object_dies(this);
    if (watched) note_watched_death(this);
}

OBJECT::~OBJECT() {
    announce_death();
    // Most objects that die are ints that nothing links to; the elements of
    // large arrays of truths die here too.
    if (end_plain_value(*this)) return;
    // What release(REFERRERS::DETACH) does, less what the object would keep
    // afterwards: a link only leaves its target's list (detaching does
    // that), where release would give it the empty value of its target's
    // type, a header for an instance among it.
    if (type != TYPE_LETTER::RELEASED_ANY && type != TYPE_LETTER::ANY) type = lower_letter(type);
    detach_referrers();
    if (type == TYPE_LETTER::INSTANCE) {
        release_member_table(data.instance->members);
        delete data.instance;
    } else if (is_payload_letter(type)) {
        free_payload(type, data);
    }
    delete links;
}

bool OBJECT::renew_as_fresh_int() {
    if (type != TYPE_LETTER::INT || !has_int_payload() || has_referrers()) return false;
    // Renewed, the object is another value to whoever held on to it.
    announce_death();
    if (int_in_word())
        data.scalar = EMPTY_INT_WORD;
    else
        data.int_value->clear();
    // An int is no link: its record (if any) holds only marks, all reset.
    delete links;
    start_fresh();
    return true;
}

BIG_INT* OBJECT::box_int_word() const {
    auto* number = new BIG_INT();
    if (data.scalar != EMPTY_INT_WORD) number->set_machine_value(int_word());
    // The number stays the same: only where it is kept changes.
    const_cast<OBJECT*>(this)->data.int_value = number;
    return number;
}

const BIG_INT& OBJECT::int_number(BIG_INT& scratch) const {
    if (!int_in_word()) return *data.int_value;
    if (data.scalar == EMPTY_INT_WORD)
        scratch.clear();
    else
        scratch.set_machine_value(int_word());
    return scratch;
}

void OBJECT::copy_int_number(const OBJECT* source) {
    if (int_in_word()) {
        long long value;
        if (source->int_in_word()) {
            data.scalar = source->data.scalar;
            return;
        }
        // A copy drops the kept text; a -0 keeps its sign, which no word does.
        if (source->data.int_value->word_value(value) && fits_int_word(value)) {
            set_int_word(value);
            return;
        }
    }
    if (source->int_in_word()) {
        if (source->data.scalar == EMPTY_INT_WORD)
            int_payload()->clear();
        else
            int_payload()->set_machine_value(source->int_word());
        return;
    }
    int_payload()->copy_from(*source->data.int_value);
}

void OBJECT::append_int_text(std::string& out) const {
    if (!int_in_word()) {
        if (!data.int_value->is_empty()) data.int_value->append_text(out);
        return;
    }
    if (data.scalar == EMPTY_INT_WORD) return;
    char digits[24];
    auto end = std::to_chars(digits, digits + sizeof digits, int_word()).ptr;
    out.append(digits, end);
}

namespace {

// The orders of two ints' numbers where they are not both kept in words:
// out of line, so that the comparison of two words saves no registers.
// A word against a BIG_INT of one (a -0 gives none) compares the values.
[[gnu::noinline]] bool numbers_equal(const OBJECT* a, const OBJECT* b) {
    long long x;
    long long y;
    if (a->int_word_value(x) && b->int_word_value(y)) return x == y;
    BIG_INT mine, theirs;
    return a->int_number(mine).equals(b->int_number(theirs));
}

[[gnu::noinline]] bool number_less(const OBJECT* a, const OBJECT* b) {
    long long x;
    long long y;
    if (a->int_word_value(x) && b->int_word_value(y)) return x < y;
    BIG_INT mine, theirs;
    return a->int_number(mine).less(b->int_number(theirs));
}

}  // namespace

bool OBJECT::int_equals(const OBJECT* other) const {
    // (An empty number equals every zero, as BIG_INT compares them.)
    if (holds_int_word() && other->holds_int_word()) return data.scalar == other->data.scalar;
    return numbers_equal(this, other);
}

bool OBJECT::int_less(const OBJECT* other) const {
    if (holds_int_word() && other->holds_int_word()) return int_word() < other->int_word();
    return number_less(this, other);
}

// ---------------------------------------------------------------------------
// Link resolution: the three rules, written once.

OBJECT* OBJECT::follow_one_link() { return is_link_letter(type) ? data.target : this; }

// ---------------------------------------------------------------------------
// Payload.

void OBJECT::release(REFERRERS referrers) {
    note_proof_change();
    if (type == TYPE_LETTER::RELEASED_ANY || type == TYPE_LETTER::ANY) {
        if (referrers == REFERRERS::DETACH) detach_referrers();
        type = TYPE_LETTER::RELEASED_ANY;
        return;
    }
    bool held = is_upper_letter(type);
    if (held) type = lower_letter(type);
    if (referrers == REFERRERS::DETACH) detach_referrers();
    TYPE_LETTER c = type;
    if (c == TYPE_LETTER::REFERENCE || c == TYPE_LETTER::ALIAS || c == TYPE_LETTER::CALL_ALIAS) {
        drop_reference(DROPPED_LINK::NO_VALUE);
    } else if (c == TYPE_LETTER::INSTANCE) {
        release_member_table(data.instance->members);
        data.instance->members = nullptr;
    } else if (is_payload_letter(c)) {
        free_payload(c, data);
        data.word = nullptr;
    }
    if (held) {
        // A link held by an `any` has taken its target's type; a header it
        // got for that goes with the value.
        if (type == TYPE_LETTER::INSTANCE) delete data.instance;
        data.word = nullptr;
        type = TYPE_LETTER::RELEASED_ANY;
    }
}

void OBJECT::forget_payload() {
    note_proof_change();
    TYPE_LETTER c = lower_letter(type);
    if (c == TYPE_LETTER::INSTANCE) {
        if (data.instance != nullptr) data.instance->members = nullptr;
    } else if (is_payload_letter(c)) {
        data.word = nullptr;
    }
}

bool OBJECT::is_defined() const {
    if (type == TYPE_LETTER::RELEASED_ANY) return false;
    TYPE_LETTER c = lower_letter(type);
    if (c == TYPE_LETTER::REFERENCE || c == TYPE_LETTER::ALIAS || c == TYPE_LETTER::CALL_ALIAS || c == TYPE_LETTER::ANY)
        return true;
    if (c == TYPE_LETTER::INSTANCE) return data.instance != nullptr && data.instance->members != nullptr;
    return data.word != nullptr;
}

bool OBJECT::is_empty() {
    TYPE_LETTER c = lower_letter(type);
    switch (c) {
    case TYPE_LETTER::ANY:
    case TYPE_LETTER::SYS: return true;
    case TYPE_LETTER::REFERENCE:
    case TYPE_LETTER::ALIAS:
    case TYPE_LETTER::CALL_ALIAS: return false;
    case TYPE_LETTER::INSTANCE: return instance_is_empty(this);
    default:
        if (data.word == nullptr) return true;
        return payload_is_empty(this, c);
    }
}

void OBJECT::reset() {
    // Emptying the value destroys what it holds: nothing in it may be held.
    refuse_removal_of_held(this);
    note_proof_change();
    if (type == TYPE_LETTER::ANY || type == TYPE_LETTER::RELEASED_ANY) {
        type = TYPE_LETTER::ANY;
        return;
    }
    if (is_upper_letter(type)) {
        release(REFERRERS::KEEP);
        type = TYPE_LETTER::ANY;
        return;
    }
    TYPE_LETTER c = type;
    if (c == TYPE_LETTER::REFERENCE || c == TYPE_LETTER::ALIAS || c == TYPE_LETTER::CALL_ALIAS) {
        drop_reference(DROPPED_LINK::EMPTY_VALUE);
    } else if (c == TYPE_LETTER::INSTANCE) {
        OBJECT* prototype = prototype_of(data.instance->type);
        if (prototype != nullptr && prototype != this) {
            // The prototype is of the instance's own type: never refused.
            (void)assign_value(prototype);
        } else {
            release_member_table(data.instance->members);
            data.instance->members = nullptr;
        }
    } else if (is_payload_letter(c)) {
        // A moved-from value has no payload to empty: it gets a new one.
        if (data.word == nullptr)
            data = new_payload(c);
        else
            clear_payload(this, c);
    }
}

void OBJECT::allocate_payload_like(OBJECT* model) {
    note_proof_change();
    if (model == nullptr) {
        TYPE_LETTER c = lower_letter(type);
        if (c != TYPE_LETTER::INSTANCE) data = new_payload(c);
        return;
    }
    if (model->type == TYPE_LETTER::ANY || model->type == TYPE_LETTER::RELEASED_ANY) {
        type = model->type;
        data.word = nullptr;
        return;
    }
    TYPE_LETTER c = lower_letter(model->type);
    type = upper_letter(c);
    if (c == TYPE_LETTER::INSTANCE)
        data.instance = new INSTANCE_HEADER{nullptr, model->data.instance->type};
    else
        data = new_payload(c);
}

void OBJECT::drop_reference(DROPPED_LINK result) {
    OBJECT* target = final_target();
    TYPE_LETTER c = lower_letter(target->type);
    TREE_NODE* instance_type = (c == TYPE_LETTER::INSTANCE) ? target->data.instance->type : nullptr;
    unlink_from_target();
    type = c;
    data.word = nullptr;
    if (c == TYPE_LETTER::INSTANCE) data.instance = new INSTANCE_HEADER{nullptr, instance_type};
    if (result == DROPPED_LINK::NO_VALUE) return;
    if (c == TYPE_LETTER::INSTANCE) {
        OBJECT* prototype = prototype_of(instance_type);
        if (prototype != nullptr) (void)assign_value(prototype);  // its own type: never refused
    } else {
        allocate_payload_like(nullptr);
    }
}
