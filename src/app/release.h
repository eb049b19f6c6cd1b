// The release of every global object at the end of a run.
#pragma once

// Ends the run (which frees its state and empties the static buffers of
// every unit), closes the terminal's files and clears the stream formats
// and the option values, in this order.
void release_globals();

// Held by main, so that release_globals runs on every return from main.
struct RELEASE_GUARD {
    RELEASE_GUARD() = default;
    RELEASE_GUARD(const RELEASE_GUARD&) = delete;
    RELEASE_GUARD& operator=(const RELEASE_GUARD&) = delete;
    ~RELEASE_GUARD() { release_globals(); }
};
