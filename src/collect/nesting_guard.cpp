/*
 * Caps how deep guards may nest.
 */
#include "collect/nesting_guard.h"

#include "base/error.h"
#include "base/messages.h"

int NESTING_GUARD::depth = 0;

NESTING_GUARD::NESTING_GUARD() {
  // Throws before counting, as no destructor would follow.
  if (depth >= limit) throw ERROR("", 0, message_text("staueb"), 's');
  ++depth;
}
