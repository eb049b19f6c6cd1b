// The pending break, continue and return counts as every loop of the
// language consumes them. Statements record a count instead of jumping; each
// level between the statement and its target notices it and stops, and the
// level the count is meant for consumes it.
#pragma once

#include "exec/execution_state.h"

// loop_goes_on_after_body where a count or an exception pends.
bool loop_goes_on_after_pending();

// After each run of a loop's body (and of the step code of the four-code
// for): true when the loop goes on. A continue count of 1 is consumed here.
// Inline: a run after which nothing pends, the usual one, costs one test
// and no call.
inline bool loop_goes_on_after_body() {
    if (!execution.anything_pends) return true;
    return loop_goes_on_after_pending();
}

// Once when a loop ends, however it ended: a break count and a continue
// count above 1 lose one level.
void loop_ended();
