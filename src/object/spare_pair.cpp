#include "object/spare_pair.h"

#include "base/run_scoped.h"
#include "object/any2.h"
#include "object/death_watch.h"
#include "object/object.h"

namespace {

ANY2* spare = nullptr;

void free_spare() {
    delete spare;
    spare = nullptr;
}

RUN_RESET spare_at_end_of_run(free_spare);

// A component that a new pair of ints may take over as it stands: an int
// of its own, with its number, in the state a new object starts in.
bool plain_int_component(const OBJECT& component) {
    return component.type == held_letter(TYPE_LETTER::INT) && component.has_int_payload() && component.in_fresh_state();
}

}  // namespace

bool keep_spare_pair(ANY2* pair) {
    if (spare != nullptr || death_listeners != 0 || !plain_int_component(pair->first) ||
        !plain_int_component(pair->second))
        return false;
    spare = pair;
    return true;
}

ANY2* take_spare_pair() {
    ANY2* pair = spare;
    spare = nullptr;
    return pair;
}
