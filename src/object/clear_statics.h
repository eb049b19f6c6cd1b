// The end-of-run clear functions of the object model units: each empties the
// static message buffers of its unit. Called by release_globals.
#pragma once

void object_clear_statics();
// Frees the indexes that match_signature keeps beside routine tables.
void signature_clear_statics();
