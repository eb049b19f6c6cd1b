// The end-of-run clear functions of the front end units: each empties the
// static message buffers (and kept records) of its unit. Called by
// release_globals.
#pragma once

void display_clear_statics();
void parser_clear_statics();
