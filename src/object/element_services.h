// What the collection storage uses of the object model's comparison, ordering
// and text conversion, in one narrow header; the comparison, order and text
// units of the object model define them.
#pragma once

#include "base/refusal.h"
#include "object/object.h"
#include "object/object_text.h"  // object_to_text, the output text of a value

// Value equality; containers compare their elements with top_level false.
bool objects_equal(OBJECT* left, OBJECT* right, bool top_level);
// Both denote the same object, each followed one step when it is a link.
bool objects_identical(OBJECT* left, OBJECT* right);
// The operators < and >: null and the outcome in `result`, or a message text.
[[nodiscard]] const char* op_less(OBJECT* left, OBJECT* right, bool& result);
[[nodiscard]] const char* op_greater(OBJECT* left, OBJECT* right, bool& result);
// Reorders permutation[0 .. count - 1] so that the objects it indexes ascend
// (descend without the flag); null or the text of the first failed comparison.
[[nodiscard]] const char* sort_objects(OBJECT** objects, int* permutation, int count, bool ascending);
