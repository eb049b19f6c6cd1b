// The walkers of the iteration members, one per iterable type: each raises
// the value's iteration count for the walk, visits the elements in the
// member's order, binds the loop variables through the frame and runs one
// pass per element until the frame says stop.
#pragma once

class ITERATION;

void walk_list(ITERATION& frame);
void walk_str(ITERATION& frame);
void walk_set(ITERATION& frame);
void walk_hash(ITERATION& frame);
void walk_array(ITERATION& frame);
void walk_array2(ITERATION& frame);
void walk_file(ITERATION& frame);
void walk_dir(ITERATION& frame);
void walk_graph(ITERATION& frame);

// The mode word of a list element's loop variable: an args value handed over
// as a variable input or output object passes that mode on.
PASS list_element_mode(const ITERATION& frame, bool args);
