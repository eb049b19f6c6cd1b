#include "exec/clear_statics.h"

#include "exec/block.h"
#include "exec/input_value.h"
#include "exec/pending_exception.h"
#include "exec/user_operator.h"

// A pending exception outlives the run only when a leftover break, continue
// or return count ended it first; it is freed with the other globals.
void statement_clear_statics() {
    clear_pending_throw();
    input_value_clear_statics();
    user_operator_clear_statics();
    blocks_clear_statics();
}
