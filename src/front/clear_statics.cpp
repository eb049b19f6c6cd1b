#include "front/clear_statics.h"

// These units are not built yet and hold no buffers to empty. Each
// unit's own definition replaces its function here when it is built.
void display_clear_statics() {}
void parser_clear_statics() {}
