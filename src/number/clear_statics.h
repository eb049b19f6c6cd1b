// The end-of-run clear functions of the number units: each forgets the
// constants its unit keeps between calls (pi, ln 2, ln 10), so that their
// storage is released and the next call computes them anew. Called by
// release_globals.
#pragma once

void real_series_clear_statics();
void real_trig_clear_statics();
