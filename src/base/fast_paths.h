// The one switch of the fast paths.
//
// Beside the general path, which runs every statement and expression of any
// shape, the interpreter keeps fast paths for shapes it recognises: operands
// read where they stand, int routines bound without the search, functions
// run on machine words, counted loops, texts taken over from temporaries,
// values built straight into their place. Each must end exactly as the
// general path would, messages and file lines included. With the switch off
// every fast path declines at its entry and the general path does all the
// work, so that the suite can run the same programs both ways and compare
// them byte for byte.
#pragma once

// True unless the environment variable ZELNO_FAST_PATHS is "off" at start.
extern bool fast_paths_on;

// Reads the environment variable; called once at start-up.
void read_fast_path_switch();
