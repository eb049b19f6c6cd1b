/*
 * Checks call arguments before a routine uses them, and reads int arguments as machine integers. A
 * check returns nullptr on success, otherwise a message text that the checks here build in one
 * shared buffer, so a caller must use or copy that text before another check fails. The checks
 * build on one another: type checks fall back on the emptiness or definedness checks, which look
 * at the value behind aliases and links. The int readers take the number from the object's word,
 * its kept text or its limbs, whichever it has. A last routine decides which object a parameter
 * binds to and in which mode.
 */
#include <climits>
#include <cstdint>

#include "base/messages.h"
#include "base/run_scoped.h"
#include "eval/call_args.h"
#include "eval/eval_args.h"
#include "front/display.h"
#include "number/big_int.h"
#include "object/any2.h"
#include "object/object.h"

namespace {

// The argument buffer: the text of the last failing argument check.
RUN_SCOPED<STRING> argument_buffer;

// Replaces the shared buffer, so the pointer from an earlier failure must no longer be used.
// Callers pass the argument's number counted from 1, hence their i + 1.
const char* fail(MESSAGE_KEY key, int number) {
    argument_buffer = STRING(0, message_text(key), number);
    return argument_buffer.text();
}

// The letter of an object seen through at most one link step, lowered.
TYPE_LETTER component_letter(OBJECT* object) {
    if (is_link_letter(object->type) && object->data.target != nullptr) object = object->data.target;
    return lower_letter(object->type);
}

// Takes the same single link step as component_letter, so the object whose type was tested is also
// the one whose value is read.
OBJECT* component_value(OBJECT* object) {
    if (is_link_letter(object->type) && object->data.target != nullptr) return object->data.target;
    return object;
}

}  // namespace

// Hands out the buffer itself, not a copy: writing through the reference changes the text that the
// checks return pointers into.
STRING& argument_message_buffer() { return argument_buffer; }

// Returns nullptr both for an item without an object and for a link without a target, so a caller
// must test the result or run check_arg_defined first.
OBJECT* argument_value(const CALL_ARGS* args, int i) {
    OBJECT* object = args->items[i].object;
    if (object == nullptr) return nullptr;
    object = object->follow_alias_chain_then_reference();
    if (object != nullptr && is_link_letter(object->type)) object = object->data.target;
    return object;
}

namespace {

// int_value_32 of a value without a kept text: its text would be canonical,
// so the limbs give the same result without building it.
int limbs_value_32(const BIG_INT& value) {
    std::size_t n = value.limb_count();
    const LIMB* limbs = value.limb_data();
    // The limbs are stored lowest first, so limbs 5 and 2 mean 2 * LIMB_BASE + 5. Three or more
    // limbs are not added up: 2147483648 stands for "too large", since it saturates under either
    // sign below.
    long long magnitude = n == 0   ? 0
                          : n == 1 ? limbs[0]
                          : n == 2 ? static_cast<long long>(limbs[1]) * LIMB_BASE + limbs[0]
                                   : 2147483648LL;
    if (value.is_negative()) return magnitude >= 2147483648LL ? INT32_MIN : static_cast<int>(-magnitude);
    return magnitude > 2147483647LL ? INT32_MAX : static_cast<int>(magnitude);
}

// The magnitude of the number a kept text gives ("+5", "007": the text the
// program wrote), read up to `cap` at most; its sign in `negative`.
long long kept_text_magnitude(const char* text, long long cap, bool& negative) {
    negative = *text == '-';
    if (*text == '-' || *text == '+') text++;
    long long magnitude = 0;
    // Reading stops at the first character that is not a digit; a text without digits gives 0, and
    // "007" gives 7.
    for (; *text >= '0' && *text <= '9'; text++) {
        int digit = *text - '0';
        // Tested before the multiplication, so magnitude cannot overflow or pass the cap. With cap
        // 2147483648 and magnitude 214748364, a next digit 8 is still taken and gives exactly the
        // cap, while a 9 returns the cap at once.
        if (magnitude > (cap - digit) / 10) return cap;
        magnitude = magnitude * 10 + digit;
    }
    return magnitude;
}

}  // namespace

int int_value_32(const OBJECT* int_object) {
    // A number kept in the word has no text: its value, saturated.
    if (int_object->holds_int_word()) {
        long long word = int_object->int_word();
        return word < INT32_MIN ? INT32_MIN : word > INT32_MAX ? INT32_MAX : static_cast<int>(word);
    }
    // The number returned by int_number may live in scratch, so scratch has to last until the
    // value has been read.
    BIG_INT scratch;
    return int_value_32(int_object->int_number(scratch));
}

int int_value_32(const BIG_INT& value) {
    // The usual number, below one limb's base and at least 0, is its value.
    long long small;
    if (value.small_index(small)) return static_cast<int>(small);
    if (value.kept_text() == nullptr) return limbs_value_32(value);
    bool negative;
    // The cap lies one above INT32_MAX, which is enough for both signs: "-2147483648" and anything
    // lower give INT32_MIN, "2147483648" and anything higher give INT32_MAX.
    long long magnitude = kept_text_magnitude(value.kept_text(), 2147483648LL, negative);
    if (negative) return magnitude >= 2147483648LL ? INT32_MIN : static_cast<int>(-magnitude);
    return magnitude > 2147483647LL ? INT32_MAX : static_cast<int>(magnitude);
}

long long int_value_64(const OBJECT* int_object) {
    if (int_object->holds_int_word()) return int_object->int_word();
    BIG_INT scratch;
    const BIG_INT& value = int_object->int_number(scratch);
    if (const char* text = value.kept_text()) {
        bool negative;
        long long magnitude = kept_text_magnitude(text, LLONG_MAX, negative);
        return negative ? -magnitude : magnitude;
    }
    std::size_t n = value.limb_count();
    const LIMB* limbs = value.limb_data();
    // More than two limbs are not combined; the sign alone picks the end of the range.
    if (n > 2) return value.is_negative() ? LLONG_MIN : LLONG_MAX;
    long long magnitude = n == 0 ? 0 : n == 1 ? limbs[0] : static_cast<long long>(limbs[1]) * LIMB_BASE + limbs[0];
    return value.is_negative() ? -magnitude : magnitude;
}

const char* check_arg_count(const CALL_ARGS* args, int n) { return count_message(argument_buffer, args->count, n); }

const char* check_arg_count_range(const CALL_ARGS* args, int min, int max) {
    return count_range_message(argument_buffer, args->count, min, max);
}

// A missing object and an undefined value give the same message.
const char* check_arg_defined(const CALL_ARGS* args, int i) {
    OBJECT* object = argument_value(args, i);
    if (object != nullptr && object->is_defined()) return nullptr;
    return fail("tesargnicdef", i + 1);
}

// Reports the failing argument with the lowest index; a call without arguments passes.
const char* check_all_args_defined(const CALL_ARGS* args) {
    for (int i = 0; i < args->count; i++) {
        if (const char* failure = check_arg_defined(args, i)) return failure;
    }
    return nullptr;
}

const char* check_arg_not_empty(const CALL_ARGS* args, int i) {
    // Must come first: the next step calls is_empty on the argument's value without a null test,
    // which only a passed definedness check allows.
    if (const char* failure = check_arg_defined(args, i)) return failure;
    if (!argument_value(args, i)->is_empty()) return nullptr;
    return fail("tesarglee", i + 1);
}

const char* check_all_args_not_empty(const CALL_ARGS* args) {
    for (int i = 0; i < args->count; i++) {
        if (const char* failure = check_arg_not_empty(args, i)) return failure;
    }
    return nullptr;
}

namespace {

// Whether argument i passes the checks of its type at once: a value of one
// of the letters, defined, and not empty where that is asked. Every other
// argument goes through the checks one by one, which name the first that
// fails.
bool passes_type_check(const CALL_ARGS* args, int i, TYPE_LETTER letter1, TYPE_LETTER letter2, bool not_empty) {
    OBJECT* object = argument_value(args, i);
    if (object == nullptr) return false;
    TYPE_LETTER letter = lower_letter(object->type);
    return (letter == letter1 || letter == letter2) && object->is_defined() && (!not_empty || !object->is_empty());
}

}  // namespace

// Goes from cheapest to most exact: a plain int in place, then all conditions at once, and only
// then the separate checks that find the message to give.
const char* check_arg_type(const CALL_ARGS* args, int i, TYPE_LETTER letter, bool not_empty) {
    // An int variable with a number, the usual index and count, has no link
    // to follow and no payload row to ask.
    const OBJECT* given = args->items[i].object;
    if (letter == TYPE_LETTER::INT && given != nullptr && given->type == TYPE_LETTER::INT && given->has_int_payload() &&
        (!not_empty || !given->int_is_empty()))
        return nullptr;
    if (passes_type_check(args, i, letter, letter, not_empty)) return nullptr;
    const char* failure = not_empty ? check_arg_not_empty(args, i) : check_arg_defined(args, i);
    if (failure != nullptr) return failure;
    // The value cannot be null here, because both checks above refuse a missing one. Reaching the
    // message therefore means a defined value of the wrong type.
    if (lower_letter(argument_value(args, i)->type) == letter) return nullptr;
    argument_buffer = STRING(0, message_text("erwtesargtyp"), i + 1, letter_type_name(letter));
    return argument_buffer.text();
}

// Works like check_arg_type without the shortcut for plain ints; undefined or empty arguments are
// reported before a wrong type, and the type message names both accepted types.
const char* check_arg_type_either(const CALL_ARGS* args, int i, TYPE_LETTER letter1, TYPE_LETTER letter2,
                                  bool not_empty) {
    if (passes_type_check(args, i, letter1, letter2, not_empty)) return nullptr;
    const char* failure = not_empty ? check_arg_not_empty(args, i) : check_arg_defined(args, i);
    if (failure != nullptr) return failure;
    TYPE_LETTER letter = lower_letter(argument_value(args, i)->type);
    if (letter == letter1 || letter == letter2) return nullptr;
    argument_buffer =
        STRING(0, message_text("erwtesargtyptyp"), i + 1, letter_type_name(letter1), letter_type_name(letter2));
    return argument_buffer.text();
}

// The caller must already have established that argument i is a defined any2, because the pair is
// read without a test. The outputs are written only when both components are ints, and values
// beyond 32 bits saturate: 3000000000 arrives as 2147483647.
const char* check_arg_pair_types(const CALL_ARGS* args, int i, int& first, int& second) {
    OBJECT* pair = argument_value(args, i);
    OBJECT* one = &pair->data.pair->first;
    OBJECT* two = &pair->data.pair->second;
    if (component_letter(one) != TYPE_LETTER::INT) {
        argument_buffer = STRING(0, message_text("erwtesargtyperseletyp"), i + 1, "any2", "int");
        return argument_buffer.text();
    }
    if (component_letter(two) != TYPE_LETTER::INT) {
        argument_buffer = STRING(0, message_text("erwtesargtypzweeletyp"), i + 1, "any2", "int");
        return argument_buffer.text();
    }
    first = int_value_32(component_value(one));
    second = int_value_32(component_value(two));
    return nullptr;
}

// With check_defined set, an undefined argument is reported as such even if it is also not a
// variable.
const char* check_arg_is_variable(const CALL_ARGS* args, int i, bool check_defined) {
    if (check_defined) {
        if (const char* failure = check_arg_defined(args, i)) return failure;
    }
    if (!is_constant_mode(args->items[i].mode)) return nullptr;
    return fail("erwvartesarg", i + 1);
}

// Chooses the object and binding mode for one argument. Without transfer, the end of the alias
// chain is bound by VALUE or REFERENCE; with transfer, the passed object itself is bound as
// CALL_ALIAS, unless its mode is constant.
void resolve_call_arg(const CALL_ARGS* args, TREE_NODE* node, int i, bool transfer, bool input, OBJECT*& object,
                      ASSIGN& binding_mode) {
    const CALL_ARG& item = args->items[i];
    if (transfer) {
        check_mutable(node, item, "", message_text(input ? MESSAGE_KEY("uebinpvar") : MESSAGE_KEY("uebvaroutobjarg")),
                      true);
    }
    OBJECT* end = item.object->follow_alias_chain();
    if (!transfer && is_alias_letter(item.object->type)) {
        object = end;
        binding_mode = is_reference_letter(end->type) ? ASSIGN::REFERENCE : ASSIGN::VALUE;
        return;
    }
    // Comes before the transfer branch, so an item in a constant mode that gets this far is not
    // bound as CALL_ALIAS even when transfer is set.
    if (is_constant_mode(item.mode)) {
        object = end;
        binding_mode = is_reference_letter(end->type) ? ASSIGN::REFERENCE : ASSIGN::VALUE;
        return;
    }
    if (transfer) {
        bool input_like =
            item.mode == PASS::VARIABLE_INPUT || item.mode == PASS::VARIABLE_OUTPUT || item.mode == PASS::LINK_RESULT;
        // Starts from the passed object, not from end: the alias chain is left unfollowed, and a
        // link is stepped through only for the three modes listed above.
        object = item.object;
        if (input_like && is_link_letter(object->type)) object = object->data.target;
        binding_mode = ASSIGN::CALL_ALIAS;
        return;
    }
    object = end;
    // The mode depends on what a link points to, yet the object handed back stays the link itself.
    // A link to a simple type is thus bound by VALUE, a link to any other type by REFERENCE.
    OBJECT* behind = is_link_letter(end->type) ? end->data.target : end;
    binding_mode = is_simple_type(behind, true) ? ASSIGN::VALUE : ASSIGN::REFERENCE;
}
