/*
 * Evaluates a node's argument nodes into a value list, copies the list into an indexed array, and
 * tests count, definedness, type and range on it. Values come from a fresh evaluation, from the
 * top frame of the node's argument cache, or ready-made from the caller; the owned flag decides
 * whether the record releases them. The failing checks of operands write their text into one
 * shared buffer and return a pointer into it, so a message must be used before the next check
 * fails. Loop conditions pass through the same evaluation and checks when the direct way does not
 * answer.
 */
#include "eval/eval_args.h"

#include <new>

#include "base/error.h"
#include "base/messages.h"
#include "base/string.h"
#include "base/run_scoped.h"
#include "base/small_pool.h"
#include "eval/arg_cache.h"
#include "eval/comparisons.h"
#include "eval/owned_values.h"
#include "eval/value_watches.h"
#include "exec/pending_exception.h"
#include "front/node_list.h"
#include "front/tree_node.h"
#include "number/big_int.h"
#include "object/object.h"
#include "object/type_id.h"

namespace {

// The operand buffer: the text of the last failing operand check.
RUN_SCOPED<STRING> operand_buffer;

// Every built-in statement and every assignment evaluates its arguments
// here: one that leaves an exception pending ends the statement at once, so
// that nothing of it takes effect, on its first run and on every later one.
// Operators evaluate their operands here too, and go on.
void evaluate_into(FIXED_NODE_LIST* nodes, const CALL_ARG& context, RESULT_LIST& values, ARGUMENTS_OF of) {
    // Comparing with this pointer later tells an exception left by this evaluation from one that
    // was already pending when it began; the latter does not end the statement.
    PENDING_THROW* before = execution.pending_throw;
    // One node, the usual operand, needs no watch on the values before it.
    if (nodes->count == 1) {
        nodes->head->node->evaluate(context, values);
    } else {
        // An empty argument list also comes this way, so the last node is asked for only when the
        // count is above 0.
        evaluate_watched(*nodes, context, values, nullptr, nodes->count > 0 ? nodes->last()->node : nullptr);
    }
    if (execution.pending_throw != before && of == ARGUMENTS_OF::STATEMENT) leave_for_pending_exception();
}

}  // namespace

// The buffer is written only on a mismatch. The texts for 0 and 1 expected values are fixed; from
// 2 on the number is filled in, so count 1 with n 3 gives the "erwarg" text with 3.
const char* count_message(STRING& buffer, int count, int n) {
    if (count == n) return nullptr;
    if (n == 0) {
        buffer = message_text("erwkeiarg");
    } else if (n == 1) {
        buffer = message_text("erwgen1arg");
    } else {
        buffer = STRING(0, message_text("erwarg"), n);
    }
    return buffer.text();
}

// An open upper bound is handled first, then an open lower one, so the last part can rely on two
// real bounds. For example, count 1 with min 2 and max -1 fails the first test and gives the
// "erwminarge" text with 2; with min 1 the singular key would be chosen.
const char* count_range_refusal(STRING& buffer, int count, int min, int max) {
    if (max < 0) {
        if (count >= min) return nullptr;
        buffer = STRING(0, message_text(min == 1 ? MESSAGE_KEY("erwminarg") : MESSAGE_KEY("erwminarge")), min);
        return buffer.text();
    }
    if (min < 0) {
        if (count <= max) return nullptr;
        buffer = STRING(0, message_text(max == 1 ? MESSAGE_KEY("erwhoearg") : MESSAGE_KEY("erwhoearge")), max);
        return buffer.text();
    }
    if (min <= count && count <= max) return nullptr;
    buffer = STRING(0, message_text("zahargmusberlie"), min, max);
    return buffer.text();
}

// Gives an empty text instead of null for a letter without a name, so that the result can be
// passed on as a message argument.
const char* letter_type_name(TYPE_LETTER letter) {
    const char* name = type_name_of_letter(letter);
    return name != nullptr ? name : "";
}

// Both branches set the list and the owned flag before build_items, which reads the flag when
// storage is refused.
EVAL_ARGS::EVAL_ARGS(TREE_NODE* node_, const CALL_ARG& context, bool use_cache, ARGUMENTS_OF of) : node(node_) {
    if (use_cache) {
        values = OWNED_VALUES(node, context, of).release();
        owned = true;
    } else {
        owned = false;
        values = values_of_cache_frame(node, context, of);
    }
    build_items();
}

RESULT_LIST* values_of_cache_frame(TREE_NODE* node, const CALL_ARG& context, ARGUMENTS_OF of) {
    if (argument_cache_depth(node) == 0) {
        // Without a frame there is no place to keep the values, so the caller must have pushed one
        // first.
        throw ERROR("", 0, "internal error: operand evaluated without its cache frame", ERROR_KIND::SYSTEM);
    }
    RESULT_LIST* values = argument_cache_top(node);
    // A null entry marks a frame not yet filled. It is swapped for a new list, which leaves the
    // depth unchanged; later calls find the list and evaluate nothing.
    if (values == nullptr) {
        argument_cache_pop(node);
        values = new RESULT_LIST;
        argument_cache_push(node, values);
        evaluate_into(argument_nodes_of(node), context, *values, of);
    }
    return values;
}

void evaluate_operand_values(TREE_NODE* node, const CALL_ARG& context, RESULT_LIST& values) {
    evaluate_into(argument_nodes_of(node), context, values, ARGUMENTS_OF::OPERATOR);
}

EVAL_ARGS::EVAL_ARGS(TREE_NODE* node_, RESULT_LIST* values_) : node(node_), values(values_), owned(true) {
    build_items();
}

EVAL_ARGS::EVAL_ARGS(TREE_NODE* node_, RESULT_LIST* values_, bool owned_)
    : node(node_), values(values_), owned(owned_) {
    build_items();
}

// Meant for a record made without values: the new list and item array replace the old pointers
// without freeing them.
void EVAL_ARGS::take(RESULT_LIST* values_) {
    values = values_;
    owned = true;
    build_items();
}

// Picks the storage by count: up to 4 values use the array inside the record, more use the small
// pool while their total size is within SMALL_POOL_LIMIT, and the rest the heap. The destructor
// has to recognise the same three cases.
void EVAL_ARGS::build_items() {
    count = values->count;
    if (count <= inline_count) {
        items = inline_items_;
    } else if (sizeof(CALL_ARG) * static_cast<std::size_t>(count) <= SMALL_POOL_LIMIT) {
        void* block = nullptr;
        try {
            block = small_pool_take(sizeof(CALL_ARG) * static_cast<std::size_t>(count));
        } catch (const std::bad_alloc&) {
            refuse_values_storage(node, nullptr, owned ? values : nullptr, 0, BIG_INT(static_cast<long>(count)));
        }
        items = new (block) CALL_ARG[count];
        // A count other than 0 is what tells the destructor to give the block back to the pool
        // instead of using delete[]; it also yields the block's size again.
        pooled_count = count;
    } else {
        items = new (std::nothrow) CALL_ARG[count];
        // The record is not made, so its destructor will not free the values.
        if (items == nullptr)
            refuse_values_storage(node, nullptr, owned ? values : nullptr, 0, BIG_INT(static_cast<long>(count)));
    }
    int i = 0;
    for (CALL_ARG& value : *values) items[i++] = value;
}

// Frees the item array by the way it was obtained, then the list if owned. A record filled through
// take_read has inline items and no ownership, so nothing is released for it.
EVAL_ARGS::~EVAL_ARGS() {
    if (pooled_count != 0) {
        small_pool_give(items, sizeof(CALL_ARG) * static_cast<std::size_t>(pooled_count));
    } else if (items != inline_items_) {
        delete[] items;
    }
    if (owned) release_values(values);
}

namespace {

const char* operand_message(const TREE_NODE* node, bool append_side) {
    TREE_NODE* parent = node->parent;
    // The side is named only when the parent looks like an operator: it has no text, no number and
    // is not a character or string literal. A node that is the parent's left child gets the
    // "auflinsei" text, any other the "aufrecsei" text.
    if (append_side && parent != nullptr && parent->text == nullptr && parent->number() == nullptr &&
        !parent->has_op(NODE_OP::CHAR_LITERAL) && !parent->has_op(NODE_OP::STRING_LITERAL)) {
        operand_buffer.append(" ");
        operand_buffer.append(message_text(parent->left == node ? MESSAGE_KEY("auflinsei") : MESSAGE_KEY("aufrecsei")));
    }
    return operand_buffer.text();
}

}  // namespace

const char* EVAL_ARGS::message_suffix(bool append_side) { return operand_message(node, append_side); }

const char* check_operand_count(const TREE_NODE* node, int count, int n) {
    if (count_message(operand_buffer, count, n) == nullptr) return nullptr;
    return operand_message(node, true);
}

const char* EVAL_ARGS::check_count(int n) { return check_operand_count(node, count, n); }

const char* EVAL_ARGS::check_count_range(int min, int max) {
    if (count_range_message(operand_buffer, count, min, max) == nullptr) return nullptr;
    return message_suffix(true);
}

const char* EVAL_ARGS::check_defined(int i) {
    OBJECT* object = value(i);
    if (object != nullptr && object->is_defined()) return nullptr;
    // Positions count from 0 in the code and from 1 in messages, so value 0 is reported as 1.
    operand_buffer = STRING(0, message_text("tesargnicdef"), i + 1);
    return message_suffix(false);
}

// The order of the tests decides the message: undefined first, then empty, then the wrong type.
// The object is dereferenced only after check_defined has ruled out null.
const char* EVAL_ARGS::check_type_whole(int i, TYPE_LETTER letter, bool not_empty) {
    OBJECT* object = value(i);
    if (const char* failure = check_defined(i)) return failure;
    if (not_empty && object->is_empty()) {
        operand_buffer = STRING(0, message_text("tesarglee"), i + 1);
        return message_suffix(false);
    }
    // The object's letter is lowered before the comparison, so the expected letter must be given
    // in lower case.
    if (lower_letter(object->type) == letter) return nullptr;
    operand_buffer = STRING(0, message_text("erwtesargtyp"), i + 1, letter_type_name(letter));
    return message_suffix(false);
}

// The type check comes first, so the number is read only from an int that has a value. The
// comparison is done in BIG_INT, so a value beyond the range of int is not cut down to one that
// passes.
const char* EVAL_ARGS::check_int_min(int i, int min) {
    if (const char* failure = check_type(i, TYPE_LETTER::INT, true)) return failure;
    if (BIG_INT scratch; !value(i)->int_number(scratch).less(BIG_INT(min))) return nullptr;
    operand_buffer = STRING(0, message_text("erwintarggro"), min);
    return message_suffix(true);
}

const char* EVAL_ARGS::check_int_range(int i, int min, int max) {
    // Equal bounds ask for one exact value and get a message of their own. Otherwise the lower
    // bound is tested before the upper: with 1 to 3, a value of 0 fails in check_int_min and 5
    // fails below with the text naming 3.
    if (min == max) {
        if (const char* failure = check_type(i, TYPE_LETTER::INT, true)) return failure;
        if (BIG_INT scratch; !value(i)->int_number(scratch).not_equals(BIG_INT(min))) return nullptr;
        operand_buffer = STRING(0, message_text("erwintarg"), min);
        return message_suffix(true);
    }
    if (const char* failure = check_int_min(i, min)) return failure;
    if (BIG_INT scratch; !value(i)->int_number(scratch).greater(BIG_INT(max))) return nullptr;
    operand_buffer = STRING(0, message_text("erwintargkle"), max);
    return message_suffix(true);
}

const char* EVAL_ARGS::check_is_variable_whole(int i, bool check_defined_first) {
    if (check_defined_first) {
        if (const char* failure = check_defined(i)) return failure;
    }
    // Only the binding mode of the item decides this, not the object it holds.
    if (!is_constant_mode(items[i].mode)) return nullptr;
    operand_buffer = STRING(0, message_text("erwvartesarg"), i + 1);
    return message_suffix(false);
}

CODE_RUNNING::CODE_RUNNING(TREE_NODE* code) : code_(code), kind_(code->bracket_kind) {
    code_->bracket_kind = BRACKET_KIND::RUNNING;
}

CODE_RUNNING::~CODE_RUNNING() { code_->bracket_kind = kind_; }

bool eval_code_condition(TREE_NODE* code, const CALL_ARG& context, const char* statement_name) {
    if (code->is_empty_node()) {
        raise_error(code, ROUTINE_KIND::PROCEDURE, statement_name, message_text("leeargtypcodniceva"),
                    ERROR_KIND::SYSTEM);
    }
    bool outcome;
    // When the direct way answers, the outcome is already set and neither the running mark nor a
    // record is needed.
    if (direct_code_condition(code, outcome, context)) return outcome;
    // Declared before the record, so the values are released first and the bracket kind is put
    // back last, also when an error is raised below.
    CODE_RUNNING running(code);
    EVAL_ARGS condition(code, context, true);
    const char* failure = condition.check_count(1);
    // Asked only once the count is known to be 1, since the type check reads value 0.
    if (failure == nullptr) failure = condition.check_type(0, TYPE_LETTER::BOOL, true);
    if (failure != nullptr) raise_error(code, ROUTINE_KIND::PROCEDURE, statement_name, failure, ERROR_KIND::SYSTEM);
    // An unset bool reads as -1 and would count as true here; the not_empty check above has
    // already refused it.
    return condition.value(0)->bool_value() != 0;
}
