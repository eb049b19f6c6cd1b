// The door through which the statements, built-ins and stream members reach
// value persistence (the pout writer and the pin scanner and reader), which
// lives in a layer above them. The persistence layer fills it in at start-up,
// before any statement runs.
#pragma once

#include <string>

#include "base/refusal.h"

class OBJECT;
class STRING;
class STREAM_DATA;
struct TREE_NODE;

struct PERSISTENCE {
    // The pout text of the value, or the refusal. The caller owns the text,
    // so that a long one goes as soon as it is written.
    REFUSABLE<std::string> (*write_value)(OBJECT* value, TREE_NODE* node) = nullptr;
    // Copies exactly one value's text from the stream into `copy`: true when
    // a value was taken; false, not refused, when the input held none.
    REFUSABLE<bool> (*scan_value)(STREAM_DATA& stream, STRING& copy) = nullptr;
    // Builds the value of `text` (as the scanner took it) into the target:
    // null, or the refusal, after which the target is as it was.
    const char* (*read_value)(OBJECT* target, const STRING& text, TREE_NODE* node) = nullptr;
};

extern PERSISTENCE persistence;
