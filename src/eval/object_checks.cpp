/*
 * Tests a receiver's object for existence, a value and a non-empty value, and answers a failure
 * with a message text.
 */
#include "eval/object_checks.h"

#include "base/messages.h"
#include "base/string.h"
#include "base/run_scoped.h"
#include "object/object.h"

namespace {

RUN_SCOPED<STRING> object_check_buffer;

// The shared buffer keeps the text alive after the return.
const char* fail(MESSAGE_KEY key) {
    object_check_buffer = message_text(key);
    return object_check_buffer.text();
}

}  // namespace

const char* check_object_exists(TREE_NODE*, CALL_ARG receiver) {
    return receiver.object != nullptr ? nullptr : fail("insexinic");
}

const char* check_object_defined(TREE_NODE*, OBJECT* object) {
    return object != nullptr && object->is_defined() ? nullptr : fail("insnicdef");
}

const char* check_object_not_empty(TREE_NODE* node, OBJECT* object) {
    // Must come first, since is_empty needs a non-null object; its message is passed on unchanged.
    if (const char* failure = check_object_defined(node, object)) return failure;
    return object->is_empty() ? fail("insistlee") : nullptr;
}
