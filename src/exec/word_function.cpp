#include "exec/word_function.h"

#include <cstring>
#include <deque>
#include <vector>

#include "base/run_state.h"
#include "eval/arg_cache.h"
#include "eval/call_site_cache.h"
#include "eval/comparisons.h"
#include "eval/direct_operands.h"
#include "eval/routine_record.h"
#include "eval/eval_dispatch.h"
#include "eval/user_routine.h"
#include "exec/assignment.h"
#include "exec/block.h"
#include "exec/control_statements.h"
#include "exec/execution_state.h"
#include "exec/pending_exception.h"
#include "exec/statement_dispatch.h"
#include "front/node_list.h"
#include "front/scope_data.h"
#include "front/tree_node.h"
#include "number/big_int.h"
#include "number/big_real.h"
#include "object/call_arg.h"
#include "object/object.h"

/*
 * A routine's word code is its body read once into operations on frame
 * slots: the inputs first, the output last, so that a run neither searches
 * a variable's declaration nor asks a node's handler again. The tree does
 * not change while the program runs; what a node will do is settled by
 * its form (eval_dispatch.h, first_bound_statement_handler) except for
 * call statements, whose handler waits for their first general run.
 *
 * Every part the runner does not run is read as GIVE_UP, so that a body is
 * refused only when a run reaches such a part, as the general way reaches
 * it. A call remembers the routine its site answered for int values once
 * found: the answer of a search without a receiver of its own depends on
 * nothing but the call's place and the value types.
 */

enum class WORD_EXPR_KIND : unsigned char { INPUT, OUTPUT, NUMBER, ARITHMETIC, CALL, MEMBER, GIVE_UP };

// The inputs of a call run here, at most; the frame holds them and the
// output.
constexpr int WORD_INPUTS_MAX = 4;

struct WORD_EXPR {
    WORD_EXPR_KIND kind = WORD_EXPR_KIND::GIVE_UP;
    NODE_OP op = NODE_OP::NONE;                     // ARITHMETIC: the operator
    int slot = 0;                                   // INPUT, OUTPUT
    int count = 0;                                  // CALL: how many values
    long long number = 0;                           // NUMBER
    const WORD_EXPR* left = nullptr;                // ARITHMETIC
    const WORD_EXPR* right = nullptr;               // ARITHMETIC
    TREE_NODE* call = nullptr;                      // CALL
    TREE_NODE* name = nullptr;                      // MEMBER: the name node read
    ROUTINE_PARTS* callee = nullptr;                // CALL: once found
    const WORD_EXPR* values[WORD_INPUTS_MAX] = {};  // CALL
};

enum class WORD_STATEMENT_KIND : unsigned char { ASSIGN, IF, NOTHING, WAIT, GIVE_UP };

struct WORD_BLOCK;

struct WORD_STATEMENT {
    WORD_STATEMENT_KIND kind = WORD_STATEMENT_KIND::GIVE_UP;
    COMPARISON comparison = COMPARISON::NONE;  // IF: the comparison of the condition
    TREE_NODE* node = nullptr;
    const WORD_EXPR* left = nullptr;     // ASSIGN: the value; IF: the left operand
    const WORD_EXPR* right = nullptr;    // IF: the right operand
    const WORD_BLOCK* branches[2] = {};  // IF: taken when true, when false (null: none)
};

struct WORD_BLOCK {
    std::vector<WORD_STATEMENT> statements;
};

struct WORD_CODE {
    TREE_NODE* names[WORD_INPUTS_MAX + 1] = {};  // the declaration of each slot
    int output = 0;                              // the output's slot
    const WORD_BLOCK* body = nullptr;
    std::deque<WORD_EXPR> expressions;  // deques: their elements never move
    std::deque<WORD_BLOCK> blocks;
};

void free_word_code(WORD_CODE* code) { delete code; }

namespace {

// Runs of a routine that may give up at parts not run yet before it is no
// longer tried. Each such run is followed by a general run that binds what
// it met, so a routine that keeps meeting them meets something else.
constexpr int WORD_WAITS_MAX = 64;

// Set when the run gives up. The runner then computes on to its next
// check without effect, each call checked before its frame is made, and
// the run ends where it began. Not thrown: a run gives up deep in a
// recursion, and unwinding every level's frame would cost more than the run.
bool run_given_up = false;

// One call's slots.
struct WORD_FRAME {
    ROUTINE_PARTS* routine;
    const CALL_ARG* context;  // the body's context, handed on to its calls
    long long slots[WORD_INPUTS_MAX + 1];
    int output;  // the output's slot
    bool output_set;
};

// Gives the run up, and the routine in which it met what it cannot run with
// it, unless that part merely has not run yet; a value that no one reads.
// Only the first part met counts, as the parts met after it are met with
// values of a run given up.
[[gnu::noinline, gnu::cold]] long long give_up(ROUTINE_PARTS& routine, bool not_run_yet) {
    if (run_given_up) return 0;
    if (!not_run_yet || ++routine.word_waits >= WORD_WAITS_MAX) routine.word_runs = WORD_RUNS::NEVER;
    run_given_up = true;
    return 0;
}

long long give_up(const WORD_FRAME& frame, bool not_run_yet = false) { return give_up(*frame.routine, not_run_yet); }

// Whether the routine's calls may run here: a function of input, output and
// body whose one output is a plain int (the caller knows its inputs to be
// int values); decided at the first call that asks.
bool word_runnable(ROUTINE_PARTS& routine) {
    if (routine.word_runs == WORD_RUNS::UNKNOWN) {
        bool shaped = routine.function && routine.count == 3;
        FIXED_NODE_LIST* outputs = shaped ? routine.parts[1]->argument_nodes() : nullptr;
        TREE_NODE* output = outputs != nullptr && outputs->count == 1 ? outputs->head->node : nullptr;
        shaped = output != nullptr && output->argument_kind == ARGUMENT_KIND::OUTPUT &&
                 std::strcmp(output->declared_type_name(), "int") == 0 &&
                 routine.parts[0]->argument_nodes()->count <= WORD_INPUTS_MAX;
        routine.word_runs = shaped ? WORD_RUNS::YES : WORD_RUNS::NEVER;
    }
    return routine.word_runs == WORD_RUNS::YES;
}

// Reads a routine's body into its word code.
class WORD_READER {
public:
    explicit WORD_READER(WORD_CODE& code) : code_(code) {}

    const WORD_BLOCK* block(TREE_NODE* block) {
        WORD_BLOCK& read = code_.blocks.emplace_back();
        NODE_LIST statements(block, NODE_OP::SEQUENCE);
        read.statements.resize(statements.count);
        int i = 0;
        for (TREE_NODE* statement : statements) {
            read.statements[i].node = statement;
            this->statement(read.statements[i++]);
        }
        return &read;
    }

    // Reads `into.node` into `into`.
    void statement(WORD_STATEMENT& into) {
        TREE_NODE* node = into.node;
        TREE_NODE::STMT_HANDLER handler = node->stmt_handler;
        if (handler == TREE_NODE::first_stmt_handler) handler = first_bound_statement_handler(node);
        into.kind = WORD_STATEMENT_KIND::GIVE_UP;
        if (handler == STMT_HANDLER::NONE) {
            into.kind = WORD_STATEMENT_KIND::WAIT;
        } else if (handler == STMT_HANDLER::stmt_nop) {
            into.kind = WORD_STATEMENT_KIND::NOTHING;
        } else if (runs_plain_assignment(node, handler)) {
            assignment(into);
        } else if (runs_if(handler)) {
            choice(into);
        }
    }

private:
    // The slot of a variable node; -1 for every other node.
    int slot_of(TREE_NODE* node) {
        if (settled_eval_handler(node) != EVAL_HANDLER::eval_variable) return -1;
        for (int i = 0; i <= code_.output; i++) {
            if (code_.names[i] == node->definition) return i;
        }
        return -1;
    }

    const WORD_EXPR* expression(TREE_NODE* node) {
        WORD_EXPR& read = code_.expressions.emplace_back();
        TREE_NODE::EVAL_HANDLER handler = settled_eval_handler(node);
        if (handler == EVAL_HANDLER::eval_variable) {
            read.slot = slot_of(node);
            if (read.slot >= 0) {
                read.kind = read.slot == code_.output ? WORD_EXPR_KIND::OUTPUT : WORD_EXPR_KIND::INPUT;
            } else if (node->definition != nullptr && node->definition->member_index() >= 0) {
                read.name = node;
                read.kind = WORD_EXPR_KIND::MEMBER;
            }
        } else if (handler == EVAL_HANDLER::eval_int_literal) {
            if (node->number()->digits().word_value(read.number)) read.kind = WORD_EXPR_KIND::NUMBER;
        } else if (handler == EVAL_HANDLER::eval_call) {
            call(node, read);
        } else if (NODE_OP op = int_operator_of(node, handler); op != NODE_OP::NONE && op != NODE_OP::POWER) {
            if (node->left != nullptr && node->right != nullptr) {
                read.op = op;
                read.left = expression(node->left);
                read.right = expression(node->right);
                read.kind = WORD_EXPR_KIND::ARITHMETIC;
            }
        }
        return &read;
    }

    void call(TREE_NODE* node, WORD_EXPR& read) {
        if (node->left == nullptr) return;
        FIXED_NODE_LIST* nodes = argument_nodes_of(node->left);
        if (nodes->count > WORD_INPUTS_MAX) return;
        for (TREE_NODE* value : *nodes) read.values[read.count++] = expression(value);
        read.call = node;
        read.kind = WORD_EXPR_KIND::CALL;
    }

    // `=` of a value to the output; the inputs are constant.
    void assignment(WORD_STATEMENT& into) {
        TREE_NODE* node = into.node;
        if (node->left == nullptr || node->right == nullptr || slot_of(node->left) != code_.output) return;
        into.left = expression(node->right);
        into.kind = WORD_STATEMENT_KIND::ASSIGN;
    }

    // `if` with a comparison and two or three blocks written in place,
    // without variables of their own.
    void choice(WORD_STATEMENT& into) {
        TREE_NODE* node = into.node;
        if (node->left == nullptr) return;
        FIXED_NODE_LIST* nodes = argument_nodes_of(node->left);
        if (nodes->count != 2 && nodes->count != 3) return;
        NODE_LIST_CELL* cell = nodes->head;
        for (NODE_LIST_CELL* block = cell->next; block != nullptr; block = block->next) {
            TREE_NODE* tree = block->node;
            if (tree->bracket_kind != BRACKET_KIND::CURLY ||
                (tree->scope() != nullptr && tree->scope()->block_variables.entry_count() > 0))
                return;
        }
        TREE_NODE* condition = cell->node;
        COMPARISON comparison = comparison_of(settled_eval_handler(condition));
        if (comparison == COMPARISON::NONE || condition->left == nullptr || condition->right == nullptr) return;
        into.comparison = comparison;
        into.left = expression(condition->left);
        into.right = expression(condition->right);
        into.branches[0] = block(cell->next->node);
        into.branches[1] = nodes->count == 3 ? block(cell->next->next->node) : nullptr;
        into.kind = WORD_STATEMENT_KIND::IF;
    }

    WORD_CODE& code_;
};

WORD_CODE& word_code(ROUTINE_PARTS& routine) {
    if (routine.word_code != nullptr) return *routine.word_code;
    routine.word_code = std::unique_ptr<WORD_CODE, void (*)(WORD_CODE*)>(new WORD_CODE, &free_word_code);
    WORD_CODE& code = *routine.word_code;
    int i = 0;
    for (TREE_NODE* input : *routine.parts[0]->argument_nodes()) code.names[i++] = input;
    code.names[i] = routine.parts[1]->argument_nodes()->head->node;
    code.output = i;
    code.body = WORD_READER(code).block(routine.parts[2]);
    return code;
}

long long run_frame(ROUTINE_PARTS& routine, const long long* values, const CALL_ARG& context);

long long value_of(const WORD_EXPR* expression, WORD_FRAME& frame);

long long member_word(const WORD_EXPR* expression, WORD_FRAME& frame);

// value_of for an operand: an input or a number, the usual operands, is
// read here without a call, and a member of the receiver with one.
[[gnu::always_inline]] inline long long operand_of(const WORD_EXPR* expression, WORD_FRAME& frame) {
    if (expression->kind == WORD_EXPR_KIND::INPUT) return frame.slots[expression->slot];
    if (expression->kind == WORD_EXPR_KIND::NUMBER) return expression->number;
    if (expression->kind == WORD_EXPR_KIND::MEMBER) return member_word(expression, frame);
    return value_of(expression, frame);
}

// As the call runs the general way: the routine its site remembers for int
// values, found before the values are computed.
long long run_call(const WORD_EXPR* expression, WORD_FRAME& frame) {
    if (run_given_up) return 0;
    ROUTINE_PARTS* callee = expression->callee;
    if (callee == nullptr) {
        TREE_NODE* call = expression->call;
        callee = remembered_int_function(call, *frame.context, expression->count);
        if (callee == nullptr) return give_up(frame, remembered_site(call) == nullptr);
        const_cast<WORD_EXPR*>(expression)->callee = callee;
    }
    if (!word_runnable(*callee)) return give_up(frame);
    long long values[WORD_INPUTS_MAX];
    for (int i = 0; i < expression->count; i++) values[i] = value_of(expression->values[i], frame);
    // No frame for values of a run given up: a recursion would go on.
    if (run_given_up) return 0;
    return run_frame(*callee, values, *frame.context);
}

// A member of the body's receiver read by its plain name, as evaluating
// the name reads it: an int within a word, or the run gives up (no such
// member, a link, an `any`, a number past the word or a -0), as it does
// for every other kind of expression it meets here. Out of line: the
// frames of the recursions of value_of keep none of it.
[[gnu::noinline]] long long member_word(const WORD_EXPR* expression, WORD_FRAME& frame) {
    if (expression->kind != WORD_EXPR_KIND::MEMBER) return give_up(frame);
    OBJECT* member = kept_receiver_member(expression->name, *frame.context);
    if (member == nullptr) member = direct_member_object(expression->name, *frame.context);
    long long value;
    if (member == nullptr || member->type != TYPE_LETTER::INT || !member->has_int_payload() ||
        !member->int_word_value(value))
        return give_up(frame);
    return value;
}

long long value_of(const WORD_EXPR* expression, WORD_FRAME& frame) {
    switch (expression->kind) {
    case WORD_EXPR_KIND::INPUT: return frame.slots[expression->slot];
    case WORD_EXPR_KIND::OUTPUT:
        if (!frame.output_set) return give_up(frame);
        return frame.slots[expression->slot];
    case WORD_EXPR_KIND::NUMBER: return expression->number;
    case WORD_EXPR_KIND::ARITHMETIC: {
        long long left = operand_of(expression->left, frame);
        long long right = operand_of(expression->right, frame);
        long long value;
        if (!small_operation(expression->op, left, right, value)) return give_up(frame);
        return value;
    }
    case WORD_EXPR_KIND::CALL: return run_call(expression, frame);
    default: return member_word(expression, frame);
    }
}

bool holds(const WORD_STATEMENT& statement, WORD_FRAME& frame) {
    long long left = operand_of(statement.left, frame);
    long long right = operand_of(statement.right, frame);
    switch (statement.comparison) {
    case COMPARISON::LESS: return left < right;
    case COMPARISON::GREATER: return left > right;
    case COMPARISON::LESS_EQUAL: return left <= right;
    case COMPARISON::GREATER_EQUAL: return left >= right;
    case COMPARISON::EQUAL: return left == right;
    default: return left != right;
    }
}

void run_block(const WORD_BLOCK& block, WORD_FRAME& frame);
void run_statement(const WORD_STATEMENT& statement, WORD_FRAME& frame);

// A statement read on its first run, out of the loop of the statements
// that run: it happens once per statement.
[[gnu::noinline]] void run_waiting_statement(const WORD_STATEMENT& statement, WORD_FRAME& frame) {
    if (run_given_up) return;
    // A general run may have bound it since.
    if (statement.node->stmt_handler == TREE_NODE::first_stmt_handler) {
        give_up(frame, true);
        return;
    }
    WORD_READER(*frame.routine->word_code).statement(const_cast<WORD_STATEMENT&>(statement));
    run_statement(statement, frame);
}

void run_statement(const WORD_STATEMENT& statement, WORD_FRAME& frame) {
    // As the statement runner sets it.
    run.current_statement = statement.node;
    switch (statement.kind) {
    case WORD_STATEMENT_KIND::ASSIGN:
        frame.slots[frame.output] = value_of(statement.left, frame);
        frame.output_set = true;
        return;
    case WORD_STATEMENT_KIND::IF:
        if (const WORD_BLOCK* branch = statement.branches[holds(statement, frame) ? 0 : 1]) run_block(*branch, frame);
        return;
    case WORD_STATEMENT_KIND::NOTHING: return;
    case WORD_STATEMENT_KIND::WAIT: run_waiting_statement(statement, frame); return;
    default: give_up(frame); return;
    }
}

void run_block(const WORD_BLOCK& block, WORD_FRAME& frame) {
    for (const WORD_STATEMENT& statement : block.statements) run_statement(statement, frame);
}

// Runs the body of a routine that word_runnable accepts on its inputs'
// values; its output's value.
long long run_frame(ROUTINE_PARTS& routine, const long long* values, const CALL_ARG& context) {
    if (!stack_room_left()) return give_up(routine, false);
    const WORD_CODE& code = word_code(routine);
    WORD_FRAME frame;
    frame.routine = &routine;
    frame.context = &context;
    // Copied one by one: a copy of a counted block would be a call.
    static_assert(WORD_INPUTS_MAX == 4, "one case for each count of inputs");
    switch (code.output) {
    case 4: frame.slots[3] = values[3]; [[fallthrough]];
    case 3: frame.slots[2] = values[2]; [[fallthrough]];
    case 2: frame.slots[1] = values[1]; [[fallthrough]];
    case 1: frame.slots[0] = values[0]; [[fallthrough]];
    default: break;
    }
    frame.output = code.output;
    frame.output_set = false;
    run_block(*code.body, frame);
    if (!frame.output_set) return give_up(frame);
    return frame.slots[code.output];
}

}  // namespace

bool run_word_function(ROUTINE_PARTS& routine, const long long* values, int count, const CALL_ARG& context,
                       long long& result) {
    // Pending counts or an exception thin out the body the general way; an
    // observer must see every statement. A receiver of a built-in type
    // would send the calls inside to its type's methods first.
    if (routine.word_runs == WORD_RUNS::NEVER || execution.jump.pending() || execution.pending_throw != nullptr ||
        statement_observer != nullptr) {
        return false;
    }
    // A routine that ran here before is asked without a call.
    if (routine.word_runs != WORD_RUNS::YES &&
        (!word_runnable(routine) || count != routine.parts[0]->argument_nodes()->count))
        return false;
    TREE_NODE* statement = run.current_statement;
    // Outside a run the mark is down.
    long long value = run_frame(routine, values, context);
    if (run_given_up) {
        run_given_up = false;
        run.current_statement = statement;
        return false;
    }
    result = value;
    return true;
}
