// The checks of the object a method or member iteration works on (its
// receiver), made before its arguments: does it exist, has it a value, is
// that value not empty. Each returns null on success, else the finished
// message, valid until the next failing object check.
#pragma once

#include "object/call_arg.h"

struct TREE_NODE;

// The receiver has an object (an alias or call-alias counts).
[[nodiscard]] const char* check_object_exists(TREE_NODE* node, CALL_ARG receiver);
// The (already resolved) object has a value.
[[nodiscard]] const char* check_object_defined(TREE_NODE* node, OBJECT* object);
// The object has a value, and not the empty one of its type.
[[nodiscard]] const char* check_object_not_empty(TREE_NODE* node, OBJECT* object);
