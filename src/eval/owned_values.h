// OWNED_VALUES: the evaluated values of a node's argument nodes, held in one
// pointer and released with the holder.
//
// The values are got exactly as EVAL_ARGS gets them with its cache in use
// (a frame that a call left on the node's cache is taken over, otherwise the
// argument nodes are evaluated afresh, and an exception left pending by one
// of them ends a statement), but without the copy for indexed access.
// Operators and statements that a recursion of the program passes through
// on every level (binary operators, assignments, if) hold their values this
// way: every byte of their frames counts against the depth that the
// "Stack overflow" check allows, and the evaluation runs inline, without a
// frame of its own.
#pragma once

#include "eval/arg_cache.h"
#include "eval/eval_args.h"
#include "eval/value_watches.h"
#include "exec/pending_exception.h"
#include "front/node_list.h"
#include "front/tree_node.h"
#include "object/call_arg.h"

class OWNED_VALUES {
public:
    RESULT_LIST* list = nullptr;  // null before the first evaluation

    OWNED_VALUES() = default;
    // Delegates to the default constructor, so that the destructor releases
    // what was evaluated when an evaluation fails half-way.
    OWNED_VALUES(TREE_NODE* node, const CALL_ARG& context, ARGUMENTS_OF of = ARGUMENTS_OF::STATEMENT) : OWNED_VALUES() {
        evaluate(node, context, of);
    }
    ~OWNED_VALUES() { release_values(list); }
    OWNED_VALUES(const OWNED_VALUES&) = delete;
    OWNED_VALUES& operator=(const OWNED_VALUES&) = delete;

    // Releases the values held, then evaluates the node's argument nodes;
    // `receiver`, the receiver of the call whose values they are, is
    // watched with them (eval/value_watches.h).
    void evaluate(TREE_NODE* node, const CALL_ARG& context, ARGUMENTS_OF of = ARGUMENTS_OF::STATEMENT,
                  OBJECT* receiver = nullptr) {
        reset();
        FIXED_NODE_LIST* nodes = argument_nodes_of(node);
        if (node->bracket_kind != BRACKET_KIND::RUNNING && argument_cache_depth(node) > 0) {
            RESULT_LIST* top = argument_cache_top(node);
            if (top != nullptr && top->count > 0) {
                list = argument_cache_pop(node);
                return;
            }
        }
        list = new RESULT_LIST;
        PENDING_THROW* before = execution.pending_throw;
        // One node, the usual operand, needs no watch on values before it.
        if (nodes->count == 1 && receiver == nullptr) {
            nodes->head->node->evaluate(context, *list);
        } else {
            evaluate_watched(*nodes, context, *list, receiver, node);
        }
        if (execution.pending_throw != before && of == ARGUMENTS_OF::STATEMENT) leave_for_pending_exception();
    }

    void reset() {
        release_values(list);
        list = nullptr;
    }

    // Hands the values over to the caller, who releases them.
    RESULT_LIST* release() {
        RESULT_LIST* values = list;
        list = nullptr;
        return values;
    }
};

// A value list that lives in its holder's frame and releases its owned
// objects with it, however the holder ends: the place for the few values
// of one operand, without a list of its own on the heap.
class LOCAL_VALUES {
public:
    RESULT_LIST list;

    LOCAL_VALUES() = default;
    // A call whose result came as a word left the list empty.
    ~LOCAL_VALUES() {
        if (list.head != nullptr) release_value_items(list);
    }
    LOCAL_VALUES(const LOCAL_VALUES&) = delete;
    LOCAL_VALUES& operator=(const LOCAL_VALUES&) = delete;
};

// The values of an operator's operand, got as OWNED_VALUES gets them for an
// operator (a frame that a call left on the operand is taken over), and
// evaluated straight into a list in this record's frame when the operand
// holds no frame: an operand's values without a list on the heap, released
// with the record.
class OPERAND_VALUES {
public:
    OPERAND_VALUES(TREE_NODE* operand, const CALL_ARG& context) {
        if (argument_cache_depth(operand) == 0) {
            evaluate_operand_values(operand, context, local_.list);
            list = &local_.list;
        } else {
            taken_.evaluate(operand, context, ARGUMENTS_OF::OPERATOR);
            list = taken_.list;
        }
    }

    RESULT_LIST* list;

private:
    LOCAL_VALUES local_;
    OWNED_VALUES taken_;
};
