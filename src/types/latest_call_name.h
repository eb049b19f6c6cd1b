// LATEST_CALL_NAME: the display name ("str:get") that the errors of a
// built-in type's handler show. It names the handler's latest call, which
// after a nested call of the same handler (from a code argument) is the
// nested one. Only the key is kept per call; the name is decoded from it
// when an error asks for it, so that calls that succeed never build it.
#pragma once

#include <cstdint>

#include "base/string.h"
#include "eval/call_args.h"

class LATEST_CALL_NAME {
public:
    explicit LATEST_CALL_NAME(const char* type_name) : type_name_(type_name) {}
    LATEST_CALL_NAME(const LATEST_CALL_NAME&) = delete;
    LATEST_CALL_NAME& operator=(const LATEST_CALL_NAME&) = delete;

    // A new call of the handler with the call's signature key. A key with
    // the serial of the one kept is that very text (eval/call_args.h), so a
    // loop of calls with one key copies it once.
    void note(const CALL_ARGS& args) {
        if (args.key_serial == 0 || args.key_serial != key_serial_) {
            key_ = args.key.view();
            key_serial_ = args.key_serial;
        }
        fixed_key_ = nullptr;
        built_ = false;
    }
    // The same with a key that lives as long as the program: it is kept by
    // its address.
    void note_fixed(const char* key) {
        fixed_key_ = key;
        built_ = false;
    }
    // The display name of the latest call; valid until the next note.
    const char* text();
    void clear();

private:
    const char* type_name_;
    STRING key_;
    std::uint64_t key_serial_ = 0;     // of key_; 0: known by none
    const char* fixed_key_ = nullptr;  // the key instead of key_, when set
    STRING name_;
    bool built_ = false;
};
