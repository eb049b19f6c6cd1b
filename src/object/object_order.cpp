#include "object/object_order.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/fast_paths.h"
#include "base/messages.h"
#include "base/str_data.h"
#include "base/run_state.h"
#include "base/run_scoped.h"
#include "storage/value_hash.h"
#include "storage/value_list.h"
#include "number/big_int.h"
#include "number/big_real.h"
#include "object/call_arg.h"
#include "object/instance.h"
#include "object/int_key_sort.h"
#include "object/str_key_sort.h"
#include "object/object_compare.h"
#include "object/object_message.h"
#include "object/object_operators.h"
#include "object/tree_services.h"
#include "object/type_id.h"

namespace {

// The one message built from two table texts (the user operator's result
// checks); the other texts live in the object model's message buffer.
RUN_SCOPED<std::string> joined_message;

const char* side_text(bool left) { return message_text(left ? MESSAGE_KEY("lin") : MESSAGE_KEY("rec")); }

const char* user_operator_message(MESSAGE_KEY second_key, const char* type_name) {
    joined_message = object_message_format("operkledattyp", type_name);
    joined_message += message_text(second_key);
    return joined_message.c_str();
}

// Deletes the owned values of a result list and empties it on every way
// out, an error of the user's operator included.
class RESULT_RELEASE {
public:
    explicit RESULT_RELEASE(RESULT_LIST& list) : list(list) {}
    ~RESULT_RELEASE() {
        for (CALL_ARG& item : list)
            if (item.owned) delete item.object;
        list.clear();
    }
    RESULT_RELEASE(const RESULT_RELEASE&) = delete;
    RESULT_RELEASE& operator=(const RESULT_RELEASE&) = delete;

private:
    RESULT_LIST& list;
};

// The operator `<` of a user-defined type, which must give one bool. With
// `ready` (a sort's), the operands are defined instances of one type letter,
// their alias chains followed, and the sort's ready call is asked first.
const char* user_less(OBJECT* left, OBJECT* right, bool& result, READY_LESS* ready = nullptr) {
    RESULT_LIST values;
    RESULT_RELEASE release(values);
    OPERATOR_TRUTH truth;
    CALL_OUTCOME call = CALL_OUTCOME::performed();
    if (ready == nullptr || !tree_services.run_ready_less(*ready, left, right, values, truth))
        call = tree_services.call_user_operator(run.current_statement, "<", CALL_ARG(left, PASS::CONSTANT_INPUT, false),
                                                CALL_ARG(right, PASS::CONSTANT_INPUT, false), &values, &truth);
    if (truth.read) {
        result = truth.value;
        return nullptr;
    }
    // The type's name only for a message: a sort asks `<` very often. No
    // operator is refused as an operator without a result is.
    if (!call.answered || values.count == 0) return object_message_format("fehopekledattyp", type_name_of(left, 0));
    if (values.count > 1) return user_operator_message("erwgen1erg", type_name_of(left, 0));
    OBJECT* value = values.head->item.object->follow_alias_chain_then_reference();
    if (lower_letter(value->type) != TYPE_LETTER::BOOL)
        return user_operator_message("erwbooerg", type_name_of(left, 0));
    result = value->bool_value() != 0;
    return nullptr;
}

/*
 * Lists are ordered by their first element pair that is ordered either way.
 * Asking `<` and then `>` of every pair, as the definition reads, makes the
 * work on nested lists double with every level (`>` asks `<` again); so
 * pairs of lists are compared once, three ways, and `>` of two lists is
 * derived from the same walk. The outcomes are those of the definition:
 * a pair decides `<` or `>`; a list that runs out first is less; lists of
 * one length whose pairs decide nothing are greater exactly when they are
 * not equal.
 */
enum class ORDER { LESS, GREATER, NEITHER };

const char* order_elements(OBJECT* left, OBJECT* right, ORDER& order);

// `left` and `right` are the operands as given (for the equality at the
// end); `a` and `b` their lists. Without `distinguish` two lists that run out
// together are NEITHER whether equal or not (the caller only asks for LESS).
const char* order_lists(OBJECT* left, OBJECT* right, VALUE_LIST* a, VALUE_LIST* b, bool distinguish, ORDER& order) {
    VALUE_DEPTH_GUARD depth;
    VALUE_LIST_NODE* x = a->head;
    VALUE_LIST_NODE* y = b->head;
    for (;; x = x->next, y = y->next) {
        if (y == nullptr) {
            bool greater = x != nullptr || (distinguish && objects_not_equal(left, right));
            order = greater ? ORDER::GREATER : ORDER::NEITHER;
            return nullptr;
        }
        if (x == nullptr) {
            order = ORDER::LESS;
            return nullptr;
        }
        if (const char* message = order_elements(&x->value, &y->value, order)) return message;
        if (order != ORDER::NEITHER) return nullptr;
    }
}

const char* order_elements(OBJECT* left, OBJECT* right, ORDER& order) {
    OBJECT* x = left->follow_one_link();
    TYPE_LETTER letter = lower_letter(x->type);
    if (letter == TYPE_LETTER::LIST || letter == TYPE_LETTER::ARGS) {
        if (const char* message = check_binary_operands(left, right, "<")) return message;
        return order_lists(left, right, x->data.list, right->follow_one_link()->data.list, true, order);
    }
    bool decided = false;
    if (const char* message = op_less(left, right, decided)) return message;
    if (decided) {
        order = ORDER::LESS;
        return nullptr;
    }
    if (const char* message = op_greater(left, right, decided)) return message;
    order = decided ? ORDER::GREATER : ORDER::NEITHER;
    return nullptr;
}

bool is_list_letter(TYPE_LETTER lower) { return lower == TYPE_LETTER::LIST || lower == TYPE_LETTER::ARGS; }

}  // namespace

const char* check_operand_defined(OBJECT* object, bool left, const char* operator_text) {
    if (object->follow_one_link()->is_defined()) return nullptr;
    return object_message_format("opeopeistund", operator_text, side_text(left));
}

const char* check_operand_not_empty(OBJECT* object, bool left, const char* operator_text) {
    if (!object->follow_one_link()->is_empty()) return nullptr;
    return object_message_format("opeopeistlee", operator_text, side_text(left));
}

const char* check_binary_operands(OBJECT* left, OBJECT* right, const char* operator_text) {
    if (const char* message = check_operand_defined(left, true, operator_text)) return message;
    if (const char* message = check_operand_defined(right, false, operator_text)) return message;
    TYPE_LETTER letter = lower_letter(left->follow_one_link()->type);
    if (letter != lower_letter(right->follow_one_link()->type)) return incompatible_types_message(operator_text);
    if (letter == TYPE_LETTER::INT || letter == TYPE_LETTER::REAL || letter == TYPE_LETTER::CHAR) {
        if (const char* message = check_operand_not_empty(left, true, operator_text)) return message;
        if (const char* message = check_operand_not_empty(right, false, operator_text)) return message;
    }
    return nullptr;
}

const char* incompatible_types_message(const char* operator_text) {
    return object_message_format("opeinkdattyp", operator_text);
}

const char* operator_undefined_message(const char* operator_text, const char* type_name) {
    return object_message_format("openicdeffuedattyp", operator_text, type_name);
}

const char* unary_operator_undefined_message(const char* operator_text, const char* type_name) {
    return object_message_format("unaopenicdeffuedattyp", operator_text, type_name);
}

namespace {

// `<` of operands that passed the operand checks, which are the same for
// every comparison operator but for the operator's text in the message.
const char* less_of_checked(OBJECT* left, OBJECT* right, bool& result) {
    OBJECT* a = left->follow_one_link();
    OBJECT* b = right->follow_one_link();
    switch (lower_letter(a->type)) {
    case TYPE_LETTER::CHAR:
        result = static_cast<signed char>(a->char_value()) < static_cast<signed char>(b->char_value());
        return nullptr;
    case TYPE_LETTER::INT: result = a->int_less(b); return nullptr;
    case TYPE_LETTER::REAL: result = a->data.real_value->less(*b->data.real_value); return nullptr;
    case TYPE_LETTER::STR:
        // strcmp orders by unsigned bytes.
        result = std::strcmp(a->data.str->text.text(), b->data.str->text.text()) < 0;
        return nullptr;
    case TYPE_LETTER::SET: result = a->data.hash->is_proper_subset_of(b->data.hash); return nullptr;
    case TYPE_LETTER::LIST:
    case TYPE_LETTER::ARGS: {
        ORDER order;
        if (const char* message = order_lists(left, right, a->data.list, b->data.list, false, order)) return message;
        result = order == ORDER::LESS;
        return nullptr;
    }
    case TYPE_LETTER::INSTANCE: return user_less(left, right, result);
    default: return operator_undefined_message("<", type_name_of(left, 0));
    }
}

// Numbers, characters and texts are ordered wholly ("-0" equal to 0): of
// two such values that passed the operand checks, one is greater exactly
// when the other is less, and the orderings need no test of equality.
bool wholly_ordered(TYPE_LETTER letter) {
    return letter == TYPE_LETTER::INT || letter == TYPE_LETTER::REAL || letter == TYPE_LETTER::CHAR ||
           letter == TYPE_LETTER::STR;
}

}  // namespace

const char* op_less(OBJECT* left, OBJECT* right, bool& result) {
    OBJECT* a = left->follow_one_link();
    OBJECT* b = right->follow_one_link();
    // Two ints with values, the common operands of a comparison in a loop or
    // a search: every operand check passes for them.
    if (holds_plain_int(a) && holds_plain_int(b)) {
        result = a->int_less(b);
        return nullptr;
    }
    if (const char* message = check_binary_operands(left, right, "<")) return message;
    return less_of_checked(left, right, result);
}

const char* op_less_equal(OBJECT* left, OBJECT* right, bool& result) {
    if (const char* message = check_binary_operands(left, right, "<=")) return message;
    if (fast_paths_on && wholly_ordered(lower_letter(left->follow_one_link()->type))) {
        bool greater = false;
        if (const char* message = less_of_checked(right, left, greater)) return message;
        result = !greater;
        return nullptr;
    }
    bool less = false;
    // The checks of `<` are those just passed.
    if (const char* message = less_of_checked(left, right, less)) return message;
    result = less || objects_equal(left, right, true);
    return nullptr;
}

const char* op_greater(OBJECT* left, OBJECT* right, bool& result) {
    OBJECT* a = left->follow_one_link();
    OBJECT* b = right->follow_one_link();
    // Two ints with values, the common operands of a comparison in a loop or
    // a search: every operand check passes for them.
    if (holds_plain_int(a) && holds_plain_int(b)) {
        result = b->int_less(a);
        return nullptr;
    }
    if (const char* message = check_binary_operands(left, right, ">")) return message;
    TYPE_LETTER letter = lower_letter(a->type);
    if (letter == TYPE_LETTER::SET) {
        result = a->data.hash->is_proper_superset_of(b->data.hash);
        return nullptr;
    }
    if (is_list_letter(letter)) {
        ORDER order;
        if (const char* message = order_lists(left, right, a->data.list, b->data.list, true, order)) return message;
        result = order == ORDER::GREATER;
        return nullptr;
    }
    if (fast_paths_on && wholly_ordered(letter)) return less_of_checked(right, left, result);
    bool less = false;
    // The checks of `<` are those just passed.
    if (const char* message = less_of_checked(left, right, less)) return message;
    result = !less && objects_not_equal(left, right);
    return nullptr;
}

const char* op_greater_equal(OBJECT* left, OBJECT* right, bool& result) {
    if (const char* message = check_binary_operands(left, right, ">=")) return message;
    OBJECT* a = left->follow_one_link();
    if (lower_letter(a->type) == TYPE_LETTER::SET) {
        result = a->data.hash->is_superset_of(right->follow_one_link()->data.hash);
        return nullptr;
    }
    bool less = false;
    // The checks of `<` are those just passed.
    if (const char* message = less_of_checked(left, right, less)) return message;
    result = !less;
    return nullptr;
}

namespace {

// `<=` of two instances of one type letter, neither a link, as op_less_equal
// decides it: the operand checks that can fail for an instance, in their
// order, then the type's `<`, and equality only when that says no.
REFUSABLE<bool> instance_at_most(OBJECT* a, OBJECT* b, READY_LESS* ready) {
    // What is_defined asks of an instance, read here: a sort asks it twice
    // per comparison.
    auto defined = [](const OBJECT* x) { return x->data.instance != nullptr && x->data.instance->members != nullptr; };
    if (!defined(a)) return {false, check_operand_defined(a, true, "<=")};
    if (!defined(b)) return {false, check_operand_defined(b, false, "<=")};
    bool less = false;
    if (const char* refusal = user_less(a, b, less, ready)) return {false, refusal};
    if (less) return {true};
    // The usual pair that `<` says no to differs in its first members. The
    // operator may have retyped or cleared either, so both are asked again.
    if (lower_letter(a->type) == TYPE_LETTER::INSTANCE && lower_letter(b->type) == TYPE_LETTER::INSTANCE &&
        defined(a) && defined(b) && instances_differ_at_first(a, b))
        return {false};
    return {objects_equal(a, b, true)};
}

}  // namespace

REFUSABLE<bool> compare_for_sort(OBJECT* left, OBJECT* right, READY_LESS* ready) {
    OBJECT* a = left->follow_alias_chain();
    OBJECT* b = right->follow_alias_chain();
    if (a == b) return {true};
    if (a->type != b->type) return {false, message_text("inkdattyp")};
    if (lower_letter(a->type) == TYPE_LETTER::INSTANCE) return instance_at_most(a, b, ready);
    // Two ints with values, the common case of a sort: compared directly,
    // with the outcome of `<=`.
    if (a->type == TYPE_LETTER::INT || a->type == held_letter(TYPE_LETTER::INT)) {
        if (a->has_int_payload() && b->has_int_payload() && !a->int_is_empty() && !b->int_is_empty())
            return {!b->int_less(a)};
    }
    // Two strs with values: one comparison of the texts gives `<=`, which
    // is `<` (strcmp orders by unsigned bytes) or equal texts.
    if ((a->type == TYPE_LETTER::STR || a->type == held_letter(TYPE_LETTER::STR)) && a->data.str != nullptr &&
        b->data.str != nullptr)
        return {std::strcmp(a->data.str->text.text(), b->data.str->text.text()) <= 0};
    bool decided = false;
    // An undefined list (a moved-from value) has no elements to walk; `<=`
    // refuses it below.
    if ((a->type == TYPE_LETTER::LIST || a->type == held_letter(TYPE_LETTER::LIST)) && a->is_defined() &&
        b->is_defined()) {
        VALUE_LIST_NODE* x = a->data.list->head;
        VALUE_LIST_NODE* y = b->data.list->head;
        for (;; x = x->next, y = y->next) {
            if (x == nullptr) return {true};
            if (y == nullptr) return {false};
            if (const char* refusal = op_less(&x->value, &y->value, decided)) return {false, refusal};
            if (decided) return {true};
            if (const char* refusal = op_greater(&x->value, &y->value, decided)) return {false, refusal};
            if (decided) return {false};
        }
    }
    if (const char* refusal = op_less_equal(a, b, decided)) return {false, refusal};
    return {decided};
}

namespace {

/*
 * An element of the merges: its object kept beside its index, so that a
 * comparison reads its operands from the run it merges, not through the
 * permutation into the table of objects.
 */
struct SORT_ITEM {
    OBJECT* object;
    int index;
};

// The instance that an element's object holds, read where the object is
// in the cache already; null for every other object.
[[gnu::always_inline]] inline const INSTANCE_HEADER* held_instance(const OBJECT* object) {
    if (object == nullptr || lower_letter(object->type) != TYPE_LETTER::INSTANCE) return nullptr;
    return object->data.instance;
}

/*
 * The elements of a large list lie spread over the memory, and a comparison
 * waits for each object, instance and member table it reads. So the merge
 * brings the elements that follow its step into the cache a stage at a
 * time, each stage reading only what the one before brought in: the object
 * three places ahead, the instance it holds two places ahead, the members
 * of that one place ahead. Past the run's end lie the elements of the
 * merges that follow. A comparison takes far longer than a fetch from the
 * memory.
 */
[[gnu::always_inline]] inline void bring_in(const SORT_ITEM* run, int at, int end) {
    if (at + 6 < end) __builtin_prefetch(run[at + 6].object);
    if (at + 4 < end) {
        if (const INSTANCE_HEADER* header = held_instance(run[at + 4].object)) __builtin_prefetch(header);
    }
    if (at + 2 < end) {
        const INSTANCE_HEADER* header = held_instance(run[at + 2].object);
        if (header != nullptr && header->members != nullptr) __builtin_prefetch(header->members);
    }
}

}  // namespace

const char* sort_objects(OBJECT** objects, int* permutation, int count, bool ascending) {
    if (count < 2) return nullptr;
    if (sort_plain_ints(objects, permutation, count, ascending)) return nullptr;
    if (sort_plain_strs(objects, permutation, count, ascending)) return nullptr;
    // A bottom-up merge sort: n log n comparisons whatever the input, and
    // equal objects keep their order. After a failed comparison no further
    // comparison is made; the merges still running are finished by copying,
    // so the permutation stays one.
    std::vector<SORT_ITEM> items(static_cast<std::size_t>(count));
    for (int p = 0; p < count; ++p)
        items[static_cast<std::size_t>(p)] = SORT_ITEM{objects[permutation[p]], permutation[p]};
    std::vector<SORT_ITEM> buffer(static_cast<std::size_t>(count));
    const char* message = nullptr;
    // A user type's `<`, asked for nearly every pair, is made ready once.
    READY_LESS ready;
    auto stays_before = [&](const SORT_ITEM& left, const SORT_ITEM& right) {
        REFUSABLE<bool> order = ascending ? compare_for_sort(left.object, right.object, &ready)
                                          : compare_for_sort(right.object, left.object, &ready);
        if (order.refused()) message = order.refusal;
        return order.refused() || order.value;
    };
    SORT_ITEM* from = items.data();
    SORT_ITEM* to = buffer.data();
    for (long long width = 1; width < count; width *= 2) {
        for (long long low = 0; low < count; low += 2 * width) {
            int middle = static_cast<int>(std::min<long long>(low + width, count));
            int high = static_cast<int>(std::min<long long>(low + 2 * width, count));
            int i = static_cast<int>(low);
            int j = middle;
            int k = static_cast<int>(low);
            while (i < middle && j < high && message == nullptr) {
                if (stays_before(from[i], from[j])) {
                    bring_in(from, i, count);
                    to[k++] = from[i++];
                } else {
                    bring_in(from, j, count);
                    to[k++] = from[j++];
                }
            }
            while (i < middle) to[k++] = from[i++];
            while (j < high) to[k++] = from[j++];
        }
        std::swap(from, to);
    }
    for (int p = 0; p < count; ++p) permutation[p] = from[p].index;
    return message;
}
