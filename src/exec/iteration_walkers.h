// The walkers of the iteration members, one per iterable type: each raises
// the value's iteration count for the walk, visits the elements in the
// member's order, binds the loop variables through the frame and runs one
// pass per element until the frame says stop.
#pragma once

class ITERATION;

#define ITERATION_WALKER(letter, walker, min_count, max_count) void walker(ITERATION& frame);
#include "exec/iteration_walkers.inc"

// The mode word of a list element's loop variable: an args value handed over
// as a variable input or output object passes that mode on.
PASS list_element_mode(const ITERATION& frame, bool args);
