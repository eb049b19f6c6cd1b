// The built-in functions that need no type handler: the conditional
// expression if(a){b}{c}, the program's arguments (argc, argv) and the
// tests def, empty, ref and alias, which give one bool per argument.
#include <cstdlib>

#include "base/messages.h"
#include "base/run_state.h"
#include "eval/arg_cache.h"
#include "eval/builtin_error.h"
#include "eval/eval_args.h"
#include "eval/object_checks.h"
#include "front/node_list.h"
#include "front/tree_node.h"
#include "number/big_int.h"
#include "object/object.h"

namespace {

// The values of the condition: taken over from the frame that the call
// dispatcher left (all three parts evaluated, the two codes last) or
// evaluated now.
RESULT_LIST* condition_values(TREE_NODE* node, TREE_NODE* condition, const CALL_ARG& context) {
    // A frame with fewer than two values cannot end in the two codes, and one found while the
    // argument node is marked RUNNING is left where it is; in both cases the condition is
    // evaluated anew. A popped frame belongs to the caller from then on.
    RESULT_LIST* top = argument_cache_top(node->left);
    if (top != nullptr && top->count >= 2 && node->left->bracket_kind != BRACKET_KIND::RUNNING)
        return argument_cache_pop(node->left);
    // This list is never pushed on the argument cache, so until it is returned nothing else would
    // free it when the evaluation throws.
    RESULT_LIST* values = new RESULT_LIST;
    try {
        condition->evaluate(context, *values);
    } catch (...) {
        release_values(values);
        throw;
    }
    // Counted like a dispatcher's frame: the two code values follow.
    values->append(CALL_ARG());
    // Two empty values stand in for the codes, so the count means the same on both ways: a
    // condition of one value gives 1 + 2 = 3, one without a value gives 2 and is refused by
    // condition_truth.
    values->append(CALL_ARG());
    return values;
}

// Which code `if` chooses: true, and also an undefined bool, the first.
bool condition_truth(TREE_NODE* node, RESULT_LIST* values) {
    if (values->count < 3) raise_builtin_function(node, message_text("erw1argtypboo"));
    // Only the first value decides; further values of the condition are ignored. Aliases and a
    // reference are followed, so a reference to a bool serves as well as a bool.
    OBJECT* value = values->head->item.object->follow_alias_chain_then_reference();
    if (lower_letter(value->type) != TYPE_LETTER::BOOL) raise_builtin_function(node, message_text("erw1argtypboo"));
    return value->bool_value() != 0;
}

// Owns the condition's values and releases them on every way out, also when condition_truth
// raises. A copy would release the same list twice, so copying is ruled out.
class VALUES_HOLDER {
public:
    explicit VALUES_HOLDER(RESULT_LIST* values) : values(values) {}
    ~VALUES_HOLDER() { release_values(values); }
    VALUES_HOLDER(const VALUES_HOLDER&) = delete;
    VALUES_HOLDER& operator=(const VALUES_HOLDER&) = delete;
    RESULT_LIST* values;
};

// One bool per argument, decided by `test` on the argument's object.
void test_arguments(TREE_NODE* node, const CALL_ARG& context, RESULT_LIST& values, bool (*test)(TREE_NODE*, OBJECT*)) {
    // All arguments are evaluated before the first test runs, and the bools come out in argument
    // order.
    EVAL_ARGS arguments(node->left, context, true);
    check_builtin_function(node, arguments.check_count_range(1, -1));
    for (int i = 0; i < arguments.count; i++) {
        bool truth = test(node, arguments.items[i].object);
        values.append(CALL_ARG::of_bool(truth ? 1 : 0, PASS::LITERAL));
    }
}

// Follows aliases but not a reference, so it is the reference itself that must be defined.
bool test_def(TREE_NODE*, OBJECT* object) { return object->follow_alias_chain()->is_defined(); }

// An undefined value is an error here, not an empty one, so that check must come before is_empty.
bool test_empty(TREE_NODE* node, OBJECT* object) {
    OBJECT* value = object->follow_alias_chain();
    check_builtin_function(node, check_object_defined(node, value));
    return value->is_empty();
}

// The chain is followed only as far as the reference, whose own letter is then tested; an
// undefined one gives false.
bool test_ref(TREE_NODE*, OBJECT* object) {
    OBJECT* value = object->follow_alias_chain();
    return value->is_defined() && is_reference_letter(value->type);
}

// At most one link is followed, the one a CALL_ALIAS adds: following the whole chain would step
// past the very alias that is asked about.
bool test_alias(TREE_NODE*, OBJECT* object) {
    OBJECT* value = (object->type == TYPE_LETTER::CALL_ALIAS || object->type == held_letter(TYPE_LETTER::CALL_ALIAS))
                        ? object->follow_one_link()
                        : object;
    return value->is_defined() && (value->type == TYPE_LETTER::ALIAS || value->type == held_letter(TYPE_LETTER::ALIAS));
}

}  // namespace

void TREE_NODE::builtin_if(const CALL_ARG& context, RESULT_LIST& values) {
    NODE_LIST parts;
    // Without a left child the list stays empty and the count test below raises the error; past
    // that test head->next and tail are sure to exist.
    if (left != nullptr) collect_operands(left, ANY_BRACKET_JOIN, parts);
    if (parts.count != 3) raise_builtin_function(this, message_text("erw3argformif"));
    TREE_NODE* then_code = parts.head->next->node;
    TREE_NODE* else_code = parts.tail->node;
    if (then_code->bracket_kind == BRACKET_KIND::PLAIN || else_code->bracket_kind == BRACKET_KIND::PLAIN) {
        raise_builtin_function(this, message_text("erwcod23arg"));
    }
    TREE_NODE* chosen;
    {
        // The inner block releases the condition's values before the chosen code runs, so nested
        // or recursive code does not pile them up.
        VALUES_HOLDER condition(condition_values(this, parts.head->node, context));
        chosen = condition_truth(this, condition.values) ? then_code : else_code;
    }
    // Declared before the evaluation and destroyed after `produced`, so it spans the whole run of
    // the chosen code and the handing on of its values.
    CODE_RUNNING running(chosen);
    EVAL_ARGS produced(chosen, context, true);
    for (CALL_ARG& item : *produced.values) {
        OBJECT* value = item.object->follow_alias_chain_then_reference();
        bool simple = is_simple_type(value, true);
        // A temporary that the code made is handed on itself: a reference to
        // it would outlive it.
        if (!simple && item.owned && value == item.object) {
            values.append(CALL_ARG(item.object, PASS::CONSTANT_RESULT, true));
            // Ownership has moved to `values`; left set, the flag would have both lists claim the
            // same object.
            item.owned = false;
            continue;
        }
        // Simple types are copied, others are passed on as references to the object found behind
        // the links.
        if (const char* failure = values.append(value, simple ? ASSIGN::VALUE : ASSIGN::REFERENCE, false, false))
            raise_builtin_function(this, failure);
    }
}

void TREE_NODE::builtin_argc(const CALL_ARG& context, RESULT_LIST& values) {
    EVAL_ARGS arguments(left, context, true);
    check_builtin_function(this, arguments.check_count(0));
    values.append(CALL_ARG::of_int(static_cast<long>(run.program_args->count)));
}

void TREE_NODE::builtin_argv(const CALL_ARG& context, RESULT_LIST& values) {
    // Must come before the range check, whose upper bound count - 1 would be -1 for an empty list.
    if (run.program_args == nullptr || run.program_args->count == 0)
        raise_builtin_function(this, message_text("keiproargvor"));
    EVAL_ARGS arguments(left, context, true);
    // Every index is checked before any value is appended, so a bad one leaves `values` unchanged.
    // With three program arguments 0 to 2 are accepted; a call without an index yields nothing.
    for (int i = 0; i < arguments.count; i++) {
        check_builtin_function(this, arguments.check_int_range(i, 0, run.program_args->count - 1));
    }
    for (int i = 0; i < arguments.count; i++) {
        long index = std::atol(arguments.value(i)->int_payload()->text());
        values.append(CALL_ARG::of_str(run.program_args->items[index].text()));
    }
}

void TREE_NODE::builtin_def(const CALL_ARG& context, RESULT_LIST& values) {
    test_arguments(this, context, values, test_def);
}

void TREE_NODE::builtin_empty(const CALL_ARG& context, RESULT_LIST& values) {
    test_arguments(this, context, values, test_empty);
}

void TREE_NODE::builtin_ref(const CALL_ARG& context, RESULT_LIST& values) {
    test_arguments(this, context, values, test_ref);
}

void TREE_NODE::builtin_alias(const CALL_ARG& context, RESULT_LIST& values) {
    test_arguments(this, context, values, test_alias);
}
