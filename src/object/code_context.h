// Contexts of code values: which code values run on behalf of which object,
// so that an object's death leaves no code value pointing at it.
#pragma once

#include "object/call_arg.h"

struct CODE_VALUE;

// Code values that name a context object; zero in most programs, so that an
// object's death costs one predictable branch.
extern long code_contexts_named;

// Sets the code value's context, keeping the registry in step.
void set_code_context(CODE_VALUE* code, const CALL_ARG& context);

// Unregisters a code value that is about to be freed.
void drop_code_context(CODE_VALUE* code);

// Clears the context of every code value that names the dying object: a
// context that has died counts as none.
void forget_dead_context(OBJECT* object);

inline void context_object_dies(OBJECT* object) {
    if (code_contexts_named != 0) forget_dead_context(object);
}
