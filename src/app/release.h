// The release of every global object at the end of a run.
#pragma once

// Frees the globals that main created, closes the terminal's files, clears
// the stream formats and the option values, and empties the static message
// buffers of every unit, in one fixed order.
void release_globals();

// Held by main, so that release_globals runs on every return from main.
struct RELEASE_GUARD {
    RELEASE_GUARD() = default;
    RELEASE_GUARD(const RELEASE_GUARD&) = delete;
    RELEASE_GUARD& operator=(const RELEASE_GUARD&) = delete;
    ~RELEASE_GUARD() { release_globals(); }
};
