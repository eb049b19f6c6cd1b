// The end-of-run clear functions of the value persistence units: each empties the
// static message buffers of its unit. Called by release_globals.
#pragma once

void pout_clear_statics();
