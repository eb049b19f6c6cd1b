// Operators that user-defined types define for themselves (`<`, `+=` ...)
// are ordinary routines named by the operator text; they are called through
// perform_call with a prepared argument record holding the one operand.
#include "exec/user_operator.h"

#include "base/error.h"
#include "base/messages.h"
#include "base/run_scoped.h"
#include "eval/arg_cache.h"
#include "eval/call_args.h"
#include "eval/perform_call.h"
#include "eval/user_routine.h"
#include "front/node_op.h"
#include "front/tree_node.h"
#include "object/call_arg.h"
#include "object/held_value.h"
#include "object/object.h"
#include "object/type_id.h"

CALL_OUTCOME call_user_operator(TREE_NODE* node, const char* operator_text, const CALL_ARG& receiver,
                                const CALL_ARG& operand, RESULT_LIST* results, OPERATOR_TRUTH* truth) {
    // A routine runs on behalf of a statement, whose node gives the place of
    // its errors; an ordering asked for outside any (no program running)
    // cannot call one.
    if (node == nullptr) {
        STRING text(0, "internal error: the operator '%s' of a user-defined type was called outside a statement",
                    operator_text);
        throw ERROR("", 0, text.text(), ERROR_KIND::SYSTEM);
    }
    // A compound assignment changes its receiver: it gets the receiver as a
    // variable, every other operator as a constant.
    PASS receiver_mode = spells_compound_assignment(operator_text) ? PASS::VARIABLE_INPUT : PASS::CONSTANT_INPUT;
    CALL_ARG self(receiver.object->follow_alias_chain(), receiver_mode, false);
    CALL_ARG argument(operand.object->follow_alias_chain(), PASS::CONSTANT_INPUT, false);
    // The key is built only where its text is read: a remembered search
    // knows it by its serial.
    CALL_ARGS args;
    args.key_name = operator_text;
    args.items = &argument;
    args.count = 1;
    ARG_CACHE_MARK mark(node);
    // The routine holds its receiver; the operand is held here, so that the
    // operator's code can destroy neither side of `a < b` while the caller
    // still compares them.
    VALUE_HOLD operand_hold(argument.object);
    if (ROUTINE_RUN* begun = begin_remembered_operator(node, &args, results, self)) {
        if (truth != nullptr)
            truth->read = run_begun_for_truth(begun, truth->value);
        else
            run_begun_routine(begun);
        return CALL_OUTCOME::performed();
    }
    return perform_call(node, self, nullptr, true, results, &args, CALL_ARG(), false);
}

namespace {

// The last refusal of user_less_outcome.
RUN_SCOPED<STRING> less_message;

// The values of one operator call; the owned ones die with the holder.
class OPERATOR_RESULTS {
public:
    RESULT_LIST list;
    OPERATOR_RESULTS() = default;
    ~OPERATOR_RESULTS() {
        for (CALL_ARG& item : list) {
            if (item.owned) delete item.object;
        }
        list.clear();
    }
    OPERATOR_RESULTS(const OPERATOR_RESULTS&) = delete;
    OPERATOR_RESULTS& operator=(const OPERATOR_RESULTS&) = delete;
};

}  // namespace

REFUSABLE<bool> user_less_outcome(TREE_NODE* node, const CALL_ARG& receiver, const CALL_ARG& operand, OBJECT* named) {
    OPERATOR_RESULTS results;
    OPERATOR_TRUTH truth;
    CALL_OUTCOME call = call_user_operator(node, "<", receiver, operand, &results.list, &truth);
    if (truth.read) return {truth.value, nullptr};
    // The type's name only for a message: a sort asks `<` very often.
    auto type_name = [named] { return type_id_of(named->follow_alias_chain_then_reference(), true).name(0); };
    // No operator is refused as an operator without a result is.
    if (!call.answered || results.list.count == 0) {
        less_message = STRING(0, message_text("fehopekledattyp"), type_name());
        return {false, less_message.text()};
    }
    if (results.list.count > 1) {
        less_message = STRING(0, message_text("operkledattyp"), type_name());
        less_message.append(message_text("erwgen1erg"));
        return {false, less_message.text()};
    }
    OBJECT* result = results.list.head->item.object->follow_alias_chain_then_reference();
    if (lower_letter(result->type) != TYPE_LETTER::BOOL) {
        less_message = STRING(0, message_text("operkledattyp"), type_name());
        less_message.append(message_text("erwbooerg"));
        return {false, less_message.text()};
    }
    return {result->bool_value() != 0, nullptr};
}
