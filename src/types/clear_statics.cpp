#include "types/clear_statics.h"

// These units are not built yet and hold no buffers to empty. Each
// unit's own definition replaces its function here when it is built.
void char_clear_statics() {}
void dir_clear_statics() {}
void file_system_clear_statics() {}
void file_clear_statics() {}
void str_clear_statics() {}
