/*
 * Builds the readable texts that error messages show and refuses changes to arguments that must
 * stay as they are. The text functions write into buffers of file scope and return pointers into
 * them. The checks either return quietly or end in refuse, which names the routine through
 * display_name and raises a system error. The buffers are emptied together by one function
 * registered for the end of a run.
 */
#include "front/display.h"

#include <string>

#include "base/error.h"
#include "base/file_data.h"
#include "base/messages.h"
#include "base/str_data.h"
#include "base/string.h"
#include "base/run_scoped.h"
#include "storage/array.h"
#include "storage/array2.h"
#include "storage/graph.h"
#include "storage/value_hash.h"
#include "storage/value_list.h"
#include "front/tree_node.h"
#include "object/call_arg.h"
#include "object/dir_value.h"
#include "object/held_value.h"
#include "object/object.h"
#include "object/signature.h"
#include "object/type_id.h"

namespace {

STRING display_buffer;
STRING decoded_buffer;
STRING escaped_buffer;
STRING check_buffer;
STRING module_buffers[2];
STRING kind_buffer;

}  // namespace

// The position counts in the decoded text, not in the key, because escapes shrink and module
// separators widen. With 0xA7 written as §, the key `a\;b§int;§` decodes to `a;b§int;§` and gives
// position 3, although the separator stands at index 4 of the key.
const char* decode_key_text(const char* key, int& position) {
    decoded_buffer.clear();
    position = -1;
    for (const char* p = key; *p != 0; p++) {
        char c = *p;
        // The escape is handled before the separator tests, so an escaped 0xA7 stays part of the
        // name and sets no position. A lone backslash at the end stops the decoding and is
        // dropped.
        if (c == '\\') {
            if (p[1] == 0) break;
            decoded_buffer.append_char(*++p);
        } else if (c == MODULE_SEPARATOR) {
            decoded_buffer.append("::");
        } else if (c == '\xFF') {
            decoded_buffer.append("\\0");
        } else {
            if (c == SIGNATURE_SEPARATOR && position < 0) position = decoded_buffer.length();
            decoded_buffer.append_char(c);
        }
    }
    return decoded_buffer.text();
}

namespace {

// Scratch of display_name: it keeps its storage from call to call.
std::string name_scratch;

// The decoded key up to its first separator, after "prefix:": what the
// messages of every built-in member call name, so it is built in one pass,
// without decoding the whole key first.
void build_name_part(const char* prefix, const char* key) {
    name_scratch.assign(prefix);
    if (!name_scratch.empty()) name_scratch.push_back(':');
    for (const char* p = key; *p != 0; p++) {
        char c = *p;
        if (c == '\\') {
            if (p[1] == 0) break;
            name_scratch.push_back(*++p);
        } else if (c == MODULE_SEPARATOR) {
            name_scratch.append("::");
        } else if (c == '\xFF') {
            name_scratch.append("\\0");
        } else if (c == SIGNATURE_SEPARATOR) {
            break;
        } else {
            name_scratch.push_back(c);
        }
    }
}

}  // namespace

// The form with arguments also overwrites the buffer of decode_key_text; the short form leaves
// that one alone.
const char* display_name(const char* prefix, const char* key, bool with_arguments) {
    if (!with_arguments) {
        build_name_part(prefix, key);
        // The whole text is built in name_scratch first, so a prefix or key that points into
        // display_buffer is read to its end before the buffer changes.
        display_buffer = name_scratch.c_str();
        return display_buffer.text();
    }
    STRING result(prefix);
    if (!result.empty()) result.append_char(':');
    int p = result.length();
    int position;
    result.append(decode_key_text(key, position));
    if (position >= 0) {
        // The position is relative to the decoded key, so the length of "prefix:" is added. For
        // "real" and `set_prec§int;§` p is 5, position 8 and q 13, where the opening bracket
        // replaces the separator.
        int q = p + position;
        if (!with_arguments) {
            result = result.substring(0, q - 1);
        } else {
            int e = result.length();
            result.set_char(q, '(');
            bool types = false;
            // Starting past q keeps a ';' that belongs to the name from becoming a comma.
            for (int i = q + 1; i < e; i++) {
                if (result.char_at(i) == ';') {
                    result.set_char(i, ',');
                    types = true;
                }
            }
            if (types) {
                // Each type ends in ';', so the last two characters are a surplus comma and the
                // closing separator. In `real:set_prec(int,§` e is 19: index 17 becomes ')' and
                // the substring, whose end index is inclusive, drops index 18.
                result.set_char(e - 2, ')');
                result = result.substring(0, e - 2);
            } else {
                // Without types whatever follows the opening bracket is cut, so `f§` gives "f()".
                result = result.substring(0, q);
                result.append_char(')');
            }
        }
    }
    display_buffer = result;
    return display_buffer.text();
}

const char* escape_key_text(const char* name) {
    escaped_buffer.clear();
    for (const char* p = name; *p != 0; p++) {
        // The backslash is escaped too, so that decoding gives the name back: `a\b` becomes `a\\b`
        // and decodes to `a\b`.
        if (*p == ';' || *p == '\\' || *p == SIGNATURE_SEPARATOR) escaped_buffer.append_char('\\');
        escaped_buffer.append_char(*p);
    }
    return escaped_buffer.text();
}

// Backslash escapes pass through unchanged here, unlike in decode_key_text.
const char* module_qualified_name(const char* text, int selector) {
    STRING& buffer = module_buffers[selector == 0 ? 0 : 1];
    buffer.clear();
    for (const char* p = text; *p != 0; p++) {
        if (*p == MODULE_SEPARATOR) {
            buffer.append("::");
        } else {
            buffer.append_char(*p);
        }
    }
    return buffer.text();
}

const char* routine_kind_word(bool type_routine, bool procedure) {
    MESSAGE_KEY key = type_routine ? (procedure ? MESSAGE_KEY("typpro") : MESSAGE_KEY("typfun"))
                                   : (procedure ? MESSAGE_KEY("pro") : MESSAGE_KEY("fun"));
    kind_buffer = message_text(key);
    return kind_buffer.text();
}

bool reaches_hash_key(OBJECT* variable, KEY_PATH path) {
    OBJECT* end = variable->follow_alias_chain();
    if (end->hash_key != 0) return true;
    // The type letter is tested before data.target is read, because a target is there for a
    // reference. Just one reference is followed: a key behind a second reference is not found.
    return path == KEY_PATH::THROUGH_REFERENCE && is_reference_letter(end->type) &&
           end->data.target->follow_alias_chain()->hash_key != 0;
}

namespace {

// Raises "<context> <text of key>" as a system error at the node.
[[noreturn]] void refuse(TREE_NODE* node, const char* prefix, const char* key, MESSAGE_KEY text_key) {
    STRING context(*prefix != 0 ? display_name(prefix, key, false) : key);
    // The message is put in a buffer of file scope, so it outlives this function's frame when
    // raise_error leaves it.
    check_buffer = STRING(0, "%s %s", context.text(), message_text(text_key));
    raise_error(node, ROUTINE_KIND::NONE, nullptr, check_buffer.text(), ERROR_KIND::SYSTEM);
}

// The object that a check looks at: the end of the alias and call-alias
// chain, then one reference hop.
OBJECT* checked_object(const CALL_ARG& argument) {
    return argument.object == nullptr ? nullptr : argument.object->follow_alias_chain_then_reference();
}

// An argument without an object leads to no key; reaches_hash_key itself needs a variable that is
// not null.
bool leads_to_hash_key(const CALL_ARG& argument, KEY_PATH path) {
    return argument.object != nullptr && reaches_hash_key(argument.object, path);
}

void check_mutable_by(TREE_NODE* node, CALL_ARG argument, const char* prefix, const char* key, bool strict,
                      KEY_PATH path) {
    // The cases with a bare refuse cannot fall through, since refuse does not return. Without
    // strict, literals and constant expressions are the sole modes refused. The other constant
    // modes are decided by the mode alone, whatever the object is.
    switch (argument.mode) {
    case PASS::LITERAL: refuse(node, prefix, key, "unzfuekonlit");
    case PASS::CONSTANT_EXPRESSION: refuse(node, prefix, key, "unzfuekonexpr");
    case PASS::CONSTANT_INPUT:
        if (strict) refuse(node, prefix, key, "unzfuekoninpobj");
        return;
    case PASS::CONSTANT_RESULT:
        if (strict) refuse(node, prefix, key, "unzfuekonfunerg");
        return;
    case PASS::CONSTANT_MEMBER:
        if (strict) refuse(node, prefix, key, "unzfuememkonobj");
        return;
    case PASS::CONSTANT_OBJECT:
        if (strict) refuse(node, prefix, key, "unzfuekonobj");
        return;
    case PASS::VARIABLE_INPUT: {
        if (!strict) return;
        // The key test comes first, so its message wins when the object is also of type args.
        if (leads_to_hash_key(argument, path)) refuse(node, prefix, key, "unzfuememkonobj");
        OBJECT* object = checked_object(argument);
        if (object != nullptr && lower_letter(object->type) == TYPE_LETTER::ARGS) {
            refuse(node, prefix, key, "unzfueinpobjarg");
        }
        return;
    }
    default:
        if (strict && leads_to_hash_key(argument, path)) refuse(node, prefix, key, "unzfuememkonobj");
        return;
    }
}

}  // namespace

void check_mutable(TREE_NODE* node, CALL_ARG argument, const char* prefix, const char* key, bool strict) {
    check_mutable_by(node, argument, prefix, key, strict, KEY_PATH::THROUGH_REFERENCE);
}

// A reference variable r to a hash key passes here but fails the strict check_mutable. The path
// narrows just the key test: the args test for a variable input still looks through a reference.
void check_link_mutable(TREE_NODE* node, CALL_ARG argument, const char* prefix, const char* key) {
    check_mutable_by(node, argument, prefix, key, true, KEY_PATH::ALIAS_CHAIN);
}

// Looks at the hold count of the one object reached and not at values inside it; an argument
// without an object passes.
void check_not_iterated(TREE_NODE* node, CALL_ARG argument, const char* prefix, const char* key) {
    OBJECT* object = checked_object(argument);
    if (object != nullptr && hold_count_of(object) != 0) refuse(node, prefix, key, "unzwaeite");
}

void check_not_iterated_value(TREE_NODE* node, OBJECT* object, const char* prefix, const char* key) {
    if (holds_held_value(object)) refuse(node, prefix, key, "unzwaeite");
}

// Applies however the variable was passed, as no mode is consulted. The variable must not be null.
void check_not_hash_key(TREE_NODE* node, OBJECT* variable, const char* prefix, const char* key) {
    if (reaches_hash_key(variable, KEY_PATH::THROUGH_REFERENCE)) refuse(node, prefix, key, "unzfuememkonobj");
}

namespace {

void empty_for_next_run() {
    display_buffer.clear();
    decoded_buffer.clear();
    escaped_buffer.clear();
    check_buffer.clear();
    module_buffers[0].clear();
    module_buffers[1].clear();
    kind_buffer.clear();
    // Swapping with a temporary gives the storage back, whereas clear() may keep the capacity of
    // the longest name.
    std::string().swap(name_scratch);
}

// Defined after the buffers, because statics of one file are set up in order and the registered
// function must find them made.
RUN_RESET at_end_of_run(empty_for_next_run);

}  // namespace
