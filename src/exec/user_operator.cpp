// Calling a routine needs the call machinery of expression evaluation and the
// block runner, which are not built yet: until then the operators of
// user-defined types fail loudly instead of pretending that none exists.
#include "exec/user_operator.h"

#include "base/error.h"

STRING call_user_operator(TREE_NODE*, const char* operator_text, const CALL_ARG&, const CALL_ARG&,
                          RESULT_LIST*) {
    STRING text(0, "internal error: the operator '%s' of a user-defined type cannot be called: "
                   "routine calls (perform_call) are not built yet", operator_text);
    throw ERROR("", 0, text.text(), 's');
}
