#include "eval/list_maker.h"

#include <memory>
#include <new>

#include "base/fast_paths.h"
#include "base/str_data.h"
#include "eval/arg_cache.h"
#include "eval/call_args.h"
#include "eval/direct_operands.h"
#include "eval/result_takeover.h"
#include "front/literal_values.h"
#include "front/node_list.h"
#include "number/big_int.h"
#include "object/object.h"
#include "object/object_operators.h"
#include "object/payload.h"
#include "storage/nesting_guard.h"
#include "storage/value_list.h"

namespace {

// More values than this go the general way, where an int is copied beside
// its node instead of taken over (collect/list_methods.cpp).
constexpr int MOST_VALUES = 64;

// What one value node gives the list.
enum class VALUE_NODE_KIND : char { NONE, LITERAL, VARIABLE };

VALUE_NODE_KIND kind_of_value_node(const TREE_NODE* node) {
    switch (node->eval_handler) {
    case EVAL_HANDLER::eval_int_literal:
    case EVAL_HANDLER::eval_real_literal:
    case EVAL_HANDLER::eval_str_literal:
    case EVAL_HANDLER::eval_char_literal:
    case EVAL_HANDLER::eval_true:
    case EVAL_HANDLER::eval_false: return VALUE_NODE_KIND::LITERAL;
    case EVAL_HANDLER::eval_variable: return VALUE_NODE_KIND::VARIABLE;
    default: return VALUE_NODE_KIND::NONE;
    }
}

// The object that the literal node's handler hands on, owned by the caller.
OBJECT* new_literal_object(const TREE_NODE* node) {
    switch (node->eval_handler) {
    case EVAL_HANDLER::eval_int_literal: {
        OBJECT* value = new OBJECT(TYPE_LETTER::INT);
        value->copy_int_number(node->number_value->digits());
        return value;
    }
    case EVAL_HANDLER::eval_real_literal: {
        OBJECT* value = new OBJECT(TYPE_LETTER::REAL);
        set_real_from_literal(value, *node->number_value);
        return value;
    }
    case EVAL_HANDLER::eval_str_literal: return CALL_ARG::of_str(node->text).object;
    case EVAL_HANDLER::eval_char_literal: return CALL_ARG::of_char(node->text[0]).object;
    case EVAL_HANDLER::eval_true: return CALL_ARG::of_bool(1, PASS::LITERAL).object;
    default: return CALL_ARG::of_bool(0, PASS::LITERAL).object;
    }
}

// The payload of a plain scalar taken over by a new element at the list's
// end; freed when the element cannot be had.
void append_payload(VALUE_LIST* list, TYPE_LETTER letter, OBJECT::DATA payload) {
    try {
        list->append_made_value(letter, payload);
    } catch (...) {
        free_payload(letter, payload);
        throw;
    }
}

// The element that taking over the literal node's new object would make,
// made without the object, for the commonest literals: a text, a number
// kept in a word (one kept in a BIG_INT may keep the text it was read
// from), a real. Each copies as itself. False, with nothing done, for
// every other literal.
bool literal_element_made(VALUE_LIST* list, const TREE_NODE* node) {
    switch (node->eval_handler) {
    case EVAL_HANDLER::eval_str_literal: {
        OBJECT::DATA payload = new_payload(TYPE_LETTER::STR);
        payload.str->text = node->text;
        append_payload(list, TYPE_LETTER::STR, payload);
        return true;
    }
    case EVAL_HANDLER::eval_int_literal: {
        long long word;
        if (!node->number_value->digits().word_value(word) || !OBJECT::fits_int_word(word)) return false;
        append_payload(list, TYPE_LETTER::INT, OBJECT::int_word_data(word));
        return true;
    }
    case EVAL_HANDLER::eval_real_literal: {
        OBJECT::DATA payload = new_payload(TYPE_LETTER::REAL);
        payload.real_value->assign(*node->number_value);
        append_payload(list, TYPE_LETTER::REAL, payload);
        return true;
    }
    default: return false;
    }
}

// A variable's value that the maker stores as a copy of a plain scalar, as
// resolve_call_arg gives it; null for every other value, whose copy may
// run program code or keep a link.
OBJECT* scalar_stored_by_value(const CALL_ARG& arg) {
    CALL_ARGS one;
    CALL_ARG item = arg;
    one.items = &item;
    one.count = 1;
    OBJECT* source;
    ASSIGN mode;
    resolve_call_arg(&one, nullptr, 0, false, false, source, mode);
    if (mode != ASSIGN::VALUE) return nullptr;
    switch (lower_letter(source->type)) {
    case TYPE_LETTER::INT:
    case TYPE_LETTER::STR:
    case TYPE_LETTER::REAL:
    case TYPE_LETTER::CHAR:
    case TYPE_LETTER::BOOL: return source;
    default: return nullptr;
    }
}

// The values of the variable nodes, each the object to copy, in the order
// of the nodes (a literal's place left empty); false when a node gives
// something else. Reading them runs no program code.
bool read_variables(const FIXED_NODE_LIST& nodes, const CALL_ARG& context, OBJECT** sources) {
    int i = 0;
    for (TREE_NODE* node : nodes) {
        VALUE_NODE_KIND kind = kind_of_value_node(node);
        if (kind == VALUE_NODE_KIND::NONE || argument_cache_depth(node) != 0) return false;
        sources[i] = nullptr;
        if (kind == VALUE_NODE_KIND::VARIABLE) {
            CALL_ARG arg;
            if (!direct_variable_arg(node, arg, context)) return false;
            sources[i] = scalar_stored_by_value(arg);
            if (sources[i] == nullptr) return false;
        }
        i++;
    }
    return true;
}

// The list of the values: each literal's new object taken over, as the
// maker takes over a plain scalar that dies with the call, each variable's
// value copied (an int as the list procedures copy one, without the general
// copy). Whether every element is known to copy as itself: a plain scalar
// taken over, or the copy of an int.
bool fill_list(VALUE_LIST* list, const FIXED_NODE_LIST& nodes, OBJECT* const* sources) {
    bool all_proven = true;
    int i = 0;
    for (TREE_NODE* node : nodes) {
        OBJECT* source = sources[i++];
        if (source != nullptr) {
            // An int's copy, a number alone, copies as itself in turn.
            if (holds_plain_int(source)) {
                list->append_int(source);
            } else {
                all_proven = false;
                list->append(source, ASSIGN::VALUE);
            }
            continue;
        }
        if (literal_element_made(list, node)) continue;
        std::unique_ptr<OBJECT> literal(new_literal_object(node));
        if (scalar_moves_as_copy(CALL_ARG(literal.get(), PASS::LITERAL, true))) {
            list->append_taken_scalar(literal.get());
        } else {
            all_proven = false;
            list->append(literal.get(), ASSIGN::VALUE);
        }
    }
    return all_proven;
}

// The call's value nodes when each is one that the list may be made of
// at once, and their variables' values in `sources`; null otherwise.
const FIXED_NODE_LIST* nodes_made_at_once(TREE_NODE* call, const CALL_ARG& context, OBJECT** sources) {
    if (!fast_paths_on || call->left == nullptr || argument_cache_depth(call->left) != 0 || !NESTING_GUARD::has_room(2))
        return nullptr;
    const FIXED_NODE_LIST* nodes = argument_nodes_of(call->left);
    if (nodes->count == 0 || nodes->count > MOST_VALUES || !read_variables(*nodes, context, sources)) return nullptr;
    return nodes;
}

// Marks every element of a list whose elements all copy as themselves as
// such, as the maker marks those it took over: the proof that a takeover
// of the list would walk it for (base/copy_proof.h).
void keep_proof(VALUE_LIST* values) {
    for (VALUE_LIST_NODE& node : *values) node.value.copy_proven = 1;
    values->copy_proof.prove();
}

}  // namespace

bool list_from_nodes_added(TREE_NODE* call, const CALL_ARG& context, VALUE_LIST* target, bool at_front) {
    OBJECT* sources[MOST_VALUES];
    const FIXED_NODE_LIST* nodes = nodes_made_at_once(call, context, sources);
    if (nodes == nullptr) return false;
    OBJECT::DATA payload = new_payload(TYPE_LETTER::LIST);
    try {
        if (!fill_list(payload.list, *nodes, sources)) {
            free_payload(TYPE_LETTER::LIST, payload);
            return false;
        }
        keep_proof(payload.list);
        if (at_front) {
            target->prepend_made_value(TYPE_LETTER::LIST, payload);
        } else {
            target->append_made_value(TYPE_LETTER::LIST, payload);
        }
    } catch (const std::bad_alloc&) {
        // As list_made_from_nodes: the general way runs instead.
        free_payload(TYPE_LETTER::LIST, payload);
        return false;
    }
    return true;
}

bool list_made_from_nodes(TREE_NODE* call, RESULT_LIST* results, const CALL_ARG& context) {
    if (results == nullptr) return false;
    OBJECT* sources[MOST_VALUES];
    const FIXED_NODE_LIST* found = nodes_made_at_once(call, context, sources);
    if (found == nullptr) return false;
    const FIXED_NODE_LIST& nodes = *found;
    int keep = results->count;
    try {
        OBJECT* made = new OBJECT(TYPE_LETTER::LIST);
        // Added first, so that a failure below frees it.
        results->append(CALL_ARG(made, PASS::CONSTANT_RESULT, true));
        // As the maker keeps it for scalars it took over: the proof that a
        // takeover of the result would walk the list for (base/copy_proof.h).
        if (fill_list(made->data.list, nodes, sources)) keep_proof(made->data.list);
    } catch (const std::bad_alloc&) {
        // Nothing the program sees has happened yet: the general way makes
        // the list again and reports the storage as it does.
        release_values_past(results, keep);
        return false;
    }
    return true;
}

namespace {

// Whether the maker would take value i over as a plain scalar: an owned
// temporary stored by value as itself, that a copy would reproduce, whose
// text, if any, is held in place (a longer one is fitted to its block when
// it is kept, which may allocate).
bool taken_over_in_place(const CALL_ARGS& args, int i) {
    const CALL_ARG& item = args.items[i];
    // A value that is no link is stored by value as itself when it is a
    // plain scalar (resolve_call_arg), whatever its passing mode.
    const OBJECT* source = item.object;
    if (!item.owned || is_link_letter(source->type)) return false;
    switch (lower_letter(source->type)) {
    case TYPE_LETTER::STR:
        if (source->data.str != nullptr && !source->data.str->text.is_inline()) return false;
        break;
    case TYPE_LETTER::INT:
    case TYPE_LETTER::CHAR:
    case TYPE_LETTER::REAL:
    case TYPE_LETTER::BOOL: break;
    default: return false;
    }
    return scalar_moves_as_copy(item);
}

}  // namespace

bool list_made_from_values(const CALL_ARGS& args, RESULT_LIST* results) {
    // Values that all are owned repeat none of one another.
    int count = args.count;
    if (!fast_paths_on || results == nullptr || count == 0 || count > MOST_VALUES) return false;
    for (int i = 0; i < count; i++) {
        if (!taken_over_in_place(args, i)) return false;
    }
    int keep = results->count;
    VALUE_LIST_NODE* nodes[MOST_VALUES];
    int made_nodes = 0;
    OBJECT* made;
    try {
        made = new OBJECT(TYPE_LETTER::LIST);
        results->append(CALL_ARG(made, PASS::CONSTANT_RESULT, true));
        for (; made_nodes < count; made_nodes++) nodes[made_nodes] = new VALUE_LIST_NODE(VALUE_LIST_NODE::EMPTY{});
    } catch (const std::bad_alloc&) {
        // Nothing is taken over yet: the maker runs instead, and reports.
        for (int i = 0; i < made_nodes; i++) delete nodes[i];
        release_values_past(results, keep);
        return false;
    }
    VALUE_LIST* values = made->data.list;
    for (int i = 0; i < count; i++) values->append_taken_scalar_in(nodes[i], args.items[i].object);
    keep_proof(values);
    return true;
}

bool is_value_node_made_at_once(const TREE_NODE* node) { return kind_of_value_node(node) != VALUE_NODE_KIND::NONE; }
