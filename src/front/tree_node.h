// The node of the syntax tree.
//
// Every program lives in memory as one binary tree of TREE_NODEs: the parser
// builds one tree per source file, inclusion hangs the trees of needed files
// into the program's tree, the analysis passes annotate and rewrite nodes in
// place, and execution walks the tree through two handler slots per node.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/linked_list.h"
#include "base/small_pool.h"
#include "front/node_list.h"
#include "front/node_op.h"

class STRING;
class BIG_REAL;
struct CALL_ARG;
class RESULT_LIST;
struct SCOPE_DATA;              // the definitions of one body (front/scope_data.h)
struct LOGIC_ROWS;              // a condition laid out as rows (front/logic_rows.h)
enum class TYPE_LETTER : char;  // the type letter of an object (object/object.h)

// What a call node is among the element reads and writes that the run
// makes in place (eval/element_access.h), decided on the call's first run:
// `get`, `[]`, `set`, `def`, `ins`, `Get` and `Set` (counted from the
// end), or none of them.
enum class ELEMENT_FORM : std::int8_t { UNDECIDED, NONE, GET, LINK, SET, DEF, INS, GET_FROM_END, SET_FROM_END };

// The part a name plays in a routine's argument brackets; ":$" after the
// type makes the argument a variable one, bound to the caller's object.
enum class ARGUMENT_KIND : int8_t {
    NONE,  // every node that names no routine argument
    INPUT,
    OUTPUT,
    VARIABLE_INPUT,
    VARIABLE_OUTPUT,
};

inline bool is_input_argument(ARGUMENT_KIND kind) {
    return kind == ARGUMENT_KIND::INPUT || kind == ARGUMENT_KIND::VARIABLE_INPUT;
}
inline bool is_variable_argument(ARGUMENT_KIND kind) {
    return kind == ARGUMENT_KIND::VARIABLE_INPUT || kind == ARGUMENT_KIND::VARIABLE_OUTPUT;
}

// What inclusion made of an item of a `need` statement.
enum class INCLUSION_KIND : int8_t {
    UNTOUCHED,
    READ_ELSEWHERE,  // the file was read for another item
    INCLUDED,        // the item holds the included file's root
    NOT_TAKEN,       // the file part of a conditional item that was not taken
};

// The fields of a node that only a few kinds of node use, in a record of
// their own that the node holds only once one of them is set: of the six
// nodes of `x = x + 1;` none has one. Records come from the small-record
// pool: the argument expressions of a program's calls and comparisons each
// get one on their first run.
struct NODE_EXTRA {
    SMALL_POOL_ALLOCATED

    SCOPE_DATA* scope = nullptr;     // owned: definitions of this body
    NODE_LIST* type_list = nullptr;  // owned cells: type then basic types
    int32_t member_index = -1;       // position among its type's members
    // On the root of a ';' chain: its number among the statement blocks,
    // given with the call numbers; -1 on every other node and on a node made
    // later. The run keeps the block's list of statements under it.
    int32_t block_number = -1;
    // On a name that reaches a member of an instance (the item of `x.name`
    // or `T:name`, or a member variable named in its type's code): its
    // number among such names, given with the call numbers; -1 on every
    // other node and on a node made later. The run keeps under it where it
    // found the member last time (eval/member_access.h).
    int32_t member_site = -1;
    // The node's last line less its first: a node spans lines only when a
    // literal or a bracket group does.
    int32_t end_line_offset = 0;
    // On the argument expression of a call or a routine's bracket: its
    // operands, listed on the first run that needs them.
    FIXED_NODE_LIST* argument_nodes = nullptr;  // owned
    // On a call node: the number of the routine whose body holds the call
    // (the program's own statements count as one routine) and the call's
    // number among the calls of that routine, both given at the end of the
    // analysis (front/call_sites.h); -1 on a node made later. The run keeps
    // what a call site found under these numbers, not on the node.
    int32_t call_routine = -1;
    int32_t call_site = -1;
    // On the root of a condition of comparisons that a reader reads as
    // rows: the rows, laid out when the reader was bound.
    LOGIC_ROWS* logic_rows = nullptr;  // owned

    // The record of every node that has none of its own: read like any
    // other, so that reading a field costs one load and no test; never
    // written (set_* give the node a record first).
    static NODE_EXTRA none;
};

/*
 * A handler slot holds the number of a handler in the list of its kind
 * (front/expression_handlers.inc, front/statement_handlers.inc) rather than
 * a pointer to the member: such a pointer takes 16 bytes, a number 2, and
 * every node carries two slots. Number 0 of each kind is its dispatcher, the
 * start value of every new or copied node; NONE names no handler.
 * Expression evaluation and statement execution turn a number into the
 * call of its member with one switch each, so that a slot's call adds no
 * frame of its own to the machine stack in any build.
 */
enum class EVAL_HANDLER : std::uint16_t {
    eval_dispatch,
#define EXPRESSION_HANDLER_NUMBER(handler, ...) handler,
#define EXPRESSION_BY_OPERATOR EXPRESSION_HANDLER_NUMBER
#define EXPRESSION_BY_OPERATOR_AFTER_NAMES EXPRESSION_HANDLER_NUMBER
#define EXPRESSION_BY_KEYWORD EXPRESSION_HANDLER_NUMBER
#define EXPRESSION_UNLISTED EXPRESSION_HANDLER_NUMBER
#define BUILTIN_FUNCTION EXPRESSION_HANDLER_NUMBER
#include "front/expression_handlers.inc"
#undef EXPRESSION_HANDLER_NUMBER
    NONE
};
enum class STMT_HANDLER : std::uint16_t {
    stmt_dispatch,
#define STATEMENT_HANDLER_NUMBER(handler, ...) handler,
#define STATEMENT_BY_OPERATOR STATEMENT_HANDLER_NUMBER
#define STATEMENT_BY_NAME STATEMENT_HANDLER_NUMBER
#define STATEMENT_UNLISTED STATEMENT_HANDLER_NUMBER
#include "front/statement_handlers.inc"
#undef STATEMENT_HANDLER_NUMBER
    NONE
};

// Tells the constructor of a number node from that of a name node: both
// take a literal's text.
enum class NUMBER_LITERAL : char { DIGITS };

// Which child a node that gives way to one of its children keeps.
enum class KEPT_CHILD : char { LEFT, RIGHT };

// How a node was written: plain, or in curly brackets (code), and code
// while it runs in place.
enum class BRACKET_KIND : int8_t { PLAIN, CURLY, RUNNING };

/*
 * A node is one of three kinds, told apart by `op`, `text` and `number()`:
 *  - name or literal: it has a text. op NONE a plain name; CALL a call whose
 *    left child holds the argument expression; QUOTED_CALL a call of a
 *    quoted name; STRING_LITERAL and CHAR_LITERAL the literals.
 *  - number: it has a number, no text, op NONE.
 *  - operator: no text and no number; the operands are the children. BLANK
 *    joins a leading word to what follows, the bracket joins join bracket
 *    groups, EMPTY is the empty node.
 *
 * The handler slots start as the dispatchers of expression evaluation and
 * statement execution; on first use the dispatcher stores the chosen
 * handler. Every copy starts again with the dispatchers.
 *
 * Nodes come from the small-record pool: a program holds millions of them,
 * and the pool spares each the allocator's header.
 */
struct TREE_NODE {
    SMALL_POOL_ALLOCATED

    using EVAL_HANDLER = ::EVAL_HANDLER;
    using STMT_HANDLER = ::STMT_HANDLER;

    // The fields go by size, words first and flags last, so that a node
    // carries no padding: a program holds a node for every operand it
    // writes, and a million statements make millions of nodes. Fields that
    // only a few kinds of node use lie in a side record (`extra`), a
    // number's value shares the field of a link that a number never has,
    // the small codes and the flags are bits, which keeps the node at 88
    // bytes.
    TREE_NODE* left = nullptr;    // owned: first operand, a call's arguments
    TREE_NODE* right = nullptr;   // owned: second operand
    TREE_NODE* parent = nullptr;  // null at the root of a file's tree
    const char* text = nullptr;   // shared (front/node_texts.h), NUL-terminated: name or literal
    union {
        // Shortcut over the ancestors without a scope: the nearest proper
        // ancestor that has one, or the node itself when there is none;
        // null while the node is not linked (front/scope_holders.h). Name
        // lookups walk outward from every name; without it a long statement
        // sequence, a deep spine of ";" nodes, made each walk linear in its
        // length.
        TREE_NODE* scope_holder = nullptr;
        // While the parser builds the tree, long before any linking: the
        // levels below the node, which bound the depth of an expression as
        // it grows (front/parser.cpp). The parser clears it to a null link.
        int32_t parse_levels;
        // On a number node instead of both, read by number(): a number is a
        // leaf, whose levels are none and which no walk to a body passes.
        // Owned, or shared when `shared_number` says so
        // (front/node_numbers.h); never written through.
        const BIG_REAL* number_value;
    };
    TREE_NODE* definition = nullptr;        // what this name names; self on a definition
    NODE_EXTRA* extra = &NODE_EXTRA::none;  // owned unless `none`: the fields of few nodes

    int32_t file_index = -1;  // -1 the program file, else the included file
    int32_t line = 0;         // line of the node's first character
    // On a block variable's declaring name: the number of the body that
    // declares it and the variable's slot among the body's variables, given
    // with the call numbers; -1 elsewhere. Each activation of the body holds
    // the variable's object in that slot (eval/activation_frames.h). In the
    // node: every read of a variable asks them.
    int32_t frame_body = -1;
    int32_t frame_slot = -1;
    // On a node whose values a run may hold in argument frames (a call's
    // argument expression, an operand of a comparison or of its "&" and "|"
    // alternatives): its number among such nodes, given with the call
    // numbers; -1 elsewhere. The run keeps the node's frames under it
    // (eval/arg_cache.h). In the node: every operand that a fast path reads
    // while frames are held asks it.
    int32_t cache_number = -1;

    EVAL_HANDLER eval_handler = first_eval_handler;
    STMT_HANDLER stmt_handler = first_stmt_handler;
    NODE_OP op = NODE_OP::NONE;
    // The small codes and the flags share three bytes. The codes are of
    // signed types, so each field has a bit more than its largest value
    // needs.
    ARGUMENT_KIND argument_kind : 4 = ARGUMENT_KIND::NONE;
    INCLUSION_KIND inclusion_kind : 3 = INCLUSION_KIND::UNTOUCHED;
    BRACKET_KIND bracket_kind : 3 = BRACKET_KIND::PLAIN;
    ELEMENT_FORM element_form : 5 = ELEMENT_FORM::UNDECIDED;  // on a call node
    bool recursive_type : 1 = false;                          // a type containing itself
    bool in_round_brackets : 1 = false;
    bool type_name_mark : 1 = false;    // the name left of "+=" in a type body
    bool top_level : 1 = false;         // statement of a file's outermost sequence
    bool module_qualified : 1 = false;  // text holds modules, each ended by 0x1B
    bool routine_head : 1 = false;      // node of a routine's head
    bool need_processed : 1 = false;    // on a file's root: its `need` statements were handled
    bool walk_variable : 1 = false;     // a name that a built-in walk binds as its loop variable
    bool number_node : 1 = false;       // a number node: `number_value` holds its value
    bool shared_number : 1 = false;     // the number is shared, not owned

    // The value of a number node; null on every other node.
    const BIG_REAL* number() const { return number_node ? number_value : nullptr; }

    // The fields in the side record; a node without one reads their start
    // values, and writing a start value to such a node makes no record.
    bool has_extra() const { return extra != &NODE_EXTRA::none; }
    SCOPE_DATA* scope() const { return extra->scope; }
    void set_scope(SCOPE_DATA* scope);
    NODE_LIST* type_list() const { return extra->type_list; }
    void set_type_list(NODE_LIST* type_list);
    int32_t member_index() const { return extra->member_index; }
    void set_member_index(int32_t index);
    int32_t block_number() const { return extra->block_number; }
    void set_block_number(int32_t number);
    int32_t member_site() const { return extra->member_site; }
    void set_member_site(int32_t number);
    // The line of the node's last character; set after `line`.
    int32_t end_line() const { return line + extra->end_line_offset; }
    void set_end_line(int32_t end_line);
    FIXED_NODE_LIST* argument_nodes() const { return extra->argument_nodes; }
    void set_argument_nodes(FIXED_NODE_LIST* nodes);
    int32_t call_routine() const { return extra->call_routine; }
    int32_t call_site() const { return extra->call_site; }
    void set_call_site(int32_t routine, int32_t site);
    const LOGIC_ROWS* logic_rows() const { return extra->logic_rows; }
    // Gives the node the rows, in place of any it had.
    void set_logic_rows(LOGIC_ROWS* rows);

    // A name or literal node with the shared copy of `text`.
    TREE_NODE(const char* text, TREE_NODE* parent, int file_index, int line, int end_line);
    // A number node holding the value of the literal `digits`: the shared
    // record of a plainly written int, else a record of its own.
    TREE_NODE(NUMBER_LITERAL, const char* digits, TREE_NODE* parent, int file_index, int line, int end_line);
    // An operator node.
    TREE_NODE(NODE_OP op, TREE_NODE* parent, int file_index, int line, int end_line);
    // A copy without a parent: `copy_fields` of the source and, when deep,
    // copies of its subtrees.
    TREE_NODE(const TREE_NODE& source, bool deep);
    ~TREE_NODE();
    TREE_NODE(const TREE_NODE&) = delete;
    TREE_NODE& operator=(const TREE_NODE&) = delete;

    // Copies op, number, text, bracket kind, round-bracket flag, file index,
    // lines, and resets the handler slots. Only for fresh or cleared nodes.
    void copy_fields(const TREE_NODE& source);
    // Deep copy of `source` stored in `slot` with its root's parent `parent`.
    static void copy_subtree(const TREE_NODE* source, TREE_NODE*& slot, TREE_NODE* parent);
    // Releases everything owned and the whole subtree, without recursion.
    void clear();
    // This node becomes `other` (fields and children); `other` is deleted.
    void replace_by(TREE_NODE* other);
    // This node becomes operator `op` with its old content as left
    // child and `subtree` (copied first when `copy`) as right child; a
    // cleared node simply becomes the subtree.
    void push_down(TREE_NODE* subtree, NODE_OP op, bool copy, int file_index, int line, int end_line);
    // Becomes the kept child; the other subtree is dropped.
    void replace_by_child(KEPT_CHILD kept);
    // Exchanges the places of two nodes in their parents.
    void swap_with(TREE_NODE* other);

    // The type text of the declaration enclosing this node.
    const char* declared_type_name() const;
    // The object type letter of a built-in type's name node.
    TYPE_LETTER type_keyword_letter() const;

    // The entry of every evaluation: calls the handler in the slot. Inlined
    // in every build, so that the call through the slot is the only frame.
    [[gnu::always_inline]] void evaluate(const CALL_ARG& context, RESULT_LIST& values) {
        run_eval_handler(context, values, eval_handler);
    }
    // The entry of every statement: runs the handler in the slot.
    [[gnu::always_inline]] void execute(const CALL_ARG& context) { run_stmt_handler(context, stmt_handler); }
    // Runs the given handler on this node, whatever its slot holds. The
    // handler comes last, so that the other arguments pass on unmoved.
    void run_eval_handler(const CALL_ARG& context, RESULT_LIST& values, EVAL_HANDLER handler);
    void run_stmt_handler(const CALL_ARG& context, STMT_HANDLER handler);
    // Runs the built-in system function named like this call node (storing its
    // handler where no user-defined function of the name is visible); false,
    // with nothing done, for any other name.
    bool bind_builtin_function(const CALL_ARG& context, RESULT_LIST& values);
    // Binds the built-in statement named like this call node; false for any
    // other name and for a node that is no call.
    bool bind_builtin_statement();

    // The expression and statement handlers, one member each, made from
    // their lists.
#define EXPRESSION_HANDLER_MEMBER(handler, ...) void handler(const CALL_ARG& context, RESULT_LIST& values);
#define EXPRESSION_BY_OPERATOR EXPRESSION_HANDLER_MEMBER
#define EXPRESSION_BY_OPERATOR_AFTER_NAMES EXPRESSION_HANDLER_MEMBER
#define EXPRESSION_BY_KEYWORD EXPRESSION_HANDLER_MEMBER
#define EXPRESSION_UNLISTED EXPRESSION_HANDLER_MEMBER
#define BUILTIN_FUNCTION EXPRESSION_HANDLER_MEMBER
#include "front/expression_handlers.inc"
#undef EXPRESSION_HANDLER_MEMBER
#define STATEMENT_HANDLER_MEMBER(handler, ...) void handler(const CALL_ARG& context);
#define STATEMENT_BY_OPERATOR STATEMENT_HANDLER_MEMBER
#define STATEMENT_BY_NAME STATEMENT_HANDLER_MEMBER
#define STATEMENT_UNLISTED STATEMENT_HANDLER_MEMBER
#include "front/statement_handlers.inc"
#undef STATEMENT_HANDLER_MEMBER

    // Kind tests used throughout the front end.
    bool has_op(NODE_OP wanted) const { return op == wanted; }
    bool is_plain_name() const { return text && (op < NODE_OP::CALL || op > NODE_OP::CHAR_LITERAL); }
    bool is_call() const { return text && (op == NODE_OP::CALL || op == NODE_OP::QUOTED_CALL); }
    bool is_operator() const { return !text && !number_node && op != NODE_OP::STRING_LITERAL; }
    bool is_empty_node() const { return op == NODE_OP::EMPTY; }
    bool is_bracket_join() const { return op >= NODE_OP::ROUND_THEN_ROUND && op <= NODE_OP::CURLY_THEN_CURLY; }

    // Handler slots' start values, number 0 of their kinds; they belong to
    // expression evaluation and statement execution.
    void eval_dispatch(const CALL_ARG& context, RESULT_LIST& values);
    void stmt_dispatch(const CALL_ARG& context);
    static constexpr EVAL_HANDLER first_eval_handler = EVAL_HANDLER::eval_dispatch;
    static constexpr STMT_HANDLER first_stmt_handler = STMT_HANDLER::stmt_dispatch;

private:
    void release_own_fields();
    // Makes the node a number node holding `value`, owned unless `shared`;
    // a null value leaves it none.
    void set_number(const BIG_REAL* value, bool shared);
    // Lets go of the number, freeing it when it is the node's own.
    void drop_number();
};

// Structural equality: op, text, number value and bracket kind of every
// node; positions are not compared.
bool trees_equal(const TREE_NODE* a, const TREE_NODE* b);

static_assert(sizeof(TREE_NODE) <= 88, "a syntax tree node grew; every statement pays for it several times");
