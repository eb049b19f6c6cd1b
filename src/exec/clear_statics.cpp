#include "exec/clear_statics.h"

// These units are not built yet and hold no buffers to empty. Each
// unit's own definition replaces its function here when it is built.
void statement_clear_statics() {}
