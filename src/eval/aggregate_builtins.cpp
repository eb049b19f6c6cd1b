// The aggregating built-in functions count, min, max, and, or, sum and prod:
// each reduces every value its arguments yield to one new result object.
// A container counts as one value; values of user-defined types take part
// through their types' own operators `<`, `+=` and `*=`.
#include <cstring>
#include <memory>

#include "base/string.h"
#include "eval/builtin_error.h"
#include "eval/eval_args.h"
#include "eval/operator_cores.h"
#include "exec/user_operator.h"
#include "front/tree_node.h"
#include "object/element_services.h"
#include "object/object.h"
#include "object/object_operators.h"

namespace {

bool is_instance(OBJECT* value) {
    return lower_letter(value->follow_alias_chain_then_reference()->type) == TYPE_LETTER::INSTANCE;
}

// min, and and sum serve a call node written with that name; any other node
// is the second name of its pair.
bool serves_first_name(const TREE_NODE* node, const char* first_name) {
    return node->is_call() && node->text != nullptr && std::strcmp(node->text, first_name) == 0;
}

// The result object: a copy of the first value, owned by the list, a constant result.
CALL_ARG append_copy_of_first(TREE_NODE* node, const EVAL_ARGS& arguments, RESULT_LIST& values) {
    STRING name(0, "sys:%s", node->text);
    CALL_ARG result = copy_operand(node, arguments.items[0], true, ROUTINE_KIND::FUNCTION, name.text());
    result.mode = PASS::CONSTANT_RESULT;
    values.append(result);
    return result;
}

// A copy of `source` made for one side of a user-type comparison; its type
// is the type of `model` (an instance takes the model's user-defined type).
std::unique_ptr<OBJECT> comparison_copy(TREE_NODE* node, OBJECT* model, OBJECT* source) {
    CALL_ARG made =
        copy_operand(node, CALL_ARG(model, PASS::CONSTANT_RESULT, false), false, ROUTINE_KIND::FUNCTION, "");
    std::unique_ptr<OBJECT> copy(made.object);
    if (const char* failure = copy->assign_value(source->follow_alias_chain())) {
        STRING text(failure);
        copy.reset();
        raise_builtin_function(node, text.text());
    }
    return copy;
}

// Whether the user type's operator `<` puts `receiver` before `argument`;
// messages name the type of the later value `later`.
bool user_type_less(TREE_NODE* node, OBJECT* receiver, OBJECT* argument, OBJECT* later) {
    REFUSABLE<bool> less = user_less_outcome(node, CALL_ARG(receiver, PASS::CONSTANT_RESULT, false),
                                             CALL_ARG(argument, PASS::CONSTANT_RESULT, false), later);
    if (less.refused()) raise_builtin_function(node, less.refusal);
    return less.value;
}

// Whether the later value v replaces the current result r.
bool replaces(TREE_NODE* node, bool minimum, OBJECT* r, OBJECT* v) {
    if (is_instance(v)) {
        std::unique_ptr<OBJECT> a = comparison_copy(node, v->follow_alias_chain_then_reference(), v);
        std::unique_ptr<OBJECT> b = comparison_copy(node, r, r);
        return minimum ? user_type_less(node, a.get(), b.get(), v) : user_type_less(node, b.get(), a.get(), v);
    }
    bool outcome = false;
    const char* failure = minimum ? op_less(v->follow_alias_chain(), r->follow_alias_chain(), outcome)
                                  : op_less(r->follow_alias_chain(), v->follow_alias_chain(), outcome);
    check_builtin_function(node, failure);
    return outcome;
}

}  // namespace

void TREE_NODE::builtin_count(const CALL_ARG& context, RESULT_LIST& values) {
    EVAL_ARGS arguments(left, context, true);
    values.append(CALL_ARG::of_int(static_cast<long>(arguments.count)));
}

void TREE_NODE::builtin_min_max(const CALL_ARG& context, RESULT_LIST& values) {
    bool minimum = serves_first_name(this, "min");
    EVAL_ARGS arguments(left, context, true);
    check_builtin_function(this, arguments.check_count_range(2, -1));
    OBJECT* r = append_copy_of_first(this, arguments, values).object;
    for (int i = 1; i < arguments.count; i++) {
        OBJECT* v = arguments.items[i].object;
        if (!replaces(this, minimum, r, v)) continue;
        check_builtin_function(this, r->assign_value(v->follow_alias_chain()));
    }
}

void TREE_NODE::builtin_and_or(const CALL_ARG& context, RESULT_LIST& values) {
    bool conjunction = serves_first_name(this, "and");
    EVAL_ARGS arguments(left, context, true);
    check_builtin_function(this, arguments.check_count_range(1, -1));
    bool outcome = conjunction;
    for (int i = 0; i < arguments.count; i++) {
        check_builtin_function(this, arguments.check_type(i, TYPE_LETTER::BOOL, true));
        bool truth = arguments.value(i)->bool_value() != 0;
        if (truth != conjunction) {
            outcome = truth;
            break;
        }
    }
    values.append(CALL_ARG::of_bool(outcome ? 1 : 0, PASS::CONSTANT_RESULT));
}

void TREE_NODE::builtin_sum_prod(const CALL_ARG& context, RESULT_LIST& values) {
    bool addition = serves_first_name(this, "sum");
    EVAL_ARGS arguments(left, context, true);
    check_builtin_function(this, arguments.check_count_range(1, -1));
    CALL_ARG r = append_copy_of_first(this, arguments, values);
    for (int i = 1; i < arguments.count; i++) {
        const CALL_ARG& v = arguments.items[i];
        if (is_instance(v.object)) {
            CALL_OUTCOME outcome = call_user_operator(this, addition ? "+=" : "*=", r, v, nullptr);
            if (!outcome.answered) raise_builtin_function(this, outcome.unanswered.text());
            continue;
        }
        OBJECT* target = r.object->follow_alias_chain();
        OBJECT* operand = v.object->follow_alias_chain();
        check_builtin_function(this, addition ? op_plus_assign(target, operand) : op_times_assign(target, operand));
    }
}
