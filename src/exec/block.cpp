#include "exec/block.h"

#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "base/error.h"
#include "base/fast_paths.h"
#include "base/messages.h"
#include "base/storage_limit.h"
#include "base/run_state.h"
#include "base/run_scoped.h"
#include "exec/execution_state.h"
#include "eval/activation_frames.h"
#include "exec/pending_exception.h"
#include "exec/stmt_handler_calls.h"
#include "front/node_list.h"
#include "front/scope_data.h"
#include "front/tree_node.h"
#include "object/call_arg.h"

namespace {

// The call frame address (call_frame, below) of the first
// execute_statement of the run.
const char* stack_base = nullptr;
std::size_t stack_limit = stack_depth_limit;
// The base as the usual statement compares with it: stack_base, but null
// while an observer is set, so that every statement then takes the unusual
// way without asking for the observer.
const char* usual_base = nullptr;

// The call frame address of the function that this is inlined into: where
// the machine stack stood when that function was called. Unlike a local's
// address it always lies on the machine stack, also when a sanitizer moves
// locals elsewhere, and unlike the frame pointer it asks no function to set
// one up.
[[gnu::always_inline]] inline const char* call_frame() { return static_cast<const char*>(__builtin_dwarf_cfa()); }

// Whether a statement run from `frame` takes the usual way: its frame lies
// below the base and within the limit. No base yet (none is kept while an
// observer is set), or a frame above it, gives a difference beyond every
// limit in unsigned arithmetic, since the machine stack grows down.
[[gnu::always_inline]] inline bool usual_frame(const char* frame) {
    return reinterpret_cast<std::uintptr_t>(usual_base) - reinterpret_cast<std::uintptr_t>(frame) <= stack_limit;
}

bool is_named_call(const TREE_NODE* node, const char* name) {
    if (!node->is_call()) return false;
    const char* text = node->text;
    while (*name && *text == *name) {
        text++;
        name++;
    }
    return *name == 0 && *text == 0;
}

// sys:name(...) as written: the operator ':' with the plain name sys left.
bool is_sys_call(const TREE_NODE* node, const char* name) {
    if (!node->has_op(NODE_OP::COLON) || node->left == nullptr || node->right == nullptr) return false;
    const TREE_NODE* left = node->left;
    if (!left->is_plain_name() ||
        !(left->text[0] == 's' && left->text[1] == 'y' && left->text[2] == 's' && left->text[3] == 0))
        return false;
    return is_named_call(node->right, name);
}

// While an exception is pending only catch and exit still run.
bool runs_while_pending(const TREE_NODE* statement) {
    return is_named_call(statement, "catch") || is_named_call(statement, "exit") || is_sys_call(statement, "catch") ||
           is_sys_call(statement, "exit");
}

bool count_pending() { return execution.jump.pending(); }

// What a block does with its next statement while something pends.
enum class PENDING_STEP : unsigned char { STOP, SKIP, RUN };

// Out of line and cold: the usual statement finds nothing pending and asks
// no more than execution.anything_pends.
[[gnu::cold, gnu::noinline]] PENDING_STEP step_while_pending(const TREE_NODE* statement) {
    if (count_pending()) return PENDING_STEP::STOP;
    return runs_while_pending(statement) ? PENDING_STEP::RUN : PENDING_STEP::SKIP;
}

// The statement of a block while something pends, run when it runs then;
// false once a pending count ended the block. Runs the statement itself,
// so that the walk over the block keeps nothing across the call of the
// helper: its frame then saves no more than the walk needs.
[[gnu::cold, gnu::noinline]] bool run_while_pending(TREE_NODE* statement, const CALL_ARG& context) {
    PENDING_STEP step = step_while_pending(statement);
    if (step == PENDING_STEP::RUN) execute_statement(statement, context);
    return step != PENDING_STEP::STOP;
}

bool has_block_variables(const TREE_NODE* block) { return BODY_ACTIVATION::has_frame_variables(block); }

// What the statement guard makes of an exception that ended the
// statement: the one pending exception. Called inside the handler.
[[gnu::noinline]] void pend_current_exception(TREE_NODE* statement) {
    try {
        throw;
    } catch (const ERROR& error) {
        pend_error(error);
    } catch (const std::bad_alloc&) {
        // What the statement built is freed by now; its storage must be free
        // for the error and for the statements after the catch.
        release_spare_storage();
        pend_unexpected(statement);
    } catch (...) {
        pend_unexpected(statement);
    }
}

// Runs the statement as execute_statement runs it, from the frame of the
// function that this is inlined into where that frame takes the usual way:
// it lies above the frame of execute_statement, whose check is the
// stricter. Any other frame leaves the statement to execute_statement.
[[gnu::always_inline]] inline void run_statement_here(TREE_NODE* statement, const CALL_ARG& context) {
    if (!usual_frame(call_frame())) return execute_statement(statement, context);
    run.current_statement = statement;
    call_statement_handler(statement, context, statement->stmt_handler);
}

// Runs one statement inside the statement guard. An error of the program,
// the usual exception, pends at once: the classification by rethrowing
// costs as much again as the throw.
void run_guarded(TREE_NODE* statement, const CALL_ARG& context) {
    try {
        run_statement_here(statement, context);
    } catch (const ERROR& error) {
        pend_error(error);
    } catch (...) {
        pend_current_exception(statement);
    }
}

/*
 * The statements of every block that ran, by block number (front/call_sites.h):
 * a block's ';' chain is listed at its first run and kept, since the tree
 * no longer changes once it runs and every recursion level runs its blocks
 * again. The lists belong to the run, not to the tree; a list never moves
 * while it is walked, also when a deeper block makes the table grow.
 */
std::vector<std::unique_ptr<FIXED_NODE_LIST>> block_lists;

[[gnu::noinline]] const FIXED_NODE_LIST* list_statements(TREE_NODE* block) {
    auto index = static_cast<std::size_t>(block->block_number());
    if (index >= block_lists.size()) block_lists.resize(index + 1);
    block_lists[index].reset(FIXED_NODE_LIST::of_operands(block, NODE_OP::SEQUENCE));
    return block_lists[index].get();
}

// The kept list of a numbered block; null before its first run.
inline const FIXED_NODE_LIST* listed_statements(const TREE_NODE* block) {
    auto index = static_cast<std::size_t>(block->block_number());
    return index < block_lists.size() ? block_lists[index].get() : nullptr;
}

const FIXED_NODE_LIST* kept_statements(TREE_NODE* block) {
    if (const FIXED_NODE_LIST* listed = listed_statements(block)) return listed;
    return list_statements(block);
}

// run_in_block while something pends. Out of line, its last act: the usual
// statement then keeps nothing for it.
[[gnu::cold, gnu::noinline]] bool guard_while_pending(TREE_NODE* statement, const CALL_ARG& context) {
    PENDING_STEP step = step_while_pending(statement);
    if (step == PENDING_STEP::RUN) run_guarded(statement, context);
    return step != PENDING_STEP::STOP;
}

// Runs one statement of a block unless a pending count ended the block;
// false once it has.
bool run_in_block(TREE_NODE* statement, const CALL_ARG& context) {
    if (execution.anything_pends) return guard_while_pending(statement, context);
    run_guarded(statement, context);
    return true;
}

// A block that the analysis did not number is listed on every run. Out of
// line: the list would widen the frame of every block of a recursion.
[[gnu::noinline]] void run_unnumbered(TREE_NODE* block, const CALL_ARG& context) {
    NODE_LIST statements(block, NODE_OP::SEQUENCE);
    for (TREE_NODE* statement : statements) {
        if (!run_in_block(statement, context)) break;
    }
}

// How a walk over kept statements runs each: through execute_statement,
// or, where the walk's own frame takes the usual way, at once.
enum class STATEMENT_RUN : unsigned char { CHECKED, USUAL };

// The statements of a kept list from `cell` on, each as run_in_block runs
// it. One guard stands around the walk rather than one per statement: an
// exception pends where it ended its statement, and the walk goes on after
// it.
template <STATEMENT_RUN way>
[[gnu::always_inline]] inline void walk_statements(const NODE_LIST_CELL* cell, const CALL_ARG& context) {
    while (cell != nullptr) {
        try {
            for (; cell != nullptr; cell = cell->next) {
                if (execution.anything_pends) {
                    if (!run_while_pending(cell->node, context)) return;
                    continue;
                }
                TREE_NODE* statement = cell->node;
                if (way == STATEMENT_RUN::CHECKED) {
                    execute_statement(statement, context);
                } else {
                    run.current_statement = statement;
                    call_statement_handler(statement, context, statement->stmt_handler);
                }
            }
        } catch (const ERROR& error) {
            pend_error(error);
            cell = cell->next;
        } catch (...) {
            pend_current_exception(cell->node);
            cell = cell->next;
        }
    }
}

[[gnu::noinline]] void run_checked_statements(const NODE_LIST_CELL* cell, const CALL_ARG& context) {
    walk_statements<STATEMENT_RUN::CHECKED>(cell, context);
}

/*
 * Every statement of a walk runs from the same frame, so that the walk asks
 * the stack-depth check of execute_statement once for all: where its frame
 * takes the usual way, so does every statement's, and each then runs
 * without it. Its frame lies above the frame of execute_statement, whose
 * check is the stricter; where the walk's frame takes the unusual way
 * (the first statement of the run, a frame too deep, an observer set),
 * each statement goes through execute_statement and its report.
 */
void run_kept_statements(const NODE_LIST_CELL* cell, const CALL_ARG& context) {
    if (!usual_frame(call_frame())) return run_checked_statements(cell, context);
    walk_statements<STATEMENT_RUN::USUAL>(cell, context);
}

// A numbered block on its first run: listed, then walked. Out of line and
// its caller's last act, so that the caller keeps nothing across the
// listing and its frame, which every block of a recursion keeps on the
// stack, saves no more than the single statement's guard needs.
[[gnu::noinline]] void run_first_listed(TREE_NODE* block, const CALL_ARG& context) {
    run_kept_statements(list_statements(block)->head, context);
}

void run_statements(TREE_NODE* block, const CALL_ARG& context) {
    if (!block->has_op(NODE_OP::SEQUENCE)) {
        run_in_block(block, context);
    } else if (block->block_number() < 0) {
        run_unnumbered(block, context);
    } else {
        const FIXED_NODE_LIST* listed = listed_statements(block);
        if (listed == nullptr) return run_first_listed(block, context);
        run_kept_statements(listed->head, context);
    }
}

}  // namespace

namespace {

void empty_for_next_run() {
    block_lists.clear();
    block_lists.shrink_to_fit();
}

RUN_RESET at_end_of_run(empty_for_next_run);

}  // namespace

namespace {

// The `need` statement that the file runner is running, whose files it runs
// itself, and the trees of those files once the statement handed them over.
const TREE_NODE* runner_statement = nullptr;
std::vector<TREE_NODE*>* runner_trees = nullptr;

// One file whose top-level statements the file runner is running: the cell
// of its next statement, null when none is left; the list of a file whose
// statements are not kept lives as long as the run of the file.
struct OPEN_FILE_RUN {
    NODE_LIST_CELL* next;
    std::unique_ptr<FIXED_NODE_LIST> own;
};

OPEN_FILE_RUN open_file_run(TREE_NODE* tree) {
    if (tree->has_op(NODE_OP::SEQUENCE) && tree->block_number() >= 0) return {kept_statements(tree)->head, nullptr};
    std::unique_ptr<FIXED_NODE_LIST> own(FIXED_NODE_LIST::of_operands(tree, NODE_OP::SEQUENCE));
    NODE_LIST_CELL* head = own->head;
    return {head, std::move(own)};
}

// The statement is run as run_statements runs it; a `need` among them hands
// the trees of its files over, and they are opened above the file, the
// first on top, so that each runs to its end before the next and before
// the statement after the `need`.
void run_file_statement(TREE_NODE* statement, const CALL_ARG& context, std::vector<OPEN_FILE_RUN>& open,
                        std::vector<TREE_NODE*>& trees) {
    trees.clear();
    runner_statement = statement;
    runner_trees = &trees;
    run_guarded(statement, context);
    runner_statement = nullptr;
    runner_trees = nullptr;
    for (auto tree = trees.rbegin(); tree != trees.rend(); ++tree) {
        if (has_block_variables(*tree)) {
            // No file but the program keeps block variables once analysed;
            // should one do so, it runs with them in a run of its own.
            execute_statements(*tree, context, true);
        } else {
            open.push_back(open_file_run(*tree));
        }
    }
}

/*
 * The top-level statements of the program file and of the files that its
 * `need` statements read, in the order of a nested run of each file at its
 * `need`, but from a stack of open files: a chain of files that need each
 * other, however long, takes the machine stack of one file. A pending count
 * stops every file, as it would leave each nested run in turn.
 */
void run_files(TREE_NODE* root, const CALL_ARG& context) {
    std::vector<OPEN_FILE_RUN> open;
    std::vector<TREE_NODE*> trees;
    open.push_back(open_file_run(root));
    while (!open.empty()) {
        OPEN_FILE_RUN& top = open.back();
        if (top.next == nullptr || count_pending()) {
            open.pop_back();
            continue;
        }
        TREE_NODE* statement = top.next->node;
        top.next = top.next->next;
        if (execution.pending_throw == nullptr || runs_while_pending(statement))
            run_file_statement(statement, context, open, trees);
    }
}

}  // namespace

bool hand_included_files(const TREE_NODE* statement, const std::vector<TREE_NODE*>& trees) {
    if (statement != runner_statement || runner_trees == nullptr) return false;
    *runner_trees = trees;
    runner_statement = nullptr;
    return true;
}

namespace {

// Runs the block's statements while its own variables live; they end on
// every way out. Out of line: the frame of execute_statements, which every
// block of a recursion keeps on the stack, holds no activation.
[[gnu::noinline]] void run_with_block_variables(TREE_NODE* block, const CALL_ARG& context) {
    BODY_ACTIVATION variables;
    variables.enter(block);
    run_statements(block, context);
}

}  // namespace

namespace {

bool values_kept = false;

bool values_may_stay() {
#if defined(__SANITIZE_ADDRESS__)
    return false;
#else
    return program_values_may_stay && fast_paths_on;
#endif
}

}  // namespace

bool program_values_may_stay = false;

void execute_program_statements(TREE_NODE* root, const CALL_ARG& context) {
    if (!has_block_variables(root)) {
        run_files(root, context);
        return;
    }
    BODY_ACTIVATION variables;
    variables.enter(root);
    run_files(root, context);
    if (values_may_stay()) {
        variables.keep_for_good();
        values_kept = true;
    }
}

bool program_values_kept() { return values_kept; }

std::uintptr_t LOOP_BODY::word_of(TREE_NODE* block, bool scoped) {
    FORM form = scoped ? FORM::SCOPED : FORM::UNSCOPED;
    if (block != nullptr && !(scoped && has_block_variables(block))) {
        if (!block->has_op(NODE_OP::SEQUENCE)) {
            form = FORM::SINGLE;
        } else if (block->block_number() >= 0) {
            if (const NODE_LIST_CELL* head = kept_statements(block)->head)
                return reinterpret_cast<std::uintptr_t>(head) | static_cast<std::uintptr_t>(FORM::KEPT);
        }
    }
    return reinterpret_cast<std::uintptr_t>(block) | static_cast<std::uintptr_t>(form);
}

void LOOP_BODY::run_statement_cells(std::uintptr_t word, const CALL_ARG& context) {
    static_assert(static_cast<std::uintptr_t>(FORM::KEPT) == 0, "the word of kept statements is their first cell");
    run_kept_statements(reinterpret_cast<const NODE_LIST_CELL*>(word), context);
}

void LOOP_BODY::run_single(std::uintptr_t word, const CALL_ARG& context) {
    run_in_block(reinterpret_cast<TREE_NODE*>(word & ~form_bits), context);
}

void LOOP_BODY::run_block(std::uintptr_t word, const CALL_ARG& context) {
    auto* statements = reinterpret_cast<TREE_NODE*>(word & ~form_bits);
    execute_statements(statements, context, static_cast<FORM>(word & form_bits) == FORM::SCOPED);
}

void execute_statements(TREE_NODE* block, const CALL_ARG& context, bool scoped) {
    if (block == nullptr) return;
    if (!scoped || !has_block_variables(block)) {
        run_statements(block, context);
        return;
    }
    run_with_block_variables(block, context);
}

namespace {

// The distance in bytes between two addresses of the machine stack.
std::size_t stack_distance(const char* a, const char* b) {
    return a < b ? static_cast<std::size_t>(b - a) : static_cast<std::size_t>(a - b);
}

}  // namespace

void (*statement_observer)(const TREE_NODE* statement) = nullptr;

void begin_run_stack(std::size_t room) {
    stack_base = nullptr;
    usual_base = nullptr;
    stack_limit = room == 0 || room / 2 > stack_depth_limit ? stack_depth_limit : room / 2;
}

void check_stack_depth(const TREE_NODE* node) {
    const char* frame = call_frame();
    if (stack_base != nullptr && stack_distance(frame, stack_base) > stack_limit)
        raise_error(node, ROUTINE_KIND::NONE, nullptr, message_text("staueb"), ERROR_KIND::SYSTEM);
}

bool stack_room_left() {
    const char* frame = call_frame();
    return stack_base == nullptr || stack_distance(frame, stack_base) <= stack_limit;
}

namespace {

// execute_statement of a statement that asks more than the usual one: the
// first of the run, whose frame becomes the base of the stack-depth check,
// one whose frame lies too far from the base, and every statement while an
// observer is set. Out of line, so that the usual statement is run without
// saving a register.
[[gnu::noinline]] void execute_unusual_statement(TREE_NODE* statement, const CALL_ARG& context, const char* frame) {
    if (stack_base == nullptr) {
        stack_base = frame;
        if (statement_observer == nullptr) usual_base = frame;
    } else if (stack_distance(frame, stack_base) > stack_limit) {
        raise_error(statement, ROUTINE_KIND::NONE, nullptr, message_text("staueb"), ERROR_KIND::SYSTEM);
    }
    if (statement_observer != nullptr) statement_observer(statement);
    run.current_statement = statement;
    statement->execute(context);
}

}  // namespace

// Never inlined: the statement loops that call it would take on the
// registers that it saves, and every level of a deep recursion would pay
// for them on the machine stack.
[[gnu::noinline]] void execute_statement(TREE_NODE* statement, const CALL_ARG& context) {
    const char* frame = call_frame();
    if (!usual_frame(frame)) return execute_unusual_statement(statement, context, frame);
    run.current_statement = statement;
    call_statement_handler(statement, context, statement->stmt_handler);
}
