// The end-of-run clear functions of the collection storage units: each empties the
// static message buffers of its unit. Called by release_globals.
#pragma once

void array2_clear_statics();
void array_clear_statics();
void array_storage_clear_statics();
void hash_clear_statics();
void list_clear_statics();
void value_list_clear_statics();
void set_clear_statics();
void graph_methods_clear_statics();
void graph_clear_statics();
void any2_clear_statics();
