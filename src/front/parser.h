// The parser: one source file becomes one syntax tree.
//
// It runs the scanner over the file's lines, builds the tree from the token
// text by precedence climbing over a fixed table of operator priorities, and
// runs the syntax checks over the finished tree. Any syntax error ends the
// parse with an ERROR of kind 'p' naming the file and line. The parser keeps
// its state in module globals and is not re-entrant.
#pragma once

#include "base/linked_list.h"
#include "front/node_op.h"

class STRING;
struct TREE_NODE;

// Deepest bracket nesting the parser accepts; deeper nesting is a syntax
// error, never a native stack overflow.
constexpr int MAX_BRACKET_DEPTH = 1000;

// Deepest expression the parser accepts, counted in nodes from the root of
// the file's tree; a node that continues its parent's chain of `;`, `,` or
// bracket joins adds no level (those chains are walked without recursion
// everywhere). Evaluation, display and the analysis recurse once per level,
// so deeper input is a syntax error rather than a native stack overflow.
constexpr int MAX_EXPRESSION_DEPTH = 4000;

// The root of the file's tree, owned by the caller; null when the file holds
// no token. `hash_bang` is true only for the program file itself.
TREE_NODE* parse_program(const char* file_name, const STRING_LIST& lines, bool hash_bang);
// The same for lines that are needed no more: they are freed once scanned,
// before the tree is built.
TREE_NODE* parse_program(const char* file_name, STRING_LIST&& lines, bool hash_bang);

// Priorities (higher binds tighter; -1 for no operator). The scanner asks
// operator_priority, which knows no "++" and "--"; the tree builder asks
// operator_priority_incdec, which gives the prefix signs 14.
int operator_priority(NODE_OP op);
int operator_priority_incdec(NODE_OP op);
bool is_left_associative(NODE_OP op);

// The returned node is the one a new operator takes as its left operand.
TREE_NODE* find_operator_insertion_point(TREE_NODE* root, TREE_NODE* node, int priority, bool left_associative);

// The node's operator as text: "++" and "--" show as "+" and "-".
void node_operator_text(STRING& out, const TREE_NODE* node);
