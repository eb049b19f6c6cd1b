// Until the program run exists no program runs, so no language exception
// can be pending; the program run's own definition replaces this file.
#include "exec/pending_exception.h"

bool pending_exception_error(ERROR&) { return false; }
