// Assignments with one side read in place beyond plain variables and int
// arithmetic (those are the statements' own): a char, or a str literal,
// into a str or char variable, an element of a collection appended to a str
// variable, a sum of texts into a str variable made in its own storage, and int arithmetic
// on an int element reached through `[]` (eval/element_access.h). Each
// hands the one target and the one source to the statements' assign_one,
// exactly as the general pairing would; only the value lists and the
// temporary objects of the general evaluation are left out.
#pragma once

#include "exec/assignment.h"
#include "front/node_op.h"

struct TREE_NODE;

// The object that stands for an int value computed in place (a literal,
// or arithmetic of literals and variables) as the source of an assignment,
// its number set for each use. Only operations that merely read their
// source take it (= and the compound operators), into an int whose
// operations run no code of the program that could use it again meanwhile.
OBJECT* computed_int_source();

// The assignment into a variable (`target`, as evaluating the left side
// gives it) from a source read in place (in `context`): a char into a char variable, a str
// literal, a char or a str element of a collection into a str variable, and the
// sum of a str variable and such a source (or a variable) into that
// variable. The right side is no plain variable (that case is the
// statements' own).
// False, and nothing done, for every other source.
bool assigned_from_direct_read(TREE_NODE* node, const CALL_ARG& target, const CALL_ARG& context,
                               ASSIGN_OPERATION operation, NODE_OP op);

// `c[i] += n` (also -= and *=) on an int element that `[]` reaches in
// place (a hash value under its key, a list, array or array2 element),
// with an int computed in place; `c[i] = s` on such an element of any
// value, with an int computed in place, a str literal or a scalar variable
// s (`[]` enters a missing hash key first, as it does the general way).
// False, and nothing done, otherwise.
bool assigned_to_direct_entry(TREE_NODE* node, const CALL_ARG& context, ASSIGN_OPERATION operation, NODE_OP op);

// The ways in which text_shape_made and text_shape_appended take `t = s`
// and `t += s` of a plain variable t declared str (asked when the statement
// binds its handler, by the tree alone): a source of `=` that is a str
// literal, a variable, a member or a char literal, or a chain of `+` down
// its left operands with such leaves, is MADE; `t + s` of such a leaf s,
// and such a leaf s of `+=`, is APPENDED to t; any other source is NONE.
enum class TEXT_SHAPE { NONE, MADE, APPENDED };
TEXT_SHAPE text_shape_of(TREE_NODE* node);

// The assignment `node` of a text shape run as text_sum_assigned runs it,
// into the variable that its target names; APPENDED reads the leaf that it
// appends alone. False, and nothing done, where text_sum_assigned declines.
bool text_shape_made(TREE_NODE* node, const CALL_ARG& context);
bool text_shape_appended(TREE_NODE* node, const CALL_ARG& context);

// `t = a + " " + b` or `t = s` of a plain str variable t (`target`) that no
// walk holds and leaves read in place: a str literal, or a str or char (a
// variable at the end of its alias chain, an element, a character read from
// a str) with a value, a str first. Every `+` would append to a copy of its
// left operand and t take the last copy's text; here the text is made once,
// in t's own storage: appended to where the sum starts with t, else joined
// into t's block. False, and nothing done, where a leaf is of another kind,
// or t is a leaf but the first, or the source is t alone.
bool text_sum_assigned(const CALL_ARG& target, TREE_NODE* right, const CALL_ARG& context);

// A str or char (no link, with a value, not the target itself) given to or
// appended to a plain str variable (`target`) by = or +=, while no walk
// holds that variable's text: nothing that the statements check can refuse
// it or be seen but the new text, which is made at once. False, and nothing done,
// otherwise.
bool text_assigned_directly(const CALL_ARG& target, OBJECT* source, NODE_OP op);

// Whether the node is int arithmetic (+ - * / %) of int literals and
// variables to any depth, or such a leaf, where a variable may be a member
// of the receiver as well as a plain variable, and a member is among them
// or `member_seen` says the statement has one elsewhere: the word operands
// of a routine of a type (`n + k`), which the tree alone decides, so that a
// statement asks once, when it binds its handler.
bool is_member_word_operand(const TREE_NODE* node, bool member_seen);

// The value of a node for which is_member_word_operand holds, computed in a
// machine word in `context` (a member is the context's), as the direct
// readers compute it; false wherever they read no machine word (a variable
// or member that holds no plain int of one, an intermediate value beyond
// the word's bound, a zero divisor, no such member). Nothing of the program
// runs. `known`: the int object that the name declared by `declaration`
// stands for in `context`, which the caller found already (the target of
// `n = n + k`), read in place of a second search.
bool member_word_value(TREE_NODE* node, const CALL_ARG& context, long long& value,
                       const TREE_NODE* declaration = nullptr, const OBJECT* known = nullptr);
