// Objects as text and text as objects: the output text of every value (what
// output statements write, what conversion to `str` yields, what hash keys
// are bucketed by) and the reading of input text into scalar values.
#pragma once

#include "base/refusal.h"

class OBJECT;

// Empties the output buffer and writes the object into it; the text, or the
// refusal of the outermost object. The text is valid until the next call.
REFUSABLE<const char*> object_to_text(OBJECT* object);
// Appends the object's text to the output buffer; null or the refusal.
const char* append_object_text(OBJECT* object);
// Sets a scalar value from input text; null or the refusal.
[[nodiscard]] const char* object_from_text(OBJECT* object, const char* text);
