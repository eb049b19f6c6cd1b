// Hands the method handlers of the scalar types, file, dir, `any` and the
// instances of user-defined types to perform_call (eval/method_handlers.h).
#pragma once

// Registers them; called once at start-up.
void register_type_methods();
