/*
 * Calls the registration function of each layer in turn, front services first and persistence
 * last, and keeps no state of its own.
 */
#include "app/layer_registration.h"

#include "collect/collection_method_registration.h"
#include "exec/run_services.h"
#include "front/front_services.h"
#include "persist/persist_registration.h"
#include "types/file_system.h"
#include "types/type_method_registration.h"

void register_layers() {
    register_front_services();
    register_run_services();
    register_type_methods();
    register_collection_methods();
    register_file_system_services();
    register_persistence();
}
