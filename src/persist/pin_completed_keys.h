// The hash keys and set elements that a pin read completes only at its end:
// keys that are, or hold, references, placed by their text as it stands
// when read and moved to their own buckets once the references are made.
// Before the value is put in place they are compared with the other keys of
// their hash, so that a value with one key twice is refused with the target
// as it was.
#pragma once

class OBJECT;
class PIN_STATE;

// Refuses two keys of one hash that become references to the same object
// (`top` is the value built apart); null when there are none.
const char* check_reference_keys(const PIN_STATE& state, const OBJECT* top);
// Puts the completed keys into the buckets that their texts give.
void place_completed_keys(PIN_STATE& state);
// Refuses a completed key that equals another key of its hash, wherever
// their texts placed the two; null when there is none.
const char* check_completed_keys(const PIN_STATE& state);
// Ends the keys' waiting: those that became references are listed as such.
void settle_completed_keys(PIN_STATE& state);
