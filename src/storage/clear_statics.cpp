#include "storage/clear_statics.h"

// These units are not built yet and hold no buffers to empty. Each
// unit's own definition replaces its function here when it is built.
void array2_clear_statics() {}
void array_clear_statics() {}
void hash_clear_statics() {}
void list_clear_statics() {}
void set_clear_statics() {}
void graph_methods_clear_statics() {}
void any2_clear_statics() {}
