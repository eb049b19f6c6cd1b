// The end-of-run clear functions of the statement execution units: each empties the
// static message buffers of its unit. Called by release_globals.
#pragma once

void statement_clear_statics();
