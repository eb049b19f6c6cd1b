#include "storage/nesting_guard.h"

#include "base/error.h"
#include "base/messages.h"
#include "exec/current_statement.h"
#include "front/tree_node.h"

int NESTING_GUARD::depth = 0;

NESTING_GUARD::NESTING_GUARD() {
  if (depth >= limit) {
    // Reported at the statement that asked for the comparison or copy.
    const char* text = message_text("staueb");
    if (current_statement != nullptr) raise_error(current_statement, ROUTINE_KIND::NONE, nullptr, text, ERROR_KIND::SYSTEM);
    throw ERROR("", 0, text, ERROR_KIND::SYSTEM);
  }
  ++depth;
}
