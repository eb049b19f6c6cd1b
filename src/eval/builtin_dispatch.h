// The dispatch of a call to the handler of a built-in type, chosen by the
// letter of the receiver's type (or of the type qualifier when there is no
// receiver object).
#pragma once

#include "object/call_arg.h"

struct TREE_NODE;
struct TYPE_ID;
struct CALL_ARGS;

// Hands the call to the function handler (with `results`) or the procedure
// handler of the dispatch type; true when the handler knew the key. A type
// qualifier that is not the dispatch type is refused by raising.
[[nodiscard]] bool dispatch_to_builtin_type(TREE_NODE* call, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver,
                                            const TYPE_ID* qualifier, CALL_ARG context);

// The same for a call without a type qualifier on a receiver object of a
// built-in type, with the call's signature key completed first where it is
// still empty: a call whose site bound it before (eval/builtin_call_site.h)
// and that repeats the receiver's type, its form and its values' types
// takes the key and the handler from there.
[[nodiscard]] bool dispatch_builtin_method(TREE_NODE* call, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver,
                                           CALL_ARG context);
