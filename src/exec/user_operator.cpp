// Operators that user-defined types define for themselves (`<`, `+=` ...)
// are ordinary routines named by the operator text; they are called through
// perform_call with a prepared argument record holding the one operand.
#include "exec/user_operator.h"

#include "base/error.h"
#include "base/fast_paths.h"
#include "base/messages.h"
#include "base/run_scoped.h"
#include "base/run_state.h"
#include "eval/arg_cache.h"
#include "eval/call_args.h"
#include "eval/call_site_cache.h"
#include "eval/perform_call.h"
#include "eval/user_routine.h"
#include "front/node_op.h"
#include "front/tree_node.h"
#include "object/call_arg.h"
#include "object/held_value.h"
#include "object/instance.h"
#include "object/object.h"
#include "object/tree_services.h"
#include "object/type_id.h"

namespace {

/*
 * The routine that answered `<` read as a truth, the question a sort asks
 * of its elements over and over: found once for the statement, the
 * receiver's type and the operand's type, and taken again while all three
 * are the same, without the search's memory being asked. What the search
 * finds depends on nothing else; a `<` that changes the list, so that the
 * next pair is of other types, finds its routine anew.
 */
struct LESS_MEMORY {
    const TREE_NODE* statement = nullptr;
    const TREE_NODE* receiver_type = nullptr;
    TYPE_LETTER operand_letter{};
    const TREE_NODE* operand_type = nullptr;
    TREE_NODE* routine = nullptr;
    // The routine's parts, once known to make its parameter a reference to
    // the operand (linked_function_parts); null: not (yet) known.
    ROUTINE_PARTS* linked = nullptr;
    // An operand was not made such a reference (a routine that changes more
    // than its own variables gets the operand as a copy): the pairs that
    // follow are not offered either.
    bool link_declined = false;
};

LESS_MEMORY less_memory;

void forget_less_memory() { less_memory = LESS_MEMORY{}; }

RUN_RESET less_memory_at_end_of_run(forget_less_memory);

bool is_less_text(const char* text) { return text[0] == '<' && text[1] == 0; }

// The operand as the search's memory tells types apart: the letter of what
// it ends in and, for an instance, its type.
void operand_type_of(OBJECT* operand, TYPE_LETTER& letter, const TREE_NODE*& type) {
    OBJECT* end = operand->final_target();
    letter = lower_letter(end->type);
    type = letter == TYPE_LETTER::INSTANCE && end->data.instance != nullptr ? end->data.instance->type : nullptr;
}

// The memory of `<` for the pair, filled from the search's memory where it
// holds other inputs; null where neither knows the routine. Out of line:
// the frame of the operator's caller, which stays while the operator runs,
// keeps none of it.
[[gnu::noinline]] LESS_MEMORY* remembered_less(const CALL_ARG& self, CALL_ARG& operand, const char* text) {
    // The receiver's type as the search's start takes it.
    OBJECT* receiver = self.object->follow_alias_chain_then_reference();
    if (lower_letter(receiver->type) != TYPE_LETTER::INSTANCE) return nullptr;
    const TREE_NODE* receiver_type = receiver->data.instance->type;
    if (receiver_type == nullptr) return nullptr;
    // The search's memory names a user type as the running statement does.
    const TREE_NODE* statement = run.current_statement;
    TYPE_LETTER letter;
    const TREE_NODE* type;
    operand_type_of(operand.object, letter, type);
    LESS_MEMORY& memory = less_memory;
    if (memory.routine == nullptr || memory.statement != statement || memory.receiver_type != receiver_type ||
        memory.operand_letter != letter || memory.operand_type != type) {
        TREE_NODE* routine = remembered_operator_routine(receiver_type, false, text, &operand, 1);
        if (routine == nullptr) return nullptr;
        memory = LESS_MEMORY{statement, receiver_type, letter, type, routine, nullptr, false};
    }
    // The routine's first call makes what decides it.
    if (memory.linked == nullptr && !memory.link_declined) memory.linked = linked_function_parts(memory.routine);
    return &memory;
}

// The operator called with an argument record of the operand, the routine
// `found` already (null: from the search's memory, or the search).
[[gnu::always_inline]] inline CALL_OUTCOME call_operator_with_record(TREE_NODE* node, const char* operator_text,
                                                                     const CALL_ARG& self, CALL_ARG& argument,
                                                                     RESULT_LIST* results, OPERATOR_TRUTH* truth,
                                                                     TREE_NODE* found) {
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
    // The memory of the search is a fast path: the general way searches.
    ROUTINE_RUN* begun = nullptr;
    if (found != nullptr)
        begun = begin_found_operator(found, node, &args, results, self);
    else if (fast_paths_on)
        begun = begin_remembered_operator(node, &args, results, self);
    if (begun != nullptr) {
        if (truth != nullptr)
            truth->read = run_begun_for_truth(begun, truth->value);
        else
            run_begun_routine(begun);
        return CALL_OUTCOME::performed();
    }
    return perform_call(node, self, nullptr, true, results, &args, CALL_ARG(), false);
}

}  // namespace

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
    TREE_NODE* found = nullptr;
    // `<` read as a truth, the question a sort asks over and over, takes
    // its routine from its own memory (a fast path), and runs it at once
    // where the routine's parameter becomes a reference to the operand.
    if (fast_paths_on && truth != nullptr && results != nullptr && is_less_text(operator_text)) {
        if (LESS_MEMORY* memory = remembered_less(self, argument, operator_text)) {
            found = memory->routine;
            if (ROUTINE_PARTS* linked = memory->linked) {
                // Held as call_operator_with_record holds it.
                VALUE_HOLD operand_hold(argument.object);
                OPERATOR_RUN ran = run_linked_operator(found, *linked, node, self, argument, *results, truth->value);
                if (ran != OPERATOR_RUN::DECLINED) {
                    truth->read = ran == OPERATOR_RUN::TRUTH_READ;
                    return CALL_OUTCOME::performed();
                }
                // Declined with nothing run: the memory is as it was.
                memory->linked = nullptr;
                memory->link_declined = true;
            }
        }
    }
    return call_operator_with_record(node, operator_text, self, argument, results, truth, found);
}

namespace {

// Makes the call ready from the pair of one type at the statement, as
// call_user_operator finds its routine; false where that routine's
// parameter is not (yet) made a reference to the operand. Out of line:
// asked by the first pairs of a sort only.
[[gnu::noinline]] bool made_ready(READY_LESS& ready, TREE_NODE* statement, const TREE_NODE* type, OBJECT* left,
                                  OBJECT* right) {
    --ready.tries_left;
    CALL_ARG self(left, PASS::CONSTANT_INPUT, false);
    CALL_ARG argument(right, PASS::CONSTANT_INPUT, false);
    LESS_MEMORY* memory = remembered_less(self, argument, "<");
    if (memory == nullptr || memory->linked == nullptr) return false;
    ready = READY_LESS{statement, type, memory->routine, memory->linked, 0};
    return true;
}

}  // namespace

bool run_ready_less(READY_LESS& ready, OBJECT* left, OBJECT* right, RESULT_LIST& results, OPERATOR_TRUTH& truth) {
    TREE_NODE* statement = run.current_statement;
    const TREE_NODE* type = left->data.instance->type;
    if (ready.parts == nullptr || type != ready.type || right->data.instance->type != type ||
        statement != ready.statement) {
        // Made once, at a pair of one type that is not an instance of no type.
        if (ready.type != nullptr || ready.tries_left <= 0 || !fast_paths_on || statement == nullptr ||
            type == nullptr || right->data.instance->type != type || !made_ready(ready, statement, type, left, right))
            return false;
    }
    CALL_ARG self(left, PASS::CONSTANT_INPUT, false);
    CALL_ARG argument(right, PASS::CONSTANT_INPUT, false);
    // Held as call_operator_with_record holds it.
    VALUE_HOLD operand_hold(right);
    OPERATOR_RUN ran =
        run_linked_operator(ready.routine, *ready.parts, statement, self, argument, results, truth.value);
    if (ran == OPERATOR_RUN::DECLINED) {
        // Declined with nothing run: the pairs that follow take the general
        // way, which finds the same.
        ready = READY_LESS{};
        ready.tries_left = 0;
        return false;
    }
    truth.read = ran == OPERATOR_RUN::TRUTH_READ;
    return true;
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
