// The door through which the statements, built-ins and stream members reach
// value persistence (the pout writer and the pin scanner and reader), which
// lives in a layer above them. The persistence layer fills it in at start-up,
// before any statement runs.
#pragma once

class OBJECT;
class STRING;
class STREAM_DATA;
struct TREE_NODE;

struct PERSISTENCE {
    // The pout text of the value; *error receives null or the refusal. The
    // text is valid until the next write.
    const char* (*write_value)(OBJECT* value, TREE_NODE* node, const char** error) = nullptr;
    // Copies exactly one value's text from the stream into `copy`: true when
    // a value was taken; false with a null *error when the input held none.
    bool (*scan_value)(STREAM_DATA& stream, STRING& copy, const char** error) = nullptr;
    // Builds the value of `text` (as the scanner took it) into the target:
    // null, or the refusal, after which the target is as it was.
    const char* (*read_value)(OBJECT* target, const STRING& text, TREE_NODE* node) = nullptr;
};

extern PERSISTENCE persistence;
