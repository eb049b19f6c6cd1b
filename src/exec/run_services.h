// What statement execution gives the layers below it: the pending
// exception that raised errors rethrow, the run's globals that the base
// services make and free, the user-defined operators that the object model
// orders with, and the start values of every node's handler slots.
#pragma once

// Registers them; called once at start-up, before the first tree is built.
void register_run_services();
