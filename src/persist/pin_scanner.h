// The first pass of pin: copies exactly the bytes of one value in the pout
// text out of a stream, following the text only as far as needed to know
// where the value ends, and leaves the stream on the byte after it.
#pragma once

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
