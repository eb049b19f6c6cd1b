/*
 * Clears the pout writer's statics, then the persistence layer's message state.
 */
#include "persist/clear_statics.h"

#include "persist/persist_message.h"
#include "persist/pout_writer.h"

void pout_clear_statics() {
    pout_writer_clear_statics();
    persist_message_clear();
}
