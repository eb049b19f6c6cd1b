// The pout writer: one value, with every object inside it, the types of the
// user-defined instances inside it and the references among those objects,
// as self-delimiting text that pin reads back.
#pragma once

#include "base/refusal.h"

class OBJECT;
struct TREE_NODE;

// The text of the value, or the refusal (a type without a text form, a
// reference that leads out of the value). Valid until the next call.
REFUSABLE<const char*> pout_to_text(OBJECT* value, TREE_NODE* node);
