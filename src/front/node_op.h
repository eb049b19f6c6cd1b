// What a syntax tree node is: a name, a call, a literal, the empty node, or
// which operator joins its children.
//
// One byte on every node, named after the list in front/node_ops.inc. The
// source writes operators as one or two characters; those characters, the
// spelling, are wanted only where text is read or shown (the scanner and
// parser, messages, user-defined operators' names, `oper` values), so the
// node keeps the name and the spelling is looked up there.
#pragma once

#include <cstdint>
#include <string_view>

enum class NODE_OP : std::uint8_t {
#define NODE_OP_ROW(name, spelling, priority) name,
#include "front/node_ops.inc"
#undef NODE_OP_ROW
    // No node has it: as the operator of an operand walk it stands for any
    // bracket join (front/node_list.h).
    ANY_BRACKET_JOIN,
};

inline constexpr const char* NODE_OP_SPELLINGS[] = {
#define NODE_OP_ROW(name, spelling, priority) spelling,
#include "front/node_ops.inc"
#undef NODE_OP_ROW
    "",  // ANY_BRACKET_JOIN
};

// The characters of `op` as written, "" for NONE and ANY_BRACKET_JOIN; at
// most two, always NUL-terminated. A constant where `op` is one, as in the
// arithmetic operators' messages.
constexpr const char* node_op_spelling(NODE_OP op) { return NODE_OP_SPELLINGS[static_cast<int>(op)]; }
// The first and second character of the spelling, 0 past its end.
inline char node_op_first(NODE_OP op) { return node_op_spelling(op)[0]; }
char node_op_second(NODE_OP op);
// Whether the text spells a compound assignment (`+=` `-=` `*=` `/=` `%=`
// `^=`), the operators that change their left operand.
constexpr bool spells_compound_assignment(const char* text) {
    return text[0] != 0 && text[1] == '=' && text[2] == 0 &&
           std::string_view("+-*/%^").find(text[0]) != std::string_view::npos;
}
// The operator spelled `c1` `c2` (`c2` 0 for one character); NONE for a
// spelling of no row.
NODE_OP node_op_of(char c1, char c2);
