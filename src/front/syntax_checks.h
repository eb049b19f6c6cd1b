// The checks after parsing.
//
// The token grammar admits trees that the language does not: operators
// without operands, prefix operators with something on their left, local
// blocks, superfluous round brackets, bracket chains outside calls and
// malformed argument lists. These passes refuse them, fold `a::b::x` into
// one module-qualified name, mark every group of a bracket chain with its
// bracket kind and give `x.(a)` the shape of a call of x itself. Each pass
// sees every node after all of its descendants; the first refusal (by pass,
// then by node) is the syntax error of the file.
#pragma once

class ALL_NODES;
struct TREE_NODE;

// The passes, in the order in which the parser runs them.
void check_module_operators(const char* file_name, ALL_NODES& nodes);
void mark_curly_bodies(ALL_NODES& nodes);
void mark_round_bodies(ALL_NODES& nodes);
void check_operand_presence(const char* file_name, ALL_NODES& nodes);
void check_local_blocks(const char* file_name, ALL_NODES& nodes);
void check_round_brackets(const char* file_name, ALL_NODES& nodes);
void check_operator_pairs(const char* file_name, ALL_NODES& nodes);
// Turns a bracketed group right of "." that is no member list into the
// argument of a call without a name (a call of the value itself).
void rewrite_value_calls(ALL_NODES& nodes);
void check_call_arguments(const char* file_name, ALL_NODES& nodes);

// Whether the child lies on the same chain of `;`, `,` or bracket joins as
// its parent, which adds no level of recursion.
bool continues_chain(const TREE_NODE* parent, const TREE_NODE* child);

// Refuses a tree deeper than MAX_EXPRESSION_DEPTH with the syntax error
// "Stack overflow" at the first node (in pre-order) beyond it.
void check_expression_depth(const char* file_name, TREE_NODE* root);

// All passes over the tree of one file.
void run_syntax_checks(const char* file_name, TREE_NODE* root);

// For an operator that the checks above let pass without an operand that
// its evaluation needs (a prefix sign with nothing on its right, `->` with
// an empty side): the text "Empty tree left/right of operator '<op>'" in
// the parser's message buffer; null when the operands are there.
const char* missing_operand_text(const TREE_NODE* node, bool needs_left);

// Sets the routine-head flag on the node and every node below it.
void mark_subtree(TREE_NODE* node);
