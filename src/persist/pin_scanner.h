// The first pass of pin: copies exactly the bytes of one value in the pout
// text out of a stream, following the text only as far as needed to know
// where the value ends, and leaves the stream on the byte after it.
#pragma once

#include "base/fast_paths.h"
#include "base/refusal.h"
#include "persist/pout_format.h"

class STREAM_DATA;
class STRING;

// True when one value was taken (also when it began with a byte that begins
// no form: refused then, and `copy` holds that byte). False, not refused,
// when the input ended before the value's first byte; false and refused when
// the text ended inside the value or a part of it was malformed. The stream
// is opened for input first.
REFUSABLE<bool> pin_scan_value(STREAM_DATA& stream, STRING& copy);

// The type name of the value that the lead begins, as the messages give it
// (null for a lead that names no type); looked up once per byte value.
const char* pin_type_word(POUT_LEAD lead);

// A count or index of the text: a signed decimal number after optional white
// space, read leniently (the conversion stops at the first byte that is no
// digit, no digits give 0). False when it leaves the int range.
bool pin_parse_int(const char* begin, const char* end, int& result);

// The value of a count read byte by byte, without a second look at its text:
// known when every byte is a digit and there are 1 to 9 of them, the usual
// count. Else the text is converted by pin_parse_int.
class PIN_DIGITS {
public:
    void add(char c) {
        if (c >= '0' && c <= '9' && count_ < 9) {
            value_ = value_ * 10 + (c - '0');
            count_++;
        } else {
            count_ = 10;
        }
    }
    bool value(int& result) const {
        if (count_ == 0 || count_ > 9 || !fast_paths_on) return false;
        result = value_;
        return true;
    }

private:
    int value_ = 0;
    int count_ = 0;
};
