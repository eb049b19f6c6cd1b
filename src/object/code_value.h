// The payload of a code value (type letter x): a piece of program tree and
// the context object in which it runs.
#pragma once

#include "base/small_pool.h"
#include "object/call_arg.h"

struct TREE_NODE;

// Copies share both the tree and the context object; releasing a code value
// frees neither. The context is set only through set_code_context, so that
// the death of the context object clears it (object/code_context.h).
struct CODE_VALUE {
    SMALL_POOL_ALLOCATED

    TREE_NODE* code = nullptr;  // null in an empty code value
    CALL_ARG context;           // {null, 6, not owned} at construction
};
