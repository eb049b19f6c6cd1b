// The mathematical functions of `real`: roots, powers, the exponential
// function, logarithms, the trigonometric and hyperbolic functions and their
// inverses, the absolute value, the sign and pi, each a new real at the
// calculation precision, computed by the number kernels with guard digits.
#pragma once

#include "base/string.h"
#include "object/call_arg.h"

struct TREE_NODE;
struct CALL_ARGS;

// The keys of the function handler of `real` after its own four: false,
// with the settings unchanged, for a key that is none of them. Errors are
// raised under `name`, the handler's display name.
[[nodiscard]] bool real_mathematical_function(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver,
                                              const STRING& name);
