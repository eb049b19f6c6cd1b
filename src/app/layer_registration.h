// Connects the layers of the interpreter: each higher layer registers with
// the lower ones what they reach through interfaces (the pending exception,
// the run's globals, the facts about tree nodes, the user-defined operators,
// the handler slots' start values, the method handlers of the types).
#pragma once

// Registers everything; called once at start-up before anything else runs,
// and by the main of the unit tests. Calling it again changes nothing.
void register_layers();
