// The end-of-run clear functions of the expression evaluation units: each empties the
// static message buffers of its unit. Called by release_globals.
#pragma once

void arg_check_clear_statics();
void eval_clear_statics();
// Forgets the routines of the program that ran (eval/read_only_routines.h).
void read_only_routines_clear_statics();
void signature_key_memo_clear_statics();
// Forgets the searches remembered by their keys (eval/call_site_cache.h).
void keyed_searches_clear_statics();
// Frees the run-time records of the routines (eval/routine_record.h).
void routine_records_clear_statics();
// Frees the cells of the argument caches, not their value lists
// (eval/arg_cache.h).
void argument_caches_clear_statics();
// Frees the storage of the variables' activations and the bodies' plans
// (eval/activation_frames.h).
void activation_frames_clear_statics();
