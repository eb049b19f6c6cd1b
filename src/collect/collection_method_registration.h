// Hands the method handlers of the collection types to perform_call
// (eval/method_handlers.h).
#pragma once

// Registers them; called once at start-up.
void register_collection_methods();
