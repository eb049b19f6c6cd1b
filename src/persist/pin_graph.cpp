#include "base/error.h"
#include "front/tree_node.h"
#include "persist/pin_state.h"

const char* read_graph(PIN_STATE& state, OBJECT*) {
    raise_not_built_at(state.node != nullptr ? state.node->file_index : 0, state.node != nullptr ? state.node->line : 0,
                       "value persistence: reading a graph ('pin')");
}
