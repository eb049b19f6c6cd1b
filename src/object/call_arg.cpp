#include "object/call_arg.h"

#include <cstring>
#include <memory>

#include "base/str_data.h"
#include "number/big_int.h"
#include "number/big_real.h"
#include "object/any2.h"
#include "object/instance.h"
#include "object/object.h"
#include "object/payload.h"
#include "object/spare_pair.h"
#include "object/tree_services.h"

CALL_ARG CALL_ARG::of_bool(unsigned char truth, PASS mode) {
    OBJECT* object = new OBJECT(TYPE_LETTER::BOOL);
    object->set_bool_value(static_cast<int16_t>(truth));
    return CALL_ARG(object, mode, true);
}

CALL_ARG CALL_ARG::of_char(char value) {
    OBJECT* object = new OBJECT(TYPE_LETTER::CHAR);
    object->set_char_value(value);
    return CALL_ARG(object, PASS::LITERAL, true);
}

CALL_ARG CALL_ARG::of_int(long value) {
    OBJECT* object = new OBJECT(TYPE_LETTER::INT);
    object->set_int_value(value);
    return CALL_ARG(object, PASS::LITERAL, true);
}

CALL_ARG CALL_ARG::of_int(const BIG_INT& value, PASS mode) {
    OBJECT* object = new OBJECT(TYPE_LETTER::INT);
    object->copy_int_number(value);
    return CALL_ARG(object, mode, true);
}

CALL_ARG CALL_ARG::of_real(const BIG_REAL& value) {
    OBJECT* object = new OBJECT(TYPE_LETTER::REAL);
    object->data.real_value->assign(value);
    return CALL_ARG(object, PASS::LITERAL, true);
}

CALL_ARG CALL_ARG::of_str(const char* text) {
    OBJECT* object = new OBJECT(TYPE_LETTER::STR);
    // A new payload has not started reading, and its text takes the
    // literal's storage at once rather than growing into it.
    object->data.str->text = text;
    return CALL_ARG(object, PASS::LITERAL, true);
}

CALL_ARG CALL_ARG::of_oper(char first, char second) {
    OBJECT* object = new OBJECT(TYPE_LETTER::OPER);
    object->set_oper(first, second);
    return CALL_ARG(object, PASS::LITERAL, true);
}

namespace {

// Gives an emptied component of type any the source as the mode makes it,
// then as a reference stays or a copy. A source already in the component's
// own mode goes in at once: the object in between would be one more copy of
// the whole value. Copies into emptied components of type any are never
// refused.
void give_component(OBJECT& component, OBJECT* source, ASSIGN mode) {
    component.reset();
    if (mode == ASSIGN::REFERENCE_OR_VALUE) {
        (void)component.assign(source, ASSIGN::REFERENCE_OR_VALUE);
        return;
    }
    OBJECT made(source, mode);
    (void)component.assign(&made, ASSIGN::REFERENCE_OR_VALUE);
}

}  // namespace

CALL_ARG CALL_ARG::of_pair(OBJECT* first, ASSIGN first_mode, OBJECT* second, ASSIGN second_mode) {
    std::unique_ptr<OBJECT> object(new OBJECT(TYPE_LETTER::PAIR));
    ANY2* pair = object->data.pair;
    give_component(pair->first, first, first_mode);
    give_component(pair->second, second, second_mode);
    return CALL_ARG(object.release(), PASS::LITERAL, true);
}

namespace {

void give_int_component(OBJECT& component, const BIG_INT& value) {
    component.reset();
    component.type = held_letter(TYPE_LETTER::INT);
    component.allocate_payload_like(nullptr);
    component.copy_int_number(value);
}

}  // namespace

CALL_ARG CALL_ARG::of_int_pair(const BIG_INT& first, const BIG_INT& second) {
    if (ANY2* kept = take_spare_pair()) {
        // A released `any` has no payload to make before the pair's goes in.
        auto* object = new OBJECT(TYPE_LETTER::RELEASED_ANY);
        object->type = TYPE_LETTER::PAIR;
        object->data.pair = kept;
        kept->first.copy_int_number(first);
        kept->second.copy_int_number(second);
        return CALL_ARG(object, PASS::LITERAL, true);
    }
    std::unique_ptr<OBJECT> object(new OBJECT(TYPE_LETTER::PAIR));
    ANY2* pair = object->data.pair;
    give_int_component(pair->first, first);
    give_int_component(pair->second, second);
    return CALL_ARG(object.release(), PASS::LITERAL, true);
}

const char* RESULT_LIST::append(OBJECT* source, ASSIGN assignment_mode, bool input, bool output) {
    TYPE_LETTER s = source->type;
    bool link = assignment_mode == ASSIGN::REFERENCE || assignment_mode == ASSIGN::ALIAS || is_alias_letter(s);
    PASS item_mode = link ? (input    ? PASS::VARIABLE_INPUT
                             : output ? PASS::VARIABLE_OUTPUT
                                      : PASS::LINK_RESULT)
                          : (input    ? PASS::CONSTANT_INPUT
                             : output ? PASS::LITERAL
                                      : PASS::CONSTANT_RESULT);
    std::unique_ptr<OBJECT> object(new OBJECT(TYPE_LETTER::ANY));
    // Only variables of a scope may become aliases: the new object counts as
    // one for this assignment.
    object->scope_variable = 1;
    const char* refusal = object->assign(source, assignment_mode);
    object->scope_variable = 0;
    if (refusal != nullptr) return refusal;
    append(CALL_ARG(object.release(), item_mode, true));
    return nullptr;
}

namespace {

// The object differs from a new `any` holding its payload in its letter
// alone.
bool stands_as_new_any(const OBJECT* object) {
    return is_payload_letter(lower_letter(object->type)) && object->links == nullptr &&
           object->mode == PASS::VARIABLE && object->in_output == 0 && object->in_assignment == 0 &&
           object->scope_variable == 0 && object->hash_key == 0 && object->copy_proven == 0 && object->watched == 0;
}

}  // namespace

void RESULT_LIST::append_taken_over(CALL_ARG& owner) {
    OBJECT* source = owner.object;
    if (stands_as_new_any(source)) {
        append(CALL_ARG(source, PASS::CONSTANT_RESULT, true));
        owner.owned = false;
        source->type = held_letter(lower_letter(source->type));
        return;
    }
    std::unique_ptr<OBJECT> object(new OBJECT(source, ASSIGN::MOVE));
    append(CALL_ARG(object.release(), PASS::CONSTANT_RESULT, true));
}

bool is_simple_type(OBJECT* object, bool held) {
    TYPE_LETTER c = object->type;
    if (held && is_upper_letter(c)) c = lower_letter(c);
    switch (c) {
    case TYPE_LETTER::BOOL:
    case TYPE_LETTER::CHAR:
    case TYPE_LETTER::ERROR:
    case TYPE_LETTER::INT:
    case TYPE_LETTER::OPER:
    case TYPE_LETTER::REAL:
    case TYPE_LETTER::STR: return true;
    case TYPE_LETTER::INSTANCE: {
        TREE_NODE* definition = object->data.instance ? object->data.instance->type : nullptr;
        return definition != nullptr && tree_services.is_small_type(definition);
    }
    default: return false;
    }
}
