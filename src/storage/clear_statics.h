// The end-of-run clear functions of the collection storage units: each empties the
// static message buffers of its unit. Called by release_globals.
#pragma once

void array_storage_clear_statics();
void value_list_clear_statics();
void graph_clear_statics();
