#include "front/node_op.h"

namespace {

constexpr int OP_COUNT = static_cast<int>(sizeof NODE_OP_SPELLINGS / sizeof NODE_OP_SPELLINGS[0]);
static_assert(OP_COUNT == static_cast<int>(NODE_OP::ANY_BRACKET_JOIN) + 1);

}  // namespace

char node_op_second(NODE_OP op) {
    const char* spelling = node_op_spelling(op);
    return spelling[0] == 0 ? 0 : spelling[1];
}

// A linear search: the scanner and parser ask once per operator they read,
// and the list is short.
NODE_OP node_op_of(char c1, char c2) {
    if (c1 == 0) return NODE_OP::NONE;
    for (int k = 0; k < OP_COUNT; k++) {
        const char* s = NODE_OP_SPELLINGS[k];
        if (s[0] == c1 && s[1] == c2) return static_cast<NODE_OP>(k);
    }
    return NODE_OP::NONE;
}
