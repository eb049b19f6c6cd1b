#include "eval/direct_methods.h"

#include <cstddef>

#include "base/str_data.h"
#include "eval/arg_cache.h"
#include "eval/call_args.h"
#include "eval/direct_operands.h"
#include "front/node_list.h"
#include "front/tree_node.h"
#include "number/big_int.h"
#include "object/object.h"
#include "object/object_operators.h"
#include "object/signature.h"
#include "storage/value_hash.h"
#include "storage/value_list.h"

void (*note_str_function_call)(const char* key) = nullptr;

namespace {

// Whether the text is the name, compared up to the first difference.
template <std::size_t N>
bool is_name(const char* text, const char (&name)[N]) {
    for (std::size_t i = 0; i < N; i++) {
        if (text[i] != name[i]) return false;
    }
    return true;
}

// The call of `v.name(...)` with the name given: a bound member node of the
// `.` form whose one item is that call, with argument nodes already made;
// null when the node is of another shape or a running call left values on
// one of its nodes.
template <std::size_t N>
TREE_NODE* method_call(TREE_NODE* node, const char (&name)[N]) {
    if (node == nullptr || node->eval_handler != &TREE_NODE::eval_member || !node->has_op('.') ||
        node->argument_cache.count != 0) {
        return nullptr;
    }
    TREE_NODE* call = node->right;
    if (call == nullptr || !call->is_call() || call->argument_cache.count != 0 || !is_name(call->text, name))
        return nullptr;
    TREE_NODE* arguments = call->left;
    if (arguments == nullptr || arguments->argument_cache.count != 0 || arguments->argument_nodes == nullptr)
        return nullptr;
    return call;
}

// The receiver of the member node when it is a plain variable whose object
// is itself a value (no link) of the type with the lower-case letter, with
// a value; null otherwise.
OBJECT* receiver_of(TREE_NODE* node, TYPE_LETTER letter, const CALL_ARG& context) {
    OBJECT* object = direct_variable_object(node->left, context);
    if (object == nullptr || lower_letter(object->type) != letter || object->data.word == nullptr) return nullptr;
    return object;
}

// The call's argument nodes give no value: `name()`.
bool without_arguments(TREE_NODE* call) {
    const FIXED_NODE_LIST* nodes = call->left->argument_nodes;
    if (nodes->count == 0) return true;
    TREE_NODE* only = nodes->head->node;
    return nodes->count == 1 && only->is_empty_node() && only->eval_handler == &TREE_NODE::eval_empty_code &&
           only->bracket_kind == BRACKET_KIND::PLAIN && only->argument_cache.count == 0;
}

// The one argument node of the call; null when it has another number.
TREE_NODE* single_argument(TREE_NODE* call) {
    const FIXED_NODE_LIST* nodes = call->left->argument_nodes;
    return nodes->count == 1 ? nodes->head->node : nullptr;
}

// The 32-bit value of an int, as the handlers take an index: a canonical
// value of at most one limb directly, any other by the general reading.
long long index_value(const BIG_INT& index) {
    if (index.kept_text() == nullptr && index.limb_count() <= 1 && !index.is_negative())
        return index.limb_count() == 0 ? 0 : index.limb_data()[0];
    return int_value_32(index);
}

[[gnu::noinline]] bool computed_index(TREE_NODE* argument, long long& value, const CALL_ARG& context) {
    BIG_INT storage;
    const BIG_INT* index = direct_int_ref(argument, storage, context);
    if (index == nullptr) return false;
    value = index_value(*index);
    return true;
}

// The position that the int argument names in `length` places, when it
// lies inside.
bool position_inside(TREE_NODE* argument, int length, int& position, const CALL_ARG& context) {
    long long value;
    if (const BIG_INT* index = direct_int_operand(argument, context)) {
        value = index_value(*index);
    } else if (!computed_index(argument, value, context)) {
        return false;
    }
    if (value < 0 || value >= length) return false;
    position = static_cast<int>(value);
    return true;
}

// The key that a hash is asked for when it is a plain str, int or char
// variable with a value: as the hash stores an argument of a simple type,
// the object itself, compared by value.
OBJECT* simple_key(TREE_NODE* argument, const CALL_ARG& context) {
    OBJECT* key = direct_variable_object(argument, context);
    if (key == nullptr || key->data.word == nullptr) return nullptr;
    switch (key->type) {
    case TYPE_LETTER::STR:
    case TYPE_LETTER::CHAR: return key;
    case TYPE_LETTER::INT: return holds_plain_int(key) ? key : nullptr;
    default: return nullptr;
    }
}

// The hash of `h.name(k)` with such a key, in `key`; null otherwise.
template <std::size_t N>
VALUE_HASH* keyed_hash(TREE_NODE* node, const char (&name)[N], const CALL_ARG& context, OBJECT*& key) {
    TREE_NODE* call = method_call(node, name);
    if (call == nullptr) return nullptr;
    OBJECT* receiver = receiver_of(node, TYPE_LETTER::HASH, context);
    if (receiver == nullptr) return nullptr;
    TREE_NODE* argument = single_argument(call);
    key = argument != nullptr ? simple_key(argument, context) : nullptr;
    return key != nullptr ? receiver->data.hash : nullptr;
}

// Notes the str call with the key given, as the handler would; false when
// the handler's note cannot be reached.
bool note_str_call(const char* key) {
    if (note_str_function_call == nullptr) return false;
    note_str_function_call(key);
    return true;
}

}  // namespace

const BIG_INT* direct_method_int(TREE_NODE* node, BIG_INT& storage, const CALL_ARG& context) {
    TREE_NODE* call = method_call(node, "size");
    if (call == nullptr || !without_arguments(call)) return nullptr;
    OBJECT* receiver = direct_variable_object(node->left, context);
    if (receiver == nullptr || receiver->data.word == nullptr) return nullptr;
    long size;
    switch (receiver->type) {
    case TYPE_LETTER::STR:
        if (!note_str_call("size" SIGNATURE_SEPARATOR_TEXT)) return nullptr;
        size = receiver->data.str->text.length();
        break;
    case TYPE_LETTER::LIST: size = receiver->data.list->count; break;
    case TYPE_LETTER::HASH: size = receiver->data.hash->count; break;
    default: return nullptr;
    }
    storage.set_machine_value(size);
    return &storage;
}

bool direct_method_char(TREE_NODE* node, char& c, const CALL_ARG& context) {
    TREE_NODE* call = method_call(node, "get");
    if (call == nullptr) return false;
    OBJECT* receiver = receiver_of(node, TYPE_LETTER::STR, context);
    TREE_NODE* argument = single_argument(call);
    if (receiver == nullptr || argument == nullptr) return false;
    const STRING& text = receiver->data.str->text;
    int position;
    if (!position_inside(argument, text.length(), position, context) ||
        !note_str_call("get" SIGNATURE_SEPARATOR_TEXT "int;" SIGNATURE_SEPARATOR_TEXT))
        return false;
    c = text.char_at(position);
    return true;
}

bool direct_method_bool(TREE_NODE* node, bool& outcome, const CALL_ARG& context) {
    OBJECT* key;
    VALUE_HASH* hash = keyed_hash(node, "def", context, key);
    if (hash == nullptr) return false;
    REFUSABLE<bool> held = hash->contains(key, false);
    if (held.refused()) return false;
    outcome = held.value;
    return true;
}

namespace {

// The element that the call on the member node's list receiver reads at its
// one argument's position, when both are read in place and the position
// lies inside the list; null otherwise. Links are left to the caller.
OBJECT* list_element_of_call(TREE_NODE* node, TREE_NODE* call, const CALL_ARG& context) {
    OBJECT* receiver = receiver_of(node, TYPE_LETTER::LIST, context);
    TREE_NODE* argument = single_argument(call);
    if (receiver == nullptr || argument == nullptr) return nullptr;
    VALUE_LIST* list = receiver->data.list;
    int position;
    if (!position_inside(argument, list->count, position, context)) return nullptr;
    REFUSABLE<OBJECT*> element = list->at(position);
    return element.refused() ? nullptr : element.value;
}

}  // namespace

OBJECT* direct_list_element(TREE_NODE* node, const CALL_ARG& context) {
    TREE_NODE* call = method_call(node, "get");
    if (call == nullptr) return nullptr;
    OBJECT* element = list_element_of_call(node, call, context);
    if (element == nullptr || is_link_letter(element->type)) return nullptr;
    return element;
}

const BIG_INT* direct_list_int(TREE_NODE* node, const CALL_ARG& context) {
    TREE_NODE* call = method_call(node, "get");
    if (call == nullptr) {
        call = method_call(node, "[]");
        // The call refuses a receiver that may not change.
        CALL_ARG receiver;
        if (call == nullptr || !direct_variable_arg(node->left, receiver, context) ||
            receiver.mode <= PASS::CONSTANT_OBJECT) {
            return nullptr;
        }
    }
    OBJECT* element = list_element_of_call(node, call, context);
    if (element == nullptr || !holds_plain_int(element)) return nullptr;
    return element->data.int_value;
}

OBJECT* direct_hash_int_value(TREE_NODE* node, const CALL_ARG& context) {
    OBJECT* key;
    VALUE_HASH* hash = keyed_hash(node, "[]", context, key);
    // The call refuses a receiver that may not change.
    CALL_ARG receiver;
    if (hash == nullptr || !direct_variable_arg(node->left, receiver, context) ||
        receiver.mode <= PASS::CONSTANT_OBJECT) {
        return nullptr;
    }
    REFUSABLE<OBJECT*> value = hash->get(key, false);
    if (value.refused() || value.value == nullptr || !holds_plain_int(value.value)) return nullptr;
    return value.value;
}
