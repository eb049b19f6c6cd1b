// The objects inside a value as persistence sees them: reachable through
// containment (elements, keys, members, node and edge values), never through
// a reference. The writer's numbering and type collection walk them in the
// one order that the pout text uses.
#pragma once

#include <vector>

class OBJECT;

// Appends the objects directly contained in `object` to `out`, in text order.
// Links contain nothing.
void contained_objects(OBJECT* object, std::vector<OBJECT*>& out);
