#include "types/clear_statics.h"

#include "eval/object_checks.h"

// These units are not built yet and hold no buffers to empty. Each
// unit's own definition replaces its function here when it is built.
void code_clear_statics() {}
void dir_clear_statics() {}
void file_system_clear_statics() {}
void error_clear_statics() {}
void int_clear_statics() {}
void user_type_clear_statics() {}
void oper_clear_statics() {}
void real_clear_statics() {}
// The methods of any are not built yet; the object checks share its
// release.
void any_clear_statics() { object_checks_clear_statics(); }
