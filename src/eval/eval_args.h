// EVAL_ARGS: the evaluated operands or arguments of one node, with indexed
// access and the operand checks; and the evaluation of a loop condition.
//
// Nearly every handler begins by evaluating its operands into an EVAL_ARGS,
// checks them, uses the values and lets the record go, which releases what
// it owns. The checks return null when the test passes and otherwise the
// finished message, valid until the next failing operand check; the caller
// raises it under its own routine name.
#pragma once

#include <cstdint>

#include "object/call_arg.h"
#include "object/object.h"

struct TREE_NODE;
enum class TYPE_LETTER : char;     // the type letter of an object (object/object.h)
enum class BRACKET_KIND : int8_t;  // how a node was written (front/tree_node.h)

/*
 * node      the node whose argument nodes were evaluated (an operand child,
 *           or a call's argument node)
 * values    the values in order
 * owned     true: the record releases the list and its owned objects;
 *           false: the list belongs to a frame of the node's argument cache
 * items     a copy of the values for indexed access (object, mode, owned
 *           flag); the objects stay owned by the list's items. Up to four
 *           live inside the record, so the common case allocates nothing;
 *           a few more come from the small pool.
 * count     the number of values
 */
// Whose values are evaluated: a statement's (an assignment's included) end
// the statement as soon as one leaves an exception pending, so that it has
// no further effect; an operator's are taken as they are, and the operator
// goes on, so that a check that fails while the exception is pending raises
// the pending error value's own record.
enum class ARGUMENTS_OF : char { STATEMENT, OPERATOR };

class EVAL_ARGS {
public:
    TREE_NODE* node;
    RESULT_LIST* values = nullptr;
    bool owned = true;
    CALL_ARG* items = nullptr;
    int count = 0;
    // The number of items taken from the small pool (base/small_pool.h),
    // as a walk's five values are, 0 for none.
    int pooled_count = 0;

    // With `use_cache` a frame that a call left on the node's cache is
    // taken over instead of evaluating again; without it the top frame of
    // the cache (pushed by push_arg_cache_frame) is filled once and reused.
    EVAL_ARGS(TREE_NODE* node, const CALL_ARG& context, bool use_cache, ARGUMENTS_OF of = ARGUMENTS_OF::STATEMENT);
    // Takes over values already evaluated for the node (owned).
    EVAL_ARGS(TREE_NODE* node, RESULT_LIST* values);
    // Values evaluated for the node, released with the record when `owned`,
    // else left to their holder.
    EVAL_ARGS(TREE_NODE* node, RESULT_LIST* values, bool owned);
    // No values yet: one of the two below gives them.
    explicit EVAL_ARGS(TREE_NODE* node_) : node(node_), owned(false), items(inline_items_) {}
    // Takes over values evaluated for the node (owned).
    void take(RESULT_LIST* values);
    // The count of values that the caller wrote into `items` of a record
    // made without values: read where they stand, no more than
    // inline_count, owned by nobody, as evaluating the node's argument nodes
    // would yield them.
    static constexpr int inline_count = 4;
    void take_read(int read_count) { count = read_count; }
    ~EVAL_ARGS();
    EVAL_ARGS(const EVAL_ARGS&) = delete;
    EVAL_ARGS& operator=(const EVAL_ARGS&) = delete;

    // The object of value i after its alias chain and one reference hop.
    OBJECT* value(int i) const { return items[i].object->follow_alias_chain_then_reference(); }

    [[nodiscard]] const char* check_count(int n);
    // -1 for min or max leaves that side unbounded.
    [[nodiscard]] const char* check_count_range(int min, int max);
    [[nodiscard]] const char* check_defined(int i);
    // Inline, as every walk and statement asks it of its arguments: the
    // common case, a value of exactly that type with a payload (a bool one
    // that is set); instances are defined by their members.
    [[nodiscard]] const char* check_type(int i, TYPE_LETTER letter, bool not_empty) {
        return check_type_of(i, value(i), letter, not_empty);
    }
    // check_type of value i, which the caller read already (value(i)) and
    // goes on to use.
    [[nodiscard]] const char* check_type_of(int i, const OBJECT* object, TYPE_LETTER letter, bool not_empty) {
        if (object->type == letter && letter != TYPE_LETTER::INSTANCE && object->data.word != nullptr &&
            (!not_empty || (letter == TYPE_LETTER::BOOL && object->bool_value() != -1)))
            return nullptr;
        return check_type_whole(i, letter, not_empty);
    }
    [[nodiscard]] const char* check_int_min(int i, int min);
    [[nodiscard]] const char* check_int_range(int i, int min, int max);
    // Inline for a variable without the test of its definition, the usual
    // question.
    [[nodiscard]] const char* check_is_variable(int i, bool check_defined) {
        if (!check_defined && !is_constant_mode(items[i].mode)) return nullptr;
        return check_is_variable_whole(i, check_defined);
    }
    // The operand buffer's text, with the operand's side appended when
    // asked and the node is an operand of an operator.
    const char* message_suffix(bool append_side);

private:
    CALL_ARG inline_items_[inline_count];
    // check_type and check_is_variable after the common case.
    [[nodiscard]] const char* check_type_whole(int i, TYPE_LETTER letter, bool not_empty);
    [[nodiscard]] const char* check_is_variable_whole(int i, bool check_defined);
    void build_items();
};

// The values of the node's top cache frame (pushed by
// push_arg_cache_frame), filled by evaluating the node's argument nodes on
// the first use and kept by the frame: what an operand compared with several
// alternatives yields each time.
RESULT_LIST* values_of_cache_frame(TREE_NODE* node, const CALL_ARG& context, ARGUMENTS_OF of);

// Evaluates the node's argument nodes afresh into `values`, as an operator
// evaluates its operand: an exception left pending does not stop it.
void evaluate_operand_values(TREE_NODE* node, const CALL_ARG& context, RESULT_LIST& values);

// Sets a code node's bracket kind to RUNNING while its code is evaluated in place
// (fresh, never from the argument cache) and puts back the kind it found
// however the evaluation ends, so that an evaluation nested in another of the
// same code leaves the outer one's mark.
class CODE_RUNNING {
public:
    explicit CODE_RUNNING(TREE_NODE* code);
    ~CODE_RUNNING();
    CODE_RUNNING(const CODE_RUNNING&) = delete;
    CODE_RUNNING& operator=(const CODE_RUNNING&) = delete;

private:
    TREE_NODE* code_;
    BRACKET_KIND kind_;
};

// The bool that the curly-bracket condition yields, for the statement named
// `statement_name` ("sys:while"); its failures are raised as errors of that
// procedure.
bool eval_code_condition(TREE_NODE* code, const CALL_ARG& context, const char* statement_name);

// check_count of an EVAL_ARGS of the node holding `count` values, for the
// holders of values without such a record (OWNED_VALUES).
[[nodiscard]] const char* check_operand_count(const TREE_NODE* node, int count, int n);

// The two helpers shared with the argument checks: the count messages and
// the type name of a letter as messages show it.
const char* count_message(STRING& buffer, int count, int n);
// A bound below 0 is none. Inline: every built-in method with a range of
// counts asks it, and the count mostly fits.
const char* count_range_refusal(STRING& buffer, int count, int min, int max);
inline const char* count_range_message(STRING& buffer, int count, int min, int max) {
    if ((min < 0 || count >= min) && (max < 0 || count <= max)) return nullptr;
    return count_range_refusal(buffer, count, min, max);
}
const char* letter_type_name(TYPE_LETTER letter);
