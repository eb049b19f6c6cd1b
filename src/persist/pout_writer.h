// The pout writer: one value, with every object inside it, the types of the
// user-defined instances inside it and the references among those objects,
// as self-delimiting text that pin reads back.
#pragma once

#include <string>

#include "base/refusal.h"

class OBJECT;
struct TREE_NODE;

// The text of the value, or the refusal (a type without a text form, a
// reference that leads out of the value), valid until the next call.
REFUSABLE<std::string> pout_to_text(OBJECT* value, TREE_NODE* node);
