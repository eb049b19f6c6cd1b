// The payload of a pair (type letter u): two embedded objects.
#pragma once

#include "base/small_pool.h"
#include "number/big_int.h"
#include "object/object.h"

// The components are `any` objects. The second is declared last so that it
// dies first, as the pair's release requires.
struct ANY2 {
    SMALL_POOL_ALLOCATED

    OBJECT first{TYPE_LETTER::ANY};
    OBJECT second{TYPE_LETTER::ANY};

    ANY2() = default;
    ANY2(const ANY2&) = delete;
    ANY2& operator=(const ANY2&) = delete;
};

// Writes the number over the int that a component holds when that int is its
// own and no link reaches it: emptying the component and giving it a new int
// would end the same, and an int holds nothing that a walk could hold. False,
// with nothing changed, for every other component. Not a shortcut beside a
// general way but the way itself: a walk gives its pair variable two numbers
// at every edge.
inline bool overwrite_component_int(OBJECT* component, long value) {
    if (component->type != held_letter(TYPE_LETTER::INT) || component->links != nullptr ||
        !component->has_int_payload())
        return false;
    component->note_proof_change();
    component->set_int_value(value);
    return true;
}
