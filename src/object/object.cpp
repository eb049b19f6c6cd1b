#include "object/object.h"

#include "object/code_context.h"
#include "object/instance.h"
#include "object/payload.h"
#include "object/tree_services.h"

bool link_resolution = true;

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

OBJECT::OBJECT(char letter) : type(letter) {
    data.word = nullptr;
    if (letter == 'V') return;
    if (lower_letter(letter) == 'k') data.instance = new INSTANCE_HEADER{};
    allocate_payload_like(nullptr);
}

OBJECT::OBJECT(OBJECT* source) : type(source->type) {
    data.word = nullptr;
    if (lower_letter(type) == 'k') data.instance = new INSTANCE_HEADER{nullptr, source->data.instance->type};
    try {
        copy_value(source, true);
    } catch (...) {
        discard_partial_value();
        throw;
    }
}

OBJECT::OBJECT(INSTANCE_HEADER* header) : type('k') { data.instance = header; }

OBJECT::OBJECT(OBJECT* source, ASSIGN assignment_mode) : type('v') {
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
    release(true);
    if (type == 'k') delete data.instance;
}

void OBJECT::bind(OBJECT* source, ASSIGN assignment_mode) {
    char s = source->type;
    OBJECT* resolved = source->follow_one_link();
    switch (assignment_mode) {
        case ASSIGN::LOOP_VALUE:
        case ASSIGN::VALUE: copy_value(resolved, false); break;
        case ASSIGN::REFERENCE: link_to(resolved, 'p'); break;
        case ASSIGN::MOVE: steal_payload(resolved); break;
        case ASSIGN::ALIAS: link_to(source, 'q'); break;
        case ASSIGN::REFERENCE_OR_VALUE:
            if (is_reference_letter(s))
                link_to(source->data.target, 'p');
            else
                copy_value(resolved, false);
            break;
        case ASSIGN::LINK_OR_MOVE:
            if (is_reference_letter(s))
                link_to(source->data.target, 'p');
            else if (s == 'q' || s == 'Q')
                link_to(source, 'q');
            else
                steal_payload(resolved);
            break;
        case ASSIGN::CALL_ALIAS: link_to(source, 'j'); break;
        default: break;
    }
}

OBJECT::~OBJECT() {
    context_object_dies(this);
    release(true);
    if (type == 'k') delete data.instance;
}

// ---------------------------------------------------------------------------
// Link resolution: the three rules, written once.

OBJECT* OBJECT::follow_one_link() { return is_link_letter(type) ? data.target : this; }

OBJECT* OBJECT::follow_alias_chain() {
    OBJECT* object = this;
    while (is_alias_letter(object->type)) object = object->data.target;
    return object;
}

OBJECT* OBJECT::follow_alias_chain_then_reference() {
    OBJECT* object = follow_alias_chain();
    return is_reference_letter(object->type) ? object->data.target : object;
}

OBJECT* OBJECT::final_target() {
    OBJECT* object = this;
    while (is_link_letter(object->type)) object = object->data.target;
    return object;
}

// ---------------------------------------------------------------------------
// Payload.

void OBJECT::release(bool detach) {
    if (type == 'V' || type == 'v') {
        if (detach) detach_referrers();
        type = 'V';
        return;
    }
    bool held = is_upper_letter(type);
    if (held) type = lower_letter(type);
    if (detach) detach_referrers();
    char c = type;
    if (c == 'p' || c == 'q' || c == 'j') {
        drop_reference(false);
    } else if (c == 'k') {
        release_member_table(data.instance->members);
        data.instance->members = nullptr;
    } else if (is_payload_letter(c)) {
        free_payload(c, data);
        data.word = nullptr;
    }
    if (held) {
        // A link held by an `any` has taken its target's type; a header it
        // got for that goes with the value.
        if (type == 'k') delete data.instance;
        data.word = nullptr;
        type = 'V';
    }
}

void OBJECT::forget_payload() {
    char c = lower_letter(type);
    if (c == 'k') {
        if (data.instance != nullptr) data.instance->members = nullptr;
    } else if (is_payload_letter(c)) {
        data.word = nullptr;
    }
}

void OBJECT::release_and_forget() {
    release(false);
    forget_payload();
}

bool OBJECT::is_defined() const {
    if (type == 'V') return false;
    char c = lower_letter(type);
    if (c == 'p' || c == 'q' || c == 'j' || c == 'v') return true;
    if (c == 'k') return data.instance != nullptr && data.instance->members != nullptr;
    return data.word != nullptr;
}

bool OBJECT::is_empty() {
    char c = lower_letter(type);
    switch (c) {
    case 'v':
    case 'n':
        return true;
    case 'p':
    case 'q':
    case 'j':
        return false;
    case 'k': return instance_is_empty(this);
    default:
        if (data.word == nullptr) return true;
        return payload_is_empty(this, c);
    }
}

void OBJECT::reset() {
    if (type == 'v' || type == 'V') {
        type = 'v';
        return;
    }
    if (is_upper_letter(type)) {
        release(false);
        type = 'v';
        return;
    }
    char c = type;
    if (c == 'p' || c == 'q' || c == 'j') {
        drop_reference(true);
    } else if (c == 'k') {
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
        if (data.word == nullptr) data = new_payload(c);
        else clear_payload(this, c);
    }
}

void OBJECT::allocate_payload_like(OBJECT* model) {
    if (model == nullptr) {
        char c = lower_letter(type);
        if (c != 'k') data = new_payload(c);
        return;
    }
    if (model->type == 'v' || model->type == 'V') {
        type = model->type;
        data.word = nullptr;
        return;
    }
    char c = lower_letter(model->type);
    type = upper_letter(c);
    if (c == 'k') data.instance = new INSTANCE_HEADER{nullptr, model->data.instance->type};
    else data = new_payload(c);
}

void OBJECT::drop_reference(bool with_value) {
    OBJECT* target = final_target();
    char c = lower_letter(target->type);
    TREE_NODE* instance_type = (c == 'k') ? target->data.instance->type : nullptr;
    unlink_from_target();
    type = c;
    data.word = nullptr;
    if (c == 'k') data.instance = new INSTANCE_HEADER{nullptr, instance_type};
    if (!with_value) return;
    if (c == 'k') {
        OBJECT* prototype = prototype_of(instance_type);
        if (prototype != nullptr) (void)assign_value(prototype);  // its own type: never refused
    } else {
        allocate_payload_like(nullptr);
    }
}
