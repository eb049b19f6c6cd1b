// The payload of a code value (type letter x): a piece of program tree and
// the context object in which it runs.
#ifndef ZELNO_TYPES_CODE_VALUE_H
#define ZELNO_TYPES_CODE_VALUE_H

#include "object/call_arg.h"

struct TREE_NODE;

// Copies share both the tree and the context object; releasing a code value
// frees neither.
struct CODE_VALUE {
    TREE_NODE* code = nullptr;  // null in an empty code value
    CALL_ARG context;           // {null, 6, not owned} at construction
};

#endif
