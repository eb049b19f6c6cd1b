#include "storage/nesting_guard.h"

#include "base/messages.h"
#include "object/tree_services.h"

int NESTING_GUARD::depth = 0;

void NESTING_GUARD::overflow() {
    // Reported at the statement that asked for the comparison or copy.
    raise_at_current_statement(message_text("staueb"));
}
