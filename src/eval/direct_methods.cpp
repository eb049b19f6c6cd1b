#include "eval/direct_methods.h"

#include <cstddef>

#include "base/fast_paths.h"
#include "base/str_data.h"
#include "eval/arg_cache.h"
#include "eval/builtin_method_call.h"
#include "eval/call_args.h"
#include "eval/direct_operands.h"
#include "eval/element_access.h"
#include "eval/member_operator.h"
#include "eval/method_handlers.h"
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

// The call item of a bound member node of the `.` form; null when the node
// is of another shape or a running call left values on it or its call.
// Inline: the readers ask it of every member node they meet.
[[gnu::always_inline]] inline TREE_NODE* member_call_item(TREE_NODE* node) {
    if (node == nullptr || !is_member_handler(node->eval_handler) || !node->has_op(NODE_OP::MEMBER) ||
        argument_cache_depth(node) != 0) {
        return nullptr;
    }
    TREE_NODE* call = node->right;
    if (call == nullptr || !call->is_call() || argument_cache_depth(call) != 0) return nullptr;
    return call;
}

// Whether the call's argument nodes are made and hold no values of a
// running call.
[[gnu::always_inline]] inline bool arguments_made(TREE_NODE* call) {
    TREE_NODE* arguments = call->left;
    return arguments != nullptr && argument_cache_depth(arguments) == 0 && arguments->argument_nodes() != nullptr;
}

// The call of `v.name(...)`, whatever its name, with argument nodes already
// made; null for every other node.
TREE_NODE* member_method_call(TREE_NODE* node) {
    TREE_NODE* call = member_call_item(node);
    return call != nullptr && arguments_made(call) ? call : nullptr;
}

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
    TREE_NODE* call = member_call_item(node);
    return call != nullptr && is_name(call->text, name) && arguments_made(call) ? call : nullptr;
}

// The value that a method reads when the receiver of the member node is a
// plain variable: the variable's own, or the one it links to (a parameter
// bound to its argument, a walk's variable), as a method call finds its
// receiver; null for every other receiver.
[[gnu::always_inline]] inline OBJECT* read_receiver(TREE_NODE* node, const CALL_ARG& context) {
    OBJECT* object = direct_variable_object(node->left, context);
    return object != nullptr ? object->follow_alias_chain_then_reference() : nullptr;
}

// That value when it is of the type with the lower-case letter, with a
// value; null otherwise. Inline: a few tests around the read of the
// variable, which is inline itself.
[[gnu::always_inline]] inline OBJECT* receiver_of(TREE_NODE* node, TYPE_LETTER letter, const CALL_ARG& context) {
    OBJECT* object = read_receiver(node, context);
    if (object == nullptr || lower_letter(object->type) != letter || object->data.word == nullptr) return nullptr;
    return object;
}

// The call's argument nodes give no value: `name()`, as
// argument_nodes_give_no_values finds it.
bool without_arguments(TREE_NODE* call) {
    const FIXED_NODE_LIST* nodes = call->left->argument_nodes();
    if (nodes->count == 0) return true;
    TREE_NODE* only = nodes->head->node;
    return nodes->count == 1 && only->is_empty_node() && argument_nodes_give_no_values(*nodes);
}

// The one argument node of the call; null when it has another number.
TREE_NODE* single_argument(TREE_NODE* call) {
    const FIXED_NODE_LIST* nodes = call->left->argument_nodes();
    return nodes->count == 1 ? nodes->head->node : nullptr;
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

// The int that the method of the call, without values, on a plain
// variable of a built-in type gives, read as a word by the row that runs
// in place and that the call's site binds (IN_PLACE_METHOD::word): `s.int()`
// of a plain decimal text, say. False, with nothing done, where the type
// has no such row or it declines. The call is one without_arguments takes.
bool in_place_method_word(TREE_NODE* call, OBJECT* receiver, long long& value) {
    TYPE_LETTER letter = lower_letter(receiver->type);
    if (!fast_paths_on || is_link_letter(receiver->type) || letter == TYPE_LETTER::INSTANCE) return false;
    const IN_PLACE_METHOD* method = in_place_method_of_no_values(call, letter, IN_PLACE_FORM::VALUE);
    // A method that only reads its receiver takes it in any mode.
    return method != nullptr && method->word != nullptr &&
           method->word(*method, CALL_ARG(receiver, PASS::VARIABLE, false), value);
}

}  // namespace

bool direct_method_word(TREE_NODE* node, long long& value, const CALL_ARG& context) {
    TREE_NODE* call = member_method_call(node);
    if (call == nullptr || !without_arguments(call)) return false;
    OBJECT* receiver = read_receiver(node, context);
    if (receiver == nullptr || receiver->data.word == nullptr) return false;
    if (!is_name(call->text, "size")) return in_place_method_word(call, receiver, value);
    switch (receiver->type) {
    case TYPE_LETTER::STR:
        if (!note_str_call("size" SIGNATURE_SEPARATOR_TEXT)) return false;
        value = receiver->data.str->text.length();
        return true;
    case TYPE_LETTER::LIST: value = receiver->data.list->count; return true;
    case TYPE_LETTER::HASH: value = receiver->data.hash->entry_count(); return true;
    default: return false;
    }
}

const BIG_INT* direct_method_int(TREE_NODE* node, BIG_INT& storage, const CALL_ARG& context) {
    long long size;
    if (!direct_method_word(node, size, context)) return nullptr;
    storage.set_machine_value(size);
    return &storage;
}

bool direct_method_char(TREE_NODE* node, char& c, const CALL_ARG& context) {
    TREE_NODE* call = method_call(node, "get");
    if (call == nullptr) return false;
    OBJECT* receiver = receiver_of(node, TYPE_LETTER::STR, context);
    TREE_NODE* argument = single_argument(call);
    if (receiver == nullptr || argument == nullptr) return false;
    int position;
    return position_inside(argument, receiver->data.str->text.length(), position, context) &&
           str_char_in_place(receiver, position, c);
}

bool str_char_in_place(OBJECT* str, long long position, char& c) {
    const STRING& text = str->data.str->text;
    if (position < 0 || position >= text.length() ||
        !note_str_call("get" SIGNATURE_SEPARATOR_TEXT "int;" SIGNATURE_SEPARATOR_TEXT))
        return false;
    c = text.char_at(static_cast<int>(position));
    return true;
}

bool may_be_keyed_test(const TREE_NODE* node) {
    const TREE_NODE* call = node->right;
    return node->op == NODE_OP::MEMBER && call != nullptr && call->is_call() && is_name(call->text, "def");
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
