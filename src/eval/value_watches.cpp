#include "eval/value_watches.h"

#include "base/error.h"
#include "base/messages.h"
#include "object/call_arg.h"

void raise_value_gone(TREE_NODE* node) {
    raise_error(node, ROUTINE_KIND::NONE, nullptr, message_text("insexinic"), ERROR_KIND::SYSTEM);
}
