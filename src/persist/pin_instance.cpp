#include "base/error.h"
#include "front/tree_node.h"
#include "persist/pin_state.h"

const char* read_instance(PIN_STATE& state, char, OBJECT*) {
    raise_not_built_at(state.node != nullptr ? state.node->file_index : 0, state.node != nullptr ? state.node->line : 0,
                       "value persistence: reading an instance of a user type ('pin')");
}
