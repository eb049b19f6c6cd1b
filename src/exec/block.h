// Statement blocks: every sequence of statements of a running program runs
// through execute_statements and every single statement as
// execute_statement runs it, which guard the interpreter against the
// program: a failing statement leaves a pending exception instead of
// unwinding, a pending count or exception stops or thins out the block,
// and runaway recursion ends in "Stack overflow" instead of a crash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct TREE_NODE;
struct CALL_ARG;
struct NODE_LIST_CELL;

// Runs the statements of the `;` chain under `block` in order with the
// context; with `scoped` the block's own variables live while it runs.
// Errors inside statements become the pending exception; only errors of
// allocating the block's variables leave it.
void execute_statements(TREE_NODE* block, const CALL_ARG& context, bool scoped);

// The body of a loop (or the step code of the four-code for), run on every
// pass as execute_statements(block, context, scoped) runs it. What that asks
// of the block is asked once, before the first pass: the usual body, a block
// without variables of its own, then runs its kept statements (or its one
// statement) at once on each pass.
class LOOP_BODY {
public:
    // Made from a word that a call returns, not by a call on the object:
    // the loop then keeps it in a register, not in its frame.
    LOOP_BODY(TREE_NODE* block, bool scoped) : word_(word_of(block, scoped)) {}
    // A body that runs nothing until it is given its block: for a loop that
    // learns its body only after its other arguments.
    LOOP_BODY() : word_(0) {}
    void keep(TREE_NODE* block, bool scoped) { word_ = word_of(block, scoped); }
    // The block as execute_statements runs it, asked nothing before the
    // first pass: for a loop that may run too few passes to repay the asking.
    void keep_unexamined(TREE_NODE* block, bool scoped) {
        word_ = reinterpret_cast<std::uintptr_t>(block) |
                static_cast<std::uintptr_t>(scoped ? FORM::SCOPED : FORM::UNSCOPED);
    }
    // The body that another runs, for a loop whose site keeps its body.
    void keep_as(const LOOP_BODY& other) { word_ = other.word_; }
    LOOP_BODY(const LOOP_BODY&) = delete;
    LOOP_BODY& operator=(const LOOP_BODY&) = delete;

    // One pass, as execute_statements(block, context, scoped). Inline: the
    // loop calls the runner of the kept statements itself, and a recursion
    // through the body keeps no frame between them.
    // The runner of the form is found in a table by the form's bits: one
    // call per pass, not a test of each form.
    void run(const CALL_ARG& context) const { runners[word_ & form_bits](word_, context); }

private:
    // How a pass runs the block, kept in the low bits of `word_` beside the
    // address of the cells or of the block (both aligned to a word), so
    // that every loop's frame keeps one word for its body, as before.
    enum class FORM : std::uintptr_t {
        KEPT = 0,      // the kept statements of the block, from the cell
        SINGLE = 1,    // the block is one statement
        SCOPED = 2,    // execute_statements with the block's variables
        UNSCOPED = 3,  // execute_statements without
    };
    static constexpr std::uintptr_t form_bits = 3;
    std::uintptr_t word_;

    static std::uintptr_t word_of(TREE_NODE* block, bool scoped);
    // The runners of a pass by form, each given the word: the kept
    // statements; a body of one statement, the usual body of a walk, run
    // without asking its form again; and the block as execute_statements
    // runs it, scoped or not. Taking the word, not the object: the loop
    // then keeps it in a register.
    static void run_statement_cells(std::uintptr_t word, const CALL_ARG& context);
    static void run_single(std::uintptr_t word, const CALL_ARG& context);
    static void run_block(std::uintptr_t word, const CALL_ARG& context);
    using RUNNER = void (*)(std::uintptr_t word, const CALL_ARG& context);
    static constexpr RUNNER runners[] = {run_statement_cells, run_single, run_block, run_block};
};

// Runs the program's top-level statements as execute_statements does with
// `scoped`, and the top-level statements of each file that a `need` among
// them reads where that `need` stands, from a stack of open files instead
// of one nested run per file: a chain of files that need each other takes
// no more machine stack however long it is.
// At the end of a run that finished its last statement, the values of the
// program's variables are left where they are (see program_values_kept).
void execute_program_statements(TREE_NODE* root, const CALL_ARG& context);

// Whether a run that finishes its last statement leaves the values of the
// program's variables where they are, to the end of the process: freeing
// them part by part would visit every part of every value once more (a hash
// of a million entries costs a sizeable share of the run that built it),
// while the system takes the whole memory back at once. No program sees the
// difference: files still open for writing are closed by the end of the
// run, and no program code runs after the last statement. Set by the
// command-line program, which then ends the process as the statement `exit`
// ends it, without the release of the run's state, which could reach those
// values. With fast paths off, and in a build with the leak checker,
// everything is freed.
extern bool program_values_may_stay;
// True once a run has left them so.
bool program_values_kept();

// For a running `need` statement: when the file runner is running that very
// statement, it takes over the trees of the statement's files, to run them
// next, and the result is true; false when the caller runs them itself.
[[nodiscard]] bool hand_included_files(const TREE_NODE* statement, const std::vector<TREE_NODE*>& trees);

// Runs one statement through its statement slot, after the stack-depth
// check; sets run.current_statement.
void execute_statement(TREE_NODE* statement, const CALL_ARG& context);

// Starts the stack-depth check afresh for a run: the next statement is the
// first of the run and becomes the base. `room` is the number of bytes of
// machine stack left below the caller, 0 when unknown; the check then
// allows at most half of it (never more than stack_depth_limit), so that
// the deepest statement between two checks still finds room.
void begin_run_stack(std::size_t room);

// Called before every statement when set before the run begins. A harness that must bound a run
// (the whole-program fuzz target) counts statements here and throws an
// ERROR to stop the program; the interpreter itself never sets it.
extern void (*statement_observer)(const TREE_NODE* statement);

// The stack-depth check of execute_statement, for other places that recurse
// without passing through a statement (a code value that evaluates itself):
// raises "Stack overflow" at the node when the machine stack lies further
// than stack_depth_limit from the first statement of the run. Nothing
// happens before the first statement ran.
void check_stack_depth(const TREE_NODE* node);

// Whether the machine stack at the caller still lies within
// stack_depth_limit of the first statement of the run, where
// check_stack_depth raises nothing: for runners that give up instead.
bool stack_room_left();

// The greatest distance in bytes between the frames of the first and of a
// running execute_statement. The frames of unoptimised builds are about
// two and a half times larger, those of the sanitizer build (unoptimised,
// with guard zones around its locals) three to four times: such builds are
// given four times the room, to reach at least the same recursion depth as
// the Release build. The run's thread stack (program_run.cpp) is far larger
// than either.
#if defined(__SANITIZE_ADDRESS__) || !defined(__OPTIMIZE__)
constexpr std::size_t stack_depth_limit = 949999u * 4u;
#else
constexpr std::size_t stack_depth_limit = 949999u;
#endif
