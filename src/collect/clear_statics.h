// The end-of-run clear functions of the collection method units: each empties
// the display-name buffers of its unit. Called by release_globals.
#pragma once

void array2_clear_statics();
void array_clear_statics();
void hash_clear_statics();
void list_clear_statics();
void set_clear_statics();
void graph_methods_clear_statics();
void any2_clear_statics();
