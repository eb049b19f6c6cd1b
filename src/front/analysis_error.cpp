/*
 * Looks up the message text of a key, puts up to three texts into it and hands the result, with
 * the node and error class, to raise_error, which does not come back.
 */
#include "front/analysis_error.h"

#include "base/error.h"
#include "base/messages.h"
#include "base/string.h"
#include "front/tree_node.h"

void raise_definition_error(const TREE_NODE* at, ERROR_KIND error_class, MESSAGE_KEY key) {
    // Fills nothing in, so the message of this key should have no places for texts.
    raise_error(at, ROUTINE_KIND::NONE, nullptr, message_text(key), error_class);
}

void raise_definition_error(const TREE_NODE* at, ERROR_KIND error_class, MESSAGE_KEY key, const char* first) {
    STRING text(0, message_text(key), first);
    raise_error(at, ROUTINE_KIND::NONE, nullptr, text.text(), error_class);
}

void raise_definition_error(const TREE_NODE* at, ERROR_KIND error_class, MESSAGE_KEY key, const char* first,
                            const char* second) {
    STRING text(0, message_text(key), first, second);
    raise_error(at, ROUTINE_KIND::NONE, nullptr, text.text(), error_class);
}

void raise_definition_error(const TREE_NODE* at, ERROR_KIND error_class, MESSAGE_KEY key, const char* first,
                            const char* second, const char* third) {
    // The texts go in by position, and nothing here checks their number against the message.
    STRING text(0, message_text(key), first, second, third);
    raise_error(at, ROUTINE_KIND::NONE, nullptr, text.text(), error_class);
}
